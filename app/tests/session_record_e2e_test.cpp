#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "testing/output_text.h"
#include "testing/pane_cells.h"
#include "testing/program_texts.h"
#include "testing/temporary_directory.h"
#include "testing/tmux_session.h"
#include "testing/wait_until.h"

// The real program with --record on a tmux terminal, its keys typed there, then the
// record given back as its input: the same screens, to the colours of every cell.

namespace app {
namespace {

using namespace std::chrono_literals;
using testing_support::BACK_TO_THE_SYSTEM;
using testing_support::CLOSING_QUESTION;
using testing_support::fileText;
using testing_support::OPENING_PROMPT;
using testing_support::PaneCell;
using testing_support::paneCells;
using testing_support::PaneRow;
using testing_support::TemporaryDirectory;
using testing_support::TmuxSession;
using testing_support::waitUntil;

constexpr int BLACK_BACKGROUND = 40;

std::string quoted(const std::string& path) {
    return "'" + path + "'";
}

// Two panes show the same: every cell's character, and its colours where it has a
// character. A blank shows only its background, and black there is the same as the
// terminal's default, which the renderer may erase a black cell to as it finds best
// from what the terminal held before.
testing::AssertionResult sameCells(const std::string& captured, const std::string& expected) {
    const std::vector<PaneRow> rows = paneCells(captured);
    const std::vector<PaneRow> expectedRows = paneCells(expected);
    const auto background = [](const PaneCell& cell) {
        return cell.background == testing_support::DEFAULT_BACKGROUND ? BLACK_BACKGROUND
                                                                      : cell.background;
    };
    for (std::size_t r = 0; r < std::max(rows.size(), expectedRows.size()); ++r) {
        const PaneRow none;
        const PaneRow& row = r < rows.size() ? rows[r] : none;
        const PaneRow& expectedRow = r < expectedRows.size() ? expectedRows[r] : none;
        for (std::size_t c = 0; c < std::max(row.size(), expectedRow.size()); ++c) {
            const PaneCell blank{" "};
            const PaneCell& cell = c < row.size() ? row[c] : blank;
            const PaneCell& wanted = c < expectedRow.size() ? expectedRow[c] : blank;
            const bool same =
                cell.glyph == wanted.glyph && background(cell) == background(wanted) &&
                (cell.isBlank() ||
                 (cell.foreground == wanted.foreground && cell.blink == wanted.blink));
            if (!same)
                return testing::AssertionFailure()
                       << "row " << r + 1 << " column " << c + 1 << ": '" << cell.glyph << "' "
                       << cell.foreground << "/" << cell.background << " where '" << wanted.glyph
                       << "' " << wanted.foreground << "/" << wanted.background << "\n"
                       << captured << "\n"
                       << expected;
        }
    }
    return testing::AssertionSuccess();
}

std::string bottomOf(std::string screen) {
    while (!screen.empty() && screen.back() == '\n') screen.pop_back();
    return screen;
}

// What the pane shows at its bottom before the keys of one answer, and those keys: text
// typed as it stands, or a tmux key name in angle brackets.
struct Step {
    std::string shownAtTheBottom;
    std::vector<std::string> keys;
};

testing::AssertionResult answer(const TmuxSession& session, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        std::string screen;
        if (!waitUntil([&] {
                screen = session.screen();
                return bottomOf(screen).ends_with(step.shownAtTheBottom);
            }))
            return testing::AssertionFailure() << "waited for\n[" << step.shownAtTheBottom
                                               << "]\nat the bottom of\n[" << screen << "]";
        for (const std::string& key : step.keys) {
            if (key.size() > 2 && key.front() == '<' && key.back() == '>') {
                session.press(key.substr(1, key.size() - 2));
            } else {
                session.type(key);
            }
        }
    }
    return testing::AssertionSuccess();
}

const std::string COLUMN_COUNT_QUESTION =
    "COMUNICA IL NUMERO DI COLONNE DEL CIRCUITO MAGNETICO CON 0 < NC <= 10 :\n?";
const std::string MENU_END = " 7 - ARIA\n\n?";
const std::string FMMA_QUESTION =
    "FORNISCI IL VALORE IN As DELLA FORZA MAGNETOMOTRICE ASSEGNATA, MAGGIORE DI 0 :\n?";
std::string lengthQuestion(int k) {
    return "FORNISCI LA LUNGHEZZA IN METRI DELLA COLONNA   " + std::to_string(k) + "  :\n?";
}
std::string sectionQuestion(int k) {
    return "FORNISCI LA SEZIONE IN M^2 DELLA COLONNA  " + std::to_string(k) + "  :\n?";
}

// The two-column session with the keys of a terminal: a line thrown away at the opening
// screen, editing keys in most answers, Ctrl+T, an answer refused and asked again.
const std::vector<Step> EDITED_TWO_COLUMN_SESSION = {
    {OPENING_PROMPT, {"ciao", "<Enter>"}},
    {OPENING_PROMPT, {"<Enter>"}},
    {COLUMN_COUNT_QUESTION, {"12", "<Left>", "<Left>", "<DC>", "<Enter>"}},
    {MENU_END, {"xxxxxxxxxxxx", "<Escape>"}},
    {"?", {"4", "<Enter>"}},
    {lengthQuestion(1), {"1", "<Tab>", "<Enter>"}},
    {sectionQuestion(1), {"0.01", "<Enter>"}},
    {MENU_END, {"7", "<Enter>"}},
    {lengthQuestion(2), {"0.001", "<Enter>"}},
    {sectionQuestion(2), {"0.01", "<Enter>"}},
    {FMMA_QUESTION, {"000", "<Home>", "<IC>", "1", "<Enter>"}},
    {" COMPRESO TRA 1 E  2 CHE NON SIA UN  TRAFERRO :\n?", {"1", "<Enter>"}},
    {"PRESCELTA,IN TESLA :\n?", {"1,1", "<Enter>"}},
    {"Ricominciare da capo\n?", {"1.1", "<End>", "<Right>", "<Enter>"}},
    {CLOSING_QUESTION, {"W", "<C-t>", "<Enter>"}},
};

// Each answer's line as the editing left it; the emptied line keeps the cells it
// reached, and Ctrl+T is its byte.
const std::string EDITED_TWO_COLUMN_RECORD = "ciao\n\n2 \b\n4" + std::string(11, ' ') +
                                             std::string(11, '\b') +
                                             "\n1       \n0.01\n7\n0.001\n0.01\n1000\n"
                                             "1\n1,1\n1.1 \nW\x14\n";

TEST(RecordedSession, TypedOnTheTerminalAndReplayedFromItsFileShowsTheSameScreen) {
    const TemporaryDirectory directory;
    ASSERT_TRUE(directory.made());
    const std::string record = directory.pathOf("record");

    TmuxSession typed(TmuxSession::Options{.command = "\"$1\" --record " + quoted(record)});
    ASSERT_TRUE(typed.started()) << typed.failure();
    ASSERT_TRUE(answer(typed, EDITED_TWO_COLUMN_SESSION));
    ASSERT_EQ(typed.waitForExit(10s), 0) << typed.screen();
    EXPECT_EQ(fileText(record), EDITED_TWO_COLUMN_RECORD);

    TmuxSession replayed(TmuxSession::Options{.redirections = "< " + quoted(record)});
    ASSERT_TRUE(replayed.started()) << replayed.failure();
    ASSERT_EQ(replayed.waitForExit(10s), 0) << replayed.screen();
    EXPECT_NE(replayed.screen().find("FLUSSO"), std::string::npos) << replayed.screen();
    EXPECT_TRUE(sameCells(replayed.screenWithColours(), typed.screenWithColours()));
}

// The break key with the cursor moved back over the text: the message is written from
// the cursor, and the replay takes the cursor back there before the break.
TEST(RecordedSession, AnInterruptedSessionReplaysToTheSameClosingScreen) {
    const TemporaryDirectory directory;
    ASSERT_TRUE(directory.made());
    const std::string record = directory.pathOf("record");

    TmuxSession typed(TmuxSession::Options{.command = "\"$1\" --record " + quoted(record)});
    ASSERT_TRUE(typed.started()) << typed.failure();
    ASSERT_TRUE(answer(typed, {{OPENING_PROMPT, {"<Enter>"}},
                               {COLUMN_COUNT_QUESTION, {"12345", "<Left>", "<Left>", "<Left>"}}}));
    ASSERT_TRUE(typed.waitForText("? 12345"));
    typed.typeBytes("\x1c");
    ASSERT_TRUE(typed.waitForText(BACK_TO_THE_SYSTEM)) << typed.screen();
    EXPECT_NE(typed.screen().find("? 12*Interruzione*"), std::string::npos) << typed.screen();
    EXPECT_EQ(typed.pressAKeyUntilTheEnd(), 0);
    EXPECT_EQ(fileText(record),
              "\n12345\x0b"
              "12\x1c\n");

    TmuxSession replayed(TmuxSession::Options{.redirections = "< " + quoted(record)});
    ASSERT_TRUE(replayed.started()) << replayed.failure();
    ASSERT_EQ(replayed.waitForExit(10s), 0) << replayed.screen();
    EXPECT_TRUE(sameCells(replayed.screenWithColours(), typed.screenWithColours()));
}

// Killed from outside, with no chance to write anything more: every line sent is in
// the file, the one being typed is not.
TEST(RecordedSession, AKilledSessionKeepsEveryLineSent) {
    const TemporaryDirectory directory;
    ASSERT_TRUE(directory.made());
    const std::string record = directory.pathOf("record");
    TmuxSession typed(TmuxSession::Options{.command = "exec \"$1\" --record " + quoted(record)});
    ASSERT_TRUE(typed.started()) << typed.failure();
    ASSERT_TRUE(answer(typed, {{OPENING_PROMPT, {"<Enter>"}},
                               {COLUMN_COUNT_QUESTION, {"2", "<Enter>"}},
                               {MENU_END, {"4", "<Enter>"}},
                               {lengthQuestion(1), {"0.5"}}}));
    ASSERT_TRUE(typed.waitForText("? 0.5"));
    EXPECT_TRUE(typed.signalProgram(SIGKILL));
    EXPECT_EQ(typed.waitForExit(10s), 128 + SIGKILL);
    EXPECT_EQ(fileText(record), "\n2\n4\n");
}

// A file that cannot be opened: one line on standard error, nothing on standard output,
// status 2, and on a terminal nothing drawn and no mode changed.
TEST(RecordedSession, AFileThatCannotBeOpenedIsRefusedBeforeAnythingIsDrawn) {
    const TemporaryDirectory directory;
    ASSERT_TRUE(directory.made());
    const std::string missing = directory.pathOf("no-such-folder/record");
    const std::string refusal =
        "circuiti-magnetici: cannot record to '" + missing + "': No such file or directory";

    TmuxSession onATerminal(TmuxSession::Options{.command = "\"$1\" --record " + quoted(missing)});
    ASSERT_TRUE(onATerminal.started()) << onATerminal.failure();
    EXPECT_EQ(onATerminal.waitForExit(10s), 2);
    std::string shown = onATerminal.screen();  // the pane wraps the line at 80 columns
    std::erase(shown, '\n');
    EXPECT_EQ(shown, refusal);
    EXPECT_EQ(onATerminal.modesAfter(), onATerminal.modesBefore());

    const std::string out = directory.pathOf("out");
    const std::string err = directory.pathOf("err");
    TmuxSession streams(TmuxSession::Options{.command = "\"$1\" --record " + quoted(missing) +
                                                        " > " + quoted(out) + " 2> " +
                                                        quoted(err)});
    ASSERT_TRUE(streams.started()) << streams.failure();
    EXPECT_EQ(streams.waitForExit(10s), 2);
    EXPECT_EQ(fileText(out), "");
    EXPECT_EQ(fileText(err), refusal + "\n");
}

// Answers from a pipe, CR LF and a last line without its line feed among them: the
// record holds each line as the dialogue took it, and replayed writes the same
// transcript with the same status. The file there before is replaced, and a new one
// gets the mode the umask leaves of 0666, as tee's.
TEST(RecordedSession, PipedAnswersAreRecordedAndReplayToTheSameTranscript) {
    const TemporaryDirectory directory;
    ASSERT_TRUE(directory.made());
    const std::string d = directory.path().string() + "/";
    std::ofstream(d + "old") << std::string(500, 'x') << "\n";
    const std::string answers =
        "printf '\\n1\\r\\n1\\n1\\n1,0\\n1\\n400\\n1\\n1.0\\n1\\n1\\n1\\n400\\n1\\n"
        "1.0\\nW' | ";
    TmuxSession session(TmuxSession::Options{
        .command = "umask 027; " + answers + "\"$1\" --record '" + d + "old' > '" + d +
                   "first'; echo $? > '" + d + "first-status'; " + answers + "\"$1\" --record '" +
                   d + "new' > /dev/null; \"$1\" < '" + d + "old' > '" + d + "again'; echo $? > '" +
                   d + "again-status'"});
    ASSERT_TRUE(session.started()) << session.failure();
    ASSERT_TRUE(session.waitForExit(10s).has_value());

    EXPECT_EQ(fileText(d + "old"), "\n1\n1\n1\n1,0\n1\n400\n1\n1.0\n1\n1\n1\n400\n1\n1.0\nW\n");
    EXPECT_EQ(fileText(d + "new"), fileText(d + "old"));
    EXPECT_NE(fileText(d + "first").find("Ricominciare da capo"), std::string::npos);
    EXPECT_EQ(fileText(d + "again"), fileText(d + "first"));
    EXPECT_EQ(fileText(d + "again-status"), fileText(d + "first-status"));
    struct stat status {};
    ASSERT_EQ(::stat((d + "new").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
}

// A record that cannot be written in full is no success: the session runs on, and at
// its end standard error says that lines are missing, with status 1.
TEST(RecordedSession, ARecordThatLostLinesEndsWithStatusOne) {
    const TemporaryDirectory directory;
    ASSERT_TRUE(directory.made());
    const std::string d = directory.path().string() + "/";
    TmuxSession session(TmuxSession::Options{
        .command =
            "printf '\\n1\\n1\\n1\\n1\\n400\\n1\\n1.0\\nW\\n' | \"$1\" --record /dev/full > '" + d +
            "transcript' 2> '" + d + "err'"});
    ASSERT_TRUE(session.started()) << session.failure();
    EXPECT_EQ(session.waitForExit(10s), 1);
    EXPECT_EQ(fileText(d + "err"),
              "circuiti-magnetici: lines missing from '/dev/full': No space left on device\n");
    EXPECT_NE(fileText(d + "transcript").find("FLUSSO"), std::string::npos) << "the whole session";
}

// The plain line mode (TERM=dumb): the terminal's own line input hands over whole
// lines, and those are what the record holds; the replay shows the same pane.
TEST(RecordedSession, ThePlainLineModeRecordsTheLinesTheTerminalHandsOver) {
    const TemporaryDirectory directory;
    ASSERT_TRUE(directory.made());
    const std::string record = directory.pathOf("record");
    TmuxSession typed(
        TmuxSession::Options{.command = "TERM=dumb \"$1\" --record " + quoted(record)});
    ASSERT_TRUE(typed.started()) << typed.failure();
    ASSERT_TRUE(typed.waitForText(OPENING_PROMPT)) << typed.screen();
    for (const char* line : {"", "1", "1", "1", "1", "400", "1", "1.0"}) {
        typed.type(line);
        typed.press("Enter");
    }
    ASSERT_TRUE(typed.waitForText("SE VUOI USCIRE")) << typed.screen();
    typed.type("W");
    typed.press("Enter");
    ASSERT_EQ(typed.waitForExit(10s), 0) << typed.screen();
    EXPECT_EQ(fileText(record), "\n1\n1\n1\n1\n400\n1\n1.0\nW\n");

    TmuxSession replayed(TmuxSession::Options{.command = "TERM=dumb \"$1\" < " + quoted(record)});
    ASSERT_TRUE(replayed.started()) << replayed.failure();
    ASSERT_EQ(replayed.waitForExit(10s), 0) << replayed.screen();
    EXPECT_EQ(replayed.screen(), typed.screen());
}

}  // namespace
}  // namespace app
