/*
 * Plays a terminal that takes the program's output byte by byte, keeps the resulting picture and
 * measures how economical the output was. feed() passes each byte through a state machine;
 * complete characters, controls and sequences then change the cells, cursor, pen and scroll region
 * in picture_. Cursor movements that follow each other directly are joined into one move, which is
 * compared with the shortest way once other output comes, so endOfFrame() is needed to count a
 * move that ends the output. Colour sequences are measured in the same way. What is not understood
 * is counted and its text kept for the test to report.
 */
#include "testing/terminal_emulator.h"

#include <algorithm>

#include "testing/cursor_moves.h"

namespace testing_support {

namespace {

// The lead byte tells the length and each further byte carries six bits: U+2502 becomes E2 94 82,
// from 2, 0x14 and 2.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string TerminalCell::glyph() const {
    std::string text;
    appendUtf8(text, character);
    return text;
}

// A toColumn below 1 stands for the last column of the picture.
std::string TerminalPicture::rowText(int row, int fromColumn, int toColumn) const {
    if (toColumn < 1) toColumn = columns;
    std::string text;
    for (int column = fromColumn; column <= toColumn; ++column)
        appendUtf8(text, at(row, column).character);
    return text;
}

// The letter depends on row plus column, so neighbours in a row or column differ: row 1 starts
// with 'c', row 2 with 'd'. The last field marks the cell as foreign.
void TerminalEmulator::fillWithForeignText() {
    for (int row = 1; row <= picture_.rows; ++row)
        for (int column = 1; column <= picture_.columns; ++column)
            cell(row, column) =
                TerminalCell{static_cast<char32_t>('a' + (row + column) % 26), Pen{}, true};
}

// Sets the cursor without any output, so nothing is counted as a move. A pending wrap belongs to
// the old position and is dropped.
void TerminalEmulator::placeCursor(int row, int column) {
    picture_.cursor = {row, column};
    pendingWrap_ = false;
}

// The cells lie in one flat list of rows * columns, and the scroll region reaches down to the last
// row until a sequence narrows it.
TerminalEmulator::TerminalEmulator(int rows, int columns) {
    picture_.rows = rows;
    picture_.columns = columns;
    picture_.cells.assign(static_cast<std::size_t>(rows * columns), TerminalCell{});
    picture_.scrollBottom = rows;
}

// The swap leaves answers_ empty, so each answer is handed out once.
std::string TerminalEmulator::takeAnswers() {
    std::string answers;
    answers.swap(answers_);
    return answers;
}

// The parsing state lives in members, so a sequence or a UTF-8 character may be split between two
// calls.
void TerminalEmulator::feed(std::string_view bytes) {
    for (char c : bytes) byte(static_cast<unsigned char>(c));
}

// Closes a move still open at the end of the frame. Otherwise it would go uncounted, or be joined
// with the first moves of the next frame.
void TerminalEmulator::endOfFrame() {
    otherOutput();
}

// The byte is counted and stored before it is interpreted, so counts_.bytes - 1 is its offset in
// stream_. itemStart_ keeps that offset for the first byte of a control or an escape sequence, and
// the measuring of moves and colours relies on it.
void TerminalEmulator::byte(unsigned char b) {
    ++counts_.bytes;
    stream_ += static_cast<char>(b);
    switch (state_) {
        case State::Text:
            if (b == 0x1B) {
                itemStart_ = counts_.bytes - 1;
                state_ = State::Escape;
                sequence_.assign(1, '\x1b');
            } else if (b < 0x20 || b == 0x7F) {
                itemStart_ = counts_.bytes - 1;
                control(b);
            } else if (b < 0x80) {
                print(b);
            } else if ((b & 0xE0) == 0xC0) {
                // The lead byte gives the top bits and the number of bytes to come: C3 A9 starts
                // with 3 and one byte left, then (3 << 6) | 0x29 makes 0xE9.
                utf8Value_ = b & 0x1F;
                utf8Left_ = 1;
                state_ = State::Utf8;
            } else if ((b & 0xF0) == 0xE0) {
                utf8Value_ = b & 0x0F;
                utf8Left_ = 2;
                state_ = State::Utf8;
            } else if ((b & 0xF8) == 0xF0) {
                utf8Value_ = b & 0x07;
                utf8Left_ = 3;
                state_ = State::Utf8;
            } else {
                ++counts_.notUnderstood;
                unknown_.push_back(std::string("stray byte ").append(std::to_string(b)));
            }
            break;
        case State::Utf8:
            if ((b & 0xC0) != 0x80) {
                ++counts_.notUnderstood;
                unknown_.push_back("broken UTF-8");
                state_ = State::Text;
                break;
            }
            utf8Value_ = (utf8Value_ << 6) | (b & 0x3F);
            if (--utf8Left_ == 0) {
                state_ = State::Text;
                print(utf8Value_);
            }
            break;
        case State::Escape:
            sequence_ += static_cast<char>(b);
            if (b == '[') {
                state_ = State::Csi;
                parameters_.clear();
                // -1 marks a parameter not given, which keeps it apart from a written 0. There is
                // one entry from the start, so ESC [ m has a single absent parameter and ESC [ ; 5
                // H has an absent one followed by 5.
                parameters_.push_back(-1);
                privateMarker_ = false;
            } else if (b == '(') {
                state_ = State::Charset;
            } else if (b == 'M') {  // reverse index: up one row, scrolling down at the top
                state_ = State::Text;
                moveStarts();
                TerminalPicture& p = picture_;
                // Only the top margin scrolls; a cursor above the region just goes up until row 1.
                if (p.cursor.row == p.scrollTop) {
                    scrollDown();
                } else if (p.cursor.row > 1) {
                    --p.cursor.row;
                }
                pendingWrap_ = false;
                moveEnds();
            } else if (b == '=' || b == '>') {
                state_ = State::Text;
                otherOutput();
                keypadApplication_ = b == '=';
            } else {
                state_ = State::Text;
                otherOutput();
                ++counts_.notUnderstood;
                unknown_.push_back(sequence_);
            }
            break;
        case State::Charset:
            sequence_ += static_cast<char>(b);
            state_ = State::Text;
            otherOutput();
            if (b != 'B') {  // only the US ASCII set is expected
                ++counts_.notUnderstood;
                unknown_.push_back(sequence_);
            }
            break;
        case State::Csi:
            sequence_ += static_cast<char>(b);
            if (b >= '0' && b <= '9') {
                int& p = parameters_.back();
                // The first digit replaces the -1, the later ones shift it: "12" goes from -1 to 1
                // to 12.
                p = (p < 0 ? 0 : p * 10) + (b - '0');
            } else if (b == ';') {
                parameters_.push_back(-1);
            } else if (b == '?') {
                // The marker is only noted here; csi() then treats the whole sequence as a private
                // mode.
                privateMarker_ = true;
            } else if (b >= 0x40 && b <= 0x7E) {
                state_ = State::Text;
                csi(static_cast<char>(b));
            }
            break;
    }
}

// Gives `absent` both for a parameter left empty and for one beyond the end of the list, so
// callers need not check how many were sent.
int TerminalEmulator::parameter(std::size_t index, int absent) const {
    if (index >= parameters_.size() || parameters_[index] < 0) return absent;
    return parameters_[index];
}

// Each movement is enclosed by moveStarts() before the cursor changes and moveEnds() after it;
// anything that is not a movement calls otherOutput() instead.
void TerminalEmulator::control(unsigned char b) {
    TerminalPicture& p = picture_;
    switch (b) {
        case '\r':
            moveStarts();
            p.cursor.column = 1;
            pendingWrap_ = false;
            moveEnds();
            break;
        case '\n':
            if (lineFeedReturns) p.cursor.column = 1;
            if (p.cursor.row == p.scrollBottom) {
                // On the bottom margin a line feed scrolls the region, so it counts as drawing and
                // ends the open move. Elsewhere it is a cursor move like any other.
                otherOutput();
                drawn();
                scrollUp();
            } else {
                moveStarts();
                if (p.cursor.row < p.rows) ++p.cursor.row;
                pendingWrap_ = false;
                moveEnds();
            }
            break;
        case '\b':
            moveStarts();
            if (p.cursor.column > 1) --p.cursor.column;
            pendingWrap_ = false;
            moveEnds();
            break;
        case '\a':
            otherOutput();
            ++bells_;
            break;
        case 0x0E:  // the character sets: only the first one is ever in use
        case 0x0F:
            otherOutput();
            break;
        case '\t':
            moveStarts();
            // Tab stops are at columns 9, 17, 25 and so on: from column 8, 7 / 8 * 8 + 9 gives 9,
            // and from column 9 it gives 17. The last column is the limit.
            p.cursor.column = std::min(p.columns, (p.cursor.column - 1) / 8 * 8 + 9);
            moveEnds();
            break;
        default:
            otherOutput();
            ++counts_.notUnderstood;
            unknown_.push_back(std::string("control ").append(std::to_string(b)));
            break;
    }
}

// Runs when the final byte has arrived, with the parameters already gathered. Cases that draw or
// change modes call otherOutput() first, because it takes the present cursor as the end of the
// open move.
void TerminalEmulator::csi(char final) {
    TerminalPicture& p = picture_;
    const auto clampRow = [&p](int row) { return std::clamp(row, 1, p.rows); };
    const auto clampColumn = [&p](int column) { return std::clamp(column, 1, p.columns); };
    if (privateMarker_) {
        otherOutput();
        const int mode = parameter(0, 0);
        if ((final == 'h' || final == 'l') && (mode == 7 || mode == 25)) {
            (mode == 7 ? autowrap_ : cursorShown_) = final == 'h';
            // Switching autowrap either way cancels a wrap that was still to come.
            if (mode == 7) pendingWrap_ = false;
        } else if ((final == 'h' || final == 'l') && (mode == 1 || mode == 12)) {
            // cursor keys' mode, the cursor's blinking: nothing to show
        } else {
            ++counts_.notUnderstood;
            unknown_.push_back(sequence_);
        }
        return;
    }
    switch (final) {
        case 'A':
        case 'B':
        case 'C':
        case 'D': {
            moveStarts();
            // A count of 0 moves by one, as does a missing one.
            const int n = std::max(1, parameter(0, 1));
            // Up and down stop at the margins of the scroll region when inside it.
            const bool inside = p.cursor.row >= p.scrollTop && p.cursor.row <= p.scrollBottom;
            if (final == 'A') p.cursor.row = std::max(inside ? p.scrollTop : 1, p.cursor.row - n);
            if (final == 'B')
                p.cursor.row = std::min(inside ? p.scrollBottom : p.rows, p.cursor.row + n);
            if (final == 'C') p.cursor.column = std::min(p.columns, p.cursor.column + n);
            // A cursor resting at columns + 1 counts back from there: on 80 columns, one step left
            // from 81 gives 80.
            if (final == 'D') p.cursor.column = clampColumn(p.cursor.column - n);
            pendingWrap_ = false;
            moveEnds();
            break;
        }
        case 'H':
        case 'f':
            moveStarts();
            // Rows and columns left out or sent as 0 mean 1, and positions beyond the edge stop at
            // the edge.
            p.cursor = {clampRow(std::max(1, parameter(0, 1))),
                        clampColumn(std::max(1, parameter(1, 1)))};
            pendingWrap_ = false;
            moveEnds();
            break;
        case 'J': {
            otherOutput();
            // An erase can use the pen's background, so a colour sequence before it counts as
            // used.
            drawn();
            ++counts_.erases;
            const int mode = parameter(0, 0);
            if (mode == 0) {
                // Erases from the cursor to the end of its row, then all rows below. The cursor
                // stays where it is.
                eraseCells(p.cursor.row, p.cursor.column, p.columns);
                for (int row = p.cursor.row + 1; row <= p.rows; ++row)
                    eraseCells(row, 1, p.columns);
            } else if (mode == 2) {
                for (int row = 1; row <= p.rows; ++row) eraseCells(row, 1, p.columns);
            } else {
                ++counts_.notUnderstood;
                unknown_.push_back(sequence_);
            }
            break;
        }
        case 'K': {
            otherOutput();
            drawn();
            ++counts_.erases;
            const int mode = parameter(0, 0);
            if (mode == 0) eraseCells(p.cursor.row, p.cursor.column, p.columns);
            if (mode == 1) eraseCells(p.cursor.row, 1, p.cursor.column);
            if (mode == 2) eraseCells(p.cursor.row, 1, p.columns);
            break;
        }
        case 'm':
            otherOutput();
            sgr();
            break;
        case 'r': {
            otherOutput();
            // Without parameters the region becomes the whole screen again.
            const int top = std::max(1, parameter(0, 1));
            const int bottom = parameter(1, p.rows);
            // The whole screen is a region even on a screen of one row.
            const bool whole = top == 1 && bottom == p.rows;
            if ((top < bottom || whole) && bottom <= p.rows) {
                p.scrollTop = top;
                p.scrollBottom = bottom;
                // Setting the region sends the cursor home. The open move was closed above with
                // the old cursor and old margin, so this jump is not measured as part of it.
                p.cursor = {1, 1};
                pendingWrap_ = false;
            } else {
                ++counts_.notUnderstood;
                unknown_.push_back(sequence_);
            }
            break;
        }
        case 'n':
            otherOutput();
            if (parameter(0, 0) == 6) {
                // The cursor report, ESC [ row ; column R, waits in answers_ until takeAnswers()
                // collects it.
                answers_ += "\x1b[";
                answers_ += std::to_string(p.cursor.row);
                answers_ += ';';
                answers_ += std::to_string(p.cursor.column);
                answers_ += 'R';
            }
            break;
        default:
            otherOutput();
            ++counts_.notUnderstood;
            unknown_.push_back(sequence_);
            break;
    }
}

// Applies the codes from left to right, then judges the sequence as a whole by comparing the pen
// before and after it.
void TerminalEmulator::sgr() {
    const Pen before = picture_.pen;
    Pen& pen = picture_.pen;
    if (parameters_.empty()) parameters_.push_back(-1);
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        const int code = parameter(i, 0);
        if (code == 0) {
            pen = Pen{};
        } else if (code == 5) {
            pen.blink = true;
        } else if (code == 25) {
            pen.blink = false;
        } else if (code == 1) {
            pen.bold = true;
        } else if (code == 22) {
            pen.bold = false;
        } else if (code == 7) {
            pen.reverse = true;
        } else if (code == 27) {
            pen.reverse = false;
        } else if (code >= 30 && code <= 37) {
            pen.foreground = code - 30;
        } else if (code == 39) {
            pen.foreground = Pen::DEFAULT;
        } else if (code >= 90 && code <= 97) {
            // The bright colours follow the eight normal ones as 8 to 15, so code 93 is stored as
            // 11.
            pen.foreground = code - 90 + 8;
        } else if (code >= 40 && code <= 47) {
            pen.background = code - 40;
        } else if (code == 49) {
            pen.background = Pen::DEFAULT;
        } else {
            ++counts_.notUnderstood;
            unknown_.push_back(sequence_);
        }
    }
    ++counts_.attributeSequences;
    // itemStart_ still points at the ESC, so this is the length of the whole sequence: 5 for ESC [
    // 3 1 m.
    const long bytes = counts_.bytes - itemStart_;
    if (pen == before) ++counts_.attributeUnchanged;
    if (bytes > shortestAttributeBytes(before, pen)) ++counts_.attributeLonger;
    // Still waiting means that nothing was drawn since the previous colour sequence, so that one
    // had no effect on the picture.
    if (attributeWaiting_) ++counts_.attributeUnused;
    attributeWaiting_ = true;
}

// Closes the open move before touching the cursor, then carries out a wrap left over from the last
// column, and only then places the character.
void TerminalEmulator::print(char32_t character) {
    otherOutput();
    drawn();
    TerminalPicture& p = picture_;
    if (pendingWrap_) {
        pendingWrap_ = false;
        p.cursor.column = 1;
        if (p.cursor.row == p.scrollBottom) {
            scrollUp();
        } else if (p.cursor.row < p.rows) {
            ++p.cursor.row;
        }
    }
    // With autowrap off the cursor may rest at columns + 1; the character then goes into the last
    // column.
    p.cursor.column = std::min(p.cursor.column, p.columns);
    cell(p.cursor.row, p.cursor.column) = TerminalCell{character, p.pen};
    ++counts_.printed;
    if (p.cursor.column < p.columns) {
        ++p.cursor.column;
    } else if (autowrap_ && !holdsCursorAtEdge) {
        // This terminal wraps at once: after column 80 of 80 the cursor is already in column 1 of
        // the next row, or the region has scrolled.
        p.cursor.column = 1;
        if (p.cursor.row == p.scrollBottom) {
            scrollUp();
        } else if (p.cursor.row < p.rows) {
            ++p.cursor.row;
        }
    } else if (autowrap_) {
        // This one leaves the cursor on the last column and wraps only when another character
        // comes. A carriage return or cursor move in between cancels the wrap.
        pendingWrap_ = true;
    } else if (cursorPastLastColumn) {
        p.cursor.column = p.columns + 1;
    }
}

void TerminalEmulator::scrollUp() {
    TerminalPicture& p = picture_;
    ++counts_.scrolls;
    // Copies from the top down, so each row is read before it is overwritten. Rows outside the
    // region keep their cells.
    for (int row = p.scrollTop; row < p.scrollBottom; ++row)
        for (int column = 1; column <= p.columns; ++column)
            cell(row, column) = cell(row + 1, column);
    eraseCells(p.scrollBottom, 1, p.columns);
}

void TerminalEmulator::scrollDown() {
    TerminalPicture& p = picture_;
    ++counts_.scrolls;
    // Copies from the bottom up, the reverse of scrollUp(); going down would repeat the top row
    // through the whole region.
    for (int row = p.scrollBottom; row > p.scrollTop; --row)
        for (int column = 1; column <= p.columns; ++column)
            cell(row, column) = cell(row - 1, column);
    eraseCells(p.scrollTop, 1, p.columns);
}

// Erased cells take at most the current background; the foreground, blink and other attributes go
// back to those of a new pen.
Pen TerminalEmulator::erasePen() const {
    Pen pen;
    if (backColourErase) pen.background = picture_.pen.background;
    return pen;
}

// A range starting beyond the last column erases nothing, as with the cursor at columns + 1.
void TerminalEmulator::eraseCells(int row, int fromColumn, int toColumn) {
    const Pen blankPen = erasePen();
    for (int column = fromColumn; column <= std::min(toColumn, picture_.columns); ++column)
        cell(row, column) = TerminalCell{U' ', blankPen};
}

void TerminalEmulator::moveStarts() {
    // A movement that follows another directly extends it and keeps the first start. A carriage
    // return and ESC [ 5 C thus make one move of 1 + 4 = 5 bytes.
    if (inMove_) return;
    inMove_ = true;
    moveStart_ = picture_.cursor;
    moveBytesAtStart_ = itemStart_;
}

void TerminalEmulator::moveEnds() {
    // Noted after every movement, so the bytes of the output that later closes the move are not
    // charged to it.
    lastMoveEnd_ = counts_.bytes;
}

// Ends the open move, if there is one, and compares its bytes with the shortest way between its
// two ends. It must run before the cursor or the scroll region changes, since it reads both from
// picture_.
void TerminalEmulator::otherOutput() {
    if (!inMove_) return;
    inMove_ = false;
    const long bytes = lastMoveEnd_ - moveBytesAtStart_;
    const int shortest = shortestMoveBytes(moveStart_, picture_.cursor, picture_.scrollBottom);
    ++counts_.moves;
    counts_.moveBytes += bytes;
    if (bytes > shortest) {
        ++counts_.longerMoves;
        counts_.excessMoveBytes += bytes - shortest;
        std::string record;
        // The record lists from row and column, to row and column and the shortest length,
        // followed by the bytes actually sent.
        for (int n : {moveStart_.row, moveStart_.column, picture_.cursor.row,
                      picture_.cursor.column, shortest}) {
            record += std::to_string(n);
            record += ' ';
        }
        record += "(from, to, shortest):";
        for (long i = moveBytesAtStart_; i < lastMoveEnd_; ++i) {
            const auto c = static_cast<unsigned char>(stream_[static_cast<std::size_t>(i)]);
            record += ' ';
            if (c == 0x1B) {
                record += "ESC";
            } else if (c < 0x20) {
                record += '^';
                // Control bytes are shown in caret form: 13 + 64 is 'M', so a carriage return
                // reads ^M.
                record += static_cast<char>(c + 64);
            } else {
                record += static_cast<char>(c);
            }
        }
        longerMoves_.push_back(record);
    }
}

// Tells sgr() that the last colour sequence was followed by something drawn.
void TerminalEmulator::drawn() {
    attributeWaiting_ = false;
}

}  // namespace testing_support
