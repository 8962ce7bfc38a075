#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_to_the_end.h"
#include "console/console.h"
#include "console/screen.h"
#include "console/sent_lines.h"
#include "core/circuit.h"
#include "terminal/codeset.h"
#include "terminal/piped_key_source.h"
#include "terminal/record_file.h"
#include "testing/output_text.h"
#include "testing/recorded_sessions.h"
#include "testing/scripted_keys.h"
#include "testing/temporary_directory.h"

// Whole sessions typed with the keys of a terminal, recorded, and the record read back
// as a pipe's input: the replay must show the same screen at every line sent and at the
// end, and record the same file again.

namespace app {
namespace {

using console::Key;
using console::KeyCode;
using console::Screen;
using terminal::Codeset;

// The screen as the user sees it: every cell, the key-label row too, and the cursor.
struct Shown {
    std::array<std::array<console::Cell, Screen::COLUMNS>, Screen::ROWS> cells{};
    int cursorRow = 0;
    int cursorColumn = 0;

    static Shown of(const Screen& screen) {
        Shown shown;
        for (int row = 1; row <= Screen::ROWS; ++row) shown.cells[row - 1] = screen.rowCells(row);
        shown.cursorRow = screen.cursorRow();
        shown.cursorColumn = screen.cursorColumn();
        return shown;
    }
    friend bool operator==(const Shown&, const Shown&) = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    for (const auto& row : shown.cells) {
        std::string text;
        for (const console::Cell& cell : row) text.push_back(static_cast<char>(cell.character));
        out << '[' << text << "]\n";
    }
    return out << "cursor " << shown.cursorRow << ',' << shown.cursorColumn;
}

// Keeps the screen as it is at every line sent, then passes the line on to the record.
class ScreensAtEachLine : public console::SentLines {
  public:
    ScreensAtEachLine(const Screen& screen, console::SentLines& record)
        : screen_(screen), record_(record) {}
    void sent(std::string_view keys) override {
        screens.push_back(Shown::of(screen_));
        record_.sent(keys);
    }
    std::vector<Shown> screens;

  private:
    const Screen& screen_;
    console::SentLines& record_;
};

// A terminal's keys, the closing key not dropped as typed ahead.
struct TerminalKeys : testing_support::ScriptedKeys {
    void discardTypeAhead() override {}
};

struct RecordedRun {
    std::vector<Shown> screens;  // at every line sent
    Shown last;
    RunOutcome outcome;
};

RecordedRun runRecorded(console::KeySource& keys, const std::string& recordPath, Codeset codeset) {
    terminal::RecordFile record(recordPath, codeset);
    EXPECT_TRUE(record.opened()) << record.error();
    core::Circuit circuit;
    Screen screen;
    console::NoDisplay display;
    console::InterruptFlag interrupt;
    ScreensAtEachLine lines(screen, record);
    console::Console console(screen, keys, display, interrupt,
                             console::Console::Options{std::chrono::milliseconds{0}, &lines});
    RunOutcome outcome = runToTheEnd(circuit, console);
    EXPECT_TRUE(record.error().empty()) << record.error();
    return {lines.screens, Shown::of(screen), outcome};
}

std::vector<Key> typed(std::string_view text) {
    testing_support::ScriptedKeys script(text);
    std::vector<Key> keys;
    while (!script.empty()) keys.push_back(script.nextKey());
    return keys;
}
std::vector<Key> operator+(std::vector<Key> first, const std::vector<Key>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}
std::vector<Key> pressed(std::initializer_list<KeyCode> codes) {
    std::vector<Key> keys;
    for (KeyCode code : codes) keys.push_back(Key::of(code));
    return keys;
}
const Key E_GRAVE = Key::text(0x8A);  // è in code page 437
const Key CTRL_C = Key::text(0x03);
const Key CTRL_T = Key::text(0x14);

// The two-column session with the keys of a terminal in every answer: a line typed
// over, one long and then emptied, Tab and Right, insert mode, Ctrl+T, answers refused
// and asked again, and at the closing question, on the results screen's colours, a line
// emptied and the key-label row drawn and taken away.
std::vector<Key> twoColumnsEdited() {
    const std::vector<Key> answers[] = {
        typed("ciao") + std::vector<Key>{E_GRAVE} + typed("\r"),  // the opening screen
        typed("\r"),
        typed("12") + pressed({KeyCode::Left, KeyCode::Left, KeyCode::Delete}) + typed("\r"),
        typed(std::string(200, 'x')) + pressed({KeyCode::Escape}) + typed("4\r"),
        typed("1") + pressed({KeyCode::Tab}) + typed("\r"),
        typed("0.01\r7\r0.001\r0.01\r"),
        typed("000") + pressed({KeyCode::Home, KeyCode::Insert}) + typed("1\r"),  // FMMA
        typed("1") + std::vector<Key>{CTRL_T} + typed("\r"),
        typed("1,1\r1.1") + pressed({KeyCode::End, KeyCode::Right}) + typed("\r"),
        typed("xxxxxx") + pressed({KeyCode::Escape}) + std::vector<Key>{CTRL_T, CTRL_T} +
            typed("W\r"),
    };
    std::vector<Key> keys;
    for (const std::vector<Key>& answer : answers) keys = keys + answer;
    return keys;
}

std::vector<Key> upToTheTenColumnFmma() {
    std::string_view session = testing_support::TEN_COLUMN_SESSION;
    return typed(session.substr(0, session.find("3200")));
}

struct Case {
    const char* what;
    std::vector<Key> keys;
    Codeset codeset;
    RunOutcome::Ending ending;
};

TEST(SessionRecord, TheRecordReplayedFromAPipeShowsTheSameScreens) {
    const Case cases[] = {
        {"the two-column session, edited", twoColumnsEdited(), Codeset(Codeset::Kind::Utf8),
         RunOutcome::Ending::Quit},
        {"the same in ISO-8859-1", twoColumnsEdited(), Codeset(Codeset::Kind::Latin1),
         RunOutcome::Ending::Quit},
        {"the ten-column session as recorded", typed(testing_support::TEN_COLUMN_SESSION),
         Codeset(Codeset::Kind::Ascii), RunOutcome::Ending::Quit},
        {"a line at the bottom row long enough to scroll the screen, then cut back",
         upToTheTenColumnFmma() + typed(std::string(250, '3')) +
             std::vector<Key>(249, Key::of(KeyCode::Backspace)) + typed("200\r1\r1.1\rW\r"),
         Codeset(Codeset::Kind::Utf8), RunOutcome::Ending::Quit},
        {"the break key with the cursor moved back in FMMA",
         upToTheTenColumnFmma() + typed("3200") +
             pressed({KeyCode::Left, KeyCode::Left, KeyCode::Break}) + typed("q"),
         Codeset(Codeset::Kind::Utf8), RunOutcome::Ending::Interrupt},
        {"Ctrl+C in a line that scrolled the screen and was cut back",
         typed("\r") + typed(std::string(250, '7')) +
             std::vector<Key>(240, Key::of(KeyCode::Backspace)) +
             std::vector<Key>{E_GRAVE, CTRL_C} + pressed({KeyCode::Enter}),
         Codeset(Codeset::Kind::Latin9), RunOutcome::Ending::Interrupt},
        {"a refused answer and the results, then another circuit, then W",
         typed(testing_support::TWO_COLUMN_SESSION.substr(
             0, testing_support::TWO_COLUMN_SESSION.size() - 2)) +
             typed("x\r1\r1\r1\r1\r400\r1\r1.0\rW\r"),
         Codeset(Codeset::Kind::Utf8), RunOutcome::Ending::Quit},
    };
    for (const Case& c : cases) {
        testing_support::TemporaryDirectory directory;
        ASSERT_TRUE(directory.made());
        const std::string record = directory.pathOf("record");
        const std::string again = directory.pathOf("again");

        TerminalKeys keys;
        for (const Key& key : c.keys) keys.press(key);
        const RecordedRun typedRun = runRecorded(keys, record, c.codeset);
        EXPECT_EQ(typedRun.outcome.ending, c.ending) << c.what;

        const int input = ::open(record.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(input, 0) << c.what;
        terminal::PipedKeySource fromTheRecord(input, c.codeset);
        const RecordedRun replay = runRecorded(fromTheRecord, again, c.codeset);
        ::close(input);

        EXPECT_EQ(replay.outcome.ending, typedRun.outcome.ending) << c.what;
        ASSERT_EQ(replay.screens.size(), typedRun.screens.size()) << c.what;
        for (std::size_t i = 0; i < replay.screens.size(); ++i)
            EXPECT_EQ(replay.screens[i], typedRun.screens[i]) << c.what << ", line " << i + 1;
        EXPECT_EQ(replay.last, typedRun.last) << c.what;
        EXPECT_EQ(testing_support::fileText(again), testing_support::fileText(record)) << c.what;
    }
}

TEST(SessionRecord, ARunCutShortKeepsTheLinesSentAndItsReplayEndsAtTheSameQuestion) {
    testing_support::TemporaryDirectory directory;
    ASSERT_TRUE(directory.made());
    const std::string record = directory.pathOf("record");
    const std::string_view session = testing_support::TWO_COLUMN_SESSION;
    TerminalKeys keys;
    keys.type(session.substr(0, session.find("1000\r") + 5));
    keys.type("1");  // typed, never sent
    const RecordedRun typedRun = runRecorded(keys, record, Codeset());
    EXPECT_EQ(testing_support::fileText(record), "\n2\n4\n1\n0.01\n7\n0.001\n0.01\n1000\n");

    const int input = ::open(record.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(input, 0);
    terminal::PipedKeySource fromTheRecord(input, Codeset());
    const RecordedRun replay = runRecorded(fromTheRecord, directory.pathOf("again"), Codeset());
    ::close(input);
    EXPECT_EQ(replay.screens, typedRun.screens);
    EXPECT_EQ(replay.outcome.ending, RunOutcome::Ending::EndOfInput);
    EXPECT_EQ(replay.outcome.unansweredQuestion, typedRun.outcome.unansweredQuestion);
    EXPECT_NE(replay.outcome.unansweredQuestion.find("COLONNA NELLA QUALE"), std::string::npos);
}

}  // namespace
}  // namespace app
