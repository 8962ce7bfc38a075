#pragma once

#include <string>

namespace app {

// The whole text of the file a command reads, standard input for "-"; empty when it was
// read, else the one line that says why it was not (without the program's name).
std::string readInputFile(const std::string& fileName, std::string& text);

// The file as the errors of its contents name it: "<stdin>" for "-".
std::string fileNameInErrors(const std::string& fileName);

}  // namespace app
