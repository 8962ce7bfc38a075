#pragma once

#include <string>

namespace app {

// How a command ends when it cannot go on: one line on standard error, and the status
// that tells a script why.

// A command line, a file or a path the command refuses: exit status 2.
int refuseWith(const std::string& line);

// An output that could not be written, as for the dialogue's screen: exit status 1.
int failWith(const std::string& line);

// Standard output that could not be written, with errno's words: exit status 1.
int failToWriteStandardOutput();

}  // namespace app
