/*
 * Turns the bytes a terminal sends into keys with a state machine that takes one byte at a time. A
 * UTF-8 character in progress gets each byte first; otherwise the state decides whether the byte
 * is a key by itself, follows an ESC or belongs to a sequence. A finished sequence is looked up
 * among the terminfo keys before the built-in tables, and take hands the keys out from the front
 * of a queue. An ESC alone looks like the start of a sequence, so the caller has to call timeout
 * when no more bytes come, or a lone Esc stays undecided.
 */
#include "tty/key_decoder.h"

#include <array>

namespace terminal {

namespace {

constexpr std::uint8_t ESC = 0x1B;
constexpr std::uint8_t CSI_8BIT = 0x9B;
constexpr std::uint8_t SS3_8BIT = 0x8F;
// Modifier numbers as xterm sends them: 1 plus a bit for each held key. Ctrl's bit is 4, so Ctrl
// alone is 5.
constexpr int PLAIN = 1;
constexpr int CTRL = 5;
// A longer parameter string belongs to no key; it is not kept, only waited out.
constexpr std::size_t MAX_PARAMETERS = 16;

bool isPrintable(std::uint8_t byte) {
    return byte >= 0x20 && byte <= 0x7E;
}
bool isParameterByte(std::uint8_t byte) {
    return byte >= 0x30 && byte <= 0x3F;
}
// rxvt ends its Shift sequences with '$', so the bytes 0x20-0x2F end a sequence too.
bool isFinalByte(std::uint8_t byte) {
    return byte >= 0x20 && byte <= 0x7E && !isParameterByte(byte);
}

// The numbers of a parameter string such as "1;5"; an empty field is 0. Nothing when the
// string holds more than two fields or anything but digits and ';'.
struct Numbers {
    // A count of 0 means that the string was empty, which letterKey and tildeKey treat differently
    // from a field that is 0.
    int count = 0;
    std::array<int, 2> values{};
};

std::optional<Numbers> numbersOf(const std::string& parameters) {
    Numbers numbers;
    if (parameters.empty()) return numbers;
    // A string that is not empty has one field more than it has semicolons: ";5" gives count 2
    // with the values 0 and 5.
    numbers.count = 1;
    for (char c : parameters) {
        if (c == ';') {
            if (numbers.count == 2) return std::nullopt;
            ++numbers.count;
        } else if (c >= '0' && c <= '9') {
            int& value = numbers.values[numbers.count - 1];
            // A value stops growing once it reaches 1000, so it is at most 9999 and a long run of
            // digits cannot overflow.
            if (value < 1000) value = value * 10 + (c - '0');
        } else {
            // Parameter bytes such as '?' and '<' end here, and so does the mark addInSequence
            // leaves for a string that is too long.
            return std::nullopt;
        }
    }
    return numbers;
}

// A modifier left out or sent as 0 means that no modifier key was held.
int modifierOr1(int value) {
    return value == 0 ? PLAIN : value;
}

// A modifier turns Home, End, Left and Right into their Ctrl keys; any other modified
// key is one the editor has no use for.
console::Key withModifier(console::Key key, int modifier) {
    if (modifier == PLAIN) return key;
    if (modifier != CTRL) return console::Key::of(console::KeyCode::Other);
    switch (key.code) {
        case console::KeyCode::Left:
            return console::Key::of(console::KeyCode::CtrlLeft);
        case console::KeyCode::Right:
            return console::Key::of(console::KeyCode::CtrlRight);
        case console::KeyCode::Home:
            return console::Key::of(console::KeyCode::CtrlHome);
        case console::KeyCode::End:
            return console::Key::of(console::KeyCode::CtrlEnd);
        default:
            return console::Key::of(console::KeyCode::Other);
    }
}

// The key of a final letter: arrows, Home, End and F1-F4.
console::Key keyOfLetter(char final) {
    switch (final) {
        case 'A':
            return console::Key::of(console::KeyCode::Up);
        case 'B':
            return console::Key::of(console::KeyCode::Down);
        case 'C':
            return console::Key::of(console::KeyCode::Right);
        case 'D':
            return console::Key::of(console::KeyCode::Left);
        case 'H':
            return console::Key::of(console::KeyCode::Home);
        case 'F':
            return console::Key::of(console::KeyCode::End);
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            // The four letters follow one another, so 'P' gives F1 and 'S' gives F4.
            return console::Key::function(final - 'P' + 1);
        default:
            return console::Key::of(console::KeyCode::Other);
    }
}

// The key of the number before '~'.
console::Key keyOfCode(int code) {
    switch (code) {
        case 1:
        case 7:
            return console::Key::of(console::KeyCode::Home);
        case 2:
            return console::Key::of(console::KeyCode::Insert);
        case 3:
            return console::Key::of(console::KeyCode::Delete);
        case 4:
        case 8:
            return console::Key::of(console::KeyCode::End);
        case 5:
            return console::Key::of(console::KeyCode::PageUp);
        case 6:
            return console::Key::of(console::KeyCode::PageDown);
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            // The codes leave out 16 and 22, so the number taken off grows by one after each gap:
            // 15 gives F5, 17 gives F6, 21 gives F10 and 23 gives F11.
            return console::Key::function(code - 10);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return console::Key::function(code - 11);
        case 23:
        case 24:
            return console::Key::function(code - 12);
        default:
            return console::Key::of(console::KeyCode::Other);
    }
}

// ESC [ 1 ; 5 D, and the short form ESC [ 5 D of older terminals.
console::Key letterKey(const Numbers& numbers, char final) {
    int modifier = PLAIN;
    if (numbers.count == 1) {
        modifier = modifierOr1(numbers.values[0]);
    } else if (numbers.count == 2) {
        // Before a modifier the first number is only a filler, 1 or left out; with a larger one
        // the sequence is no key known here.
        if (numbers.values[0] > 1) return console::Key::of(console::KeyCode::Other);
        modifier = modifierOr1(numbers.values[1]);
    }
    return withModifier(keyOfLetter(final), modifier);
}

console::Key tildeKey(const Numbers& numbers) {
    if (numbers.count == 0) return console::Key::of(console::KeyCode::Other);
    // ESC [ 1 ; 5 ~ gives CtrlHome, but ESC [ 3 ; 5 ~ gives Other, because withModifier has no
    // Ctrl form of Delete.
    const int modifier = numbers.count == 2 ? modifierOr1(numbers.values[1]) : PLAIN;
    return withModifier(keyOfCode(numbers.values[0]), modifier);
}

// rxvt marks Ctrl with '^' in place of '~'.
console::Key caretKey(const Numbers& numbers) {
    // The '^' already says Ctrl, so just the key's number may stand before it: ESC [ 7 ^ is
    // CtrlHome.
    if (numbers.count != 1) return console::Key::of(console::KeyCode::Other);
    return withModifier(keyOfCode(numbers.values[0]), CTRL);
}

// The keypad in application mode: ESC O p-y are the digits, then . , + - * / = and Enter.
std::optional<console::Key> keypadKey(char final) {
    if (final >= 'p' && final <= 'y')
        return console::Key::text(static_cast<std::uint8_t>('0' + final - 'p'));
    switch (final) {
        case 'n':
            return console::Key::text('.');
        case 'l':
            return console::Key::text(',');
        case 'k':
            return console::Key::text('+');
        case 'm':
            return console::Key::text('-');
        case 'j':
            return console::Key::text('*');
        case 'o':
            return console::Key::text('/');
        case 'X':
            return console::Key::text('=');
        case 'M':
            return console::Key::of(console::KeyCode::Enter);
        default:
            // Not an error: finishSequence goes on to its other cases, where ESC O P becomes F1.
            return std::nullopt;
    }
}

}  // namespace

// The key of a byte that stands outside any sequence. Bytes below 0x80 without a case, control
// codes among them, become text with their own value. From 0x80 up a byte means nothing without
// the codeset, so it is Other here.
console::Key keyOfByte(std::uint8_t byte) {
    switch (byte) {
        case 0x0D:
            return console::Key::of(console::KeyCode::Enter);
        case 0x08:
        case 0x7F:
            return console::Key::of(console::KeyCode::Backspace);
        case 0x09:
            return console::Key::of(console::KeyCode::Tab);
        case ESC:
            return console::Key::of(console::KeyCode::Escape);
        case BREAK_BYTE:
            return console::Key::of(console::KeyCode::Break);
        default:
            return byte < 0x80 ? console::Key::text(byte)
                               : console::Key::of(console::KeyCode::Other);
    }
}

void KeyDecoder::add(std::uint8_t byte) {
    if (utf8_.active()) {
        if (Utf8Character::isContinuation(byte)) {
            if (std::optional<console::Key> key = utf8_.add(byte)) emit(*key);
            return;
        }
        // The character was cut short. Its key goes out first, and the byte that broke it off is
        // then handled as usual, so that it is not lost.
        emit(utf8_.abandon());
    }
    switch (state_) {
        case State::Ground:
            addInGround(byte);
            break;
        case State::Escape:
            addInEscape(byte);
            break;
        case State::ControlSequence:
        case State::LinuxFunction:
        case State::ApplicationKey:
            addInSequence(byte);
            break;
    }
}

void KeyDecoder::addInGround(std::uint8_t byte) {
    // When escapes_ has another value, ESC falls through to keyOfByte and is the Escape key at
    // once, with no wait for what follows.
    if (byte == ESC && escapes_ == Escapes::BeginSequences) {
        state_ = State::Escape;
    } else if (byte >= 0x80 && !codeset_.singleByte()) {
        // In UTF-8 this comes before the test for C1 controls: 0x9B and 0x8F are parts of
        // characters there, not the start of a sequence.
        if (std::optional<console::Key> key = utf8_.add(byte)) emit(*key);
    } else if ((byte == CSI_8BIT || byte == SS3_8BIT) && codeset_.hasC1Controls() &&
               escapes_ == Escapes::BeginSequences) {
        parameters_.clear();  // a VT220 in 8-bit mode: ESC [ and ESC O in one byte
        state_ = byte == CSI_8BIT ? State::ControlSequence : State::ApplicationKey;
    } else if (byte >= 0x80) {
        // In a single-byte codeset the byte is a whole character, turned into its code page 437
        // code; one the code page lacks becomes Other.
        const std::optional<std::uint8_t> character =
            codeset_.decode(std::string_view(reinterpret_cast<const char*>(&byte), 1));
        emit(character ? console::Key::text(*character)
                       : console::Key::of(console::KeyCode::Other));
    } else {
        emit(keyOfByte(byte));
    }
}

void KeyDecoder::addInEscape(std::uint8_t byte) {
    parameters_.clear();
    if (byte == '[') {
        state_ = State::ControlSequence;
        return;
    }
    if (byte == 'O') {
        state_ = State::ApplicationKey;
        return;
    }
    if (isPrintable(byte)) {
        const char sequence[] = {static_cast<char>(ESC), static_cast<char>(byte)};
        // The array has no terminating zero, so its length is given. This finds keys that terminfo
        // lists as ESC and one character.
        if (std::optional<console::Key> listed = terminfoKeys_.find({sequence, 2})) {
            emit(*listed);
            state_ = State::Ground;
            return;
        }
    }
    // No sequence goes on with this byte: the user pressed Esc, then this key (a second
    // ESC may begin a sequence of its own).
    emit(console::Key::of(console::KeyCode::Escape));
    // Set before the byte is handled: a second ESC moves the state to Escape again, and the other
    // order would undo that.
    state_ = State::Ground;
    addInGround(byte);
}

void KeyDecoder::addInSequence(std::uint8_t byte) {
    // The Linux console's ESC [ [ A to E. This test must come first, as '[' is also a final byte
    // and would end the sequence, leaving the letter behind as typed text.
    if (state_ == State::ControlSequence && byte == '[' && parameters_.empty()) {
        state_ = State::LinuxFunction;
    } else if (isParameterByte(byte) && state_ != State::LinuxFunction) {
        if (parameters_.size() < MAX_PARAMETERS) {
            parameters_.push_back(static_cast<char>(byte));
        } else {
            // The '?' stays in front of whatever is added later, so numbersOf refuses the string
            // and the sequence ends as Other.
            parameters_ = "?";  // too long for any key
        }
    } else if (isFinalByte(byte)) {
        // finishSequence reads state_ to learn how the sequence began, so the state goes back to
        // Ground only afterwards.
        finishSequence(static_cast<char>(byte));
        state_ = State::Ground;
    } else {
        // A byte that cannot belong to the sequence, such as an ESC in the middle: the broken
        // sequence counts as one Other, and the byte starts afresh.
        emit(console::Key::of(console::KeyCode::Other));
        state_ = State::Ground;
        addInGround(byte);
    }
}

void KeyDecoder::finishSequence(char final) {
    if (!terminfoKeys_.empty()) {
        // The sequence is put together again in its 7-bit form, so one that began with a single C1
        // byte matches the same terminfo entry.
        std::string sequence{static_cast<char>(ESC)};
        sequence += state_ == State::ApplicationKey  ? "O"
                    : state_ == State::LinuxFunction ? "[["
                                                     : "[";
        sequence += parameters_;
        sequence += final;
        if (std::optional<console::Key> listed = terminfoKeys_.find(sequence)) {
            emit(*listed);
            return;
        }
    }
    if (state_ == State::LinuxFunction) {
        emit(final >= 'A' && final <= 'E' ? console::Key::function(final - 'A' + 1)
                                          : console::Key::of(console::KeyCode::Other));
        return;
    }
    const std::optional<Numbers> numbers = numbersOf(parameters_);
    // The order of the cases matters. A cursor report has to be caught before letterKey, which
    // would read ESC [ 1 ; 1 R as F3, and the keypad letters before it too, as it would make them
    // Other.
    if (!numbers) {
        emit(console::Key::of(console::KeyCode::Other));
    } else if (state_ == State::ControlSequence && final == 'R' && numbers->count == 2) {
        // where the cursor is, answered too late for the start: not a key
    } else if (state_ == State::ApplicationKey && numbers->count == 0 && keypadKey(final)) {
        emit(*keypadKey(final));
    } else if (state_ == State::ApplicationKey && final == 'c' && numbers->count == 0) {
        // rxvt sends ESC O c and ESC O d, in small letters, for Ctrl with the right and left
        // arrows.
        emit(console::Key::of(console::KeyCode::CtrlRight));
    } else if (state_ == State::ApplicationKey && final == 'd' && numbers->count == 0) {
        emit(console::Key::of(console::KeyCode::CtrlLeft));
    } else if (state_ == State::ControlSequence && final == '~') {
        emit(tildeKey(*numbers));
    } else if (state_ == State::ControlSequence && final == '^') {
        emit(caretKey(*numbers));
    } else {
        // Unknown final bytes come out of here as a single Other, so ESC [ 7 $ is swallowed whole
        // and leaves no stray text in the input.
        emit(letterKey(*numbers, final));
    }
}

// To be called when the terminal has been quiet for long enough that the bytes so far must be all
// there is.
void KeyDecoder::timeout() {
    if (utf8_.active()) emit(utf8_.abandon());
    if (state_ == State::Escape) {
        emit(console::Key::of(console::KeyCode::Escape));
    } else if (state_ != State::Ground) {
        emit(console::Key::of(console::KeyCode::Other));  // cut short, or ESC [ / ESC O alone
    }
    // parameters_ may keep old bytes here; both ways into a sequence, by ESC and by a C1 byte,
    // clear it first.
    state_ = State::Ground;
}

std::optional<console::Key> KeyDecoder::take() {
    // Nothing here can also mean that a sequence is still open and needs more bytes or a timeout.
    if (keys_.empty()) return std::nullopt;
    const console::Key key = keys_.front();
    keys_.pop_front();
    return key;
}

void KeyDecoder::reset() {
    keys_.clear();
    breakDecoded_ = false;
    state_ = State::Ground;
    parameters_.clear();
    // The key that abandon returns is dropped on purpose: after a reset nothing of the earlier
    // input may come out.
    if (utf8_.active()) utf8_.abandon();
}

}  // namespace terminal
