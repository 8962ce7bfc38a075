#include "terminal/utf8_character.h"

#include <string_view>

#include "terminal/cp437.h"

namespace terminal {

namespace {

// Only the upper half is looked up: the bytes below are ASCII, and their picture forms
// (smileys, arrows) are not typed as text.
console::Key keyOfCharacter(std::string_view utf8) {
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        if (cp437ToUtf8(static_cast<std::uint8_t>(byte)) == utf8)
            return console::Key::text(static_cast<std::uint8_t>(byte));
    }
    return console::Key::of(console::KeyCode::Other);
}

}  // namespace

std::optional<console::Key> Utf8Character::add(std::uint8_t byte) {
    if (!active()) {
        if (byte >= 0xC2 && byte <= 0xDF) {
            codePoint_ = byte & 0x1F;
            smallest_ = 0x80;
            remaining_ = 1;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            codePoint_ = byte & 0x0F;
            smallest_ = 0x800;
            remaining_ = 2;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            codePoint_ = byte & 0x07;
            smallest_ = 0x10000;
            remaining_ = 3;
        } else {
            return console::Key::of(
                console::KeyCode::Other);  // a stray continuation byte, or no UTF-8 lead
        }
        length_ = 0;
        bytes_[length_++] = static_cast<char>(byte);
        return std::nullopt;
    }
    codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
    bytes_[length_++] = static_cast<char>(byte);
    if (--remaining_ > 0) return std::nullopt;
    const bool surrogate = codePoint_ >= 0xD800 && codePoint_ <= 0xDFFF;
    if (codePoint_ < smallest_ || surrogate || codePoint_ > 0x10FFFF)
        return console::Key::of(console::KeyCode::Other);
    return keyOfCharacter(std::string_view(bytes_.data(), length_));
}

console::Key Utf8Character::abandon() {
    remaining_ = 0;
    return console::Key::of(console::KeyCode::Other);
}

}  // namespace terminal
