#include "tty/terminfo_entry.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "testing/temporary_directory.h"
#include "tty/terminal_capabilities.h"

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
    EXPECT_EQ(withoutPadding("\x1b[H$<5>\x1b[2J$<50/>"), "\x1b[H\x1b[2J");
    EXPECT_EQ(withoutPadding("cost $5"), "cost $5");
    EXPECT_EQ(withoutPadding("$<unclosed"), "$<unclosed");
}

// The parameters a string may use, and how: only those the capability takes, as
// numbers, and never more values popped than pushed.
TEST(TerminfoParameters, OnlyTheCapabilitysOwnAsNumbersPass) {
    struct Case {
        const char* format;
        int count;
        bool passes;
    };
    const Case cases[] = {
        {"\x1b[3%p1%dm", 1, true},
        {"\x1b[%i%p1%d;%p2%dH", 2, true},
        // xterm-256color's setaf: comparisons, branches, arithmetic
        {"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 1, true},
        {"%p1%Pa%ga%ga%*%d", 1, true},               // a variable
        {"%p1%'0'%+%c", 1, true},                    // a character constant, %c
        {"%p1%:-3d|%p1%02x|%p1%#o|%p1%X", 1, true},  // printf's flags
        {"%p1%?%p1%t%d%e%d%;", 1, true},             // each branch pops what was pushed before
        {"100%%", 0, true},
        {"%p1%s", 1, false},  // a number taken for a string
        {"\x1b[4%p2%sm", 2, false},
        {"%p1%l%d", 1, false},       // its length: a string again
        {"\x1b[3%p2%dm", 1, false},  // a parameter the capability lacks
        {"%p0%d", 1, false},
        {"%d", 1, false},  // pops more than it pushes
        {"%p1%d;%d", 1, false},
        {"%p1%+%d", 1, false},
        {"%t%;", 1, false},   // a branch without its %?
        {"%p1%z", 1, false},  // unknown
        {"%p1%", 1, false},   // cut short
        {"%{12", 1, false},
        {"%'a", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(usesOnlyNumericParameters(c.format, c.count), c.passes);
    }
}

// Hostile descriptions, compiled with tic into a directory of the test's own and read
// through TERMINFO as the program reads any: each one is described without a crash, and
// a string that fails the check counts as absent.
TEST(TerminfoParameters, HostileDescriptionsAreReadWithoutHarm) {
    struct Case {
        const char* name;
        std::string capabilities;  // terminfo source, after "name|...,"
        int colours;               // what the renderer is left with
        bool cursorAddressing;
    };
    const std::string plain = "am, cols#80, lines#24, cup=\\E[%i%p1%d;%p2%dH, sgr0=\\E[m, ";
    const std::string colours8 = "setaf=\\E[3%p1%dm, setab=\\E[4%p1%dm, ";
    const Case cases[] = {
        {"well-made", plain + colours8 + "colors#8,", 8, true},
        {"string-foreground", plain + "colors#8, setaf=%p1%s, setab=\\E[4%p1%dm,", 0, true},
        {"string-background", plain + "colors#8, setaf=\\E[3%p1%dm, setab=%p2%s,", 0, true},
        {"length-of-a-number", plain + "colors#8, setaf=%p1%l%dm, setab=\\E[4%p1%dm,", 0, true},
        {"parameter-beyond", plain + "colors#8, setaf=\\E[3%p9%dm, setab=\\E[4%p1%dm,", 0, true},
        {"popping-empty", plain + "colors#8, setaf=%d%d%d%d, setab=\\E[4%p1%dm,", 0, true},
        {"cup-popping-empty", "am, cup=\\E[%d;%dH, sgr0=\\E[m, " + colours8 + "colors#8,", 8,
         false},
        {"huge-colours", plain + colours8 + "colors#2147483647,", 16, true},
        {"negative-colours", plain + colours8 + "colors#-5,", 0, true},
        {"four-kB-strings",
         plain + "colors#8, el=" + std::string(4000, 'k') + ", setaf=\\E[3%p1%dm" +
             std::string(4000, 'y') + ", setab=\\E[4%p1%dm,",
         8, true},
    };
    testing_support::TemporaryDirectory directory;
    ASSERT_TRUE(directory.made());
    ASSERT_EQ(::setenv("TERMINFO", directory.path().c_str(), 1), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = directory.pathOf(std::string(c.name) + ".src");
        std::ofstream(source) << "hostile-" << c.name << "|a hostile description,\n\t"
                              << c.capabilities << "\n";
        const std::string tic =
            "tic -x -o '" + directory.path().string() + "' '" + source + "' 2> /dev/null";
        ASSERT_EQ(std::system(tic.c_str()), 0) << tic;
        const std::optional<TerminfoEntry> entry =
            TerminfoEntry::load("hostile-" + std::string(c.name));
        ASSERT_TRUE(entry);
        const TerminalCapabilities capabilities = TerminalCapabilities::forEntry(&*entry);
        EXPECT_EQ(capabilities.colours, c.colours);
        EXPECT_EQ(capabilities.canAddressCursor(), c.cursorAddressing);
    }
    ::unsetenv("TERMINFO");
}

}  // namespace
}  // namespace terminal
