#include "app/run_plan.h"

namespace app {

RunPlan planRun(const Streams& streams) {
    using Keys = RunPlan::Keys;
    RunPlan plan;
    const StreamKind output = streams.output;

    // The keys from a pipe or a file: the terminal, if any, is standard output, and its
    // answer to where its cursor is could not be read.
    if (streams.input != StreamKind::Terminal) {
        plan.keys = Keys::Stream;
        if (output == StreamKind::Terminal && streams.cursorAddressing) {
            plan.drawn = RunPlan::Drawn::FromTheLastRow;
        } else {
            plan.transcript.whole = true;  // the answers in it
        }
        return plan;
    }

    // The keys from a terminal, which standard output may not be: then standard output
    // gets the transcript, and the terminal is written through standard error if that
    // is it, or else opened by its name.
    if (output != StreamKind::Terminal) {
        plan.transcript.whole = true;
        plan.terminalOutput = streams.error == StreamKind::Terminal
                                  ? RunPlan::TerminalOutput::StandardError
                                  : RunPlan::TerminalOutput::KeysTerminalByName;
    }
    if (!streams.cursorAddressing) {
        // The plain line mode: the typed lines are the terminal's own. A pipe's reader
        // shows the transcript on the terminal, each question at once: an echoed line is
        // taken back before the reader's copy comes; a line the terminal does not echo
        // (an editor shows it itself) stays, and the reader's copy follows.
        if (output == StreamKind::Pipe) {
            plan.transcript.questionsAtOnce = true;
            if (streams.echo) {
                plan.keys = Keys::LinesEndedInPlace;
                plan.transcript.rowBeingTyped = true;
                plan.transcript.rowEchoedByTheTerminal = true;
            } else {
                plan.keys = Keys::Lines;
            }
        } else {
            plan.keys = Keys::Lines;
            plan.transcript.terminalShowingTypedLines = true;
        }
        return plan;
    }
    if (output == StreamKind::Pipe) {
        // The pipe's reader shows the transcript on this terminal, with CR LF line ends;
        // the program shows only the row being typed.
        plan.keys = Keys::RawKeepingOutputProcessing;
        plan.transcript.rowBeingTyped = true;
    } else {
        plan.keys = Keys::Raw;
        plan.drawn = RunPlan::Drawn::FromTheCursor;
    }
    return plan;
}

}  // namespace app
