#include "tty/raw_terminal_key_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>
#include <vector>

#include "console/interrupt_flag.h"
#include "testing/key_printer.h"
#include "testing/pseudo_terminal.h"
#include "testing/terminal_on_a_pseudo_terminal.h"
#include "testing/thread_state.h"
#include "testing/wait_until.h"
#include "tty/terminal.h"
#include "tty/terminal_restore.h"
#include "tty/terminal_signals.h"
#include "tty/terminfo_entry.h"
#include "tty/terminfo_key_strings.h"

namespace terminal {
namespace {

using namespace std::chrono_literals;
using testing_support::PseudoTerminal;
using testing_support::waitUntil;

constexpr console::Key ch(std::uint8_t c) {
    return console::Key::text(c);
}

// The program's end of a pseudo-terminal in the line editor's modes; the test types on
// the other end.
class RawTerminalKeys : public testing_support::TerminalOnAPseudoTerminal {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty.open());
        ASSERT_TRUE(terminal.enterRawMode());
    }

    std::vector<console::Key> next(std::size_t count) { return nextKeys(source, count); }

    int resizes = 0;
    int continues = 0;
    RawTerminalKeySource source{pty.slave(), {[this] { ++resizes; }, [this] { ++continues; }}};
};

// Enter is not made a line feed, and the control keys the editor uses as characters
// (Ctrl+C, Ctrl+Z, Ctrl+Q, Ctrl+S, Ctrl+V, Ctrl+O) are not taken by the terminal.
TEST_F(RawTerminalKeys, ControlKeysReachTheEditorAsTyped) {
    pty.type("a\r\x03\x1a\x11\x13\x16\x0f\x7f\n");
    EXPECT_THAT(next(10),
                testing::ElementsAre(ch('a'), console::Key::of(console::KeyCode::Enter), ch(0x03),
                                     ch(0x1A), ch(0x11), ch(0x13), ch(0x16), ch(0x0F),
                                     console::Key::of(console::KeyCode::Backspace), ch(0x0A)));
}

TEST_F(RawTerminalKeys, SequencesAndUtf8AreDecoded) {
    pty.type("\x1b[A\x1b[1;5D\xc3\xa8");
    EXPECT_THAT(next(3),
                testing::ElementsAre(console::Key::of(console::KeyCode::Up),
                                     console::Key::of(console::KeyCode::CtrlLeft), ch(0x8A)));
}

// The answer to the start's cursor question, come too late, is no key.
TEST_F(RawTerminalKeys, ALateCursorReportIsSwallowed) {
    pty.type("a\x1b[24;1Rb");
    EXPECT_THAT(next(2), testing::ElementsAre(ch('a'), ch('b')));
}

TEST_F(RawTerminalKeys, TheTerminalsOwnSequencesAreKeys) {
    std::optional<TerminfoEntry> ansi = TerminfoEntry::load("ansi");
    ASSERT_TRUE(ansi);
    RawTerminalKeySource described{pty.slave(), {}, {}, terminal::TerminfoKeyStrings::of(*ansi)};
    pty.type("\x1b[Lx");
    EXPECT_THAT(std::vector<console::Key>({described.nextKey(), described.nextKey()}),
                testing::ElementsAre(console::Key::of(console::KeyCode::Insert), ch('x')));
}

TEST_F(RawTerminalKeys, ALoneEscComesAfterTheShortWait) {
    pty.type("\x1b");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(source.nextKey(), console::Key::of(console::KeyCode::Escape));
    EXPECT_GE(std::chrono::steady_clock::now() - start, RawTerminalKeySource::ESCAPE_WAIT);
}

// Esc and the keys after it, typed in one go, with the rest typed while the source
// waits to see whether a sequence follows, or typed after that wait. Each typing is
// read up to its last key, or its Enter, so that a key lost fails rather than waits.
TEST_F(RawTerminalKeys, AnEscBeforeOtherKeysIsNeverLost) {
    const console::Key ESC = console::Key::of(console::KeyCode::Escape);
    const console::Key ENTER = console::Key::of(console::KeyCode::Enter);
    struct Typing {
        std::string typed;
        std::vector<console::Key> keys;  // the keys that come after it
    };
    const struct {
        const char* what;
        std::vector<Typing> typings;
    } cases[] = {
        {"in one read",
         {{"123\x1b"
           "45\r",
           {ch('1'), ch('2'), ch('3'), ESC, ch('4'), ch('5'), ENTER}}}},
        {"within the wait",
         {{"123\x1b", {ch('1'), ch('2'), ch('3')}}, {"45\r", {ESC, ch('4'), ch('5'), ENTER}}}},
        {"after the wait",
         {{"123\x1b", {ch('1'), ch('2'), ch('3'), ESC}}, {"45\r", {ch('4'), ch('5'), ENTER}}}},
    };
    for (const auto& c : cases) {
        for (const Typing& typing : c.typings) {
            pty.type(typing.typed);
            std::vector<console::Key> keys;
            while (keys.size() < typing.keys.size() && (keys.empty() || keys.back() != ENTER))
                keys.push_back(source.nextKey());
            EXPECT_THAT(keys, testing::ElementsAreArray(typing.keys))
                << c.what << ", after " << testing::PrintToString(typing.typed);
        }
    }
}

// The first piece is read before the second is typed.
TEST_F(RawTerminalKeys, ASequenceSentInTwoPiecesIsOneKey) {
    pty.type("\x1b[1;");
    ASSERT_TRUE(waitUntil([this] { return pty.typedUnread() == 4; }));
    EXPECT_FALSE(source.keyReady());
    EXPECT_EQ(pty.typedUnread(), 0);
    pty.type("5C");
    EXPECT_EQ(source.nextKey(), console::Key::of(console::KeyCode::CtrlRight));
}

TEST_F(RawTerminalKeys, DiscardDropsTheKeysTypedAheadReadOrNot) {
    pty.type("ab");
    EXPECT_EQ(source.nextKey(), ch('a'));  // 'b' has been read and decoded too
    pty.type("cd");
    ASSERT_TRUE(waitUntil([this] { return pty.typedUnread() == 2; }));
    source.discardTypeAhead();
    pty.type("z");
    EXPECT_EQ(source.nextKey(), ch('z'));
}

// Ready means a whole key without a wait: not a sequence begun, not an empty terminal.
TEST_F(RawTerminalKeys, TellsWhetherAKeyIsReadyWithoutWaiting) {
    EXPECT_FALSE(source.keyReady());
    pty.type("ab\x1b[");
    ASSERT_TRUE(waitUntil([this] { return pty.typedUnread() == 4; }));
    EXPECT_TRUE(source.keyReady());
    EXPECT_EQ(source.nextKey(), ch('a'));
    EXPECT_TRUE(source.keyReady());
    EXPECT_EQ(source.nextKey(), ch('b'));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(source.keyReady()) << "half a sequence";
    EXPECT_LT(std::chrono::steady_clock::now() - start, RawTerminalKeySource::ESCAPE_WAIT);
    pty.type("B");
    ASSERT_TRUE(waitUntil([this] { return pty.typedUnread() == 1; }));
    EXPECT_TRUE(source.keyReady());
    EXPECT_EQ(source.nextKey(), console::Key::of(console::KeyCode::Down));
    pty.hangUp();
    EXPECT_TRUE(source.keyReady()) << "the end of the input comes at once";
}

// While the program computes it asks over and over; within a few looks' time the break
// key is seen, and the keys read with it stay for the editor, in order.
TEST_F(RawTerminalKeys, BreakArrivedLooksAtTheTerminalAndKeepsTheOtherKeys) {
    const auto askFor = [this](std::chrono::milliseconds time) {
        const auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end)
            if (source.breakArrived()) return true;
        return false;
    };
    pty.type("ab");
    EXPECT_FALSE(askFor(50ms));
    pty.type(
        "\x1c"
        "c");
    EXPECT_TRUE(askFor(200ms));
    EXPECT_FALSE(source.breakArrived()) << "said once";
    EXPECT_THAT(next(4), testing::ElementsAre(ch('a'), ch('b'),
                                              console::Key::of(console::KeyCode::Break), ch('c')));
}

TEST_F(RawTerminalKeys, AVanishedTerminalEndsTheInputForGood) {
    pty.hangUp();
    EXPECT_EQ(source.nextKey(), console::Key::of(console::KeyCode::EndOfInput));
    EXPECT_EQ(source.nextKey(), console::Key::of(console::KeyCode::EndOfInput));
}

TEST_F(RawTerminalKeys, BytesReadBeforeComeFirstAndJoinTheRest) {
    RawTerminalKeySource early{pty.slave(), {}, "q\x1b["};
    pty.type("B");
    EXPECT_THAT(std::vector<console::Key>({early.nextKey(), early.nextKey()}),
                testing::ElementsAre(ch('q'), console::Key::of(console::KeyCode::Down)));
}

// A signal ends the wait with no key; a resize and a continue are passed on once each.
// Each is sent once the wait has begun.
TEST_F(RawTerminalKeys, SignalsCutTheWaitShort) {
    installTerminalSignalHandlers();
    struct Case {
        int signal;
        int resizes;
        int continues;
    };
    const pid_t waiting = testing_support::thisThread();
    for (const Case c : {Case{SIGWINCH, 1, 0}, Case{SIGCONT, 1, 1}, Case{SIGINT, 1, 1}}) {
        std::thread sender([&] {
            EXPECT_TRUE(waitUntil([&] { return testing_support::sleepsInTheKernel(waiting); }));
            ::kill(::getpid(), c.signal);
        });
        EXPECT_EQ(source.nextKey(), console::Key::of(console::KeyCode::None)) << c.signal;
        sender.join();
        EXPECT_EQ(resizes, c.resizes) << c.signal;
        EXPECT_EQ(continues, c.continues) << c.signal;
    }
    EXPECT_TRUE(console::programInterruptFlag().raised());
    pty.type("k");
    EXPECT_EQ(source.nextKey(), ch('k'));
}

}  // namespace
}  // namespace terminal
