/*
 * Writes the search's impossible-circuit message on the console: two fixed texts around the column
 * number.
 */
#include "app/console_search_host.h"

namespace app {

namespace {

constexpr std::string_view IMPOSSIBLE_CIRCUIT_TEXT = "CIRCUITO INPOSSIBILE, NELLA COLONNA ";
// The four blanks after DI fill the 80-column row, so F.M.M. begins the next.
constexpr std::string_view UNACCEPTABLE_INDUCTION_TEXT =
    " L'INDUZIONE ASSUME UN VALORE NON ACCETTABILE. BISOGNA CAMBIARE IL VALORE DI    F.M.M. "
    "APPLICATA";

}  // namespace

void ConsoleSearchHost::reportImpossibleCircuit(core::Real columnNumber) {
    console_.printText(IMPOSSIBLE_CIRCUIT_TEXT);
    console_.printNumber(columnNumber);
    console_.printText(UNACCEPTABLE_INDUCTION_TEXT);
    console_.endLine();
}

}  // namespace app
