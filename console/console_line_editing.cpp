#include <algorithm>
#include <cstddef>

#include "console/console.h"
#include "console/line_editor.h"
#include "console/line_replay.h"

namespace console {

namespace {

struct Place {
    int row;
    int column;
};

// Where the echo of the line sits. The echo starts right after the prompt and runs on
// through the screen's wrap; when it grows past row 24 the text area scrolls under it, so
// the start row is followed through the screen's scroll count.
class EchoPlace {
  public:
    explicit EchoPlace(const Screen& screen)
        : screen_(screen),
          startRow_(screen.cursorRow()),
          startColumn_(screen.cursorColumn()),
          startScrolls_(screen.scrollCount()) {}

    // The cell that shows buffer position `position`.
    Place cellOf(std::size_t position) const { return fromOffset(offset(position)); }

    // The cursor right after the first `count` characters, as writing them leaves it:
    // column 81 when the last of them is in column 80.
    Place after(std::size_t count) const {
        if (count == 0) return {startRow(), startColumn_};
        const Place last = cellOf(count - 1);
        return {last.row, last.column + 1};
    }

    // The editing position: on the character there, or right after the end of the text.
    Place cursorAt(std::size_t position, std::size_t length) const {
        return position < length ? cellOf(position) : after(length);
    }

  private:
    int startRow() const {
        return startRow_ - static_cast<int>(screen_.scrollCount() - startScrolls_);
    }
    // Cells counted from the top left corner; a start in column 81 is column 1 below.
    long offset(std::size_t position) const {
        return static_cast<long>(startRow() - 1) * Screen::COLUMNS + (startColumn_ - 1) +
               static_cast<long>(position);
    }
    static Place fromOffset(long offset) {
        return {static_cast<int>(offset / Screen::COLUMNS) + 1,
                static_cast<int>(offset % Screen::COLUMNS) + 1};
    }

    const Screen& screen_;
    int startRow_;
    int startColumn_;
    std::uint64_t startScrolls_;
};

// The line stays known to the console while it is typed, and not a moment longer.
class LineKnown {
  public:
    LineKnown(const LineEditor*& known, const LineEditor& editor) : known_(known) {
        known_ = &editor;
    }
    ~LineKnown() { known_ = nullptr; }
    LineKnown(const LineKnown&) = delete;
    LineKnown& operator=(const LineKnown&) = delete;

  private:
    const LineEditor*& known_;
};

}  // namespace

bool Console::editLine(std::string& line) {
    const EchoPlace echo(screen_);
    LineEditor editor;
    const LineKnown known(lineBeingTyped_, editor);
    longestTyped_ = 0;
    keyLabelToggles_ = 0;
    std::size_t shown = 0;  // characters of the echo now on the screen
    const auto placeCursor = [this](Place place) { screen_.moveCursor(place.row, place.column); };

    for (;;) {
        const EditResult result = editor.apply(waitKey());
        const std::string& text = editor.text();
        switch (result.outcome) {
            case EditOutcome::Edited:
                // Everything from the change onwards is written again, since it may have
                // moved, and the cells the text no longer reaches are blanked.
                placeCursor(echo.after(result.from));
                for (std::size_t i = result.from; i < text.size(); ++i)
                    screen_.putCharacter(static_cast<std::uint8_t>(text[i]), attribute_);
                for (std::size_t i = text.size(); i < shown; ++i)
                    screen_.putCharacter(' ', attribute_);
                shown = text.size();
                longestTyped_ = std::max(longestTyped_, shown);
                break;
            case EditOutcome::Beep:
                display_.beep();
                break;
            case EditOutcome::ToggleKeyLabels:
                toggleKeyLabels();
                ++keyLabelToggles_;
                break;
            case EditOutcome::Enter:
                placeCursor(echo.after(text.size()));
                if (options_.sentLines != nullptr)
                    options_.sentLines->sent(
                        keysSending({text, editor.cursor(), longestTyped_, keyLabelToggles_}));
                line = text;
                return true;
            case EditOutcome::Interrupt:
                placeCursor(echo.cursorAt(editor.cursor(), text.size()));
                interrupt_.raise();
                checkInterrupt();
                break;
            case EditOutcome::EndOfInput:
                placeCursor(echo.after(text.size()));
                return false;
            case EditOutcome::Moved:
            case EditOutcome::Nothing:
                break;
        }
        placeCursor(echo.cursorAt(editor.cursor(), text.size()));
    }
}

}  // namespace console
