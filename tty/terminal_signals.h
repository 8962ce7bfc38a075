#pragma once

#include <functional>
#include <vector>

namespace terminal {

// What the signals of a terminal do to the program:
//   SIGINT            raises the interrupt flag (from outside, kill -INT: the terminal's
//                     own signal keys are off, and Ctrl+\ comes as a key)
//   every other one   gives the terminal back, then ends the program by the signal's
//   that ends the     default action (terminatingSignals): SIGTERM, SIGHUP, SIGQUIT,
//   program           SIGPIPE, SIGXFSZ, the real-time signals...; a failure of the
//                     program (SIGSEGV, SIGABRT) leaves the terminal as it was too
//   SIGTSTP           gives the terminal back and stops; on continue takes the modes
//                     back and asks for a repaint
//   SIGWINCH          asks for the new size
//   SIGCONT           asks for the modes back and a repaint
// Every one of them also makes `signalWakeFd` readable, so that a wait for a key ends.
// The handlers give the terminal back without waiting for a full or suspended output.
// A signal found ignored at start (nohup, a background job) is left ignored. SIGKILL
// and SIGSTOP cannot be caught. An exception that nothing catches gives the terminal
// back too, then aborts.
void installTerminalSignalHandlers();

// The signals that end the program by their default action and that it catches.
std::vector<int> terminatingSignals();

// Readable after any of the signals above; the key source waits on it beside the
// terminal and drains it with `drainSignalWake`.
int signalWakeFd();
void drainSignalWake();

// True once after each SIGWINCH, and after each SIGCONT or continue from a stop.
bool takeResizeNotice();
bool takeContinueNotice();

// What the run does about those notices.
struct TerminalChanges {
    std::function<void()> resized;    // the terminal has a new size
    std::function<void()> continued;  // back from a stop: modes and a repaint
};

// Takes both notices and hands each one that was there to `changes`; true when there was
// one.
bool passOnTerminalChanges(const TerminalChanges& changes);

}  // namespace terminal
