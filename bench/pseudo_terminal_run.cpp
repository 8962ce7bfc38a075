/*
 * Runs a program as the child on a pseudo-terminal and plays the terminal from the parent's side.
 * Output comes in through readSome, which stores it, feeds the emulator and types the emulator's
 * answers back; waitFor, readFrame and finish differ in when they stop calling it. A program
 * waiting for an answer from the terminal therefore gets on only while one of these is running.
 */
#include "pseudo_terminal_run.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

namespace bench {

namespace {

int millisecondsUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // A negative timeout would make poll wait without limit, so a deadline already past gives 0.
    // Fractions are cut off: 0.4 ms left also gives 0, and poll then returns at once.
    return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

PseudoTerminalRun::PseudoTerminalRun(Options options) : options_(std::move(options)) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    startedAt_ = Clock::now();
    child_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (child_ == 0) {
        // Only the child gets here. If execl fails, _exit leaves without running the parent's exit
        // handlers or flushing its copied buffers, and finish reports 127.
        if (!options_.writeCounter.empty()) {
            ::setenv("LD_PRELOAD", options_.writeCounter.c_str(), 1);
            ::setenv("CIRCUITI_WRITE_LOG", options_.writeLog.c_str(), 1);
        }
        ::execl(options_.program.c_str(), options_.program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
}

PseudoTerminalRun::~PseudoTerminalRun() {
    // The test also protects against -1, which kill would take as every process it may signal.
    if (child_ > 0) {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
}

// True means only that the output has not ended: a timeout or an interrupted call returns it too,
// so callers compare sizes to learn whether bytes came. `first` is set only while `into` is still
// empty.
bool PseudoTerminalRun::readSome(int waitMs, std::string& into, Clock::time_point* first) {
    if (ended_) return false;
    pollfd output{master_, POLLIN, 0};
    const int ready = ::poll(&output, 1, waitMs);
    if (ready < 0 && errno == EINTR) return true;
    if (ready <= 0) return true;
    char bytes[4096];
    const ssize_t count = ::read(master_, bytes, sizeof bytes);
    if (count <= 0) {
        if (count < 0 && errno == EINTR) return true;
        ended_ = true;  // EIO once the program has closed its side
        return false;
    }
    const Clock::time_point now = Clock::now();
    if (first != nullptr && into.empty()) *first = now;
    ++reads_;
    const std::string_view got(bytes, static_cast<std::size_t>(count));
    into.append(got);
    received_.append(got);
    emulator_.feed(got);
    const std::string answers = emulator_.takeAnswers();
    if (!answers.empty()) type(answers);
    return true;
}

bool PseudoTerminalRun::waitFor(std::string_view text, Clock::time_point& arrived) {
    const Clock::time_point deadline = Clock::now() + options_.patience;
    std::string ignored;
    const std::size_t from = received_.size();
    while (Clock::now() < deadline) {
        const std::size_t before = received_.size();
        if (!readSome(millisecondsUntil(deadline), ignored, nullptr)) return false;
        // The search starts again at `from` after each read, so a text split over two reads is
        // found, while output received before the call does not count.
        if (received_.size() != before && received_.find(text, from) != std::string::npos) {
            arrived = Clock::now();
            return true;
        }
    }
    return false;
}

std::string PseudoTerminalRun::readFrame(Clock::time_point& first) {
    std::string frame;
    const Clock::time_point deadline = Clock::now() + options_.patience;
    // Wait for the first byte, then until the output has been quiet for a while.
    while (frame.empty() && Clock::now() < deadline) {
        if (!readSome(millisecondsUntil(deadline), frame, &first)) return frame;
    }
    // The deadline covers only the wait for the first byte; from here each arrival restarts the
    // quiet period. With 25 ms, pieces at 0, 10 and 30 ms form one frame, returned at about 55 ms.
    for (;;) {
        const std::size_t before = frame.size();
        if (!readSome(static_cast<int>(options_.quiet.count()), frame, &first)) return frame;
        if (frame.size() == before) return frame;
    }
}

void PseudoTerminalRun::type(std::string_view keys) {
    while (!keys.empty()) {
        const ssize_t n = ::write(master_, keys.data(), keys.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        // A write may take only part of the keys; the rest goes in the next round.
        keys.remove_prefix(static_cast<std::size_t>(n));
    }
}

int PseudoTerminalRun::finish() {
    // One deadline covers both reading and waiting. Reading comes first because a program whose
    // output nobody takes can block in a write and never exit.
    const Clock::time_point deadline = Clock::now() + options_.patience;
    std::string rest;
    while (!ended_ && Clock::now() < deadline) readSome(millisecondsUntil(deadline), rest, nullptr);
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(child_, &status, WNOHANG);
        if (done == child_) break;
        if (Clock::now() >= deadline) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
            child_ = -1;
            return -1;
        }
        ::usleep(1000);
    }
    // The child has been reaped and its number may be used again, so the destructor must not
    // signal it.
    child_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<long> PseudoTerminalRun::terminalWrites() const {
    std::vector<long> sizes;
    std::ifstream log(options_.writeLog);
    int fd = 0;
    long bytes = 0;
    // Stops at the first entry that is not a pair of numbers; a log that cannot be opened gives an
    // empty list.
    while (log >> fd >> bytes) {
        if (fd == STDOUT_FILENO || fd == STDERR_FILENO) sizes.push_back(bytes);
    }
    return sizes;
}

}  // namespace bench
