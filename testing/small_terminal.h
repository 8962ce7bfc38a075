#pragma once

// A small ANSI terminal for the tests: it applies the subset of sequences the renderer
// may send (CUP, CUF, CUB, CR, LF, BS, BEL, SGR, DECSTBM, ED, EL, DECAWM, cursor shown,
// printable UTF-8) and fails the test on any other byte, so that a stray control
// character or an unknown sequence cannot slip through.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// Colours as the terminal knows them, in ANSI numbering: foreground 30-37 / 90-97,
// background 40-47; 0 is the terminal's own default.
struct TerminalCell {
    std::string glyph = " ";
    int foreground = 0;
    int background = 0;
    bool blink = false;
    bool foreign = false;  // left over from before the program
};

class SmallTerminal {
  public:
    SmallTerminal(int rows, int columns)
        : rows_(rows),
          columns_(columns),
          cells_(static_cast<std::size_t>(rows),
                 std::vector<TerminalCell>(static_cast<std::size_t>(columns))) {
        bottom_ = rows;
    }

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }
    bool autowrap() const { return autowrap_; }
    int scrollTop() const { return top_; }
    int scrollBottom() const { return bottom_; }
    int bells() const { return bells_; }
    // The terminal may turn LF into CR LF (the tty's output processing).
    bool lineFeedReturns = false;
    // With autowrap off, a character in the last column may leave the cursor just past
    // it, as some terminals keep it: the next character still goes in the last column,
    // ESC [ C stops at the edge, and ESC [ D and BS count from one column further.
    bool cursorPastLastColumn = false;

    const TerminalCell& at(int row, int column) const {
        return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
    }
    TerminalCell& at(int row, int column) {
        return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
    }

    // Fills the screen with text of a program that ran before: "<row>-<column>" in
    // letters, marked foreign.
    void fillWithForeignText() {
        for (int r = 1; r <= rows_; ++r)
            for (int c = 1; c <= columns_; ++c)
                at(r, c) = TerminalCell{std::string(1, static_cast<char>('a' + (r + c) % 26)), 0, 0,
                                        false, true};
    }

    void placeCursor(int row, int column) {
        row_ = row;
        column_ = column;
        wrapPending_ = false;
    }

    // The glyphs of one row, for readable failures.
    std::string rowText(int row, int fromColumn = 1, int toColumn = -1) const {
        if (toColumn < 0) toColumn = columns_;
        std::string text;
        for (int c = fromColumn; c <= toColumn; ++c) text += at(row, c).glyph;
        return text;
    }

    void feed(std::string_view bytes) {
        for (std::size_t i = 0; i < bytes.size();) i = step(bytes, i);
    }

  private:
    std::size_t step(std::string_view bytes, std::size_t i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        switch (byte) {
            case '\r':
                placeCursor(row_, 1);
                return i + 1;
            case '\n':
                lineFeed();
                return i + 1;
            case '\b':
                placeCursor(row_, std::max(1, column_ - 1));
                return i + 1;
            case '\a':
                ++bells_;
                return i + 1;
            case 0x1b:
                return escape(bytes, i);
            default:
                break;
        }
        if (byte < 0x20 || byte == 0x7f) {
            ADD_FAILURE() << "raw control byte " << static_cast<int>(byte) << " at offset " << i;
            return i + 1;
        }
        return printable(bytes, i);
    }

    void lineFeed() {
        if (lineFeedReturns) column_ = 1;
        wrapPending_ = false;
        if (row_ == bottom_) {
            scrollUp();
        } else if (row_ < rows_) {
            ++row_;
        }
    }

    void scrollUp() {
        // rows top+1..bottom move up one row, whole rows at once; the top one comes back
        // at the bottom, erased
        const auto row = [this](int r) {
            return cells_.begin() + static_cast<std::ptrdiff_t>(r - 1);
        };
        std::rotate(row(top_), row(top_ + 1), row(bottom_ + 1));
        for (int c = 1; c <= columns_; ++c) at(bottom_, c) = erased();
    }

    // Erased cells take the current background (background colour erase).
    TerminalCell erased() const {
        return TerminalCell{" ", foreground_, background_, false, false};
    }

    std::size_t escape(std::string_view bytes, std::size_t i) {
        if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
            ADD_FAILURE() << "ESC not followed by [ at offset " << i;
            return i + 1;
        }
        std::size_t j = i + 2;
        const bool privateMode = j < bytes.size() && bytes[j] == '?';
        if (privateMode) ++j;
        std::vector<int> parameters{-1};
        for (; j < bytes.size(); ++j) {
            const char c = bytes[j];
            if (c >= '0' && c <= '9') {
                int& p = parameters.back();
                p = (p < 0 ? 0 : p * 10) + (c - '0');
            } else if (c == ';') {
                parameters.push_back(-1);
            } else {
                break;
            }
        }
        if (j >= bytes.size()) {
            ADD_FAILURE() << "sequence cut short at offset " << i;
            return j;
        }
        const char final = bytes[j];
        const auto parameter = [&](std::size_t k, int otherwise) {
            return k < parameters.size() && parameters[k] >= 0 ? parameters[k] : otherwise;
        };
        if (privateMode) {
            const int mode = parameter(0, -1);
            if ((mode == 7 || mode == 25) && (final == 'h' || final == 'l')) {
                if (mode == 7) autowrap_ = final == 'h';
            } else {
                ADD_FAILURE() << "unknown private mode sequence at offset " << i;
            }
            return j + 1;
        }
        switch (final) {
            case 'H':
                placeCursor(std::clamp(parameter(0, 1), 1, rows_),
                            std::clamp(parameter(1, 1), 1, columns_));
                break;
            case 'A':  // up and down stop at the margins of the scroll region inside it
                placeCursor(std::max(row_ >= top_ ? top_ : 1, row_ - parameter(0, 1)), column_);
                break;
            case 'B':
                placeCursor(std::min(row_ <= bottom_ ? bottom_ : rows_, row_ + parameter(0, 1)),
                            column_);
                break;
            case 'C':
                placeCursor(row_, std::min(columns_, column_ + parameter(0, 1)));
                break;
            case 'D':
                placeCursor(row_, std::max(1, column_ - parameter(0, 1)));
                break;
            case 'J':
                EXPECT_EQ(parameter(0, 0), 0) << "only ED 0 is expected";
                for (int c = column_; c <= columns_; ++c) at(row_, c) = erased();
                for (int r = row_ + 1; r <= rows_; ++r)
                    for (int c = 1; c <= columns_; ++c) at(r, c) = erased();
                break;
            case 'K':
                if (parameter(0, 0) == 1) {  // from the start of the row to the cursor
                    for (int c = 1; c <= std::min(column_, columns_); ++c) at(row_, c) = erased();
                    break;
                }
                EXPECT_EQ(parameter(0, 0), 0) << "only EL 0 and EL 1 are expected";
                for (int c = column_; c <= columns_; ++c) at(row_, c) = erased();
                break;
            case 'r':
                top_ = parameter(0, 1);
                bottom_ = parameter(1, rows_);
                EXPECT_LT(top_, bottom_);
                EXPECT_LE(bottom_, rows_);
                placeCursor(1, 1);
                break;
            case 'm':
                for (std::size_t k = 0; k < parameters.size(); ++k) colour(parameter(k, 0));
                break;
            default:
                ADD_FAILURE() << "unknown sequence final '" << final << "' at offset " << i;
        }
        return j + 1;
    }

    void colour(int code) {
        if (code == 0) {
            foreground_ = background_ = 0;
            blink_ = false;
        } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) {
            foreground_ = code;
        } else if (code >= 40 && code <= 47) {
            background_ = code;
        } else if (code == 5 || code == 25) {
            blink_ = code == 5;
        } else {
            ADD_FAILURE() << "unexpected colour code " << code;
        }
    }

    std::size_t printable(std::string_view bytes, std::size_t i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = lead < 0x80    ? 1
                             : lead >= 0xf0 ? 4
                             : lead >= 0xe0 ? 3
                             : lead >= 0xc0 ? 2
                                            : 0;
        if (length == 0 || i + length > bytes.size()) {
            ADD_FAILURE() << "bad UTF-8 at offset " << i;
            return i + 1;
        }
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xc0) != 0x80)
                ADD_FAILURE() << "bad UTF-8 continuation at offset " << i + k;
        if (wrapPending_ && autowrap_) {
            column_ = 1;
            wrapPending_ = false;
            lineFeed();
        }
        column_ = std::min(column_, columns_);
        at(row_, column_) = TerminalCell{std::string(bytes.substr(i, length)), foreground_,
                                         background_, blink_, false};
        if (column_ < columns_)
            ++column_;
        else if (autowrap_)
            wrapPending_ = true;
        else if (cursorPastLastColumn)
            column_ = columns_ + 1;
        return i + length;
    }

    int rows_;
    int columns_;
    std::vector<std::vector<TerminalCell>> cells_;  // by row
    int row_ = 1;
    int column_ = 1;
    bool wrapPending_ = false;
    bool autowrap_ = true;
    int top_ = 1;
    int bottom_;
    int foreground_ = 0;
    int background_ = 0;
    bool blink_ = false;
    int bells_ = 0;
};

}  // namespace testing_support
