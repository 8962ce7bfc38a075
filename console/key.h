#pragma once

#include <cstdint>

namespace console {

// One key press as the line editor sees it. Printable characters and the control
// characters that have no key of their own arrive as `Character` with their byte.
enum class KeyCode : std::uint8_t {
    Character,  // `character` holds the code page 437 byte (0x01-0x1F for Ctrl+letter)
    Enter,
    Backspace,
    Tab,
    Escape,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    CtrlLeft,
    CtrlRight,
    CtrlHome,
    CtrlEnd,
    Function,   // `character` holds the number 1-12
    Break,      // the interrupt key
    Other,      // a special key or combination the editor does not use
    None,       // no key yet: the wait was cut short (a signal, a resize)
    EndOfInput  // the keyboard is gone: end of file or a closed terminal
};

struct Key {
    KeyCode code = KeyCode::None;
    std::uint8_t character = 0;

    static constexpr Key of(KeyCode code) { return Key{code, 0}; }
    static constexpr Key text(std::uint8_t character) { return Key{KeyCode::Character, character}; }
    static constexpr Key function(int n) {
        return Key{KeyCode::Function, static_cast<std::uint8_t>(n)};
    }

    friend bool operator==(const Key&, const Key&) = default;
};

}  // namespace console
