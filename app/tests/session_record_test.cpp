#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_to_the_end.h"
#include "console/console.h"
#include "console/screen.h"
#include "console/sent_lines.h"
#include "core/circuit.h"
#include "tty/codeset.h"
#include "tty/piped_key_source.h"
#include "tty/record_file.h"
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

// `keys` typed and recorded, then the record replayed from its file: the same screen at
// every line sent and at the end, the same ending, and the same record made again.
std::optional<RecordedRun> typedAndReplayed(const std::vector<Key>& keys, Codeset codeset,
                                            const char* what) {
    testing_support::TemporaryDirectory directory;
    EXPECT_TRUE(directory.made());
    const std::string record = directory.pathOf("record");
    const std::string again = directory.pathOf("again");

    TerminalKeys typedKeys;
    for (const Key& key : keys) typedKeys.press(key);
    RecordedRun typedRun = runRecorded(typedKeys, record, codeset);

    const int input = ::open(record.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(input, 0) << what;
    if (input < 0) return std::nullopt;
    terminal::PipedKeySource fromTheRecord(input, codeset);
    const RecordedRun replay = runRecorded(fromTheRecord, again, codeset);
    ::close(input);

    EXPECT_EQ(replay.outcome.ending, typedRun.outcome.ending) << what;
    EXPECT_EQ(replay.screens.size(), typedRun.screens.size()) << what;
    for (std::size_t i = 0; i < std::min(replay.screens.size(), typedRun.screens.size()); ++i)
        EXPECT_EQ(replay.screens[i], typedRun.screens[i]) << what << ", line " << i + 1;
    // A run whose keys end within a line leaves that line out of its record.
    if (typedRun.outcome.ending != RunOutcome::Ending::EndOfInput) {
        EXPECT_EQ(replay.last, typedRun.last) << what;
    }
    EXPECT_EQ(testing_support::fileText(again), testing_support::fileText(record)) << what;
    return typedRun;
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
        const std::optional<RecordedRun> typedRun = typedAndReplayed(c.keys, c.codeset, c.what);
        if (typedRun) {
            EXPECT_EQ(typedRun->outcome.ending, c.ending) << c.what;
        }
    }
}

// Random keys of every kind, at every question the dialogue reaches with them: besides
// answers, every editing key and Ctrl+T, keys that only beep, now and then a break.
TEST(SessionRecord, RandomKeysReplayToTheSameScreens) {
    const std::vector<Key> kinds = [] {
        std::vector<Key> keys = typed("0123456789.,-+EeWw x");
        for (KeyCode code : {KeyCode::Backspace, KeyCode::Delete, KeyCode::Left, KeyCode::Right,
                             KeyCode::Home, KeyCode::End, KeyCode::CtrlLeft, KeyCode::CtrlRight,
                             KeyCode::CtrlEnd, KeyCode::Escape, KeyCode::Insert, KeyCode::Tab,
                             KeyCode::Up, KeyCode::PageDown, KeyCode::Other})
            keys.push_back(Key::of(code));
        for (std::uint8_t control :
             {0x01, 0x02, 0x05, 0x06, 0x0A, 0x0B, 0x0E, 0x12, 0x14, 0x15, 0x1A})
            keys.push_back(Key::text(control));
        keys.push_back(E_GRAVE);
        keys.push_back(Key::function(3));
        return keys;
    }();
    std::mt19937 random(20270103);
    for (int session = 0; session < 300; ++session) {
        std::vector<Key> keys;
        const int count = std::uniform_int_distribution(1, 600)(random);
        for (int k = 0; k < count; ++k) {
            const int pick = std::uniform_int_distribution(0, 999)(random);
            if (pick < 150) {
                keys.push_back(Key::of(KeyCode::Enter));
            } else if (pick < 152) {
                keys.push_back(pick == 150 ? Key::of(KeyCode::Break) : CTRL_C);
            } else {
                keys.push_back(kinds[static_cast<std::size_t>(pick) % kinds.size()]);
            }
        }
        const std::string what = "random session " + std::to_string(session);
        typedAndReplayed(keys, Codeset(Codeset::Kind::Utf8), what.c_str());
        if (testing::Test::HasFailure()) break;
    }
}

// The answers of the recorded sessions, each after random keys that Esc then wipes out:
// the dialogue goes through every screen, the results too, with lines of every shape.
TEST(SessionRecord, RecordedSessionsWithRandomEditsReplayToTheSameScreens) {
    const std::vector<Key> edits = [] {
        std::vector<Key> keys = typed("0123456789.,x \x14\x01");
        for (KeyCode code : {KeyCode::Backspace, KeyCode::Delete, KeyCode::Left, KeyCode::Right,
                             KeyCode::Home, KeyCode::End, KeyCode::Insert, KeyCode::Tab})
            keys.push_back(Key::of(code));
        keys.push_back(E_GRAVE);
        return keys;
    }();
    std::mt19937 random(3);
    for (int session = 0; session < 200; ++session) {
        const std::string_view answers = session % 2 == 0 ? testing_support::TWO_COLUMN_SESSION
                                                          : testing_support::TEN_COLUMN_SESSION;
        std::vector<Key> keys;
        for (std::size_t start = 0, end; (end = answers.find('\r', start)) != std::string::npos;
             start = end + 1) {
            const int count = std::uniform_int_distribution(0, 3)(random) == 0
                                  ? std::uniform_int_distribution(0, 300)(random)
                                  : 0;
            for (int k = 0; k < count; ++k)
                keys.push_back(
                    edits[std::uniform_int_distribution<std::size_t>(0, edits.size() - 1)(random)]);
            keys.push_back(Key::of(KeyCode::Escape));
            keys = keys + typed(answers.substr(start, end - start));
            // Now and then the break ends the session there, the cursor moved back first.
            if (std::uniform_int_distribution(0, 60)(random) == 0) {
                keys.push_back(Key::of(KeyCode::Home));
                keys.push_back(Key::of(KeyCode::Break));
                keys.push_back(Key::of(KeyCode::Enter));
                break;
            }
            keys.push_back(Key::of(KeyCode::Enter));
        }
        const std::string what = "edited session " + std::to_string(session);
        typedAndReplayed(keys, Codeset(Codeset::Kind::Latin1), what.c_str());
        if (testing::Test::HasFailure()) break;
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
