#pragma once

// The meter's terminal is the tests' terminal emulator.
#include "testing/cursor_moves.h"
#include "testing/terminal_emulator.h"

namespace bench {

using testing_support::Pen;
using testing_support::Position;
using testing_support::searchedMoveBytes;
using testing_support::shortestAttributeBytes;
using testing_support::shortestMoveBytes;
using testing_support::TerminalCell;
using testing_support::TerminalEmulator;
using testing_support::TerminalPicture;

}  // namespace bench
