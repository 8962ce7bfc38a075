/*
 * Feeds byte strings through a pipe to the stream key source and compares the keys it returns. A
 * helper collects keys up to the end of input, and a table covers line endings, control bytes and
 * UTF-8. Separate tests cover long input and repeated reads at the end.
 */
#include "console/stream_key_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "key_printer.h"

namespace console {

namespace {

constexpr Key ENTER = Key::of(KeyCode::Enter);
constexpr Key END = Key::of(KeyCode::EndOfInput);
constexpr Key ch(std::uint8_t c) {
    return Key::text(c);
}

// Every key a stream gives, up to and including the first EndOfInput.
std::vector<Key> keysOf(const std::string& input) {
    int ends[2];
    // Without a pipe the result is empty, which fails the comparison, since each expected list
    // ends with EndOfInput.
    if (::pipe(ends) != 0) return {};
    // Nothing reads until this returns, so the input must fit in the pipe's buffer; the longest
    // here is 10000 bytes. Closing the write end afterwards lets the source see the end.
    [[maybe_unused]] const ssize_t written = ::write(ends[1], input.data(), input.size());
    ::close(ends[1]);
    StreamKeySource source(ends[0]);
    std::vector<Key> keys;
    for (;;) {
        keys.push_back(source.nextKey());
        // A byte gives at most one key, and the end may add an Enter and EndOfInput. Stopping
        // beyond that count turns a source that never ends into a failed comparison instead of a
        // hang.
        if (keys.back() == END || keys.size() > input.size() + 2) break;
    }
    ::close(ends[0]);
    return keys;
}

struct Case {
    const char* what;
    std::string input;
    std::vector<Key> keys;
};

// An unfinished last line still gets its Enter before the end. CR LF gives one Enter, so the final
// CR CR LF of "1\r2\r\r\n" gives two.
const Case CASES[] = {
    {"nothing", "", {END}},
    {"lines", "ab\nW\n", {ch('a'), ch('b'), ENTER, ch('W'), ENTER, END}},
    {"a last line without line feed", "1\n2", {ch('1'), ENTER, ch('2'), ENTER, END}},
    {"an empty line", "\n", {ENTER, END}},
    {"lines ended by CR LF", "1\r\n\r\nW\r\n", {ch('1'), ENTER, ENTER, ch('W'), ENTER, END}},
    {"a CR alone is Enter, as typed", "1\r2\r\r\n", {ch('1'), ENTER, ch('2'), ENTER, ENTER, END}},
    {"control bytes as typed",
     "\x03\t\x7f\x1c",
     {ch(0x03), Key::of(KeyCode::Tab), Key::of(KeyCode::Backspace), Key::of(KeyCode::Break), ENTER,
      END}},
    {"an escape sequence is bytes",
     "\x1b[A\n",
     {Key::of(KeyCode::Escape), ch('['), ch('A'), ENTER, END}},
    {"UTF-8 e grave", "\xc3\xa8\n", {ch(0x8A), ENTER, END}},
    {"a character the code page lacks", "\xe2\x82\xac\n", {Key::of(KeyCode::Other), ENTER, END}},
    {"a character cut by the end", "a\xc3", {ch('a'), Key::of(KeyCode::Other), ENTER, END}},
    {"a character broken by a line feed", "\xc3\n", {Key::of(KeyCode::Other), ENTER, END}},
};

TEST(StreamKeySource, GivesEveryByteAsAKeyAndALineFeedAsEnter) {
    for (const Case& c : CASES)
        EXPECT_THAT(keysOf(c.input), testing::ElementsAreArray(c.keys)) << c.what;
}

TEST(StreamKeySource, ReadsAnInputLongerThanOneBuffer) {
    const std::string line(9999, 'x');
    const std::vector<Key> keys = keysOf(line + "\n");
    // The 9999 characters are followed by one Enter and EndOfInput, at indexes 9999 and 10000.
    ASSERT_EQ(keys.size(), line.size() + 2);
    EXPECT_EQ(keys[9998], ch('x'));
    EXPECT_EQ(keys[9999], ENTER);
    EXPECT_EQ(keys[10000], END);
}

TEST(StreamKeySource, StaysAtTheEndOnceReached) {
    StreamKeySource source(-1);  // reading fails at once
    EXPECT_EQ(source.nextKey(), END);
    EXPECT_EQ(source.nextKey(), END);
}

}  // namespace
}  // namespace console
