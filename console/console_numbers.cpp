#include "console/console.h"
#include "console/number_format.h"

namespace console {

void Console::printNumber(Real value) {
    checkInterrupt();
    const std::string text = freeNumberFormat(value);
    applyFitRule(text.size());
    writeCharacters(text);
    noteQuestionText(text);
}

// The program passes "#.###^^^^"; a picture of no exponential form is a call the program
// does not allow.
void Console::printUsing(std::string_view format, Real value) {
    checkInterrupt();
    const std::optional<std::size_t> digits = scientificDigits(format);
    if (!digits) fatalError("Chiamata di funzione non lecita", "printUsing");
    writeCharacters(scientificFormat(value, *digits));
}

}  // namespace console
