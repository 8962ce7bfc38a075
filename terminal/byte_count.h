#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

namespace terminal {

// Takes the place of a string where only the number of bytes appended matters: every
// sequence is appended to one or the other by the same code, so that its length is
// counted by making it.
struct ByteCount {
    std::size_t bytes = 0;
    std::size_t size() const { return bytes; }
    ByteCount& operator+=(char) {
        ++bytes;
        return *this;
    }
    ByteCount& operator+=(std::string_view text) {
        bytes += text.size();
        return *this;
    }
    void append(std::size_t n, char) { bytes += n; }
};

// A number in decimal, as std::to_chars writes it.
inline void appendDecimal(std::string& out, int n) {
    std::array<char, 12> digits;
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), n);
    out.append(digits.data(), written.ptr);
}
// Counted: its digits (rows and columns have at most three).
inline void appendDecimal(ByteCount& out, int n) {
    if (n >= 0 && n < 1000) {
        out.bytes += n < 10 ? 1 : n < 100 ? 2 : 3;
        return;
    }
    std::string digits;
    appendDecimal(digits, n);
    out += digits;
}

}  // namespace terminal
