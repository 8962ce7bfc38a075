/*
 * Checks what TerminalDisplay writes to its descriptor: how many writes one present makes, which
 * bytes they hold and when a bell leaves. Packets queue in order on the socket, so tests about
 * later output first read and drop the frame of the opening present. The restore test compares a
 * returned string instead of reading the socket.
 */
#include "drawing/terminal_display.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string>

#include "console/screen.h"
#include "testing/emulator_feed.h"
#include "testing/terminal_emulator.h"

namespace terminal {
namespace {

// A packet socket keeps the bounds of every write, so each packet read is one write of
// the display.
class DisplayOnAPacketSocket : public ::testing::Test {
  protected:
    DisplayOnAPacketSocket() {
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends_) != 0) ADD_FAILURE() << "socketpair";
        // One thread both writes and reads, so a whole frame has to fit in the socket buffers
        // before nextWrite() takes it out.
        int size = 1 << 20;
        ::setsockopt(ends_[0], SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
        ::setsockopt(ends_[1], SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        display_ = std::make_unique<TerminalDisplay>(ends_[0], 25, 80);
    }
    ~DisplayOnAPacketSocket() override {
        // The display goes first, so it never outlives the descriptor it was given.
        display_.reset();
        ::close(ends_[0]);
        ::close(ends_[1]);
    }
    // The next write of the display, or nothing when it wrote nothing.
    std::optional<std::string> nextWrite() {
        // A packet longer than this buffer would be cut by recv and its rest dropped.
        std::string packet(1 << 20, '\0');
        const ssize_t n = ::recv(ends_[1], packet.data(), packet.size(), MSG_DONTWAIT);
        if (n < 0) {
            // An empty queue is a normal result; another error fails the test here although the
            // caller still gets nullopt.
            EXPECT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK) << errno;
            return std::nullopt;
        }
        packet.resize(static_cast<std::size_t>(n));
        return packet;
    }

    // The display writes to end 0, the tests read from end 1.
    int ends_[2] = {-1, -1};
    std::unique_ptr<TerminalDisplay> display_;
    console::Screen screen_;
};

TEST_F(DisplayOnAPacketSocket, AFullScreenGoesOutInOneWrite) {
    screen_.clear(console::Attribute{});
    // 80 * 24 characters fill the text area. Row 1 starts with 'a' and row 24 with 'u' (1840 % 26
    // = 20), so a misplaced row would show.
    for (int i = 0; i < 80 * 24; ++i)
        screen_.putCharacter(static_cast<std::uint8_t>('a' + i % 26),
                             console::Attribute{14, 1, false});
    display_->present(screen_);

    const auto frame = nextWrite();
    ASSERT_TRUE(frame);
    EXPECT_EQ(nextWrite(), std::nullopt) << "a second write";
    testing_support::TerminalEmulator terminal{25, 80};
    testing_support::feedAll(terminal, *frame);
    EXPECT_EQ(terminal.rowText(1), screen_.rowText(1));
    EXPECT_EQ(terminal.rowText(24), screen_.rowText(24));
}

TEST_F(DisplayOnAPacketSocket, NothingIsWrittenWhenNothingChanged) {
    display_->present(screen_);
    nextWrite();
    display_->present(screen_);
    EXPECT_EQ(nextWrite(), std::nullopt);
}

TEST_F(DisplayOnAPacketSocket, TheBellGoesOutWithTheNextPresent) {
    display_->present(screen_);
    nextWrite();
    display_->beep();
    EXPECT_EQ(nextWrite(), std::nullopt) << "not before the present";
    display_->present(screen_);
    EXPECT_EQ(nextWrite(), "\a");
}

// Refused keys that come together (a paste past the answer's end) ring once.
TEST_F(DisplayOnAPacketSocket, BellsRungBetweenTwoPresentsGoOutAsOne) {
    display_->present(screen_);
    nextWrite();
    for (int i = 0; i < 1000; ++i) display_->beep();
    display_->present(screen_);
    EXPECT_EQ(nextWrite(), "\a");
    display_->beep();
    display_->present(screen_);
    EXPECT_EQ(nextWrite(), "\a") << "the next present rings again";
}

TEST_F(DisplayOnAPacketSocket, AfterAResizeOrAContinueTheNextPresentDrawsEverything) {
    screen_.clear(console::Attribute{});
    screen_.putCharacter('A', console::Attribute{});
    display_->present(screen_);
    nextWrite();

    display_->resize(30, 100);
    display_->present(screen_);
    // The screen is unchanged since the last present, so these bytes come from the resize alone.
    // The scroll region still ends at row 24 of the 30.
    EXPECT_EQ(nextWrite(), "\x1b[?7l\x1b[1;24r\x1b[0;40m\x1b[J\x1b[37mA");

    display_->repaint();
    display_->present(screen_);
    EXPECT_EQ(nextWrite(), "\x1b[?7l\x1b[1;24r\x1b[0;40m\x1b[J\x1b[37mA");
}

TEST_F(DisplayOnAPacketSocket, RestoreUndoesWhatTheDisplaySet) {
    EXPECT_EQ(display_->restoreSequence(), "");
    screen_.clear(console::Attribute{});
    screen_.putCharacter('A', console::Attribute{});
    display_->present(screen_);
    // The cursor move comes last because resetting the scroll region homes the cursor; row 2 is
    // just below the 'A'.
    EXPECT_EQ(display_->restoreSequence(), "\x1b[0m\x1b[r\x1b[?7h\x1b[2H");
}

}  // namespace
}  // namespace terminal
