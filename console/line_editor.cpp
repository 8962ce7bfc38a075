/*
 * Turns key presses into changes of one line of text and reports each change, so that the caller
 * can redraw the echo. `apply` is the entry; control bytes take a detour through `applyControl`,
 * which mostly maps them back to named keys. Text, cursor and insert mode are the shared state,
 * and every path keeps the cursor between 0 and the text length, which the position arithmetic
 * relies on.
 */
#include "console/line_editor.h"

#include <algorithm>

namespace console {

namespace {

// Only ASCII letters and digits count, so an accented code page 437 byte ends a word just as a
// blank does.
bool isWordCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

constexpr std::size_t TAB_STOP = 8;

// The byte of Ctrl with a letter (or with '[').
constexpr std::uint8_t ctrl(char letter) {
    // 'A' gives 1, 'H' gives 8 and '[' gives 27; being constexpr, the result can stand as a case
    // label.
    return static_cast<std::uint8_t>(letter - 'A' + 1);
}

}  // namespace

// Moving the cursor, Enter, Esc and Ctrl+End leave insert mode; typing, Tab, Backspace and Delete
// keep it, so corrections can go on in the same mode.
EditResult LineEditor::apply(Key key) {
    switch (key.code) {
        case KeyCode::Character:
            if (key.character >= 0x20) return write(1, static_cast<char>(key.character));
            return applyControl(key.character);
        case KeyCode::Enter:
            insertMode_ = false;
            return {EditOutcome::Enter};
        case KeyCode::Backspace:
            // At the start there is nothing to the left, so the character under the cursor goes
            // instead: "abc" becomes "bc". This also keeps the unsigned cursor from wrapping below
            // 0.
            if (cursor_ == 0) return erase(0, 1);
            --cursor_;
            return erase(cursor_, 1);
        case KeyCode::Delete:
            return erase(cursor_, 1);
        case KeyCode::Left:
            insertMode_ = false;
            return moveTo(cursor_ > 0 ? cursor_ - 1 : 0);
        case KeyCode::Right:
            if (cursor_ < text_.size()) {
                insertMode_ = false;
                return moveTo(cursor_ + 1);
            }
            // At the end the cursor can only go on by lengthening the text with a blank.
            if (text_.size() >= MAX_INPUT_LENGTH) return {EditOutcome::Beep};
            insertMode_ = false;
            text_.push_back(' ');
            ++cursor_;
            // The added blank is the change: with "abc" and the cursor at 3, the text becomes "abc
            // ", the cursor 4 and `from` 3.
            return {EditOutcome::Edited, cursor_ - 1};
        case KeyCode::Home:
            insertMode_ = false;
            return moveTo(0);
        case KeyCode::End:
            insertMode_ = false;
            return moveTo(text_.size());
        case KeyCode::CtrlLeft:
            insertMode_ = false;
            return moveTo(previousWordStart());
        case KeyCode::CtrlRight:
            insertMode_ = false;
            return moveTo(nextWordStart());
        case KeyCode::CtrlEnd:
            insertMode_ = false;
            // The count may reach past the end; `std::string::erase` stops at the last character.
            return erase(cursor_, text_.size());
        case KeyCode::Escape:
            insertMode_ = false;
            // `erase` leaves the cursor alone, so it must be moved before the text under it
            // disappears.
            cursor_ = 0;
            return erase(0, text_.size());
        case KeyCode::Insert:
            insertMode_ = !insertMode_;
            return {EditOutcome::Nothing};
        case KeyCode::Tab:
            // Stops are counted from the start of the answer, not from the screen's edge: at 5 the
            // key writes 3 blanks, at 8 a full 8. In overwrite mode they replace the text they
            // cover.
            return write(TAB_STOP - cursor_ % TAB_STOP, ' ');
        case KeyCode::Function:
        case KeyCode::None:
            return {EditOutcome::Nothing};
        case KeyCode::Break:
            return {EditOutcome::Interrupt};
        case KeyCode::EndOfInput:
            return {EditOutcome::EndOfInput};
        case KeyCode::Up:
        case KeyCode::Down:
        case KeyCode::PageUp:
        case KeyCode::PageDown:
        case KeyCode::CtrlHome:
        case KeyCode::Other:
            break;
    }
    // Only keys without a use get here. The switch has no default, so a compiler that checks enum
    // switches can point out a new KeyCode.
    return {EditOutcome::Beep};
}

// Ctrl+letter arrives as its control byte. Ctrl+H, Ctrl+I, Ctrl+M and Ctrl+[ are the
// bytes of Backspace, Tab, Enter and Esc and act as those keys.
EditResult LineEditor::applyControl(std::uint8_t character) {
    switch (character) {
        case ctrl('A'):
        case ctrl('D'):
        case ctrl('O'):
        case ctrl('P'):
        case ctrl('Q'):
        case ctrl('S'):
        case ctrl('V'):
        case ctrl('W'):
        case ctrl('X'):
        case ctrl('Y'):
        case ctrl('Z'):
            // These bytes go straight to `write`; passed to `apply` as characters they would come
            // back here without end.
            return write(1, static_cast<char>(character));
        case ctrl('B'):
            return apply(Key::of(KeyCode::CtrlLeft));
        case ctrl('C'):
            insertMode_ = false;
            // The caller puts the screen cursor where the editor's cursor is before it acts on the
            // interrupt; the Break key leaves the cursor in place.
            cursor_ = text_.size();
            return {EditOutcome::Interrupt};
        case ctrl('E'):
            return apply(Key::of(KeyCode::CtrlEnd));
        case ctrl('F'):
            return apply(Key::of(KeyCode::CtrlRight));
        case ctrl('H'):
            return apply(Key::of(KeyCode::Backspace));
        case ctrl('I'):
            return apply(Key::of(KeyCode::Tab));
        case ctrl('J'):
            insertMode_ = false;
            return {EditOutcome::Nothing};
        case ctrl('K'):
            return apply(Key::of(KeyCode::Home));
        case ctrl('M'):
            return apply(Key::of(KeyCode::Enter));
        case ctrl('N'):
            return apply(Key::of(KeyCode::End));
        case ctrl('R'):
            return apply(Key::of(KeyCode::Insert));
        case ctrl('T'):
            return {EditOutcome::ToggleKeyLabels};
        case ctrl('U'):
        case ctrl('['):
            return apply(Key::of(KeyCode::Escape));
        default:  // Ctrl+G, Ctrl+L and the rest
            return {EditOutcome::Beep};
    }
}

// Writes `count` copies of `character` at the cursor, over the text or into it; the
// whole key is refused if the text would grow past the limit.
EditResult LineEditor::write(std::size_t count, char character) {
    // Overwriting lengthens the text only where it runs past the end: 8 blanks at position 8 of a
    // 10-character text give 16.
    const std::size_t length =
        insertMode_ ? text_.size() + count : std::max(text_.size(), cursor_ + count);
    if (length > MAX_INPUT_LENGTH) return {EditOutcome::Beep};
    if (insertMode_) {
        text_.insert(cursor_, count, character);
    } else {
        // Only characters that exist are replaced, here 2 of them by 8 blanks. The subtraction
        // needs the cursor to be within the text.
        text_.replace(cursor_, std::min(count, text_.size() - cursor_), count, character);
    }
    const std::size_t from = cursor_;
    cursor_ += count;
    return {EditOutcome::Edited, from};
}

// The cursor is not adjusted: callers pass their cursor as `from`, so it is still in range
// afterwards.
EditResult LineEditor::erase(std::size_t from, std::size_t count) {
    if (from >= text_.size()) return {EditOutcome::Nothing};
    text_.erase(from, count);
    return {EditOutcome::Edited, from};
}

EditResult LineEditor::moveTo(std::size_t position) {
    if (position == cursor_) return {EditOutcome::Nothing};
    cursor_ = position;
    return {EditOutcome::Moved};
}

// Skips separators to the left, then the word itself: in "foo, bar" the cursor goes from 8 to 5,
// and from 5 to 0.
std::size_t LineEditor::previousWordStart() const {
    std::size_t position = cursor_;
    while (position > 0 && !isWordCharacter(text_[position - 1])) --position;
    while (position > 0 && isWordCharacter(text_[position - 1])) --position;
    return position;
}

// Skips the rest of the current word, then the separators: in "foo, bar" 0 leads to 5, and 5 to
// the end at 8.
std::size_t LineEditor::nextWordStart() const {
    std::size_t position = cursor_;
    while (position < text_.size() && isWordCharacter(text_[position])) ++position;
    while (position < text_.size() && !isWordCharacter(text_[position])) ++position;
    return position;
}

}  // namespace console
