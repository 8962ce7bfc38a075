/*
 * Gives the terminal back before a signal ends or stops the program, and turns the other signals
 * into flags for ordinary code to pick up. A handler that only leaves a notice sets its flag first
 * and then writes a byte to a pipe, whose read end a wait can watch beside its input. Draining the
 * pipe before taking the notices loses none, since a signal in between leaves a fresh byte.
 */
#include "terminal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>

#include "console/interrupt_flag.h"
#include "terminal/terminal_restore.h"

namespace terminal {

namespace {

volatile sig_atomic_t resizeNotice = 0;
volatile sig_atomic_t continueNotice = 0;
int wakeRead = -1;
int wakeWrite = -1;
console::InterruptFlag* interruptFlag = nullptr;

// The signals that end the program by their default action; the terminal goes back first.
// SIGPIPE: the reader of the output went away. The last five: the program itself failed.
constexpr int TERMINATING[] = {SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGABRT,
                               SIGSEGV, SIGBUS, SIGFPE,  SIGILL};

// The byte stays in the pipe, so a signal that lands just before a wait begins still ends it. On a
// full pipe the write fails at once, but the read end is readable already. The interrupted code
// may still need its errno.
void wake() noexcept {
    const int savedErrno = errno;
    if (wakeWrite >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeWrite, &byte, 1);
    }
    errno = savedErrno;
}

void install(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // While one handler runs, the others wait: none of them sees the record half used.
    for (int other : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGTSTP, SIGWINCH, SIGCONT})
        sigaddset(&action.sa_mask, other);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

// A signal is blocked while its own handler runs, so the raise only leaves it pending until the
// unblocking. For SIGTSTP this returns once the program is continued.
void raiseWithDefaultAction(int signal) noexcept {
    ::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::raise(signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);  // the signal takes effect here
}

void onInterrupt(int) {
    interruptFlag->raise();
    wake();
}

void onTerminate(int signal) {
    restoreTerminal();
    raiseWithDefaultAction(signal);
}

void onStop(int signal) {
    const int savedErrno = errno;
    restoreTerminal();
    // Leaves SIGTSTP at its default action, hence the new install afterwards.
    raiseWithDefaultAction(signal);
    // Continued.
    install(SIGTSTP, onStop);
    reapplyTerminalModes();
    continueNotice = 1;
    wake();
    errno = savedErrno;
}

void onResize(int) {
    resizeNotice = 1;
    wake();
}

void onContinue(int) {
    continueNotice = 1;
    wake();
}

[[noreturn]] void giveBackAndAbort() {
    restoreTerminal();
    forgetTerminalChanges();  // given back once: the abort's own handler has nothing left
    std::abort();
}

void makeWakePipe() {
    int ends[2];
    // Without a pipe both ends stay -1: notices are still set, but wake does nothing.
    if (::pipe(ends) != 0) return;
    for (int end : ends) {
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
    }
    wakeRead = ends[0];
    wakeWrite = ends[1];
}

}  // namespace

void installTerminalSignalHandlers() {
    // Set before SIGINT is installed, because onInterrupt uses the pointer unchecked.
    interruptFlag = &console::programInterruptFlag();
    if (wakeRead < 0) makeWakePipe();
    install(SIGINT, onInterrupt);
    for (int signal : TERMINATING) install(signal, onTerminate);
    install(SIGTSTP, onStop);
    install(SIGWINCH, onResize);
    install(SIGCONT, onContinue);
    std::set_terminate(giveBackAndAbort);
}

int signalWakeFd() {
    return wakeRead;
}

void drainSignalWake() {
    if (wakeRead < 0) return;
    char bytes[64];
    // Ends when the emptied pipe, being non-blocking, makes read return -1.
    while (::read(wakeRead, bytes, sizeof bytes) > 0) {
    }
}

bool takeResizeNotice() {
    if (!resizeNotice) return false;
    resizeNotice = 0;
    return true;
}

bool takeContinueNotice() {
    if (!continueNotice) return false;
    continueNotice = 0;
    return true;
}

bool passOnTerminalChanges(const TerminalChanges& changes) {
    // Both are taken before either callback runs, so a signal during a callback is kept for the
    // next call.
    const bool resized = takeResizeNotice();
    const bool continued = takeContinueNotice();
    if (resized && changes.resized) changes.resized();
    if (continued && changes.continued) changes.continued();
    return resized || continued;
}

}  // namespace terminal
