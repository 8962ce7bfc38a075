#pragma once

#include <cstddef>
#include <string>

#include "console/key.h"

namespace console {

constexpr std::size_t MAX_INPUT_LENGTH = 255;

// What one key did to the line, so that the echo can follow it.
enum class EditOutcome {
    Nothing,          // no visible change (F keys, Ctrl+J, Ins, a key with nothing to act on)
    Edited,           // the text changed from `EditResult::from` onwards; the cursor may have moved
    Moved,            // only the cursor moved
    Beep,             // the key is refused or has no use here
    Enter,            // the line is done
    ToggleKeyLabels,  // Ctrl+T
    Interrupt,        // Ctrl+C (the cursor has gone to the end) or the interrupt key
    EndOfInput,       // the keyboard is gone
};

struct EditResult {
    EditOutcome outcome = EditOutcome::Nothing;
    std::size_t from = 0;  // first buffer position that changed, for Edited

    friend bool operator==(const EditResult&, const EditResult&) = default;
};

// The text of one answer while it is typed: at most MAX_INPUT_LENGTH characters, a cursor
// between 0 and the length, and overwrite or insert mode. It knows nothing of the screen.
class LineEditor {
  public:
    const std::string& text() const { return text_; }
    std::size_t cursor() const { return cursor_; }
    bool insertMode() const { return insertMode_; }

    EditResult apply(Key key);

  private:
    EditResult write(std::size_t count, char character);
    EditResult erase(std::size_t from, std::size_t count);
    EditResult moveTo(std::size_t position);
    EditResult applyControl(std::uint8_t character);
    std::size_t previousWordStart() const;
    std::size_t nextWordStart() const;

    std::string text_;
    std::size_t cursor_ = 0;
    bool insertMode_ = false;
};

}  // namespace console
