/*
 * Carries out the console's output, names the question being asked and ends the run. Output
 * operations check for an interrupt, then change the screen model with the current attribute; the
 * display sees it only through present(), when a key is awaited or the run is ending. Interrupts
 * and fatal errors both pass through endProgramWithMessage, which throws RunEnded, while
 * endOfInput throws it without a closing message.
 */
#include "console/console.h"

#include <algorithm>
#include <string>
#include <thread>

#include "console/line_editor.h"
#include "console/line_replay.h"
#include "console/run_end.h"

namespace console {

namespace {

constexpr std::string_view INTERRUPT_TEXT = "*Interruzione*";
constexpr std::string_view CLOSING_TEXT = "Premere un tasto per tornare al sistema";
constexpr std::string_view ILLEGAL_CALL = "Chiamata di funzione non lecita";

// An absent value passes, as it means that the current setting stays.
bool inRange(const std::optional<int>& value, int highest) {
    return !value || (*value >= 0 && *value <= highest);
}

}  // namespace

Console::Console(Screen& screen, KeySource& keys, Display& display, InterruptFlag& interrupt)
    : Console(screen, keys, display, interrupt, Options{}) {}

Console::Console(Screen& screen, KeySource& keys, Display& display, InterruptFlag& interrupt,
                 Options options)
    : screen_(screen), keys_(keys), display_(display), interrupt_(interrupt), options_(options) {}

// The flag is raised here too because a break key may have led here without it. From then on only
// writing without an interrupt check is used, since checkInterrupt would start this ending again.
// The typed line is read before the throw, which unwinds editLine and clears lineBeingTyped_.
void Console::interrupted() {
    interrupt_.raise();
    if (options_.sentLines != nullptr) {
        // Outside a line (the search, say) the break can only be replayed at the next
        // question.
        TypedLine typed;
        if (lineBeingTyped_ != nullptr)
            typed = {lineBeingTyped_->text(), lineBeingTyped_->cursor(), longestTyped_,
                     keyLabelToggles_};
        options_.sentLines->sent(keysInterrupting(typed));
    }
    keys_.discardTypeAhead();
    writeCharacters(INTERRUPT_TEXT);
    endProgramWithMessage(RunEnded{RunEnding::Interrupt, {}, {}});
}

void Console::writeCharacters(std::string_view text) {
    screen_.putCharacters(text, attribute_);
}

// Text that does not fit in the rest of the row starts a new one: at column 75 there is room for 6
// characters, so 7 move down. At column 1 a new line would gain nothing, and longer text simply
// runs on.
void Console::applyFitRule(std::size_t length) {
    const int room = Screen::COLUMNS - (screen_.cursorColumn() - 1);
    if (length > static_cast<std::size_t>(room) && screen_.cursorColumn() != 1) newLine();
}

void Console::clearScreen() {
    checkInterrupt();
    screen_.clear(attribute_);
    if (keyLabelsShown_) drawKeyLabels();
}

void Console::setColors(std::optional<int> foreground, std::optional<int> background,
                        std::optional<int> border) {
    checkInterrupt();
    // All three values are checked before one is stored, so the error message still appears in the
    // old colours.
    if (!inRange(foreground, 31) || !inRange(background, 15) || !inRange(border, 15))
        fatalError(ILLEGAL_CALL, "setColors");
    if (foreground) foreground_ = *foreground;
    if (background) background_ = *background;
    if (border) border_ = *border;
    // Foregrounds from 16 up mean blinking: 20 becomes colour 4 with blink. Background 12 becomes
    // 4.
    attribute_ = Attribute{static_cast<std::uint8_t>(foreground_ % 16),
                           static_cast<std::uint8_t>(background_ % 8), foreground_ >= 16};
}

void Console::hideKeyLabels() {
    checkInterrupt();
    if (!keyLabelsShown_) return;
    keyLabelsShown_ = false;
    for (int column = 1; column <= Screen::COLUMNS; ++column)
        screen_.setCell(Screen::KEY_LABEL_ROW, column, Cell{' ', attribute_});
}

void Console::toggleKeyLabels() {
    if (keyLabelsShown_) {
        hideKeyLabels();
    } else {
        keyLabelsShown_ = true;
        drawKeyLabels();
    }
}

// The program gives the function keys no texts, so the row shows the ten key numbers,
// each followed by an empty label field in reverse colours. A bright foreground turned
// into a background loses its brightness, as backgrounds have only eight colours.
void Console::drawKeyLabels() {
    const Attribute number = attribute_;
    const Attribute field{attribute_.background,
                          static_cast<std::uint8_t>(attribute_.foreground % 8), false};
    int column = 1;
    for (int key = 1; key <= 10; ++key) {
        const std::string digits = std::to_string(key);
        for (char c : digits)
            screen_.setCell(Screen::KEY_LABEL_ROW, column++, Cell{std::uint8_t(c), number});
        // Each key has 8 columns, the last a separator. Key 10 starts at column 73, its field
        // fills 75 to 79 and the separator lands on 80.
        const int slotEnd = key * 8;
        while (column < slotEnd) screen_.setCell(Screen::KEY_LABEL_ROW, column++, Cell{' ', field});
        screen_.setCell(Screen::KEY_LABEL_ROW, column++, Cell{' ', number});
    }
}

void Console::printText(std::string_view text) {
    checkInterrupt();
    applyFitRule(text.size());
    writeCharacters(text);
    noteQuestionText(text);
}

// Only this ends the wording of a question; a line break made by the fit rule does not cut it
// short.
void Console::endLine() {
    checkInterrupt();
    newLine();
    wordingQuestion_ = false;
}

void Console::beginQuestion(InputEndHere inputEnd) {
    question_.clear();
    wordingQuestion_ = true;
    inputEndHere_ = inputEnd;
}

// An empty prompt keeps the question worded by printText, along with its rule for the end of the
// input. Any other prompt replaces both, and the rule goes back to FallsShort.
void Console::namePromptAsQuestion(std::string_view prompt) {
    if (prompt.empty()) return;
    beginQuestion();
    question_ = prompt;
    wordingQuestion_ = false;
}

// Columns past 80 wrap, so 85 means 5, and those below 1 mean 1. A cursor already past the target
// goes to the next line first.
void Console::tabTo(int column) {
    checkInterrupt();
    const int target = column >= 1 ? ((column - 1) % Screen::COLUMNS) + 1 : 1;
    if (screen_.cursorColumn() > target) {
        newLine();
    }
    while (screen_.cursorColumn() < target) screen_.putCharacter(' ', attribute_);
}

Key Console::waitKey() {
    for (;;) {
        checkInterrupt();
        // With keys already waiting the display is skipped, so a burst of typing is shown once at
        // its end.
        if (!keys_.keyReady()) present();
        const Key key = keys_.nextKey();
        if (key.code == KeyCode::None) continue;
        if (key.code == KeyCode::Break) {
            interrupt_.raise();
            continue;  // the next round ends the run
        }
        return key;
    }
}

void Console::fatalError(std::string_view message, std::string_view location) {
    newLine();
    writeCharacters(message);
    writeCharacters(" in ");
    writeCharacters(location);
    newLine();
    endProgramWithMessage(RunEnded{RunEnding::FatalError, std::string(message), {}});
}

void Console::endProgramWithMessage(RunEnded ending) {
    newLine();
    writeCharacters(CLOSING_TEXT);
    present();
    // The message is on display before the pause, and keys that arrive during the pause are
    // discarded after it, so only a later key closes the run.
    std::this_thread::sleep_for(options_.closingPause);
    keys_.discardTypeAhead();
    for (;;) {
        const Key key = keys_.nextKey();  // not shown
        if (key.code != KeyCode::None) {
            // Any key ends the run, and so does the end of the input; the replay ends it
            // with Enter, so that every line of the record is whole.
            if (options_.sentLines != nullptr) options_.sentLines->sent("\n");
            break;
        }
        present();
    }
    newLine();
    present();
    throw ending;
}

void Console::reportInternalError(std::string_view what) {
    constexpr std::string_view INTERNAL_ERROR = "Errore interno: ";
    if (screen_.cursorColumn() != 1) newLine();
    std::string line(INTERNAL_ERROR);
    // Works byte by byte, so a character of two bytes in UTF-8 becomes two question marks.
    for (char c : what) line.push_back(c >= 0x20 && c <= 0x7E ? c : '?');
    line.resize(std::min<std::size_t>(line.size(), Screen::COLUMNS));
    writeCharacters(line);
    newLine();
}

void Console::endOfInput() {
    newLine();
    present();
    if (inputEndHere_ == InputEndHere::EndsTheSession)
        throw RunEnded{RunEnding::EndOfInput, {}, {}};
    // The question in one line: its words as printed, without the blanks that lay it out.
    std::string question;
    // A blank is kept only after a non-blank, so leading ones vanish and runs shrink to one. At
    // most one is then left at the end to remove.
    for (char c : question_) {
        if (c != ' ' || (!question.empty() && question.back() != ' ')) question.push_back(c);
    }
    if (!question.empty() && question.back() == ' ') question.pop_back();
    throw RunEnded{RunEnding::EndOfInput, {}, question.empty() ? "?" : question};
}

}  // namespace console
