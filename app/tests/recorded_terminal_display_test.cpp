#include "app/recorded_terminal_display.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <thread>

#include "console/screen.h"
#include "tty/terminal.h"
#include "drawing/terminal_display.h"
#include "tty/terminal_restore.h"
#include "testing/wait_until.h"

namespace terminal {
namespace {

using testing_support::waitUntil;

// Everything `fd` holds now.
std::string drained(int fd) {
    std::string bytes;
    char chunk[4096];
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, 0) <= 0) return bytes;
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        if (count <= 0) return bytes;
        bytes.append(chunk, static_cast<std::size_t>(count));
    }
}

// The frames go into one pipe, the restore's bytes into another, so that what the
// record holds can be seen while a frame is on its way.
class RecordedDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(::pipe(frames_), 0);
        ASSERT_EQ(::pipe(undo_), 0);
        ASSERT_EQ(::fcntl(undo_[0], F_SETFL, O_NONBLOCK), 0);
        forgetTerminalChanges();
        terminal_.emplace(-1, undo_[1]);
    }
    void TearDown() override {
        forgetTerminalChanges();
        for (int fd : {frames_[0], frames_[1], undo_[0], undo_[1]}) ::close(fd);
    }
    // What the restore sends now.
    std::string restoreNow() {
        restoreTerminal();
        return drained(undo_[0]);
    }

    int frames_[2] = {-1, -1};
    int undo_[2] = {-1, -1};
    std::optional<Terminal> terminal_;
    console::Screen screen_;
};

// A signal while the first frame is being written (it has turned autowrap off and set
// the scroll region) gives the terminal back with both undone.
TEST_F(RecordedDisplay, TheFramesUndoIsRecordedBeforeTheFrameGoesOut) {
    const int pipeSize = ::fcntl(frames_[1], F_SETPIPE_SZ, 4096);
    ASSERT_GT(pipeSize, 0);
    TerminalDisplay display(frames_[1], 30, 80);
    RecordedTerminalDisplay recorded(display, *terminal_);
    screen_.clear(console::Attribute{7, 0, false});
    for (int i = 0; i < 80 * 24; ++i)
        screen_.putCharacter(static_cast<std::uint8_t>('a' + i % 26),
                             console::Attribute{static_cast<std::uint8_t>(i % 16),
                                                static_cast<std::uint8_t>(i % 7 + 1), false});
    std::string frame;
    std::string undoMeanwhile;
    std::thread terminalSide([&] {
        // The frame is larger than the pipe holds: its start fills the pipe, and the rest
        // waits.
        EXPECT_TRUE(waitUntil([&] {
            int queued = 0;
            return ::ioctl(frames_[0], FIONREAD, &queued) == 0 && queued >= pipeSize;
        }));
        undoMeanwhile = restoreNow();
        char chunk[4096];
        for (;;) {
            pollfd more{frames_[0], POLLIN, 0};
            if (::poll(&more, 1, 200) <= 0) return;
            const ssize_t count = ::read(frames_[0], chunk, sizeof chunk);
            if (count <= 0) return;
            frame.append(chunk, static_cast<std::size_t>(count));
        }
    });
    recorded.present(screen_);
    terminalSide.join();
    ASSERT_GT(frame.size(), 4096u) << "the frame must not fit in the pipe";
    ASSERT_NE(frame.find("\x1b[?7l"), std::string::npos) << "autowrap off";
    EXPECT_NE(undoMeanwhile.find("\x1b[?7h"), std::string::npos) << undoMeanwhile;
    EXPECT_NE(undoMeanwhile.find("\x1b[r"), std::string::npos) << undoMeanwhile;
    EXPECT_EQ(restoreNow(), undoMeanwhile) << "the undo of the frame sent";
}

// The undo follows the frames that change it, and only those: the restore leaves the
// cursor below the last row shown.
TEST_F(RecordedDisplay, TheUndoFollowsWhatTheFramesShow) {
    TerminalDisplay display(frames_[1], 25, 80);
    RecordedTerminalDisplay recorded(display, *terminal_);
    screen_.clear(console::Attribute{7, 0, false});
    screen_.putCharacter('A', console::Attribute{7, 0, false});
    recorded.present(screen_);
    const std::string first = restoreNow();
    EXPECT_NE(first.find("\x1b[2H"), std::string::npos) << first;

    EXPECT_NE(drained(frames_[0]).find('A'), std::string::npos);

    recorded.present(screen_);  // nothing changed
    EXPECT_EQ(drained(frames_[0]), "");
    EXPECT_EQ(restoreNow(), first);

    screen_.moveCursor(10, 1);
    screen_.putCharacter('B', console::Attribute{7, 0, false});
    recorded.present(screen_);
    const std::string later = restoreNow();
    EXPECT_NE(later.find("\x1b[11H"), std::string::npos) << later;
}

}  // namespace
}  // namespace terminal
