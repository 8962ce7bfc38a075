#pragma once

#include <termios.h>

namespace terminal {

// The terminal modes the line editor works in, made from the user's modes: no echo, one
// key at a time, no CR/NL translation in either direction, no flow control, so that
// Ctrl+S, Ctrl+Q, Ctrl+C, Ctrl+Z and Ctrl+V reach the editor as characters.
//
// One key still raises a signal: Ctrl+\ (0x1C), which stands for Ctrl+Break, is the
// interrupt character. The terminal then raises SIGINT the moment it is typed, also
// while the program computes and reads no key, and the handler raises the interrupt
// flag. NOFLSH keeps the keys typed before it. Quit, suspend, literal-next and discard
// have no key.
//
// The output processing (OPOST: a line feed goes out as CR LF) is switched off too,
// unless it is kept: when others write to the same terminal (the reader of a pipe that
// shows the program's output there), their lines must not staircase.
enum class OutputProcessing { Off, Kept };
termios rawModesFrom(const termios& user, OutputProcessing output = OutputProcessing::Off);

}  // namespace terminal
