#pragma once

#include "console/screen.h"

namespace bench {

// The ten-column circuit entered and solved: the screen the search leaves behind, and
// the results screen that follows it.
struct ReportScreens {
    console::Screen beforeReport;
    console::Screen report;
};

ReportScreens solvedTenColumnCircuit();

}  // namespace bench
