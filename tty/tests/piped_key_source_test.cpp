/*
 * Feeds bytes through a pipe to a PipedKeySource and compares the keys that come out with those
 * expected. keysOf writes the whole input, closes the write end and then collects keys up to
 * EndOfInput; the table and the long-line test both go through it. The readiness test holds the
 * pipe open itself, so that it can stop halfway through a character, and the last test gives a
 * descriptor that cannot be read at all.
 */
#include "tty/piped_key_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "testing/key_printer.h"

namespace terminal {

namespace {

constexpr console::Key ENTER = console::Key::of(console::KeyCode::Enter);
constexpr console::Key END = console::Key::of(console::KeyCode::EndOfInput);
constexpr console::Key ch(std::uint8_t c) {
    return console::Key::text(c);
}

// Every key a stream gives, up to and including the first EndOfInput.
std::vector<console::Key> keysOf(const std::string& input) {
    int ends[2];
    if (::pipe(ends) != 0) return {};
    // The whole input is written before anything reads, so it must fit in the pipe's buffer or
    // this write blocks for good; the longest here is 10000 bytes, and Linux gives 65536 by
    // default.
    [[maybe_unused]] const ssize_t written = ::write(ends[1], input.data(), input.size());
    ::close(ends[1]);
    PipedKeySource source(ends[0]);
    std::vector<console::Key> keys;
    for (;;) {
        keys.push_back(source.nextKey());
        // An input of n bytes gives at most n + 2 keys: one a byte, an Enter for a last line
        // without line feed, and END. A source that never ends is thus cut off at n + 3 keys and
        // fails the comparison instead of looping.
        if (keys.back() == END || keys.size() > input.size() + 2) break;
    }
    ::close(ends[0]);
    return keys;
}

struct Case {
    const char* what;
    std::string input;
    std::vector<console::Key> keys;
};

const Case CASES[] = {
    {"nothing", "", {END}},
    {"lines", "ab\nW\n", {ch('a'), ch('b'), ENTER, ch('W'), ENTER, END}},
    {"a last line without line feed", "1\n2", {ch('1'), ENTER, ch('2'), ENTER, END}},
    {"an empty line", "\n", {ENTER, END}},
    {"lines ended by CR LF", "1\r\n\r\nW\r\n", {ch('1'), ENTER, ENTER, ch('W'), ENTER, END}},
    {"a CR alone is Enter, as typed", "1\r2\r\r\n", {ch('1'), ENTER, ch('2'), ENTER, ENTER, END}},
    {"control bytes as typed",
     "\x03\t\x7f\x1c",
     {ch(0x03), console::Key::of(console::KeyCode::Tab),
      console::Key::of(console::KeyCode::Backspace), console::Key::of(console::KeyCode::Break),
      ENTER, END}},
    {"an escape sequence is bytes",
     "\x1b[A\n",
     {console::Key::of(console::KeyCode::Escape), ch('['), ch('A'), ENTER, END}},
    {"UTF-8 e grave", "\xc3\xa8\n", {ch(0x8A), ENTER, END}},
    {"a character the code page lacks",
     "\xe2\x82\xac\n",
     {console::Key::of(console::KeyCode::Other), ENTER, END}},
    {"a character cut by the end",
     "a\xc3",
     {ch('a'), console::Key::of(console::KeyCode::Other), ENTER, END}},
    {"a character broken by a line feed",
     "\xc3\n",
     {console::Key::of(console::KeyCode::Other), ENTER, END}},
};

TEST(PipedKeySource, GivesEveryByteAsAKeyAndALineFeedAsEnter) {
    for (const Case& c : CASES)
        EXPECT_THAT(keysOf(c.input), testing::ElementsAreArray(c.keys)) << c.what;
}

TEST(PipedKeySource, ReadsAnInputLongerThanOneBuffer) {
    const std::string line(9999, 'x');
    const std::vector<console::Key> keys = keysOf(line + "\n");
    // 9999 letters, the Enter and END make 10001 keys; an ASSERT, since the indexes below rely on
    // it.
    ASSERT_EQ(keys.size(), line.size() + 2);
    EXPECT_EQ(keys[9998], ch('x'));
    EXPECT_EQ(keys[9999], ENTER);
    EXPECT_EQ(keys[10000], END);
}

TEST(PipedKeySource, TellsWhetherAKeyIsReadyWithoutWaiting) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    PipedKeySource source(ends[0]);
    EXPECT_FALSE(source.keyReady()) << "an empty pipe";
    ASSERT_EQ(::write(ends[1], "a\xc3", 2), 2);
    EXPECT_TRUE(source.keyReady());
    EXPECT_EQ(source.nextKey(), ch('a'));
    EXPECT_FALSE(source.keyReady()) << "half a character";
    ASSERT_EQ(::write(ends[1], "\xa8", 1), 1);
    EXPECT_TRUE(source.keyReady());
    EXPECT_EQ(source.nextKey(), ch(0x8A));
    ::close(ends[1]);
    EXPECT_TRUE(source.keyReady()) << "the end comes at once";
    // No line feed ended the input, so an Enter comes before END.
    EXPECT_EQ(source.nextKey(), ENTER);
    EXPECT_EQ(source.nextKey(), END);
    ::close(ends[0]);
}

TEST(PipedKeySource, StaysAtTheEndOnceReached) {
    PipedKeySource source(-1);  // reading fails at once
    EXPECT_EQ(source.nextKey(), END);
    EXPECT_EQ(source.nextKey(), END);
}

}  // namespace
}  // namespace terminal
