#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace terminal {

// The UTF-8 form of a code page 437 character as the PC text screen shows it: the
// control codes 0x01-0x1F and 0x7F have glyphs of their own and 0x00 shows as a blank,
// so no byte of a cell ever reaches the terminal as a control character.
std::string_view cp437ToUtf8(std::uint8_t character);

// The code page 437 character that `typed`, one character in UTF-8, spells: ASCII as
// itself, and only the upper half looked up otherwise (the picture forms of the bytes
// below, smileys and arrows, are not typed as text); nothing when the code page lacks it.
std::optional<std::uint8_t> cp437FromUtf8(std::string_view typed);

}  // namespace terminal
