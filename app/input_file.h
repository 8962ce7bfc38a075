#pragma once

#include <string>

namespace app {

// The whole text of the file a command reads, standard input for "<stdin>"; empty when
// it was read, else the one line that says why it was not (without the program's name).
std::string readInputFile(const std::string& fileName, std::string& text);

}  // namespace app
