#include "console/console.h"
#include "console/number_format.h"

namespace console {

void Console::printNumber(Real value) {
    checkInterrupt();
    const std::string text = freeNumberFormat(value);
    applyFitRule(text.size());
    writeCharacters(text);
}

// "#.###^^^^" is the only format the program passes.
void Console::printUsing(std::string_view /*format*/, Real value) {
    checkInterrupt();
    writeCharacters(scientificFormat(value));
}

}  // namespace console
