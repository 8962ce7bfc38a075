// Placeholder bodies until line input and number output land.
#include "answer_rules.h"
#include "console.h"
#include "interrupt_flag.h"
#include "number_format.h"

namespace console {
std::string freeNumberFormat(Real) { return " 0 "; }
std::string scientificFormat(Real) { return "0.000E+00"; }
// Whatever was typed counts as the number 0, so a caller meets no refusal and no overflow here.
NumberAnswer parseNumberAnswer(std::string_view) { return {NumberVerdict::Accepted, 0}; }
// The text comes back exactly as typed: blanks, quotes and commas stay in it.
std::optional<std::string> parseTextAnswer(std::string_view t) { return std::string(t); }
std::string Console::editLine() {
    std::string text;
    for (;;) {
        Key key = waitKey();
        if (key.code == KeyCode::EndOfInput) endOfInput();
        if (key.code == KeyCode::Enter) return text;
        if (key.code == KeyCode::Character) {
            text.push_back(static_cast<char>(key.character));
            writeCharacters(std::string(1, static_cast<char>(key.character)));
        }
    }
}
// Made at the first call and shared by all callers, so a flag raised through one reference is seen
// through the others.
InterruptFlag& programInterruptFlag() {
    static InterruptFlag flag;
    return flag;
}
}  // namespace console
