/*
 * Feeds key sequences to a LineEditor and checks the text, cursor and insert mode it is left with,
 * and the EditResult that each apply returns. No screen is involved: the result tells the caller
 * whether to redraw, beep, end the input or stop. Small helpers build lists of keys that are
 * joined with + and replayed on a new editor, so table rows do not affect one another. Cursor
 * positions count from 0, and a cursor equal to the text length stands after the last character.
 */
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace console {
namespace {

using Keys = std::vector<Key>;

// Joins two lists in the order the keys are pressed. The first is taken by value, so extending it
// leaves the caller's list alone.
Keys operator+(Keys first, const Keys& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Keys typed(std::string_view text) {
    Keys keys;
    // The cast goes through an unsigned byte because char may be signed; \x8A must arrive as 138
    // and not as a negative number.
    for (char c : text) keys.push_back(Key::text(static_cast<std::uint8_t>(c)));
    return keys;
}

Keys press(KeyCode code) {
    return {Key::of(code)};
}
// Gives the control byte of a capital letter, A being 1, H 8 and T 20. It is sent as a text key,
// so the editor itself has to recognise the bytes that act as editing keys.
Keys ctrl(char letter) {
    return {Key::text(static_cast<std::uint8_t>(letter - 'A' + 1))};
}
Keys function(int n) {
    return {Key::function(n)};
}

// The results of the keys are dropped, so a key that is refused during preparation goes unnoticed
// here. Tests that depend on the state reached check it themselves.
LineEditor editorAfter(const Keys& keys) {
    LineEditor editor;
    for (const Key& key : keys) editor.apply(key);
    return editor;
}

// A key sequence and the state it must leave. It is shared by the general table and the Tab table.
struct EditCase {
    const char* what;
    Keys keys;
    std::string text;
    std::size_t cursor;
};

TEST(LineEditor, StartsEmptyInOverwriteMode) {
    const LineEditor editor;
    EXPECT_EQ(editor.text(), "");
    EXPECT_EQ(editor.cursor(), 0u);
    EXPECT_FALSE(editor.insertMode());
}

TEST(LineEditor, KeysChangeTextAndCursor) {
    // Some keys act differently at an end of the line. Overwriting runs on into appending: "ab",
    // Left, then XY replaces b and adds Y, giving "aXY". Backspace at position 0 deletes the
    // character under the cursor, and Right at the end lengthens the text by a blank, whereas Left
    // at the start and Del at the end do nothing.
    const EditCase cases[] = {
        {"typing appends", typed("abc"), "abc", 3},
        {"overwrite replaces", typed("abc") + press(KeyCode::Home) + typed("X"), "Xbc", 1},
        {"overwrite past the end appends", typed("ab") + press(KeyCode::Left) + typed("XY"), "aXY",
         3},
        {"insert pushes the rest right",
         typed("abc") + press(KeyCode::Home) + press(KeyCode::Insert) + typed("XY"), "XYabc", 2},
        {"Ctrl+R inserts like Ins", typed("abc") + press(KeyCode::Home) + ctrl('R') + typed("X"),
         "Xabc", 1},
        {"Ins twice overwrites again",
         typed("abc") + press(KeyCode::Home) + press(KeyCode::Insert) + press(KeyCode::Insert) +
             typed("X"),
         "Xbc", 1},
        {"Backspace deletes left of the cursor",
         typed("abc") + press(KeyCode::Left) + press(KeyCode::Backspace), "ac", 1},
        {"Backspace at the end", typed("abc") + press(KeyCode::Backspace), "ab", 2},
        {"Backspace at the start deletes at the cursor",
         typed("abc") + press(KeyCode::Home) + press(KeyCode::Backspace), "bc", 0},
        {"Backspace on an empty line", press(KeyCode::Backspace), "", 0},
        {"Ctrl+H is Backspace", typed("abc") + ctrl('H'), "ab", 2},
        {"Del deletes at the cursor",
         typed("abc") + press(KeyCode::Home) + press(KeyCode::Right) + press(KeyCode::Delete), "ac",
         1},
        {"Del at the end", typed("abc") + press(KeyCode::Delete), "abc", 3},
        {"Left", typed("abc") + press(KeyCode::Left) + press(KeyCode::Left), "abc", 1},
        {"Left at the start", typed("a") + press(KeyCode::Home) + press(KeyCode::Left), "a", 0},
        {"Right inside the text", typed("abc") + press(KeyCode::Home) + press(KeyCode::Right),
         "abc", 1},
        {"Right at the end appends a blank",
         typed("ab") + press(KeyCode::Right) + press(KeyCode::Right), "ab  ", 4},
        {"Home", typed("abc") + press(KeyCode::Home), "abc", 0},
        {"Ctrl+K is Home", typed("abc") + ctrl('K'), "abc", 0},
        {"End", typed("abc") + press(KeyCode::Home) + press(KeyCode::End), "abc", 3},
        {"Ctrl+N is End", typed("abc") + ctrl('K') + ctrl('N'), "abc", 3},
        {"Ctrl+End deletes to the end",
         typed("abcdef") + press(KeyCode::Home) + press(KeyCode::Right) + press(KeyCode::Right) +
             press(KeyCode::CtrlEnd),
         "ab", 2},
        {"Ctrl+E is Ctrl+End", typed("abcdef") + ctrl('K') + press(KeyCode::Right) + ctrl('E'), "a",
         1},
        {"Esc deletes everything", typed("abc") + press(KeyCode::Left) + press(KeyCode::Escape), "",
         0},
        {"Ctrl+U is Esc", typed("abc") + ctrl('U'), "", 0},
        {"Ctrl+[ is Esc", typed("abc") + Keys{Key::text(0x1B)}, "", 0},
        {"typing after Esc starts again", typed("abc") + press(KeyCode::Escape) + typed("x"), "x",
         1},
        {"Ctrl+J does nothing", typed("ab") + ctrl('J'), "ab", 2},
        {"F1 and F12 do nothing", typed("ab") + function(1) + function(12), "ab", 2},
        {"Ctrl+C moves to the end", typed("abc") + press(KeyCode::Home) + ctrl('C'), "abc", 3},
        {"Ctrl+T leaves the text", typed("ab") + ctrl('T'), "ab", 2},
        {"a byte above 127 is a character", typed("\x8A"), "\x8A", 1},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        const LineEditor editor = editorAfter(c.keys);
        EXPECT_EQ(editor.text(), c.text);
        EXPECT_EQ(editor.cursor(), c.cursor);
    }
}

TEST(LineEditor, ControlKeysKeptAsText) {
    // These eleven letters have no editing use, so their control bytes go into the text. The other
    // fifteen edit, move, switch a mode, end the line, interrupt, do nothing (J) or beep (G and
    // L), so a letter given a new use must leave this list.
    for (char letter : std::string_view("ADOPQSVWXYZ")) {
        SCOPED_TRACE(std::string("Ctrl+") + letter);
        LineEditor editor = editorAfter(typed("a"));
        // The byte is appended after the "a", so the first changed position is 1.
        const EditResult result = editor.apply(ctrl(letter).front());
        EXPECT_EQ(result, (EditResult{EditOutcome::Edited, 1}));
        EXPECT_EQ(editor.text(), std::string("a") + static_cast<char>(letter - 'A' + 1));
    }
}

TEST(LineEditor, KeysWithNoUseBeepAndChangeNothing) {
    // The three raw bytes at the end are control codes that no Ctrl+letter produces. 0x1B is left
    // out because it acts as Esc.
    const Keys beeping = press(KeyCode::Up) + press(KeyCode::Down) + press(KeyCode::PageUp) +
                         press(KeyCode::PageDown) + press(KeyCode::CtrlHome) +
                         press(KeyCode::Other) + ctrl('G') + ctrl('L') + Keys{Key::text(0x00)} +
                         Keys{Key::text(0x1C)} + Keys{Key::text(0x1F)};
    for (const Key& key : beeping) {
        SCOPED_TRACE(testing::Message()
                     << "code " << int(key.code) << " byte " << int(key.character));
        // Insert has to come last, since Left switches insert mode off. The cursor inside the text
        // and the mode switched on make a change to either of them visible.
        LineEditor editor =
            editorAfter(typed("abc") + press(KeyCode::Left) + press(KeyCode::Insert));
        EXPECT_EQ(editor.apply(key).outcome, EditOutcome::Beep);
        EXPECT_EQ(editor.text(), "abc");
        EXPECT_EQ(editor.cursor(), 2u);
        EXPECT_TRUE(editor.insertMode());
    }
}

// Only the result of `key` is compared; the keys in `before` just prepare the line.
struct OutcomeCase {
    const char* what;
    Keys before;
    Key key;
    EditResult result;
};

// The echo redraws from `from`, so it must be the first position that changed.
TEST(LineEditor, SaysWhatChanged) {
    // Results without a number leave the position at its default. Backspace with the cursor at 2
    // removes the character at 1, so the redraw starts at 1. Right counts as an edit only at the
    // end, where it adds a blank. Ins reports Nothing although it toggles the mode, so Nothing
    // means that there is no text or cursor to redraw, not that the editor's state is unchanged.
    const OutcomeCase cases[] = {
        {"overwrite at the start",
         typed("abc") + press(KeyCode::Home),
         Key::text('X'),
         {EditOutcome::Edited, 0}},
        {"append", typed("abc"), Key::text('d'), {EditOutcome::Edited, 3}},
        {"Backspace inside",
         typed("abc") + press(KeyCode::Left),
         Key::of(KeyCode::Backspace),
         {EditOutcome::Edited, 1}},
        {"Backspace at the start",
         typed("abc") + press(KeyCode::Home),
         Key::of(KeyCode::Backspace),
         {EditOutcome::Edited, 0}},
        {"Backspace on nothing", {}, Key::of(KeyCode::Backspace), {EditOutcome::Nothing}},
        {"Del inside",
         typed("abc") + press(KeyCode::Home) + press(KeyCode::Right),
         Key::of(KeyCode::Delete),
         {EditOutcome::Edited, 1}},
        {"Del at the end", typed("abc"), Key::of(KeyCode::Delete), {EditOutcome::Nothing}},
        {"Right at the end", typed("abc"), Key::of(KeyCode::Right), {EditOutcome::Edited, 3}},
        {"Right inside",
         typed("abc") + press(KeyCode::Home),
         Key::of(KeyCode::Right),
         {EditOutcome::Moved}},
        {"Left", typed("abc"), Key::of(KeyCode::Left), {EditOutcome::Moved}},
        {"Left at the start", {}, Key::of(KeyCode::Left), {EditOutcome::Nothing}},
        {"Ctrl+End inside",
         typed("abc") + press(KeyCode::Left),
         Key::of(KeyCode::CtrlEnd),
         {EditOutcome::Edited, 2}},
        {"Esc",
         typed("abc") + press(KeyCode::Left),
         Key::of(KeyCode::Escape),
         {EditOutcome::Edited, 0}},
        {"Esc on nothing", {}, Key::of(KeyCode::Escape), {EditOutcome::Nothing}},
        {"Tab", typed("ab"), Key::of(KeyCode::Tab), {EditOutcome::Edited, 2}},
        {"Enter", typed("ab"), Key::of(KeyCode::Enter), {EditOutcome::Enter}},
        {"Ctrl+M is Enter", typed("ab"), ctrl('M').front(), {EditOutcome::Enter}},
        {"Ins", typed("ab"), Key::of(KeyCode::Insert), {EditOutcome::Nothing}},
        {"F5", typed("ab"), Key::function(5), {EditOutcome::Nothing}},
        {"Ctrl+T", typed("ab"), ctrl('T').front(), {EditOutcome::ToggleKeyLabels}},
        {"Ctrl+C", typed("ab") + press(KeyCode::Home), ctrl('C').front(), {EditOutcome::Interrupt}},
        {"the interrupt key", typed("ab"), Key::of(KeyCode::Break), {EditOutcome::Interrupt}},
        {"end of input", typed("ab"), Key::of(KeyCode::EndOfInput), {EditOutcome::EndOfInput}},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.what);
        LineEditor editor = editorAfter(c.before);
        EXPECT_EQ(editor.apply(c.key), c.result);
    }
}

TEST(LineEditor, TabWritesBlanksToTheNextMultipleOfEight) {
    // The number of blanks is 8 - cursor mod 8, so at least one is written and from 8 the Tab goes
    // on to 16. In overwrite mode the blanks replace text: from position 1, seven of them cover b
    // to h and leave "a       ij". In insert mode they push the text right.
    const EditCase cases[] = {
        {"from the start: eight", press(KeyCode::Tab), std::string(8, ' '), 8},
        {"from 3 to 8", typed("abc") + press(KeyCode::Tab), "abc     ", 8},
        {"from 7 to 8", typed("abcdefg") + press(KeyCode::Tab), "abcdefg ", 8},
        {"from 8 to 16", typed("abcdefgh") + press(KeyCode::Tab), "abcdefgh        ", 16},
        {"twice from 1", typed("a") + press(KeyCode::Tab) + press(KeyCode::Tab),
         "a" + std::string(15, ' '), 16},
        {"Ctrl+I is Tab", typed("abc") + ctrl('I'), "abc     ", 8},
        {"overwrites inside the text",
         typed("abcdefghij") + press(KeyCode::Home) + press(KeyCode::Right) + press(KeyCode::Tab),
         "a       ij", 8},
        {"inserts in insert mode",
         typed("abc") + press(KeyCode::Home) + press(KeyCode::Insert) + press(KeyCode::Tab),
         "        abc", 8},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        const LineEditor editor = editorAfter(c.keys);
        EXPECT_EQ(editor.text(), c.text);
        EXPECT_EQ(editor.cursor(), c.cursor);
    }
}

TEST(LineEditor, WordMovesStopAtTheStartsOfLetterAndDigitRuns) {
    // Words of "ab  cd-ef9 g\x8Ahi" start at 0, 4, 7, 11 and 13: '-', ' ' and è separate.
    const std::string text = "ab  cd-ef9 g\x8Ahi";
    // Letters and digits form one run, so "ef9" is a single word starting at 7, while the byte
    // above 127 splits "g" from "hi".
    const std::size_t starts[] = {0, 4, 7, 11, 13};

    LineEditor editor = editorAfter(typed(text));
    // The test comes before the decrement, so the unsigned index runs from 4 down to 0 without
    // wrapping round. The cursor begins at the end of the text, so the first move goes to 13.
    for (std::size_t i = std::size(starts); i-- > 0;) {
        editor.apply(Key::of(KeyCode::CtrlLeft));
        EXPECT_EQ(editor.cursor(), starts[i]);
    }
    EXPECT_EQ(editor.apply(Key::of(KeyCode::CtrlLeft)).outcome, EditOutcome::Nothing);
    EXPECT_EQ(editor.cursor(), 0u);

    // Starts at 1 because the cursor already stands on the first word, and a forward move goes to
    // the next start.
    for (std::size_t i = 1; i < std::size(starts); ++i) {
        editor.apply(ctrl('F').front());
        EXPECT_EQ(editor.cursor(), starts[i]);
    }
    editor.apply(ctrl('F').front());
    EXPECT_EQ(editor.cursor(), text.size());  // no word after the last one: the end
    EXPECT_EQ(editor.text(), text);
}

TEST(LineEditor, WordMovesFromInsideAWord) {
    LineEditor editor = editorAfter(typed("one two") + press(KeyCode::Left));  // on the 'o'
    // From inside a word the move goes to the start of that same word, 4, and not to the word
    // before it.
    editor.apply(ctrl('B').front());
    EXPECT_EQ(editor.cursor(), 4u);
    editor.apply(press(KeyCode::Right).front());  // on the 'w'
    // No word starts after position 5, so the move goes to the end of the text, 7.
    editor.apply(Key::of(KeyCode::CtrlRight));
    EXPECT_EQ(editor.cursor(), 7u);
    // With the cursor on leading blanks, the first word ahead is the target: from 0 to 2.
    editor = editorAfter(typed("  ab"));
    editor.apply(Key::of(KeyCode::Home));
    editor.apply(Key::of(KeyCode::CtrlRight));
    EXPECT_EQ(editor.cursor(), 2u);
}

// A single key, with the state of insert mode expected after it when it was on before.
struct ModeCase {
    const char* what;
    Key key;
    bool insertModeAfter;
};

// Keys that move the cursor or clear text in one stroke switch the mode off, as do Enter, Ctrl+C
// and even Ctrl+J, which leaves the text alone. Typing, Tab, Backspace, Del and keys that beep
// keep it on.
TEST(LineEditor, OnlyTheNamedKeysSwitchInsertModeOff) {
    const ModeCase cases[] = {
        {"Enter", Key::of(KeyCode::Enter), false},
        {"Left", Key::of(KeyCode::Left), false},
        {"Right", Key::of(KeyCode::Right), false},
        {"Home", Key::of(KeyCode::Home), false},
        {"End", Key::of(KeyCode::End), false},
        {"Ctrl+Left", Key::of(KeyCode::CtrlLeft), false},
        {"Ctrl+Right", Key::of(KeyCode::CtrlRight), false},
        {"Ctrl+End", Key::of(KeyCode::CtrlEnd), false},
        {"Esc", Key::of(KeyCode::Escape), false},
        {"Ctrl+K", ctrl('K').front(), false},
        {"Ctrl+N", ctrl('N').front(), false},
        {"Ctrl+B", ctrl('B').front(), false},
        {"Ctrl+F", ctrl('F').front(), false},
        {"Ctrl+E", ctrl('E').front(), false},
        {"Ctrl+U", ctrl('U').front(), false},
        {"Ctrl+J", ctrl('J').front(), false},
        {"Ctrl+C", ctrl('C').front(), false},
        {"Backspace", Key::of(KeyCode::Backspace), true},
        {"Del", Key::of(KeyCode::Delete), true},
        {"Tab", Key::of(KeyCode::Tab), true},
        {"Ctrl+T", ctrl('T').front(), true},
        {"a letter", Key::text('x'), true},
        {"Ctrl+A", ctrl('A').front(), true},
        {"F3", Key::function(3), true},
        {"Up", Key::of(KeyCode::Up), true},
        {"Ctrl+G", ctrl('G').front(), true},
        {"Ins toggles", Key::of(KeyCode::Insert), false},
        {"Ctrl+R toggles", ctrl('R').front(), false},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Insert follows Home and Right because either of them would switch the mode off again.
        // The cursor ends at 1, where there is text on both sides.
        LineEditor editor = editorAfter(typed("abc def") + press(KeyCode::Home) +
                                        press(KeyCode::Right) + press(KeyCode::Insert));
        // Without this check, the rows expecting false would also pass if Insert had never
        // switched the mode on.
        ASSERT_TRUE(editor.insertMode());
        editor.apply(c.key);
        EXPECT_EQ(editor.insertMode(), c.insertModeAfter);
    }
}

// The longest text the editor holds, and the keys that would lengthen it.
class FullLine : public testing::Test {
  protected:
    void SetUp() override {
        // Replays all 255 characters; the assertion after it makes sure that none was refused, or
        // the tests would start from a shorter line. The closing z lets a lost or shifted end be
        // noticed.
        editor = editorAfter(typed(full));
        ASSERT_EQ(editor.text(), full);
    }
    // Applies `keys`; the last of them must beep and leave text and cursor as they were.
    void expectRefused(const Keys& keys) {
        // Needs at least one key, because the last is applied separately. The keys before it only
        // prepare the state, and the cursor is read after them, so their own moves are not
        // mistaken for an effect of the refused key.
        for (std::size_t i = 0; i + 1 < keys.size(); ++i) editor.apply(keys[i]);
        const std::size_t cursor = editor.cursor();
        EXPECT_EQ(editor.apply(keys.back()).outcome, EditOutcome::Beep);
        EXPECT_EQ(editor.text(), full);
        EXPECT_EQ(editor.cursor(), cursor);
    }

    // 255 characters: the most a line holds.
    const std::string full = std::string(254, 'a') + "z";
    LineEditor editor;
};

TEST_F(FullLine, KeysThatWouldLengthenItBeep) {
    const struct {
        const char* what;
        Keys keys;
    } cases[] = {
        {"a 256th character", typed("b")},
        {"a 256th control character", ctrl('A')},
        {"a character inserted", press(KeyCode::Home) + press(KeyCode::Insert) + typed("b")},
        {"Right at the end", press(KeyCode::Right)},
        {"Tab at the end", press(KeyCode::Tab)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The preceding row may have left the cursor at the start and insert mode on, so each row
        // gets a newly filled editor.
        editor = editorAfter(typed(full));
        expectRefused(c.keys);
    }
}

TEST_F(FullLine, OverwritingInsideIsAllowed) {
    editor.apply(Key::of(KeyCode::Home));
    // What is limited is the length of the text, not typing as such: replacing a character of a
    // full line keeps it at 255 and is accepted.
    editor.apply(Key::text('b'));
    editor.apply(Key::of(KeyCode::End));
    editor.apply(Key::of(KeyCode::Left));
    editor.apply(Key::of(KeyCode::Tab));  // 254 -> 256 would pass the limit
    EXPECT_EQ(editor.text(), "b" + full.substr(1));
    editor.apply(Key::of(KeyCode::Home));
    // Accepted on a full line because the cursor only goes from 0 to 8 and overwriting adds no
    // length. The Tab before it was refused for the two positions it needed from 254.
    editor.apply(Key::of(KeyCode::Tab));  // eight blanks over the first eight characters
    EXPECT_EQ(editor.text(), std::string(8, ' ') + full.substr(8));
    EXPECT_EQ(editor.cursor(), 8u);
}

TEST(LineEditor, TabIsRefusedWholeWhenItWouldPassTheLimit) {
    // From 250 a Tab needs 6 blanks (to 256): refused. From 247 one blank reaches 248.
    LineEditor editor = editorAfter(typed(std::string(250, 'a')));
    EXPECT_EQ(editor.apply(Key::of(KeyCode::Tab)).outcome, EditOutcome::Beep);
    // Five blanks would still have fitted and made 255. A size of 250 shows that the Tab was not
    // shortened to the space left.
    EXPECT_EQ(editor.text().size(), 250u);

    editor = editorAfter(typed(std::string(247, 'a')));
    EXPECT_EQ(editor.apply(Key::of(KeyCode::Tab)).outcome, EditOutcome::Edited);
    EXPECT_EQ(editor.text(), std::string(247, 'a') + " ");
}

}  // namespace
}  // namespace console
