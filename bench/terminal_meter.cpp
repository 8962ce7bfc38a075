// Runs the real program on a pseudo-terminal of 80x25 and measures what a slow link
// would carry: bytes and write calls of whole sessions against the smallest rendering
// of the same screens, how the attributes and the cursor moves are sent, the time to the
// first prompt and from a key to its echo, each beside a trivial C++ program.
//
//   terminal_meter [--repeat N] [--program PATH]
//
// PATH is the program to measure, by default the one of this build. With the variable
// CIRCUITI_METER_FRAMES set, every frame is listed with its bytes and both yardsticks,
// and every cursor move longer than the shortest.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ideal_rendering.h"
#include "pseudo_terminal_run.h"
#include "rendering_lower_bound.h"
#include "testing/recorded_sessions.h"

namespace bench {

using testing_support::TEN_COLUMN_SESSION;
using testing_support::TWO_COLUMN_SESSION;

namespace {

// Every run of the program is waited on until this text appears, and only then are keys typed or
// the start time taken.
constexpr std::string_view OPENING_PROMPT = "PREMERE IL TASTO INVIO ";

double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Takes a copy, so that sorting leaves the caller's order alone: medianOfRatios pairs two lists by
// index after their medians have been printed. An even count gives the mean of the middle two, so
// 1, 2, 4, 10 gives 3, and an empty list gives 0.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Rows count from 1, and each is searched by itself, so a text that wraps onto the next row is not
// found.
bool pictureShows(const TerminalPicture& picture, std::string_view text) {
    for (int row = 1; row <= picture.rows; ++row)
        if (picture.rowText(row).find(text) != std::string::npos) return true;
    return false;
}

// What one session is reduced to for the tables. The defaults stand for a run that never started:
// exit status -1 and no results screen, which printSessions turns into a warning.
struct SessionFigures {
    std::string name;
    long keys = 0;
    long bytes = 0;
    long constantBytes = 0;  // the cursor question and the giving back of the terminal
    FrameBound bound;
    long ideal = 0;
    long frames = 0;
    long writes = 0;
    long reads = 0;
    long largestFrame = 0;
    TerminalEmulator::Counts counts;
    std::vector<std::string> notUnderstood;
    int exitStatus = -1;
    bool endedOnResults = false;
    std::vector<double> echoMs;
};

// Types the keys one at a time and takes a picture of the screen after each answer. Only when the
// program has ended are neighbouring pictures compared, so the yardsticks' own work does not fall
// into the echo times.
SessionFigures measureSession(const std::string& name, std::string_view keys,
                              const std::string& program, const std::string& counter) {
    SessionFigures figures;
    figures.name = name;
    // The process number keeps two meters running at once from sharing a log. The sessions of one
    // meter use the same name in turn, each removing the file when it is done.
    const std::string log = "/tmp/circuiti_meter_writes_" + std::to_string(::getpid());
    PseudoTerminalRun run({program, counter, log});
    if (!run.started()) return figures;

    // Both lists start with the state before any output and grow together, so frame i lies between
    // entries i and i + 1. Two keys give five entries and four frames: the opening screen, one for
    // each key, and the ending.
    std::vector<TerminalPicture> pictures{run.emulator().picture()};
    std::vector<long> bytesAt{0};
    const bool showFrames = std::getenv("CIRCUITI_METER_FRAMES") != nullptr;
    const auto frameEnds = [&] {
        run.emulator().endOfFrame();
        pictures.push_back(run.emulator().picture());
        bytesAt.push_back(run.emulator().counts().bytes);
    };

    Clock::time_point when;
    run.waitFor(OPENING_PROMPT, when);
    // Takes in what is still to come of the opening screen, so that its bytes are not charged to
    // the first key.
    run.readFrame(when);
    frameEnds();
    for (char key : keys) {
        const Clock::time_point typed = Clock::now();
        run.type(std::string_view(&key, 1));
        Clock::time_point first = typed;
        const std::string frame = run.readFrame(first);
        if (showFrames) {
            std::printf("after key %ld:", figures.keys);
            // Makes control bytes readable: an escape prints as \e and a carriage return as \x0d.
            // The format for the escape uses no argument, and printf ignores the one left over.
            for (unsigned char c : frame)
                std::printf(c == 0x1b ? "\\e" : c < 0x20 || c > 0x7E ? "\\x%02x" : "%c", c);
            std::printf("\n");
        }
        // A key that brought no output has no first byte to time. Enter is kept out because
        // measureEcho reports these times as those of every key but Enter.
        if (key != '\r' && !frame.empty()) figures.echoMs.push_back(milliseconds(first - typed));
        frameEnds();
        ++figures.keys;
    }
    // What the program sends while ending is read here, so the frame closed next holds it and the
    // total includes it.
    figures.exitStatus = run.finish();
    frameEnds();

    for (std::size_t i = 0; i + 1 < pictures.size(); ++i) {
        // Two yardsticks for the same change of screen: a floor split by kind of byte, and the
        // length of one rendering in reading order.
        const FrameBound frame = smallestRendering(pictures[i], pictures[i + 1]);
        const long ideal = idealRendering(pictures[i], pictures[i + 1]);
        figures.ideal += ideal;
        if (showFrames)
            std::printf(
                "frame %zu: %ld bytes, ideal %ld, floor %ld (characters %ld attributes %ld blanks "
                "%ld "
                "moves %ld scrolls %ld over %d rows)\n",
                i, bytesAt[i + 1] - bytesAt[i], ideal, frame.total(), frame.characters,
                frame.attributes, frame.blanks, frame.moves, frame.scrolls, frame.scrolledRows);
        // The kinds are added one by one, so that the second table can show where the floor's
        // bytes go; scrolledRows counts rows and appears only in the listing of each frame.
        figures.bound.characters += frame.characters;
        figures.bound.attributes += frame.attributes;
        figures.bound.blanks += frame.blanks;
        figures.bound.moves += frame.moves;
        figures.bound.scrolls += frame.scrolls;
        // The byte counts are running totals, so a frame's size is a difference. Totals of 0, 900,
        // 903, 903, 950 give 900, 3, 0 and 47: the largest frame is 900, and three frames are
        // counted because one sent nothing.
        figures.largestFrame = std::max(figures.largestFrame, bytesAt[i + 1] - bytesAt[i]);
        if (bytesAt[i + 1] != bytesAt[i]) ++figures.frames;
    }
    figures.bytes = run.emulator().counts().bytes;
    figures.counts = run.emulator().counts();
    figures.notUnderstood = run.emulator().notUnderstood();
    if (showFrames)
        for (const std::string& move : run.emulator().longerMoves())
            std::printf("longer move %s\n", move.c_str());
    figures.reads = run.reads();
    const std::vector<long> writes = run.terminalWrites();
    figures.writes = static_cast<long>(writes.size());
    // The first and the last write are taken as the constant part: writes of 4, 900, 3 and 30
    // bytes give 34. With a single write both ends would be the same one counted twice, so the
    // figure then stays 0.
    if (writes.size() >= 2) figures.constantBytes = writes.front() + writes.back();
    // Looks at the picture taken after the program ended, so both texts must still be on the
    // screen it leaves behind.
    figures.endedOnResults = pictureShows(pictures.back(), "SE VUOI USCIRE PREMI W") &&
                             pictureShows(pictures.back(), "FMMA =");
    // Comes after terminalWrites, which needs the log.
    std::remove(log.c_str());
    return figures;
}

// The write calls of a session whose keys are pasted at once when the opening prompt is
// shown, so that every key after the first wait is ready before it is read.
long pastedWrites(std::string_view keys, const std::string& program, const std::string& counter) {
    const std::string log = "/tmp/circuiti_meter_pasted_" + std::to_string(::getpid());
    PseudoTerminalRun run({program, counter, log});
    if (!run.started()) return -1;
    Clock::time_point when;
    run.waitFor(OPENING_PROMPT, when);
    run.readFrame(when);
    run.type(keys);
    run.finish();
    // Counted only after finish, when the program can add no more writes. A run that did not start
    // returns -1 instead, and that shows as such in the table.
    const long writes = static_cast<long>(run.terminalWrites().size());
    std::remove(log.c_str());
    return writes;
}

void printPasted(const std::string& program, const std::string& counter) {
    std::printf("\n| session pasted at once | keys | write calls |\n|---|---|---|\n");
    std::printf("| two columns | %zu | %ld |\n", TWO_COLUMN_SESSION.size(),
                pastedWrites(TWO_COLUMN_SESSION, program, counter));
    std::printf("| ten columns | %zu | %ld |\n", TEN_COLUMN_SESSION.size(),
                pastedWrites(TEN_COLUMN_SESSION, program, counter));
}

// Prints three tables with one row for each session, then the warnings. A ratio of 1.200 means
// 1200 bytes sent where the yardstick needs 1000. Write calls less keys shows what is left over
// when each key is allowed one write: 14 writes for 10 keys leave 4.
void printSessions(const std::vector<SessionFigures>& sessions) {
    std::printf(
        "| session | keys | bytes sent | smallest rendering in reading order | ratio | "
        "strict floor | ratio to the floor | write calls | write calls - keys |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (const SessionFigures& s : sessions) {
        std::printf("| %s | %ld | %ld | %ld | %.3f | %ld | %.3f | %ld | %ld |\n", s.name.c_str(),
                    s.keys, s.bytes, s.ideal, static_cast<double>(s.bytes) / s.ideal,
                    s.bound.total(), static_cast<double>(s.bytes) / s.bound.total(), s.writes,
                    s.writes - s.keys);
    }
    std::printf(
        "\n| session | floor: characters | attributes | blanks | moves | scrolls | "
        "constant bytes | largest frame | frames | reads on the master |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    for (const SessionFigures& s : sessions) {
        std::printf("| %s | %ld | %ld | %ld | %ld | %ld | %ld | %ld | %ld | %ld |\n",
                    s.name.c_str(), s.bound.characters, s.bound.attributes, s.bound.blanks,
                    s.bound.moves, s.bound.scrolls, s.constantBytes, s.largestFrame, s.frames,
                    s.reads);
    }
    std::printf(
        "\n| session | SGR sent | SGR changing nothing | SGR unused | SGR longer than "
        "needed | cursor moves | moves longer than the shortest | excess move bytes | "
        "move bytes | printed characters | not understood |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const SessionFigures& s : sessions) {
        const TerminalEmulator::Counts& c = s.counts;
        std::printf("| %s | %ld | %ld | %ld | %ld | %ld | %ld | %ld | %ld | %ld | %ld |\n",
                    s.name.c_str(), c.attributeSequences, c.attributeUnchanged, c.attributeUnused,
                    c.attributeLonger, c.moves, c.longerMoves, c.excessMoveBytes, c.moveBytes,
                    c.printed, c.notUnderstood);
    }
    for (const SessionFigures& s : sessions) {
        // A session that went wrong is still printed in full above; the warning says that its
        // figures are not those of a complete session.
        if (s.exitStatus != 0 || !s.endedOnResults)
            std::printf("\nWARNING: %s ended with status %d%s\n", s.name.c_str(), s.exitStatus,
                        s.endedOnResults ? "" : ", not on the results screen");
        for (const std::string& u : s.notUnderstood) {
            std::printf("not understood in %s:", s.name.c_str());
            for (unsigned char c : u) std::printf(c < 0x20 || c > 0x7E ? " %02x" : " %c", c);
            std::printf("\n");
        }
    }
}

// The ratio of each pair measured one right after the other, so that a change of the
// machine's load between pairs does not tilt it.
double medianOfRatios(const std::vector<double>& ours, const std::vector<double>& theirs) {
    // Pairs of 2 to 1 and 9 to 3 give the ratios 2 and 3 and so 2.5, where dividing the two
    // medians would give 2.75. A time of zero is passed over, as it cannot divide.
    std::vector<double> ratios;
    for (std::size_t i = 0; i < ours.size() && i < theirs.size(); ++i)
        if (theirs[i] > 0) ratios.push_back(ours[i] / theirs[i]);
    return median(ratios);
}

// Start to first prompt, the program beside the trivial one, alternately.
void measureStart(const std::string& program, const std::string& trivial, int repeat) {
    // The three lists are filled together at the end of a round. A round in which either program
    // fails to show its prompt is dropped whole, so equal indexes remain one pair and fewer pairs
    // than repeat may be reported.
    std::vector<double> programMs, firstByteMs, trivialMs;
    for (int i = 0; i < repeat; ++i) {
        PseudoTerminalRun theirs({trivial, "", ""});
        Clock::time_point when;
        if (!theirs.waitFor("? ", when)) continue;
        // Worked out before the second program runs, because its wait for the prompt overwrites
        // when.
        const double theirMs = milliseconds(when - theirs.startedAt());
        PseudoTerminalRun ours({program, "", ""});
        Clock::time_point asked;
        // ESC [ 6 n asks the terminal for the cursor position. It is waited for first because the
        // program sends it ahead of the opening screen; both times count from the same start.
        if (!ours.waitFor("\x1b[6n", asked) || !ours.waitFor(OPENING_PROMPT, when)) continue;
        trivialMs.push_back(theirMs);
        firstByteMs.push_back(milliseconds(asked - ours.startedAt()));
        programMs.push_back(milliseconds(when - ours.startedAt()));
    }
    std::printf("\n| start, median of %zu pairs | ms |\n|---|---|\n", programMs.size());
    std::printf("| trivial C++ program to its prompt | %.2f |\n", median(trivialMs));
    std::printf("| the program to its first output (the cursor question) | %.2f |\n",
                median(firstByteMs));
    std::printf("| the program to its first prompt, opening screen drawn | %.2f |\n",
                median(programMs));
    std::printf("| ratio first prompt / trivial, median of the pairs' ratios | %.2f |\n",
                medianOfRatios(programMs, trivialMs));
}

// Key to echo at the opening prompt, the program beside the trivial one, key by key.
void measureEcho(const std::string& program, const std::string& trivial, int keys,
                 const std::vector<SessionFigures>& sessions) {
    // Both programs are started once and stay open for all the keys, so starting costs do not
    // enter the echo times.
    PseudoTerminalRun ours({program, "", ""});
    PseudoTerminalRun theirs({trivial, "", ""});
    Clock::time_point when;
    ours.waitFor(OPENING_PROMPT, when);
    ours.readFrame(when);
    theirs.waitFor("? ", when);
    std::vector<double> oursMs, theirsMs;
    // Milliseconds from a key to the first byte of its echo, or a negative number.
    const auto echo = [](PseudoTerminalRun& run) {
        const Clock::time_point typed = Clock::now();
        run.type("x");
        Clock::time_point first = typed;
        // The -1 marks a key that got no answer; a measured time cannot be negative, since the
        // clock is steady or the two times are equal.
        return run.readFrame(first).empty() ? -1.0 : milliseconds(first - typed);
    };
    for (int i = 0; i < keys; ++i) {
        const double ourMs = echo(ours);
        const double theirMs = echo(theirs);
        // One missing echo drops both times, which keeps the two lists paired for medianOfRatios.
        if (ourMs < 0 || theirMs < 0) continue;
        oursMs.push_back(ourMs);
        theirsMs.push_back(theirMs);
    }
    // These times were taken while the sessions were played for the tables, so nothing is typed
    // again for them.
    std::vector<double> inSessions;
    for (const SessionFigures& s : sessions)
        inSessions.insert(inSessions.end(), s.echoMs.begin(), s.echoMs.end());
    std::printf("\n| key to echo, median of %zu pairs of keys | ms |\n|---|---|\n", oursMs.size());
    std::printf("| trivial raw echo | %.3f |\n", median(theirsMs));
    std::printf("| the program, at the opening prompt | %.3f |\n", median(oursMs));
    std::printf("| ratio program / trivial, median of the pairs' ratios | %.2f |\n",
                medianOfRatios(oursMs, theirsMs));
    // With no times there is no largest element to point at, so both rows are left out.
    if (!inSessions.empty()) {
        std::printf(
            "| the program, every key but Enter of both sessions (%zu keys), median | "
            "%.3f |\n",
            inSessions.size(), median(inSessions));
        std::printf("| the same, slowest | %.3f |\n",
                    *std::max_element(inSessions.begin(), inSessions.end()));
    }
}

}  // namespace

}  // namespace bench

int main(int argc, char** argv) {
    int repeat = 15;
    std::string program = CIRCUITI_PROGRAM;
    // Stops one short of the end, so that argv[i + 1] is always a real argument; an option given
    // last without its value is ignored, as is an unknown word.
    for (int i = 1; i + 1 < argc; ++i) {
        // atoi turns a word that is no number into 0, and the lower limit makes that one round.
        if (std::strcmp(argv[i], "--repeat") == 0) repeat = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--program") == 0) program = argv[i + 1];
    }

    const std::string trivial = CIRCUITI_TRIVIAL_ECHO;
    const std::string counter = CIRCUITI_WRITE_COUNTER;
    // Measured first, one after the other in the order written, because measureEcho also needs
    // their echo times.
    std::vector<bench::SessionFigures> sessions{
        bench::measureSession("two columns", testing_support::TWO_COLUMN_SESSION, program, counter),
        bench::measureSession("ten columns", testing_support::TEN_COLUMN_SESSION, program,
                              counter)};
    bench::printSessions(sessions);
    bench::printPasted(program, counter);
    bench::measureStart(program, trivial, repeat);
    // Keys are far quicker to measure than starts, so four are typed for each start: 60 with the
    // default of 15.
    bench::measureEcho(program, trivial, 4 * repeat, sessions);
    return 0;
}
