/*
 * Assembles a UTF-8 character from bytes given one at a time and turns it into a key with its code
 * page 437 byte. A lead byte sets the expected length, later bytes add six bits each, and the
 * finished code point is checked and looked up. No key is returned while bytes are outstanding.
 */
#include "utf8_character.h"

#include <array>

namespace console {

namespace {

// The characters of code page 437 bytes 0x80-0xFF. The bytes below are ASCII; their
// picture forms (smileys, arrows) are not typed as text.
constexpr std::array<char32_t, 128> UPPER_HALF = {
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç',      U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä',
    U'Å', U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û',      U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥',
    U'₧', U'ƒ', U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ',      U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼',
    U'¡', U'«', U'»', U'░', U'▒', U'▓', U'│', U'┤',      U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗',
    U'╝', U'╜', U'╛', U'┐', U'└', U'┴', U'┬', U'├',      U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩',
    U'╦', U'╠', U'═', U'╬', U'╧', U'╨', U'╤', U'╥',      U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘',
    U'┌', U'█', U'▄', U'▌', U'▐', U'▀', U'α', U'ß',      U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ',
    U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩', U'≡',      U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈',
    U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

Key keyOfCharacter(char32_t character) {
    // The position gives the byte: è is at index 10, so it becomes 0x8A.
    for (std::size_t i = 0; i < UPPER_HALF.size(); ++i) {
        if (UPPER_HALF[i] == character) return Key::text(static_cast<std::uint8_t>(0x80 + i));
    }
    return Key::of(KeyCode::Other);
}

}  // namespace

std::optional<Key> Utf8Character::add(std::uint8_t byte) {
    if (!active()) {
        // 0xC0 and 0xC1 are left out, as they could only encode values below 0x80, which take one
        // byte.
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
            return Key::of(KeyCode::Other);  // a stray continuation byte, or no UTF-8 lead
        }
        return std::nullopt;
    }
    // For è, 0xC3 leaves 3 and 0xA8 adds 0x28, giving 0xE8. The mask accepts any byte, so the
    // caller must pass only continuation bytes here.
    codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
    if (--remaining_ > 0) return std::nullopt;
    const bool surrogate = codePoint_ >= 0xD800 && codePoint_ <= 0xDFFF;
    // Refuses values written with too many bytes, such as E0 80 80 for 0, as well as surrogates
    // and F4 90 80 80, which is 0x110000.
    if (codePoint_ < smallest_ || surrogate || codePoint_ > 0x10FFFF)
        return Key::of(KeyCode::Other);
    return keyOfCharacter(codePoint_);
}

Key Utf8Character::abandon() {
    // With nothing outstanding, the next byte is taken as a lead byte.
    remaining_ = 0;
    return Key::of(KeyCode::Other);
}

}  // namespace console
