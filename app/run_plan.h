#pragma once

namespace app {

// What a standard stream is. A pipe (or a socket) has a reader that may well show what
// it reads on the same terminal (tee, cat); a file, or a device other than a terminal,
// has none.
enum class StreamKind { Terminal, Pipe, File };

// What the run finds when it starts.
struct Streams {
    StreamKind input = StreamKind::Terminal;
    StreamKind output = StreamKind::Terminal;
    StreamKind error = StreamKind::Terminal;
    // The terminal's description tells how to put the cursor anywhere.
    bool cursorAddressing = true;
    // The input terminal echoes what is typed on it, in the user's modes.
    bool echo = true;
};

// How the run goes on those streams.
struct RunPlan {
    // Where the keys come from, and the modes of the input terminal meanwhile.
    enum class Keys {
        // The terminal in raw mode, read key by key.
        Raw,
        // The same, with the terminal's output processing kept, so that the lines a
        // pipe's reader shows there do not staircase.
        RawKeepingOutputProcessing,
        // The terminal's own canonical line input, a line ended by Enter or a line feed.
        Lines,
        // The same, Enter ending the line in place (no line feed), so that the echoed
        // line can be taken back before a pipe's reader shows its own copy.
        LinesEndedInPlace,
        // The input that is not a terminal: every byte a key, every line one answer.
        Stream,
    };
    // Where the run writes what is meant for the terminal (the drawn screen, the row
    // being typed, the transcript that stands for the screen): standard output, or the
    // keys' terminal reached another way when standard output is not a terminal.
    enum class TerminalOutput { StandardOutput, StandardError, KeysTerminalByName };
    // Where the drawn screen starts.
    enum class Drawn {
        No,
        // Where the terminal's cursor stands, asked at start.
        FromTheCursor,
        // On the terminal's last row: the keys come from elsewhere, so the answer to the
        // question could not be read.
        FromTheLastRow,
    };
    // The plain-text transcript: see terminal::TranscriptDisplay::Outputs, whose fields
    // these are, on standard output (`whole`) and on the terminal output.
    struct Transcript {
        bool whole = false;
        bool terminalShowingTypedLines = false;
        bool rowBeingTyped = false;
        bool rowEchoedByTheTerminal = false;
        bool questionsAtOnce = false;

        friend bool operator==(const Transcript&, const Transcript&) = default;
    };

    Keys keys = Keys::Raw;
    TerminalOutput terminalOutput = TerminalOutput::StandardOutput;
    Drawn drawn = Drawn::No;
    Transcript transcript;

    friend bool operator==(const RunPlan&, const RunPlan&) = default;
};

// The plan for the streams found. A terminal that cannot be drawn on (no cursor
// addressing, or raw modes it refuses) runs in the plain line mode, with the plain
// transcript in place of the drawn screen; one whose plain line modes cannot be set
// either runs as if it did not echo.
RunPlan planRun(const Streams& streams);

}  // namespace app
