#include "app/run_to_the_end.h"

#include <exception>

#include "app/main_flow.h"
#include "console/run_end.h"

namespace app {

void runToTheEnd(core::Circuit& circuit, console::Console& console) {
    try {
        runMainFlow(circuit, console);
    } catch (const console::RunEnded&) {
    } catch (const std::exception& failure) {
        console.reportInternalError(failure.what());
    } catch (...) {
        console.reportInternalError("?");
    }
    try {
        console.showLastScreen();
    } catch (...) {
        // the terminal is beyond reach: there is nothing left to show
    }
}

}  // namespace app
