#pragma once

#include <string>
#include <string_view>

#include "console/screen.h"

namespace testing_support {

// The text without the given characters at its end. On the screen a blank written and a
// cell never written look alike, so a row compares by its text up to the last non-blank.
inline std::string trimmed(std::string text, std::string_view dropped = " ") {
    text.erase(text.find_last_not_of(dropped) + 1);
    return text;
}

// Screen row `row` (from 1) without its trailing blanks.
inline std::string trimmedRow(const console::Screen& screen, int row) {
    return trimmed(screen.rowText(row));
}

}  // namespace testing_support
