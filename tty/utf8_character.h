#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/key.h"

namespace terminal {

// Typed text arrives in UTF-8 while the program works in code page 437. This gathers the
// bytes of one character and turns it into the key the editor sees: the code page 437
// byte when that code page has the character (è is 0x8A), otherwise Other, a beep. A
// broken sequence is Other too.
class Utf8Character {
  public:
    static constexpr bool isContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

    // The code point of one whole, well-formed UTF-8 character, or nothing.
    static std::optional<char32_t> codePointOf(std::string_view character);

    // True while a character has begun and still lacks bytes.
    bool active() const { return remaining_ > 0; }

    // Takes one byte of 0x80-0xFF: a lead byte when no character has begun, otherwise a
    // continuation byte. Gives the key once the character is complete or plainly broken.
    std::optional<console::Key> add(std::uint8_t byte);

    // The character ended before its last byte (another kind of byte came, or time ran
    // out): forgets it and gives Other.
    console::Key abandon();

  private:
    enum class Step { More, Whole, Broken };
    // Takes one byte as `add` does, and tells whether the character is complete.
    Step gather(std::uint8_t byte);

    char32_t codePoint_ = 0;
    char32_t smallest_ = 0;  // below this the sequence was an overlong form
    int remaining_ = 0;
    std::array<char, 4> bytes_{};  // the character as typed
    std::size_t length_ = 0;
};

}  // namespace terminal
