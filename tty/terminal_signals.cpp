#include "tty/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <iterator>

#include "console/interrupt_flag.h"
#include "tty/terminal_restore.h"

namespace terminal {

namespace {

volatile sig_atomic_t resizeNotice = 0;
volatile sig_atomic_t continueNotice = 0;
int wakeRead = -1;
int wakeWrite = -1;
console::InterruptFlag* interruptFlag = nullptr;

// The signals whose default action ends the program and that can be caught (signal(7)):
// the terminal goes back first, then the signal ends the program as it would have.
// SIGPIPE: the reader of the output went away; SIGXFSZ, SIGXCPU: a limit of the shell's
// ulimit reached; SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS: the program
// itself failed. The real-time signals follow them (terminatingSignals).
constexpr int TERMINATING[] = {
    SIGHUP,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2,
    SIGPIPE,   SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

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
    // While one handler runs, the others wait: none of them sees the record half used.
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

// A signal ignored when the program starts stays ignored, as the shells and the other
// utilities leave it: nohup's SIGHUP, a background job's SIGINT and SIGQUIT.
void installUnlessIgnored(int signal, void (*handler)(int)) {
    struct sigaction found {};
    if (sigaction(signal, nullptr, &found) == 0 && found.sa_handler == SIG_IGN) return;
    install(signal, handler);
}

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
    restoreTerminalWithoutWaiting();
    raiseWithDefaultAction(signal);
}

void onStop(int signal) {
    const int savedErrno = errno;
    restoreTerminalWithoutWaiting();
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
    interruptFlag = &console::programInterruptFlag();
    if (wakeRead < 0) makeWakePipe();
    installUnlessIgnored(SIGINT, onInterrupt);
    for (int signal : terminatingSignals()) installUnlessIgnored(signal, onTerminate);
    installUnlessIgnored(SIGTSTP, onStop);
    install(SIGWINCH, onResize);
    install(SIGCONT, onContinue);
    std::set_terminate(giveBackAndAbort);
}

std::vector<int> terminatingSignals() {
    std::vector<int> signals(std::begin(TERMINATING), std::end(TERMINATING));
    for (int realTime = SIGRTMIN; realTime <= SIGRTMAX; ++realTime) signals.push_back(realTime);
    return signals;
}

int signalWakeFd() {
    return wakeRead;
}

void drainSignalWake() {
    if (wakeRead < 0) return;
    char bytes[64];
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
    const bool resized = takeResizeNotice();
    const bool continued = takeContinueNotice();
    if (resized && changes.resized) changes.resized();
    if (continued && changes.continued) changes.continued();
    return resized || continued;
}

}  // namespace terminal
