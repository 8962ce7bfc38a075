/*
 * Drives the console's question-and-answer input with scripted keys on a model screen, then checks
 * the returned answer, the screen and the way a run ends. A key goes from the script into readText
 * or readNumber, which echo it on the screen and hand the screen to the display before waiting for
 * more. RecordingDisplay keeps those screens, so a test can look back at the moment before a given
 * key as well as at the final state. Keys must be queued before the read that uses them, because a
 * read that finds the script used up ends the run by throwing RunEnded. The last tests replace the
 * script with bursts of keys and count how often the screen is presented.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/run_end.h"
#include "testing/model_console.h"
#include "testing/screen_text.h"
#include "testing/scripted_keys.h"

namespace console {
namespace {

// Passed to readText with false as second argument, which leaves out the "? " marker. Its final
// blank separates it from the echo, so comparisons with a trimmed row must trim it too.
constexpr std::string_view OPENING_PROMPT = "PER AVVIARE L'ELABORAZIONE PREMERE IL TASTO INVIO ";

// Keeps a copy of the screen every time the console shows it, that is before every
// wait for a key: what the user sees while typing.
class RecordingDisplay : public NoDisplay {
  public:
    // Stores a full copy because the console goes on changing the same Screen; a kept reference
    // would show the final state at each index.
    void present(const Screen& screen) override { shown.push_back(screen); }
    std::vector<Screen> shown;
};

// Takes a capital letter and gives its control code: 'A' becomes 1, 'C' 3, 'T' 20. A small letter
// would land outside the control codes.
Key ctrl(char letter) {
    return Key::text(static_cast<std::uint8_t>(letter - 'A' + 1));
}

using testing_support::trimmed;
using testing_support::trimmedRow;

// The rows a text takes when written from column 1, each padded to the full width.
std::vector<std::string> rowsOf(const std::string& text) {
    // An empty text gives no rows at all, and a last partial piece still counts as a row: 203
    // characters give pieces of 80, 80 and 43, the last one filled up with blanks.
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < text.size(); i += Screen::COLUMNS) {
        std::string r = text.substr(i, Screen::COLUMNS);
        r.resize(Screen::COLUMNS, ' ');
        rows.push_back(r);
    }
    return rows;
}

// 'a', 'b', ... 'z', 'a', ...: every character tells its position.
std::string alphabetRun(std::size_t length) {
    // The pattern repeats after 26 characters, which does not divide the 80 columns, so a text
    // shifted by one cell or by one whole row no longer matches.
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text.push_back(static_cast<char>('a' + i % 26));
    return text;
}

// A console on a screen model, fed with scripted keys.
struct TypingSession
    : testing_support::ModelConsole<testing_support::ScriptedKeys, RecordingDisplay> {
    // The screen as the user saw it while waiting for key number `n` (from 0).
    const Screen& beforeKey(std::size_t n) const { return display.shown.at(n); }
};

// Inheriting the session lets each test name keys, console, screen and display directly.
// GoogleTest builds a new fixture for each test, so no cursor, colour or typed key carries over.
class LineInput : public testing::Test, public TypingSession {};

TEST_F(LineInput, TypedTextIsEchoedAfterTheMarker) {
    keys.type("w\n");
    EXPECT_EQ(console.readText("", true), "w");
    EXPECT_EQ(trimmedRow(screen, 1), "? w");
    EXPECT_EQ(trimmedRow(beforeKey(1), 1), "? w");  // shown before Enter was read
    // The marker and its blank take columns 1 and 2, 'w' takes column 3, and the cursor waits in
    // column 4.
    EXPECT_EQ(beforeKey(1).cursorColumn(), 4);
    EXPECT_EQ(screen.cursorRow(), 2);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST_F(LineInput, EchoFollowsTheQuestionOnItsOwnLine) {
    console.printText("VUOI FINIRE ");
    keys.type("w\n");
    console.readText("", true);
    EXPECT_EQ(trimmedRow(screen, 1), "VUOI FINIRE ? w");
}

// Left puts the cursor on the 'b' and Delete removes it. The cell it leaves must be blank in the
// colours in force, not in the default ones, or a black hole would stay in the line.
TEST_F(LineInput, EchoUsesTheCurrentColours) {
    console.setColors(14, 5);
    keys.type("ab");
    keys.press(Key::of(KeyCode::Left));
    keys.press(Key::of(KeyCode::Delete));
    keys.type("\n");
    console.readText("", true);
    const Attribute yellowOnMagenta{14, 5, false};
    EXPECT_EQ(screen.cell(1, 3).attribute, yellowOnMagenta);
    EXPECT_EQ(screen.cell(1, 4), (Cell{' ', yellowOnMagenta}));  // the erased 'b'
}

TEST_F(LineInput, ControlCharactersAreKeptAsTheirBytes) {
    keys.press(ctrl('A'));
    keys.type("z\n");
    // The hex escape ends at 'z' because that is no hex digit; a letter from a to f there would be
    // read as part of the number.
    EXPECT_EQ(console.readText("", true), "\x01z");
    EXPECT_EQ(screen.cell(1, 3).character, 0x01);
    EXPECT_EQ(screen.cell(1, 4).character, 'z');
}

TEST_F(LineInput, EnterLeavesTheCursorAfterATextEndingInColumn80) {
    // "? " and 158 characters fill rows 1 and 2 exactly; Enter with the cursor back on
    // row 1 still ends the line below the text, with no empty row.
    const std::string text = alphabetRun(158);
    keys.type(text);
    keys.press(Key::of(KeyCode::Home));
    keys.type("\n");
    EXPECT_EQ(console.readText("", true), text);
    EXPECT_EQ(screen.cursorRow(), 3);
    EXPECT_EQ(screen.cursorColumn(), 1);
    // Row 1 holds the marker and 78 characters of the text, so row 2 starts at index 78.
    EXPECT_EQ(trimmedRow(screen, 2), text.substr(78));
    EXPECT_EQ(trimmedRow(screen, 3), "");
}

TEST_F(LineInput, EditingAWrappedLineRewritesAllOfItAtOnce) {
    // "? " and 200 characters take rows 1 to 3 (78 + 80 + 42).
    const std::string text = alphabetRun(200);
    keys.type(text);
    keys.press(Key::of(KeyCode::Home));
    keys.press(Key::of(KeyCode::Insert));
    keys.type("X");
    keys.press(Key::of(KeyCode::Delete));
    keys.press(Key::of(KeyCode::Delete));
    keys.press(Key::of(KeyCode::Delete));
    keys.type("\n");
    EXPECT_EQ(console.readText("", true), "X" + text.substr(3));
    // The count of keys handled so far is also the index of the screen shown after them: 200 + 3 =
    // 203.
    const std::size_t typedKeys = text.size() + 3;  // the text, Home, Ins, then 'X'

    const Screen& inserted = beforeKey(typedKeys);
    const std::vector<std::string> insertedRows = rowsOf("? X" + text);
    ASSERT_EQ(insertedRows.size(), 3u);
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(inserted.rowText(r), insertedRows[r - 1]) << r;
    EXPECT_EQ(inserted.cursorRow(), 1);
    // 'X' went into column 3, and the cursor moved on to the character that was pushed right.
    EXPECT_EQ(inserted.cursorColumn(), 4);

    // Three deletions pull the text back; the cells it left are blank again.
    const std::vector<std::string> shrunkRows = rowsOf("? X" + text.substr(3));
    // The text is now 198 characters, 200 with the marker, so row 3 ends in column 40. Comparing
    // whole rows proves that columns 41 to 43, filled before the deletions, were wiped.
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(screen.rowText(r), shrunkRows[r - 1]) << r;
    EXPECT_EQ(screen.cursorRow(), 4);
}

TEST_F(LineInput, CursorSitsOnTheEditedCharacterOfALaterRow) {
    const std::string text = alphabetRun(100);  // positions 78-99 on row 2
    keys.type(text);
    for (int i = 0; i < 10; ++i) keys.press(Key::of(KeyCode::Left));
    keys.type("\n");
    console.readText("", true);
    // Ten steps left of the end, 100, is position 90. With the marker that is offset 92 = 80 + 12,
    // hence row 2, column 13.
    const Screen& before = beforeKey(text.size() + 10);  // position 90: offset 92 on the screen
    EXPECT_EQ(before.cursorRow(), 2);
    EXPECT_EQ(before.cursorColumn(), 13);
}

TEST_F(LineInput, EditingFollowsTheTextWhenTheEchoScrolls) {
    // From row 24, "? " and 158 characters fill rows 23 and 24 after one scroll; one more
    // inserted character scrolls again while the line is rewritten.
    screen.moveCursor(Screen::TEXT_ROWS, 1);
    const std::string text = alphabetRun(158);
    keys.type(text);
    keys.press(Key::of(KeyCode::Home));
    keys.press(Key::of(KeyCode::Insert));
    keys.type("X\n");
    EXPECT_EQ(console.readText("", true), "X" + text);

    const Screen& filled = beforeKey(text.size());
    EXPECT_EQ(filled.scrollCount(), 1u);
    EXPECT_EQ(filled.rowText(23), "? " + text.substr(0, 78));
    EXPECT_EQ(filled.rowText(24), text.substr(78));
    EXPECT_EQ(filled.cursorRow(), 24);
    // The 160th cell is filled but the wrap has not happened yet, so the second scroll waits for
    // one more character.
    EXPECT_EQ(filled.cursorColumn(), Screen::PENDING_WRAP_COLUMN);

    const Screen& home = beforeKey(text.size() + 1);
    EXPECT_EQ(home.cursorRow(), 23);
    EXPECT_EQ(home.cursorColumn(), 3);

    // 161 cells need three rows, so the start of the line moves up from row 23 to 22 and a single
    // character is left over on row 24.
    const Screen& inserted = beforeKey(text.size() + 3);
    EXPECT_EQ(inserted.scrollCount(), 2u);
    EXPECT_EQ(inserted.rowText(22), "? X" + text.substr(0, 77));
    EXPECT_EQ(inserted.rowText(23), text.substr(77, 80));
    EXPECT_EQ(trimmedRow(inserted, 24), text.substr(157));
    EXPECT_EQ(inserted.cursorRow(), 22);
    EXPECT_EQ(inserted.cursorColumn(), 4);
}

// The marker fills columns 79 and 80 and the first typed character wraps to row 6. Home must go to
// where that character really stands, not to the waiting position at the end of row 5.
TEST_F(LineInput, EchoStartingInPendingWrapBeginsOnTheNextRow) {
    screen.moveCursor(5, 79);  // "? " ends in column 80
    keys.type("ab");
    keys.press(Key::of(KeyCode::Home));
    keys.type("X\n");
    EXPECT_EQ(console.readText("", true), "Xb");
    EXPECT_EQ(screen.cell(5, 79).character, '?');
    EXPECT_EQ(trimmedRow(screen, 6), "Xb");
    EXPECT_EQ(beforeKey(0).cursorRow(), 5);
    EXPECT_EQ(beforeKey(0).cursorColumn(), Screen::PENDING_WRAP_COLUMN);
    EXPECT_EQ(beforeKey(3).cursorRow(), 6);  // after Home: on the 'a'
    EXPECT_EQ(beforeKey(3).cursorColumn(), 1);
}

TEST_F(LineInput, EscEmptiesTheLine) {
    keys.type("abc\x1bx\n");
    EXPECT_EQ(console.readText("", true), "x");
    // The whole row is compared, so remains of "abc" to the right of the 'x' would show up.
    EXPECT_EQ(screen.rowText(1), rowsOf("? x")[0]);
}

// The first answer ends with insertion switched on. The second types 'X' over the 'a' and gives
// "Xbc"; had the mode been carried over, the answer would be "Xabc".
TEST_F(LineInput, InsTypesIntoTheTextAndTheNextRequestOverwritesAgain) {
    keys.type("abc");
    keys.press(Key::of(KeyCode::Home));
    keys.press(Key::of(KeyCode::Insert));
    keys.type("XY");
    keys.press(Key::of(KeyCode::Insert));
    keys.press(Key::of(KeyCode::Insert));  // still inserting when Enter comes
    keys.type("\nabc");
    keys.press(Key::of(KeyCode::Home));
    keys.type("X\n");
    EXPECT_EQ(console.readText("", true), "XYabc");
    EXPECT_EQ(console.readText("", true), "Xbc");
    EXPECT_EQ(trimmedRow(screen, 1), "? XYabc");
    EXPECT_EQ(trimmedRow(screen, 2), "? Xbc");
}

// An answer holds at most 255 characters. The extra 'b' is dropped with one beep, and Enter still
// accepts what was typed before it.
TEST_F(LineInput, A256thCharacterBeepsAndIsNotShown) {
    const std::string text(255, 'a');
    keys.type(text + "b\n");
    EXPECT_EQ(console.readText("", true), text);
    EXPECT_EQ(display.beeps, 1);
    // "? " and 255 characters: three full rows and 17 characters on row 4.
    EXPECT_EQ(trimmedRow(screen, 4), std::string(17, 'a'));
    EXPECT_EQ(screen.cursorRow(), 5);
}

// Four presses that add nothing to the text give three beeps in total; the count alone does not
// tell which press stays silent.
TEST_F(LineInput, KeysWithNoUseBeep) {
    keys.type("ab");
    keys.press(Key::of(KeyCode::Up));
    keys.press(Key::of(KeyCode::PageDown));
    keys.press(ctrl('G'));
    keys.press(Key::function(1));
    keys.type("\n");
    EXPECT_EQ(console.readText("", true), "ab");
    EXPECT_EQ(display.beeps, 3);
}

// Ctrl+T is handled inside the read and leaves no byte in the answer. The screens checked are
// those after the first Ctrl+T (index 1) and after the second (index 3).
TEST_F(LineInput, CtrlTShowsAndHidesTheKeyLabelRow) {
    keys.press(ctrl('T'));
    keys.type("a");
    keys.press(ctrl('T'));
    keys.type("\n");
    EXPECT_EQ(console.readText("", true), "a");
    const std::string blankRow(Screen::COLUMNS, ' ');
    EXPECT_EQ(beforeKey(0).rowText(Screen::KEY_LABEL_ROW), blankRow);
    EXPECT_NE(beforeKey(1).rowText(Screen::KEY_LABEL_ROW), blankRow);
    EXPECT_EQ(beforeKey(1).rowText(Screen::KEY_LABEL_ROW)[0], '1');
    EXPECT_EQ(beforeKey(3).rowText(Screen::KEY_LABEL_ROW), blankRow);
    EXPECT_FALSE(console.keyLabelsShown());
    EXPECT_EQ(trimmedRow(screen, 1), "? a");
}

struct InterruptCase {
    const char* what;
    std::vector<Key> keys;
    const char* firstRow;
};

// The message must follow the last typed character even when the cursor stands at the start of the
// line, where it would otherwise overwrite the answer. Each case needs its own session because the
// interrupt ends the run.
TEST(LineInputInterrupt, WhileTypingEndsTheRunAfterTheText) {
    const Key home = Key::of(KeyCode::Home);
    const InterruptCase cases[] = {
        {"Ctrl+C at the end", {Key::text('1'), Key::text('2'), ctrl('C')}, "? 12*Interruzione*"},
        {"Ctrl+C with the cursor at the start",
         {Key::text('1'), Key::text('2'), Key::text('3'), home, ctrl('C')},
         "? 123*Interruzione*"},
        {"the interrupt key",
         {Key::text('1'), Key::text('2'), Key::of(KeyCode::Break)},
         "? 12*Interruzione*"},
    };
    for (const InterruptCase& c : cases) {
        SCOPED_TRACE(c.what);
        TypingSession session;
        for (const Key& key : c.keys) session.keys.press(key);
        session.keys.type("x\n");  // typed ahead: dropped before the closing key is awaited

        EXPECT_THROW(session.console.readText("", true), RunEnded);
        EXPECT_TRUE(session.interrupt.raised());
        EXPECT_EQ(trimmedRow(session.screen, 1), c.firstRow);
        EXPECT_EQ(trimmedRow(session.screen, 2), "Premere un tasto per tornare al sistema");
        EXPECT_EQ(session.screen.cursorRow(), 3);
    }
}

// The script runs out before Enter, so "12" is not taken as an answer. The line is still closed
// from the cursor's place at its start, and unlike an interrupt this writes no message.
TEST_F(LineInput, EndOfInputEndsTheRun) {
    keys.type("12");
    keys.press(Key::of(KeyCode::Home));
    EXPECT_THROW(console.readNumber("", true), RunEnded);
    EXPECT_FALSE(interrupt.raised());
    EXPECT_EQ(trimmedRow(screen, 1), "? 12");
    EXPECT_EQ(screen.cursorRow(), 2);
}

// The question the input ended before, as the run's end names it: its printed words from
// beginQuestion to the end of its line, its blanks folded, or the prompt that asks it.
TEST(LineInputEnd, NamesTheQuestionLeftUnanswered) {
    using Ask = std::function<void(Console&)>;
    // The doubled blanks test the folding, and the second line tests that the name stops at the
    // end of the question's own line.
    const auto question = [](Console& console) {
        console.beginQuestion();
        console.printText("FORNISCI LA LUNGHEZZA DELLA COLONNA  ");
        console.printNumber(2);
        console.printText("  :");
        console.endLine();
        console.printText("not part of it");
        console.endLine();
    };
    struct Case {
        const char* what;
        std::string typed;
        Ask ask;
        std::string named;
    };
    // A refused answer keeps the question open, while an accepted one closes it, so a further read
    // is named by its bare marker. A question marked EndsTheSession gives an empty name, and that
    // mark must not stick to the next question.
    const Case cases[] = {
        {"a question printed", "",
         [&](Console& c) {
             question(c);
             c.readNumber("", true);
         },
         "FORNISCI LA LUNGHEZZA DELLA COLONNA 2 :"},
        {"asked again after a refusal", "1,0\n",
         [&](Console& c) {
             question(c);
             c.readNumber("", true);
         },
         "FORNISCI LA LUNGHEZZA DELLA COLONNA 2 :"},
        {"a prompt", "", [](Console& c) { c.readText("  PREMERE INVIO  ", false); },
         "PREMERE INVIO"},
        {"none named after an answer", "3\n",
         [&](Console& c) {
             question(c);
             c.readNumber("", true);
             c.readNumber("", true);
         },
         "?"},
        {"where the session may end", "",
         [](Console& c) {
             c.beginQuestion(Console::InputEndHere::EndsTheSession);
             c.printText("USCIRE ?");
             c.readText("", true);
         },
         ""},
        {"a question after one where the session may end", "x\n",
         [&](Console& c) {
             c.beginQuestion(Console::InputEndHere::EndsTheSession);
             c.readText("", true);
             question(c);
             c.readNumber("", true);
         },
         "FORNISCI LA LUNGHEZZA DELLA COLONNA 2 :"},
    };
    for (const Case& c : cases) {
        TypingSession session;
        session.keys.type(c.typed);
        // The exception is caught by hand because its fields are checked; a read that returns
        // normally reaches ADD_FAILURE instead of passing unnoticed.
        try {
            c.ask(session.console);
            ADD_FAILURE() << c.what << ": the input did not end the run";
        } catch (const RunEnded& ended) {
            EXPECT_EQ(ended.ending, RunEnding::EndOfInput) << c.what;
            EXPECT_EQ(ended.unansweredQuestion, c.named) << c.what;
        }
    }
}

// The answer rules decide; these pin what the screen shows around a refusal.
struct RefusalCase {
    const char* typed;
    std::vector<std::string> messages;  // between the empty line and "? "
};

// For "1E39", beyond the range of a float, the two messages take rows 3 and 4 and the new marker
// row 5. The counter r leaves the loop on that row, so the later checks fit one message as well as
// two.
TEST(LineInputRefusal, NumberShowsTheMessagesAndAsksAgain) {
    const RefusalCase cases[] = {
        {"abc", {"Ricominciare da capo"}},
        {"1,5", {"Ricominciare da capo"}},
        {"1E39", {"Overflow", "Ricominciare da capo"}},
        {"5.5%", {"Mancata corrispondenza dei tipi", "Ricominciare da capo"}},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.typed);
        TypingSession session;
        session.keys.type(std::string(c.typed) + "\n5\n");

        EXPECT_EQ(session.console.readNumber("", true), 5.0f);
        const Screen& screen = session.screen;
        EXPECT_EQ(trimmedRow(screen, 1), std::string("? ") + c.typed);
        EXPECT_EQ(trimmedRow(screen, 2), "");
        int r = 3;
        for (const std::string& message : c.messages) EXPECT_EQ(trimmedRow(screen, r++), message);
        EXPECT_EQ(trimmedRow(screen, r), "? 5");

        // While the second answer was awaited the new line held the marker alone.
        const Screen& waiting = session.beforeKey(std::string(c.typed).size() + 1);
        EXPECT_EQ(trimmedRow(waiting, r), "?");
        EXPECT_EQ(waiting.cursorRow(), r);
        EXPECT_EQ(waiting.cursorColumn(), 3);
    }
}

// A comma makes a text answer invalid too, whereas the empty answer given by the second Enter is
// accepted. Asking again repeats the prompt, not just a marker.
TEST_F(LineInput, RefusedTextWritesThePromptAgainInFull) {
    keys.type("a,b\n\n");
    EXPECT_EQ(console.readText(OPENING_PROMPT, false), "");
    EXPECT_EQ(trimmedRow(screen, 1), std::string(OPENING_PROMPT) + "a,b");
    EXPECT_EQ(trimmedRow(screen, 2), "");
    EXPECT_EQ(trimmedRow(screen, 3), "Ricominciare da capo");
    EXPECT_EQ(trimmedRow(screen, 4), trimmed(std::string(OPENING_PROMPT)));
    EXPECT_EQ(screen.cursorRow(), 5);
}

// The full row leaves the cursor waiting to wrap. If that wrap and Enter each moved down a row,
// two empty lines would appear and the message would land on row 4.
TEST_F(LineInput, EntryLineEndingInColumn80IsFollowedByOneEmptyLine) {
    const std::string refused = "abcdefghij" + std::string(68, ' ');  // "? " and 78: column 80
    keys.type(refused + "\n0\n");
    EXPECT_EQ(console.readNumber("", true), 0.0f);
    EXPECT_EQ(trimmedRow(screen, 2), "");
    EXPECT_EQ(trimmedRow(screen, 3), "Ricominciare da capo");
    EXPECT_EQ(trimmedRow(screen, 4), "? 0");
}

// Keys that arrive in bursts, as a paste or a fast typist gives them: the keys of a burst
// are all ready at once; the next burst comes only when the console waits for it.
class BurstKeys : public KeySource {
  public:
    // Each burst must hold at least one key, since nextKey takes a key from ready_ straight after
    // loading one.
    explicit BurstKeys(std::vector<std::string> bursts) : bursts_(std::move(bursts)) {}

    Key nextKey() override {
        // A wait is counted only when no key is left over. Once the bursts are used up, next_
        // stays put, so further calls keep answering EndOfInput.
        if (ready_.empty()) {
            ++waits;
            if (next_ == bursts_.size()) return Key::of(KeyCode::EndOfInput);
            ready_.type(bursts_[next_++]);
        }
        return ready_.nextKey();
    }
    bool keyReady() override { return !ready_.empty(); }
    // Drops what is left of the current burst; later bursts have not arrived yet and stay.
    void discardTypeAhead() override { ready_.discardTypeAhead(); }

    int waits = 0;

  private:
    std::vector<std::string> bursts_;
    std::size_t next_ = 0;
    testing_support::ScriptedKeys ready_;
};

class CountingDisplay : public NoDisplay {
  public:
    void present(const Screen&) override { ++presents; }
    int presents = 0;
};

// Keys left over from one read must serve the next: in "1", "2\nab", "c\n" the "ab" arrives with
// the end of the number. That makes three waits and three presentations, though two answers are
// read.
TEST(ShownBeforeAWait, OncePerWaitHoweverManyKeysAreReady) {
    struct Case {
        const char* what;
        std::vector<std::string> bursts;
    };
    const Case cases[] = {
        {"all at once", {"12\nabc\n"}},
        {"key by key", {"1", "2", "\n", "a", "b", "c", "\n"}},
        {"a burst per line", {"12\n", "abc\n"}},
        {"a burst across the lines", {"1", "2\nab", "c\n"}},
        {"a refused answer first", {"x\n1", "2\nabc\n"}},
    };
    for (const Case& c : cases) {
        testing_support::ModelConsole<BurstKeys, CountingDisplay> run(c.bursts);
        const Screen& screen = run.screen;
        const BurstKeys& keys = run.keys;
        const CountingDisplay& display = run.display;
        Console& console = run.console;
        EXPECT_EQ(console.readNumber("", true), 12.0f) << c.what;
        EXPECT_EQ(console.readText("", true), "abc") << c.what;
        EXPECT_EQ(keys.waits, static_cast<int>(c.bursts.size())) << c.what;
        EXPECT_EQ(display.presents, keys.waits) << c.what;
        // Enter has moved the cursor to the row below the answer. Counting back from it also works
        // for the refused case, whose messages push the answer further down.
        EXPECT_EQ(trimmedRow(screen, screen.cursorRow() - 1), "? abc") << c.what;
    }
}

}  // namespace
}  // namespace console
