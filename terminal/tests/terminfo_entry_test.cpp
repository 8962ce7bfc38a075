/*
 * Looks up terminal descriptions by name in the system's terminfo database and checks the answers
 * they give. The database must hold xterm-256color, screen and dumb: ASSERT_TRUE stops a test
 * before it dereferences an empty optional.
 */
#include "terminal/terminfo_entry.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

TEST(TerminfoEntry, ReadsFlagsNumbersAndStringsOfTheNamedDescription) {
    std::optional<TerminfoEntry> xterm = TerminfoEntry::load("xterm-256color");
    std::optional<TerminfoEntry> screen = TerminfoEntry::load("screen");
    ASSERT_TRUE(xterm && screen);
    // Two descriptions loaded side by side each answer for themselves.
    EXPECT_TRUE(xterm->flag("bce"));
    EXPECT_FALSE(screen->flag("bce"));
    EXPECT_EQ(xterm->number("colors"), 256);
    EXPECT_EQ(screen->number("colors"), 8);
    EXPECT_EQ(xterm->string("el"), "\x1b[K");
    // The parameters count from zero and the capability itself adds one to both, so 4 and 9 come
    // out as row 5, column 10.
    EXPECT_EQ(xterm->expand("cup", 4, 9), "\x1b[5;10H");
    EXPECT_EQ(xterm->string("no-such-capability"), std::nullopt);
    EXPECT_EQ(xterm->number("no-such-capability"), std::nullopt);
}

TEST(TerminfoEntry, AnUnknownOrEmptyNameHasNoDescription) {
    EXPECT_FALSE(TerminfoEntry::load("no-such-terminal-at-all").has_value());
    EXPECT_FALSE(TerminfoEntry::load("").has_value());
}

TEST(TerminfoEntry, ADumbTerminalHasNoCursorAddressing) {
    std::optional<TerminfoEntry> dumb = TerminfoEntry::load("dumb");
    ASSERT_TRUE(dumb);
    EXPECT_EQ(dumb->string("cup"), std::nullopt);
    EXPECT_TRUE(dumb->flag("am"));
}

TEST(TerminfoPadding, IsTakenOutOfTheString) {
    // A delay runs from $< to its closing >, with or without a slash; a dollar sign that opens no
    // complete delay is plain text.
    EXPECT_EQ(withoutPadding("\x1b[H$<5>\x1b[2J$<50/>"), "\x1b[H\x1b[2J");
    EXPECT_EQ(withoutPadding("cost $5"), "cost $5");
    EXPECT_EQ(withoutPadding("$<unclosed"), "$<unclosed");
}

}  // namespace
}  // namespace terminal
