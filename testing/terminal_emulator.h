#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// What a terminal draws a character with. Colours are ANSI numbers: foreground 0-15
// (8-15 the bright ones), background 0-7; DEFAULT where the terminal's own is in force.
struct Pen {
    static constexpr int DEFAULT = -1;
    int foreground = DEFAULT;
    int background = DEFAULT;
    bool blink = false;
    bool bold = false;
    bool reverse = false;

    friend bool operator==(const Pen&, const Pen&) = default;
};

struct TerminalCell {
    char32_t character = U' ';
    Pen pen;
    bool foreign = false;  // left over from before the program

    bool blank() const { return character == U' '; }
    // What a person sees: a blank shows only its background (and reverse video).
    bool looksLike(const TerminalCell& other) const {
        if (blank() != other.blank()) return false;
        if (blank())
            return pen.background == other.pen.background && pen.reverse == other.pen.reverse;
        return character == other.character && pen == other.pen;
    }
    std::string glyph() const;  // UTF-8
};

struct Position {
    int row = 1;
    int column = 1;

    friend bool operator==(const Position&, const Position&) = default;
};

// What the terminal shows at one moment: every cell, the cursor and the pen.
struct TerminalPicture {
    int rows = 0;
    int columns = 0;
    std::vector<TerminalCell> cells;
    Position cursor;
    Pen pen;
    int scrollTop = 1;
    int scrollBottom = 0;

    const TerminalCell& at(int row, int column) const {
        return cells[static_cast<std::size_t>((row - 1) * columns + column - 1)];
    }
    // UTF-8, trailing blanks included; from column `fromColumn` to `toColumn` (the last
    // when below 1).
    std::string rowText(int row, int fromColumn = 1, int toColumn = 0) const;
};

// A small VT100-style terminal: enough to replay what the program sends, to check what
// it shows cell by cell (character, colours, blink, bold, reverse), and to see how it
// was sent. Understands UTF-8 text, CR LF BS BEL HT SI SO, cursor moves (CUU CUD CUF CUB
// CUP, reverse index), erasing (ED EL), SGR colours, blink, bold and reverse, the scroll
// region, autowrap, cursor visibility, keypad modes, the character set ESC ( B, and the
// cursor position question. Anything else is counted as not understood.
class TerminalEmulator {
  public:
    TerminalEmulator(int rows, int columns);

    // With background colour erase (bce), erased cells and scrolled-in rows take the
    // current background; without it, as in GNU screen's default entry, the terminal's
    // default one.
    bool backColourErase = true;
    // With autowrap on, a character in the last column leaves the cursor there until the
    // next character (xenl); without, the cursor goes on to the next row at once,
    // scrolling at the bottom of the scroll region.
    bool holdsCursorAtEdge = true;
    // The terminal may turn LF into CR LF (the tty's output processing).
    bool lineFeedReturns = false;
    // With autowrap off, a character in the last column may leave the cursor just past
    // it, as some terminals keep it: the next character still goes in the last column,
    // ESC [ C stops at the edge, and ESC [ D and BS count from one column further.
    bool cursorPastLastColumn = false;

    void feed(std::string_view bytes);
    // The program has sent a whole frame and waits for a key: a move in progress ends.
    void endOfFrame();

    const TerminalPicture& picture() const { return picture_; }
    int rows() const { return picture_.rows; }
    int columns() const { return picture_.columns; }
    const TerminalCell& at(int row, int column) const { return picture_.at(row, column); }
    std::string rowText(int row, int fromColumn = 1, int toColumn = 0) const {
        return picture_.rowText(row, fromColumn, toColumn);
    }
    int cursorRow() const { return picture_.cursor.row; }
    int cursorColumn() const { return picture_.cursor.column; }
    int scrollTop() const { return picture_.scrollTop; }
    int scrollBottom() const { return picture_.scrollBottom; }
    bool autowrap() const { return autowrap_; }
    bool cursorShown() const { return cursorShown_; }
    bool keypadApplication() const { return keypadApplication_; }
    int bells() const { return bells_; }

    // The text of a program that ran before: "<row>-<column>" in letters, marked foreign.
    void fillWithForeignText();
    void placeCursor(int row, int column);

    // Answers the terminal owes for cursor position questions, taken once.
    std::string takeAnswers();

    struct Counts {
        long bytes = 0;
        long printed = 0;  // characters drawn
        long attributeSequences = 0;
        long attributeUnchanged = 0;  // SGR sequences that left the pen as it was
        long attributeUnused = 0;     // SGR sequences overridden before anything was drawn
        long attributeLonger = 0;     // SGR sequences longer than the shortest for the change
        long moves = 0;               // runs of cursor movement between other output
        long longerMoves = 0;         // runs longer than the shortest VT100 move
        long moveBytes = 0;
        long excessMoveBytes = 0;
        long scrolls = 0;
        long erases = 0;
        long notUnderstood = 0;
    };
    const Counts& counts() const { return counts_; }
    const std::vector<std::string>& notUnderstood() const { return unknown_; }
    // Each move longer than the shortest: where from, where to, and the bytes sent.
    const std::vector<std::string>& longerMoves() const { return longerMoves_; }

  private:
    enum class State { Text, Escape, Csi, Charset, Utf8 };

    TerminalCell& cell(int row, int column) {
        return picture_.cells[static_cast<std::size_t>((row - 1) * picture_.columns + column - 1)];
    }
    void byte(unsigned char b);
    void control(unsigned char b);
    void csi(char final);
    void print(char32_t character);
    void lineFeed();
    void scrollUp();
    void scrollDown();
    Pen erasePen() const;
    void eraseCells(int row, int fromColumn, int toColumn);
    void sgr();
    int parameter(std::size_t index, int absent) const;

    // Cursor movement is measured run by run: a run starts at the first move after other
    // output and ends with the next output of another kind.
    void moveStarts();
    void moveEnds();
    void otherOutput();
    void drawn();

    TerminalPicture picture_;
    bool autowrap_ = true;
    bool pendingWrap_ = false;
    bool cursorShown_ = true;
    bool keypadApplication_ = false;
    int bells_ = 0;

    State state_ = State::Text;
    std::string sequence_;
    std::vector<int> parameters_;
    bool privateMarker_ = false;
    char32_t utf8Value_ = 0;
    int utf8Left_ = 0;

    long itemStart_ = 0;  // byte count where the control or sequence being read began
    bool inMove_ = false;
    Position moveStart_;
    long moveBytesAtStart_ = 0;
    long lastMoveEnd_ = 0;
    bool attributeWaiting_ = false;  // an SGR not yet used by drawing

    std::string stream_;  // every byte fed, for the record of longer moves
    std::vector<std::string> longerMoves_;
    std::string answers_;
    Counts counts_;
    std::vector<std::string> unknown_;
};

}  // namespace testing_support
