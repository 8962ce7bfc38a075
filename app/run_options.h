#pragma once

#include <optional>
#include <string>

namespace app {

// What the command line asks of a run of the dialogue.
struct RunOptions {
    // The file every line the user sends is recorded in (--record), as given.
    std::optional<std::string> recordPath;
};

}  // namespace app
