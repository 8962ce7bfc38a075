/*
 * Assembles UTF-8 characters byte by byte and turns each into a code page 437 key. Typed input and
 * whole strings share one decoder, which counts down the bytes still due and judges the value
 * after the last. While a character is active the decoder does not test for a continuation byte,
 * so that check belongs before the call.
 */
#include "tty/utf8_character.h"

#include <string_view>

#include "tty/cp437.h"

namespace terminal {

Utf8Character::Step Utf8Character::gather(std::uint8_t byte) {
    if (!active()) {
        // 0xC0 and 0xC1 are left out: they could only begin overlong forms of ASCII.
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
            return Step::Broken;  // a stray continuation byte, or no UTF-8 lead
        }
        length_ = 0;
        bytes_[length_++] = static_cast<char>(byte);
        return Step::More;
    }
    // Each continuation byte adds six low bits: for 0xC3 0xA8, 0x03 shifted gives 0xC0, and 0x28
    // makes it 0xE8.
    codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
    bytes_[length_++] = static_cast<char>(byte);
    if (--remaining_ > 0) return Step::More;
    const bool surrogate = codePoint_ >= 0xD800 && codePoint_ <= 0xDFFF;
    return codePoint_ < smallest_ || surrogate || codePoint_ > 0x10FFFF ? Step::Broken
                                                                        : Step::Whole;
}

std::optional<char32_t> Utf8Character::codePointOf(std::string_view character) {
    if (character.size() == 1 && static_cast<std::uint8_t>(character[0]) < 0x80)
        return static_cast<std::uint8_t>(character[0]);
    Utf8Character gathering;
    for (std::size_t i = 0; i < character.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(character[i]);
        if (gathering.active() && !isContinuation(byte)) return std::nullopt;
        const Step step = gathering.gather(byte);
        if (step == Step::Broken) return std::nullopt;
        if (step == Step::Whole) {
            // A second character after the first makes the whole string fail.
            if (i + 1 != character.size()) return std::nullopt;
            return gathering.codePoint_;
        }
    }
    return std::nullopt;  // cut short
}

std::optional<console::Key> Utf8Character::add(std::uint8_t byte) {
    const Step step = gather(byte);
    if (step == Step::More) return std::nullopt;
    if (step == Step::Broken) return console::Key::of(console::KeyCode::Other);
    const std::optional<std::uint8_t> character =
        cp437FromUtf8(std::string_view(bytes_.data(), length_));
    return character ? console::Key::text(*character) : console::Key::of(console::KeyCode::Other);
}

console::Key Utf8Character::abandon() {
    // Zero is enough to forget the character, as the next lead byte sets the other fields afresh.
    remaining_ = 0;
    return console::Key::of(console::KeyCode::Other);
}

}  // namespace terminal
