#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace app {

// The whole text of the file at `path`, or "" when it cannot be read.
inline std::string fileText(const char* path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace app
