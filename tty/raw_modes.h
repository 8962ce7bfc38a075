#pragma once

#include <termios.h>

namespace terminal {

// The terminal modes the line editor works in, made from the user's modes: no echo, one
// key at a time, no CR/NL translation in either direction, no flow control and no
// signal characters, so that Ctrl+S, Ctrl+Q, Ctrl+C, Ctrl+Z, Ctrl+V and Ctrl+\ reach
// the program as bytes. The terminal then signals no process of the job for a key: the
// break key (Ctrl+\) is a key of this program alone, which looks for it also while it
// computes (RawTerminalKeySource::breakArrived).
//
// The output processing (OPOST: a line feed goes out as CR LF) is switched off too,
// unless it is kept: when others write to the same terminal (the reader of a pipe that
// shows the program's output there), their lines must not staircase.
enum class OutputProcessing { Off, Kept };
termios rawModesFrom(const termios& user, OutputProcessing output = OutputProcessing::Off);

}  // namespace terminal
