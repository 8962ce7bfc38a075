/*
 * Keeps a fixed list of changes made to the terminal, and walks it backwards to undo them or
 * forwards to set the modes again. The functions that write the list block signals while they do
 * so, because handlers may walk it at any moment. Walking leaves the list as it is; only
 * `restoreTerminalForGood` and `forgetTerminalChanges` empty it, by setting the count to 0.
 */
#include "tty/terminal_restore.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "tty/write_all.h"

namespace terminal {

namespace {

// Fixed storage: a signal handler may read it at any moment, so nothing here allocates.
struct Step {
    enum class Kind { Modes, Bytes } kind = Kind::Modes;
    int fd = -1;
    termios before{};
    termios after{};
    std::array<char, 256> bytes{};
    std::size_t length = 0;
};

constexpr std::size_t MAX_STEPS = 8;
std::array<Step, MAX_STEPS> steps;
volatile sig_atomic_t stepCount = 0;

// Keeps the handlers out while a step is half written.
class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &previous_);
    }
    // Puts back the mask found at the start instead of unblocking everything, so signals the
    // caller had blocked stay blocked.
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t previous_;
};

void setModes(int fd, const termios& modes) noexcept {
    // TCSANOW does not wait for pending output to drain, so a suspended output cannot hold this
    // up. Only an interrupted call is repeated; other errors end the loop.
    while (::tcsetattr(fd, TCSANOW, &modes) < 0 && errno == EINTR) {
    }
}

}  // namespace

void recordModeChange(int fd, const termios& before, const termios& after) {
    SignalsHeld held;
    if (stepCount == MAX_STEPS) return;
    Step& step = steps[stepCount];
    step = Step{};
    step.kind = Step::Kind::Modes;
    step.fd = fd;
    step.before = before;
    step.after = after;
    stepCount = stepCount + 1;
}

// A second call for the same fd reuses its step, which keeps its place in the undo order and uses
// up no further one of the eight.
void recordUndoBytes(int fd, std::string_view bytes) {
    SignalsHeld held;
    Step* step = nullptr;
    for (sig_atomic_t i = 0; i < stepCount; ++i) {
        if (steps[i].kind == Step::Kind::Bytes && steps[i].fd == fd) step = &steps[i];
    }
    if (step == nullptr) {
        if (stepCount == MAX_STEPS) return;
        step = &steps[stepCount];
        // The step is counted before it is filled, which works only because `held` keeps the
        // handlers out until the return.
        stepCount = stepCount + 1;
    }
    *step = Step{};
    step->kind = Step::Kind::Bytes;
    step->fd = fd;
    step->length = std::min(bytes.size(), step->bytes.size());
    std::copy_n(bytes.begin(), step->length, step->bytes.begin());
}

namespace {

enum class Wait { ForRoom, Never };

void restore(Wait wait) noexcept {
    // Handlers run this between arbitrary instructions of the program, which must find errno
    // unchanged afterwards.
    const int savedErrno = errno;
    // Tests before it decrements: a count of 3 visits steps 2, 1 and 0, and a count of 0 visits
    // none.
    for (sig_atomic_t i = stepCount; i-- > 0;) {
        const Step& step = steps[i];
        if (step.kind == Step::Kind::Modes) {
            setModes(step.fd, step.before);
        } else if (wait == Wait::ForRoom) {
            writeAllSignalSafe(step.fd, step.bytes.data(), step.length);
        } else {
            writeAllAtOnce(step.fd, step.bytes.data(), step.length);
        }
    }
    errno = savedErrno;
}

}  // namespace

void restoreTerminal() noexcept {
    restore(Wait::ForRoom);
}

void restoreTerminalWithoutWaiting() noexcept {
    restore(Wait::Never);
}

void restoreTerminalForGood() noexcept {
    SignalsHeld held;  // no stop between the restore and the clearing
    restore(Wait::ForRoom);
    stepCount = 0;
}

void reapplyTerminalModes() noexcept {
    const int savedErrno = errno;
    // Oldest first, so that where one fd has several mode changes, the latest is the one left in
    // force.
    for (sig_atomic_t i = 0; i < stepCount; ++i) {
        if (steps[i].kind == Step::Kind::Modes) setModes(steps[i].fd, steps[i].after);
    }
    errno = savedErrno;
}

void forgetTerminalChanges() noexcept {
    SignalsHeld held;
    stepCount = 0;
}

}  // namespace terminal
