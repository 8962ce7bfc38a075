/*
 * Gathers a character's UTF-8 bytes one at a time and turns them into a key. The lead byte sets
 * how many bytes follow and the smallest value that length may carry; add returns nothing until
 * the last one is in, and abandon gives up an unfinished sequence.
 */
#include "terminal/utf8_character.h"

#include <string_view>

#include "terminal/codeset.h"

namespace terminal {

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
    // Six bits from each further byte: C3 A8 gives 0x03, then 0x03 << 6 | 0x28 = 0xE8.
    codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
    bytes_[length_++] = static_cast<char>(byte);
    if (--remaining_ > 0) return std::nullopt;
    const bool surrogate = codePoint_ >= 0xD800 && codePoint_ <= 0xDFFF;
    // Overlong forms end here: E0 80 80 gives 0, below 0x800.
    if (codePoint_ < smallest_ || surrogate || codePoint_ > 0x10FFFF)
        return console::Key::of(console::KeyCode::Other);
    const std::optional<std::uint8_t> character =
        Codeset(Codeset::Kind::Utf8).decode(std::string_view(bytes_.data(), length_));
    return character ? console::Key::text(*character) : console::Key::of(console::KeyCode::Other);
}

console::Key Utf8Character::abandon() {
    remaining_ = 0;
    return console::Key::of(console::KeyCode::Other);
}

}  // namespace terminal
