#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace testing_support {

struct Utf8Character {
    char32_t codePoint;
    std::size_t length;  // in bytes
};

// The well-formed UTF-8 character at the front of `bytes`, as a terminal reads it; none
// for a stray continuation byte, a missing or wrong continuation byte, an overlong form,
// or a lead byte that starts no character.
inline std::optional<Utf8Character> firstUtf8Character(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) return Utf8Character{lead, 1};
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || bytes.size() < length) return std::nullopt;
    char32_t codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    constexpr char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < SMALLEST[length] || codePoint > 0x10FFFF) return std::nullopt;
    return Utf8Character{codePoint, length};
}

}  // namespace testing_support
