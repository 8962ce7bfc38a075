/*
 * Reads numeric and text answers with the same loop: write the prompt, edit a line into typed_,
 * parse it, and ask again if it is refused. The question is named once before the loop and cleared
 * only on acceptance, so input that ends at a later attempt still reports it.
 */
#include "console/answer_rules.h"
#include "console/console.h"

namespace console {

namespace {

constexpr std::string_view MARKER = "? ";
constexpr std::string_view START_AGAIN = "Ricominciare da capo";

}  // namespace

Real Console::readNumber(std::string_view prompt, bool showMarker) {
    checkInterrupt();
    namePromptAsQuestion(prompt);
    for (;;) {
        writeCharacters(prompt);
        if (showMarker) writeCharacters(MARKER);
        if (!editLine(typed_)) endOfInput();
        endLine();
        const NumberAnswer answer = parseNumberAnswer(typed_);
        if (answer.verdict == NumberVerdict::Accepted) {
            questionAnswered();
            return answer.value;
        }
        // The line is already ended, so this leaves an empty row above the message.
        endLine();
        if (answer.verdict == NumberVerdict::Overflow) {
            writeCharacters("Overflow");
            endLine();
        } else if (answer.verdict == NumberVerdict::TypeMismatch) {
            writeCharacters("Mancata corrispondenza dei tipi");
            endLine();
        }
        writeCharacters(START_AGAIN);
        endLine();
    }
}

std::string Console::readText(std::string_view prompt, bool showMarker) {
    checkInterrupt();
    namePromptAsQuestion(prompt);
    for (;;) {
        writeCharacters(prompt);
        if (showMarker) writeCharacters(MARKER);
        if (!editLine(typed_)) endOfInput();
        endLine();
        // Tests for refusal, not for emptiness: an empty text that the parser accepts is returned
        // as the answer.
        if (std::optional<std::string> text = parseTextAnswer(typed_)) {
            questionAnswered();
            return *text;
        }
        endLine();
        writeCharacters(START_AGAIN);
        endLine();
    }
}

}  // namespace console
