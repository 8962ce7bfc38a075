#pragma once

#include <optional>
#include <string>

namespace app {

// The one line that refuses the picture's path before anything is computed, or empty when
// it can be written (or none is asked). The circuit file the run reads (`input`, "<stdin>"
// for standard input, none for no file) is never written over.
std::string refusalOfPicture(const std::optional<std::string>& path,
                             const std::optional<std::string>& input);

// Writes the picture whole; empty when done, else the one line that says why not.
std::string writePicture(const std::string& path, const std::string& svg);

}  // namespace app
