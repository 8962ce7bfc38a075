#pragma once

namespace console {

// Thrown when the run is over (interrupt, fatal error, end of input): the entry point
// catches it, gives the terminal back and exits with status 0.
struct RunEnded {};

}  // namespace console
