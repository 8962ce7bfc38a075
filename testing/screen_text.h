#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"

namespace testing_support {

// The text without the given characters at its end. On the screen a blank written and a
// cell never written look alike, so a row compares by its text up to the last non-blank.
inline std::string trimmed(std::string text, std::string_view dropped = " ") {
    text.erase(text.find_last_not_of(dropped) + 1);
    return text;
}

// The text of a screen line made of pieces placed at given columns (from 1), blanks in
// between, trailing blanks dropped.
struct Piece {
    int column;
    std::string text;
};
inline std::string placed(const std::vector<Piece>& pieces) {
    std::string line;
    for (const Piece& piece : pieces) {
        if (line.size() < static_cast<std::size_t>(piece.column - 1))
            line.resize(static_cast<std::size_t>(piece.column - 1), ' ');
        line.replace(static_cast<std::size_t>(piece.column - 1), piece.text.size(), piece.text);
    }
    return trimmed(line);
}

// Screen row `row` (from 1) without its trailing blanks.
inline std::string trimmedRow(const console::Screen& screen, int row) {
    return trimmed(screen.rowText(row));
}

}  // namespace testing_support
