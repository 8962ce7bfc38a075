/*
 * Checks how terminal input bytes become keys: escape sequences, control bytes, keypad codes and
 * characters of several codesets. The tables pair bytes with the keys expected, and parameterised
 * tests feed each row to a fresh decoder through add() and drain it with take(). Since ESC may be
 * a key or the start of a sequence, further tests call timeout() to end the wait and look at
 * pending() and hasKey() in between. The code point reader and the key strings of a description,
 * on which decoding can draw, have small tests of their own.
 */
#include "tty/key_decoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "testing/key_printer.h"
#include "tty/codeset.h"
#include "tty/terminfo_entry.h"
#include "tty/terminfo_key_strings.h"
#include "tty/utf8_character.h"

namespace terminal {

namespace {

using Keys = std::vector<console::Key>;

constexpr console::Key k(console::KeyCode code) {
    return console::Key::of(code);
}
// The argument is a code of code page 437, not a Unicode or Latin-1 one: e grave is expected as
// ch(0x8A), whether it was typed as C3 A8 in UTF-8 or as E8 in Latin-1.
constexpr console::Key ch(std::uint8_t c) {
    return console::Key::text(c);
}
constexpr console::Key f(int n) {
    return console::Key::function(n);
}
// Expected where input is used up but has no key or character of its own, such as ESC [ Z or the
// euro sign, which the code page lacks.
constexpr console::Key OTHER = console::Key::of(console::KeyCode::Other);
// This is the Esc key as decoded, not the byte 0x1B, which the rows write as \x1b.
constexpr console::Key ESC = console::Key::of(console::KeyCode::Escape);

// Bytes in, all at once; the keys decoded.
Keys decode(const std::string& bytes) {
    // No codeset or description is given, so the rows run with the decoder's defaults, under which
    // they expect UTF-8 text and ESC as the start of sequences.
    KeyDecoder decoder;
    for (char c : bytes) decoder.add(static_cast<std::uint8_t>(c));
    // A nullopt from take() ends the loop. It means that no further key is whole, not that every
    // byte was used, so a sequence left unfinished would go unnoticed here.
    Keys keys;
    while (std::optional<console::Key> key = decoder.take()) keys.push_back(*key);
    return keys;
}

// One row of KEY_CASES. The label serves twice: it is printed when the row fails, and testNameOf()
// makes the name of the test from it.
struct Case {
    const char* what;
    // Built from a literal, the string ends at the first NUL, so the Ctrl+@ row has to construct
    // its single zero byte with a length.
    std::string bytes;
    Keys keys;
};

// gtest finds this overload by argument-dependent lookup and prints the label in place of a byte
// dump of the struct. It must therefore stay in the same namespace as Case.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

// Parameterised test names in gtest may hold only letters, digits and underscores, so "Home ESC[H"
// becomes Home_ESC_H. Two labels in one table that differ in punctuation alone would give the same
// name, which gtest refuses, so labels must differ in their letters or digits, or in length.
std::string testNameOf(const char* what) {
    std::string name;
    // The cast matters for bytes above 0x7F: where char is signed they are negative, and isalnum()
    // is undefined for such values.
    for (const char* p = what; *p; ++p)
        name.push_back(std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
    return name;
}

// A second parameter is the modifier: ESC [1;5D is Ctrl+Left, while Shift in 1;2A and Alt in 1;3D
// give Other. An unknown sequence is used up whole as one Other, so its tail does not show up as
// typed text. Cursor position reports give no key at all, and only an R without parameters is F3.
// A sequence broken by another key gives Other first, then that key. Literals are split, as in
// "\x1b" "45", because a hex escape would otherwise take in the digits that follow it.
const Case KEY_CASES[] = {
    {"Up", "\x1b[A", {k(console::KeyCode::Up)}},
    {"Down", "\x1b[B", {k(console::KeyCode::Down)}},
    {"Right", "\x1b[C", {k(console::KeyCode::Right)}},
    {"Left", "\x1b[D", {k(console::KeyCode::Left)}},
    {"Up, application mode", "\x1bOA", {k(console::KeyCode::Up)}},
    {"Down, application mode", "\x1bOB", {k(console::KeyCode::Down)}},
    {"Right, application mode", "\x1bOC", {k(console::KeyCode::Right)}},
    {"Left, application mode", "\x1bOD", {k(console::KeyCode::Left)}},
    {"Home ESC[H", "\x1b[H", {k(console::KeyCode::Home)}},
    {"Home ESC[1~", "\x1b[1~", {k(console::KeyCode::Home)}},
    {"Home ESC[7~", "\x1b[7~", {k(console::KeyCode::Home)}},
    {"Home ESC OH", "\x1bOH", {k(console::KeyCode::Home)}},
    {"End ESC[F", "\x1b[F", {k(console::KeyCode::End)}},
    {"End ESC[4~", "\x1b[4~", {k(console::KeyCode::End)}},
    {"End ESC[8~", "\x1b[8~", {k(console::KeyCode::End)}},
    {"End ESC OF", "\x1bOF", {k(console::KeyCode::End)}},
    {"Ins", "\x1b[2~", {k(console::KeyCode::Insert)}},
    {"Del", "\x1b[3~", {k(console::KeyCode::Delete)}},
    {"PgUp", "\x1b[5~", {k(console::KeyCode::PageUp)}},
    {"PgDn", "\x1b[6~", {k(console::KeyCode::PageDown)}},
    {"Ctrl+Left xterm", "\x1b[1;5D", {k(console::KeyCode::CtrlLeft)}},
    {"Ctrl+Left rxvt", "\x1bOd", {k(console::KeyCode::CtrlLeft)}},
    {"Ctrl+Left short form", "\x1b[5D", {k(console::KeyCode::CtrlLeft)}},
    {"Ctrl+Right xterm", "\x1b[1;5C", {k(console::KeyCode::CtrlRight)}},
    {"Ctrl+Right rxvt", "\x1bOc", {k(console::KeyCode::CtrlRight)}},
    {"Ctrl+Right short form", "\x1b[5C", {k(console::KeyCode::CtrlRight)}},
    {"Ctrl+End xterm", "\x1b[1;5F", {k(console::KeyCode::CtrlEnd)}},
    {"Ctrl+End rxvt", "\x1b[8^", {k(console::KeyCode::CtrlEnd)}},
    {"Ctrl+End ESC[4;5~", "\x1b[4;5~", {k(console::KeyCode::CtrlEnd)}},
    {"Ctrl+Home xterm", "\x1b[1;5H", {k(console::KeyCode::CtrlHome)}},
    {"Ctrl+Home rxvt", "\x1b[7^", {k(console::KeyCode::CtrlHome)}},
    {"Ctrl+Home ESC[1;5~", "\x1b[1;5~", {k(console::KeyCode::CtrlHome)}},
    {"F1 ESC OP", "\x1bOP", {f(1)}},
    {"F2 ESC OQ", "\x1bOQ", {f(2)}},
    {"F3 ESC OR", "\x1bOR", {f(3)}},
    {"F4 ESC OS", "\x1bOS", {f(4)}},
    {"F1 ESC[11~", "\x1b[11~", {f(1)}},
    {"F2 ESC[12~", "\x1b[12~", {f(2)}},
    {"F3 ESC[13~", "\x1b[13~", {f(3)}},
    {"F4 ESC[14~", "\x1b[14~", {f(4)}},
    {"F1 Linux console", "\x1b[[A", {f(1)}},
    {"F2 Linux console", "\x1b[[B", {f(2)}},
    {"F3 Linux console", "\x1b[[C", {f(3)}},
    {"F4 Linux console", "\x1b[[D", {f(4)}},
    {"F5 Linux console", "\x1b[[E", {f(5)}},
    {"F5", "\x1b[15~", {f(5)}},
    {"F6", "\x1b[17~", {f(6)}},
    {"F7", "\x1b[18~", {f(7)}},
    {"F8", "\x1b[19~", {f(8)}},
    {"F9", "\x1b[20~", {f(9)}},
    {"F10", "\x1b[21~", {f(10)}},
    {"F11", "\x1b[23~", {f(11)}},
    {"F12", "\x1b[24~", {f(12)}},
    {"Shift+Up", "\x1b[1;2A", {OTHER}},
    {"Alt+Left", "\x1b[1;3D", {OTHER}},
    {"Ctrl+Up", "\x1b[1;5A", {OTHER}},
    {"Ctrl+Up rxvt", "\x1bOa", {OTHER}},
    {"Ctrl+Del", "\x1b[3;5~", {OTHER}},
    {"Ctrl+Ins rxvt", "\x1b[2^", {OTHER}},
    {"Shift+Ins rxvt", "\x1b[2$", {OTHER}},
    {"Ctrl+F1", "\x1b[1;5P", {OTHER}},
    {"Shift+Tab", "\x1b[Z", {OTHER}},
    {"a code between F5 and F6", "\x1b[16~", {OTHER}},
    {"an unknown code", "\x1b[99~", {OTHER}},
    {"three parameters", "\x1b[1;2;3A", {OTHER}},
    {"a private parameter", "\x1b[?1;2c", {OTHER}},
    {"an unknown Linux console key", "\x1b[[Z", {OTHER}},
    {"Enter", "\r", {k(console::KeyCode::Enter)}},
    {"Backspace 0x08", "\x08", {k(console::KeyCode::Backspace)}},
    {"Backspace 0x7F", "\x7f", {k(console::KeyCode::Backspace)}},
    {"Tab", "\t", {k(console::KeyCode::Tab)}},
    {"Ctrl+\\ stands for Ctrl+Break", "\x1c", {k(console::KeyCode::Break)}},
    {"Ctrl+C is a character", "\x03", {ch(0x03)}},
    {"Ctrl+J is a character", "\n", {ch(0x0A)}},
    {"Ctrl+Z is a character", "\x1a", {ch(0x1A)}},
    {"Ctrl+@", std::string(1, '\0'), {ch(0x00)}},
    {"printable text", "W 1.5~", {ch('W'), ch(' '), ch('1'), ch('.'), ch('5'), ch('~')}},
    {"keys in a row",
     "ab\x1b[Dc\r",
     {ch('a'), ch('b'), k(console::KeyCode::Left), ch('c'), k(console::KeyCode::Enter)}},
    {"Esc between digits",
     "123\x1b"
     "45",
     {ch('1'), ch('2'), ch('3'), ESC, ch('4'), ch('5')}},
    {"Esc before a letter, or Alt+letter", "\x1bx", {ESC, ch('x')}},
    {"Esc before a blank", "\x1b ", {ESC, ch(' ')}},
    {"Esc before a UTF-8 character", "\x1b\xc3\xa8", {ESC, ch(0x8A)}},
    {"Esc before Enter", "\x1b\r", {ESC, k(console::KeyCode::Enter)}},
    {"Esc before Backspace", "\x1b\x7f", {ESC, k(console::KeyCode::Backspace)}},
    {"Esc before the break key", "\x1b\x1c", {ESC, k(console::KeyCode::Break)}},
    {"Esc before a sequence", "\x1b\x1b[A", {ESC, k(console::KeyCode::Up)}},
    {"a sequence broken by Enter", "\x1b[1;5\r", {OTHER, k(console::KeyCode::Enter)}},
    {"a sequence broken by another", "\x1b[1;\x1b[B", {OTHER, k(console::KeyCode::Down)}},
    {"a runaway parameter string", "\x1b[11111111111111111111111111~x", {OTHER, ch('x')}},
    {"e grave", "\xc3\xa8", {ch(0x8A)}},
    {"e acute", "\xc3\xa9", {ch(0x82)}},
    {"degree sign", "\xc2\xb0", {ch(0xF8)}},
    {"light shade, three bytes", "\xe2\x96\x91", {ch(0xB0)}},
    {"euro sign, not in the code page", "\xe2\x82\xac", {OTHER}},
    {"four-byte character", "\xf0\x9f\x98\x80", {OTHER}},
    {"text around e grave", "p\xc3\xa8x", {ch('p'), ch(0x8A), ch('x')}},
    {"a character broken by a letter",
     "\xc3"
     "a",
     {OTHER, ch('a')}},
    {"a stray continuation byte", "\xa8", {OTHER}},
    {"an overlong two-byte form", "\xc0\xaf", {OTHER, OTHER}},
    {"an overlong three-byte form", "\xe0\x80\xaf", {OTHER}},
    {"a surrogate", "\xed\xa0\x80", {OTHER}},
    {"keypad 0, application mode", "\x1bOp", {ch('0')}},
    {"keypad 5, application mode", "\x1bOu", {ch('5')}},
    {"keypad 9, application mode", "\x1bOy", {ch('9')}},
    {"keypad point", "\x1bOn", {ch('.')}},
    {"keypad plus", "\x1bOk", {ch('+')}},
    {"keypad minus", "\x1bOm", {ch('-')}},
    {"keypad times", "\x1bOj", {ch('*')}},
    {"keypad divide", "\x1bOo", {ch('/')}},
    {"keypad Enter", "\x1bOM", {k(console::KeyCode::Enter)}},
    {"a number on the keypad",
     "\x1bOq\x1bOn\x1bOu\x1bOM",
     {ch('1'), ch('.'), ch('5'), k(console::KeyCode::Enter)}},
    {"a late cursor position report", "\x1b[12;34R", {}},
    {"a late cursor report between keys", "a\x1b[1;1Rb", {ch('a'), ch('b')}},
    {"F3 with no parameters is still F3", "\x1b[R", {f(3)}},
    {"an 8-bit CSI is a continuation byte in UTF-8",
     "\x9b"
     "D",
     {OTHER, ch('D')}},
};

// Both tests below share this fixture, so a row added to KEY_CASES is decoded in one go and also
// byte by byte.
class KeyDecoderCase : public testing::TestWithParam<Case> {};

TEST_P(KeyDecoderCase, DecodesTheBytesOfOneKeyOrMore) {
    EXPECT_THAT(decode(GetParam().bytes), testing::ElementsAreArray(GetParam().keys));
}

// A slow link hands the bytes over one at a time; every key still comes whole, and
// none before its last byte.
TEST_P(KeyDecoderCase, DecodesTheSameWhenTheBytesArriveOneByOne) {
    KeyDecoder decoder;
    Keys keys;
    for (char c : GetParam().bytes) {
        // Taking keys after each byte makes the decoder carry a begun sequence across empty calls
        // of take(). For ESC [ A the first two bytes give nothing and the third gives Up; an Esc
        // let out early would be left over in the comparison.
        decoder.add(static_cast<std::uint8_t>(c));
        while (std::optional<console::Key> key = decoder.take()) keys.push_back(*key);
    }
    EXPECT_THAT(keys, testing::ElementsAreArray(GetParam().keys));
    // Each row has to end with a whole key or sequence, so no byte may still be waiting for
    // another. Input that stops halfway belongs in READS_CASES, where the wait can run out.
    EXPECT_FALSE(decoder.pending());
}

// Without the name generator gtest would number the rows, and inserting one would shift the names
// of those after it.
INSTANTIATE_TEST_SUITE_P(Sequences, KeyDecoderCase, testing::ValuesIn(KEY_CASES),
                         [](const testing::TestParamInfo<Case>& info) {
                             return testNameOf(info.param.what);
                         });

// Decoded in a codeset of single bytes, or with the key sequences of a terminal's own
// description.
struct TerminalCase {
    const char* what;
    const char* term;  // the description whose keys are known, or none
    Codeset codeset;
    std::string bytes;
    Keys keys;
};

// Each row type needs its own overload, since gtest picks the printer by the type of the
// parameter.
void PrintTo(const TerminalCase& c, std::ostream* os) {
    *os << c.what;
}

const Codeset LATIN1{Codeset::Kind::Latin1};
const Codeset LATIN9{Codeset::Kind::Latin9};
const Codeset ASCII{Codeset::Kind::Ascii};
const Codeset UTF8{Codeset::Kind::Utf8};

// Several rows send the same or similar bytes under another setting to show what decides. ESC [ L
// is Insert with the ansi description and Other without one. ESC D is Left on vt52 but Esc and
// then D on xterm-256color. The byte 9B begins a sequence in Latin-1 and Latin-9 but not in ASCII:
// there C4 9B 23A5 keeps its four text characters, whereas a 9B read as CSI would swallow 23A as a
// sequence.
const TerminalCase TERMINAL_CASES[] = {
    {"ansi Ins", "ansi", UTF8, "\x1b[L", {k(console::KeyCode::Insert)}},
    {"ESC [ L unknown without a description", nullptr, UTF8, "\x1b[L", {OTHER}},
    {"cons25 Ins", "cons25", UTF8, "\x1b[L", {k(console::KeyCode::Insert)}},
    {"vt52 Left",
     "vt52",
     UTF8,
     "\x1b"
     "D",
     {k(console::KeyCode::Left)}},
    {"vt52 Up",
     "vt52",
     UTF8,
     "\x1b"
     "A",
     {k(console::KeyCode::Up)}},
    {"vt52: an ESC letter it does not list is Esc, then the letter",
     "vt52",
     UTF8,
     "\x1bx",
     {ESC, ch('x')}},
    {"ESC D elsewhere is Esc, then D",
     "xterm-256color",
     UTF8,
     "\x1b"
     "D",
     {ESC, ch('D')}},
    {"xterm Ctrl+Left from its description",
     "xterm-256color",
     UTF8,
     "\x1b[1;5D",
     {k(console::KeyCode::CtrlLeft)}},
    {"the common forms stay beside the description",
     "vt100",
     UTF8,
     "\x1b[3~\x1b[H",
     {k(console::KeyCode::Delete), k(console::KeyCode::Home)}},
    {"8-bit CSI Left",
     nullptr,
     LATIN1,
     "\x9b"
     "D",
     {k(console::KeyCode::Left)}},
    {"8-bit CSI Ins",
     nullptr,
     LATIN1,
     "\x9b"
     "2~",
     {k(console::KeyCode::Insert)}},
    {"8-bit CSI Ctrl+Right",
     nullptr,
     LATIN1,
     "\x9b"
     "1;5C",
     {k(console::KeyCode::CtrlRight)}},
    {"8-bit SS3 Up",
     nullptr,
     LATIN1,
     "\x8f"
     "A",
     {k(console::KeyCode::Up)}},
    {"8-bit SS3 keypad 7", nullptr, LATIN1, "\x8fw", {ch('7')}},
    {"8-bit CSI Left in Latin-9",
     nullptr,
     LATIN9,
     "\x9b"
     "D",
     {k(console::KeyCode::Left)}},
    // The C locale on a terminal that sends UTF-8: e with caron pasted is C4 9B, and the
    // text after it stays text.
    {"ASCII: a pasted UTF-8 character before text",
     nullptr,
     ASCII,
     "\xc4\x9b"
     "23A5",
     {OTHER, OTHER, ch('2'), ch('3'), ch('A'), ch('5')}},
    {"ASCII: 8F is no SS3",
     nullptr,
     ASCII,
     "\x8f"
     "A",
     {OTHER, ch('A')}},
    {"8-bit CSI in the description's ESC form",
     "ansi",
     LATIN1,
     "\x9bL",
     {k(console::KeyCode::Insert)}},
    {"another C1 control", nullptr, LATIN1, "\x85x", {OTHER, ch('x')}},
    {"Latin-1 e grave", nullptr, LATIN1, "\xe8", {ch(0x8A)}},
    {"Latin-1 text around a sequence",
     nullptr,
     LATIN1,
     "\xe8\x9b"
     "D\xe9",
     {ch(0x8A), k(console::KeyCode::Left), ch(0x82)}},
};

class TerminalKeyCase : public testing::TestWithParam<TerminalCase> {
  protected:
    // Makes a new decoder for the current row, with the key strings of its description or an empty
    // table when it names none. A description that does not load gives an empty table as well, so
    // the test has to check for it beforehand.
    KeyDecoder decoder() const {
        TerminfoKeyStrings keys;
        if (GetParam().term != nullptr) {
            std::optional<TerminfoEntry> entry = TerminfoEntry::load(GetParam().term);
            // The table holds its own copies of the strings, so the entry may be destroyed at the
            // end of this block.
            if (entry) keys = TerminfoKeyStrings::of(*entry);
        }
        return KeyDecoder(KeyDecoder::Escapes::BeginSequences, GetParam().codeset, keys);
    }
};

TEST_P(TerminalKeyCase, DecodesWholeAndByteByByte) {
    // Checked here and not in decoder(), because a gtest ASSERT can only stand in a function that
    // returns void. A missing description then fails by name instead of showing up as wrong keys.
    if (GetParam().term != nullptr) {
        ASSERT_TRUE(TerminfoEntry::load(GetParam().term)) << "no description " << GetParam().term;
    }
    KeyDecoder whole = decoder();
    for (char c : GetParam().bytes) whole.add(static_cast<std::uint8_t>(c));
    Keys keys;
    while (std::optional<console::Key> key = whole.take()) keys.push_back(*key);
    EXPECT_THAT(keys, testing::ElementsAreArray(GetParam().keys));

    // The second pass gets a decoder of its own and an emptied key list, so nothing left over from
    // the first pass can hide a difference.
    KeyDecoder slow = decoder();
    keys.clear();
    for (char c : GetParam().bytes) {
        slow.add(static_cast<std::uint8_t>(c));
        while (std::optional<console::Key> key = slow.take()) keys.push_back(*key);
    }
    EXPECT_THAT(keys, testing::ElementsAreArray(GetParam().keys));
    // A description may list sequences that begin like the row's input; even so, nothing may be
    // left waiting after the last byte.
    EXPECT_FALSE(slow.pending());
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalKeyCase, testing::ValuesIn(TERMINAL_CASES),
                         [](const testing::TestParamInfo<TerminalCase>& info) {
                             return testNameOf(info.param.what);
                         });

// The code points the codeset tables are built from, and what is no one character.
TEST(Utf8Character, GivesTheCodePointOfOneWholeCharacter) {
    // The code point is put together from the payload bits. E2 94 80 gives 2, 14 and 0 in hex, and
    // 2 shifted by 12 plus 14 shifted by 6 is 2500. ED A0 80 would give D800 in the same way,
    // which is a surrogate and so no character, and C0 80 would give 0, which has a shorter form.
    const struct {
        const char* bytes;
        std::optional<char32_t> codePoint;
    } cases[] = {
        {"A", U'A'},
        {"\xc3\xa8", U'\u00e8'},              // è
        {"\xe2\x94\x80", U'\u2500'},          // a line of a box
        {"\xf0\x9f\x98\x80", U'\U0001f600'},  // four bytes
        {"", std::nullopt},
        {"\xc3", std::nullopt},          // cut short
        {"\xc3\xa8x", std::nullopt},     // more than one character
        {"\xc3x", std::nullopt},         // no continuation
        {"\xa8", std::nullopt},          // a stray continuation byte
        {"\xc0\x80", std::nullopt},      // overlong
        {"\xed\xa0\x80", std::nullopt},  // a surrogate
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8Character::codePointOf(c.bytes), c.codePoint)
            << testing::PrintToString(c.bytes);
}

TEST(KeysOfADescription, AreSequencesNeverSingleBytes) {
    TerminfoKeyStrings keys;
    keys.add("\x08", console::Key::of(console::KeyCode::Left));  // adm3a's kcub1
    keys.add("\x7f", console::Key::of(console::KeyCode::Backspace));
    keys.add("x", console::Key::of(console::KeyCode::Up));
    // This is stored as ESC [ D. The 7-bit form added next is thus a duplicate, and its Right is
    // dropped.
    keys.add(
        "\x9b"
        "D",
        console::Key::of(console::KeyCode::Left));
    keys.add("\x1b[D", console::Key::of(console::KeyCode::Right));  // the first one stays
    // Sequences that add() leaves out give no error; that they are missing shows only in find().
    EXPECT_EQ(keys.find("\x08"), std::nullopt);
    EXPECT_EQ(keys.find("\x7f"), std::nullopt);
    EXPECT_EQ(keys.find("x"), std::nullopt);
    EXPECT_EQ(keys.find("\x1b[D"), console::Key::of(console::KeyCode::Left));
}

// One read of the terminal: its bytes, whether the short wait then runs out with no
// byte more, and the keys that are whole after it.
struct Read {
    std::string bytes;
    bool waitRunsOut;
    Keys keys;
};

// The reads of one row go to the same decoder in order, so what one read leaves unfinished is
// completed, or cut off, in the next.
struct ReadsCase {
    const char* what;
    std::vector<Read> reads;
};

const bool WAIT = true;
const bool NO_WAIT = false;

// The rows differ mainly in where the input is torn and whether the wait runs out there. ESC [1;
// followed by 5C within the wait is Ctrl+Right. ESC [1;5 followed by the end of the wait is Other,
// and a C that comes later is plain text. A lone ESC gives nothing until the wait ends, but a
// second ESC within the wait settles the first one as Esc and is itself left waiting.
const ReadsCase READS_CASES[] = {
    {"lone Esc", {{"\x1b", NO_WAIT, {}}, {"", WAIT, {ESC}}}},
    {"two Esc", {{"\x1b\x1b", WAIT, {ESC, ESC}}}},
    {"Esc and digits in one read",
     {{"123\x1b"
       "45",
       NO_WAIT,
       {ch('1'), ch('2'), ch('3'), ESC, ch('4'), ch('5')}}}},
    {"Esc ending a read, digits within the wait",
     {{"123\x1b", NO_WAIT, {ch('1'), ch('2'), ch('3')}}, {"45", NO_WAIT, {ESC, ch('4'), ch('5')}}}},
    {"Esc ending a read, digits after the wait",
     {{"123\x1b", WAIT, {ch('1'), ch('2'), ch('3'), ESC}}, {"45", NO_WAIT, {ch('4'), ch('5')}}}},
    {"Esc, then a letter within the wait", {{"\x1b", NO_WAIT, {}}, {"w", WAIT, {ESC, ch('w')}}}},
    {"Esc, then Esc within the wait, then the wait runs out",
     {{"\x1b", NO_WAIT, {}}, {"\x1b", NO_WAIT, {ESC}}, {"", WAIT, {ESC}}}},
    {"a sequence torn after ESC",
     {{"\x1b", NO_WAIT, {}}, {"[A", NO_WAIT, {k(console::KeyCode::Up)}}}},
    {"a sequence torn after its introducer",
     {{"\x1b[", NO_WAIT, {}}, {"B", NO_WAIT, {k(console::KeyCode::Down)}}}},
    {"a sequence torn in its parameters",
     {{"\x1b[1;", NO_WAIT, {}}, {"5C", NO_WAIT, {k(console::KeyCode::CtrlRight)}}}},
    {"a sequence torn in three",
     {{"\x1b", NO_WAIT, {}}, {"O", NO_WAIT, {}}, {"P", NO_WAIT, {f(1)}}}},
    {"a UTF-8 character torn", {{"\xc3", NO_WAIT, {}}, {"\xa8", NO_WAIT, {ch(0x8A)}}}},
    // What comes after the wait no longer belongs to the sequence begun.
    {"ESC [ alone", {{"\x1b[", WAIT, {OTHER}}}},
    {"ESC O alone", {{"\x1bO", WAIT, {OTHER}}}},
    {"a sequence cut short", {{"\x1b[1;5", WAIT, {OTHER}}, {"C", NO_WAIT, {ch('C')}}}},
    {"Linux console function key cut short", {{"\x1b[[", WAIT, {OTHER}}}},
    {"a character cut short", {{"\xc3", WAIT, {OTHER}}, {"a", NO_WAIT, {ch('a')}}}},
    {"text, then Esc", {{"ab\x1b", WAIT, {ch('a'), ch('b'), ESC}}}},
    {"nothing pending", {{"a", WAIT, {ch('a')}}}},
    {"the wait after a whole sequence",
     {{"\x1b[A", WAIT, {k(console::KeyCode::Up)}}, {"", WAIT, {}}}},
};

void PrintTo(const ReadsCase& c, std::ostream* os) {
    *os << c.what;
}

class KeyDecoderReads : public testing::TestWithParam<ReadsCase> {};

// After each read (and the wait, where it runs out) the keys that are whole come, and no
// key before its last byte or the end of the wait.
TEST_P(KeyDecoderReads, GivesEachKeyOnceItIsWhole) {
    KeyDecoder decoder;
    int number = 0;
    for (const Read& read : GetParam().reads) {
        // Counted from 1, so a failure message tells which read of the row went wrong.
        ++number;
        for (char c : read.bytes) decoder.add(static_cast<std::uint8_t>(c));
        // The timeout comes after the read's bytes and before the keys are taken. Keys already
        // whole must stay ahead of what the timeout releases: "ab" and ESC give a, b and then Esc.
        if (read.waitRunsOut) {
            decoder.timeout();
            // The end of the wait has to settle whatever was begun, as Esc or as Other. Bytes
            // still held here would join the next read and change its meaning.
            EXPECT_FALSE(decoder.pending()) << "after read " << number;
        }
        Keys keys;
        while (std::optional<console::Key> key = decoder.take()) keys.push_back(*key);
        // The keys are compared after each read and not once at the end, so a key that comes a
        // read too early or too late fails even when the whole list would be right.
        EXPECT_THAT(keys, testing::ElementsAreArray(read.keys)) << "after read " << number;
    }
}

INSTANTIATE_TEST_SUITE_P(Reads, KeyDecoderReads, testing::ValuesIn(READS_CASES),
                         [](const testing::TestParamInfo<ReadsCase>& info) {
                             return testNameOf(info.param.what);
                         });

TEST(KeyDecoder, GivesEscOnlyAfterTheTimeout) {
    KeyDecoder decoder;
    decoder.add(0x1B);
    // Here the two answers differ: no key can be taken yet, but a byte is held whose meaning
    // depends on what follows. This is the state in which a caller has to wait for a limited time
    // and then call timeout().
    EXPECT_FALSE(decoder.hasKey());
    EXPECT_TRUE(decoder.pending());
    decoder.timeout();
    EXPECT_EQ(decoder.take(), k(console::KeyCode::Escape));
    EXPECT_FALSE(decoder.pending());
}

TEST(KeyDecoder, WaitsForTheRestOfASequenceOrCharacter) {
    // Each string stops before its final byte: the first three lack the letter that ends the
    // sequence, and the last is a three-byte character with two bytes present.
    for (const std::string bytes : {"\x1b[1;5", "\x1bO", "\x1b[[", "\xe2\x96"}) {
        KeyDecoder decoder;
        for (char c : bytes) decoder.add(static_cast<std::uint8_t>(c));
        // The message leaves out the first byte, so that no raw ESC is written to the test output.
        EXPECT_TRUE(decoder.pending()) << bytes.substr(1);
        EXPECT_FALSE(decoder.hasKey()) << bytes.substr(1);
    }
}

TEST(KeyDecoder, TimeoutBetweenSequencesChangesNothing) {
    KeyDecoder decoder;
    for (char c : std::string("\x1b[A")) decoder.add(static_cast<std::uint8_t>(c));
    // Up is whole but not yet taken when the wait ends. The timeout must neither drop it nor add
    // an Esc, since no sequence is open any more.
    decoder.timeout();
    EXPECT_EQ(decoder.take(), k(console::KeyCode::Up));
    EXPECT_EQ(decoder.take(), std::nullopt);
}

TEST(KeyDecoder, ResetDropsKeysAndTheSequenceBegun) {
    KeyDecoder decoder;
    // Leaves both kinds of state behind: two whole keys not taken and a sequence that has only its
    // introducer.
    for (char c : std::string("ab\x1b[")) decoder.add(static_cast<std::uint8_t>(c));
    decoder.reset();
    EXPECT_FALSE(decoder.pending());
    // Had the ESC [ survived the reset, this byte would complete it to Up. Had the two keys
    // survived, the first take() would give a instead of A.
    decoder.add('A');
    EXPECT_EQ(decoder.take(), ch('A'));
    EXPECT_EQ(decoder.take(), std::nullopt);
}

}  // namespace
}  // namespace terminal
