#pragma once

#include <cstdint>

namespace console {

// Colours of one character cell, in the numbering of the 16-colour PC text screen.
struct Attribute {
    std::uint8_t foreground = 7;  // 0-15
    std::uint8_t background = 0;  // 0-7
    bool blink = false;

    friend bool operator==(const Attribute&, const Attribute&) = default;
};

}  // namespace console
