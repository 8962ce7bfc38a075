#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/screen.h"
#include "drawing/terminal_cursor.h"
#include "drawing/terminal_sequences.h"
#include "drawing/terminal_viewport.h"
#include "tty/codeset.h"

namespace terminal {

// Turns the screen model into the bytes that make the terminal show it. It keeps a copy
// of what the terminal shows (the shadow), where its cursor is and what its pen draws
// with, and sends only the difference, in one pass over the rows: in each changed row
// the cells that differ, each reached by the shortest cursor move, colours sent only
// when they change. Where a stretch can be drawn in more than one way (the row as it
// is or erased first, its trailing blanks written or erased, the cursor moved or cells
// written over again, a cleared screen erased in one background or another), each way
// is drawn into a scratch string from the same shadow, cursor and pen, and the shortest
// is kept.
//
// Where the model lies on the terminal is the viewport's business (terminal_viewport.h);
// the text area scrolls the terminal's rows with it, and autowrap is off while the
// program runs (where the terminal can), so that the terminal never wraps or scrolls by
// itself. The terminal's capabilities decide every sequence sent
// (terminal_sequences.cpp). Nothing is erased at start: a cell the program has not
// written is unknown, and what the terminal showed there stays until the program writes
// there or clears the screen.
class TerminalRenderer {
  public:
    // Characters are drawn in `codeset`.
    TerminalRenderer(int terminalRows, int terminalColumns,
                     TerminalCapabilities capabilities = TerminalCapabilities::builtInAnsi(),
                     Codeset codeset = Codeset());

    // Appends to `out` the bytes that bring the terminal from what it showed after the
    // last render to what `screen` holds, the visible cursor included.
    void render(const console::Screen& screen, std::string& out);
    // The terminal has a new size; the next render draws everything again.
    void resize(int terminalRows, int terminalColumns);
    // The model's row 1 lies on the terminal's row 1 + `offset`, within what the
    // terminal's size allows: above 0 on a tall terminal where the program starts low,
    // below 0 on a short one that shows the bottom of the text area. Set before the
    // first render; placeStartCursor tells it.
    void setRowOffset(int offset);
    int rowOffset() const { return viewport_.rowOffset; }
    // The terminal may show anything now (after the program was stopped); the next
    // render sets the terminal up again and draws everything.
    void repaint();
    // The bytes that undo what the renderer set on the terminal, leaving the cursor at
    // the start of the row below the last row the program showed. Empty before the
    // first render.
    std::string restoreSequence() const;

  private:
    // How a cell looks on the terminal: the character (any blank as ' ') and the colours
    // that draw it, as this terminal shows them. A blank shows only its background, so
    // its foreground and blink are kept as 0. The model's cell and the terminal's cell
    // look alike exactly when their appearances are equal.
    struct Appearance {
        static constexpr std::int8_t UNSEEN = -2;  // in `blink`: a cell the program never saw
        std::uint8_t character = ' ';
        std::int8_t foreground = Pen::UNKNOWN;
        std::int8_t background = Pen::UNKNOWN;
        std::int8_t blink = UNSEEN;

        bool known() const { return blink != UNSEEN; }
        bool blank() const { return character == ' '; }
        friend bool operator==(const Appearance&, const Appearance&) = default;
    };
    using Row = std::array<Appearance, console::Screen::COLUMNS>;
    enum class Erase { ToTheEnd, FromTheStart };
    // What drawing in a row changes: the row's shadow, the cursor and the pen.
    struct Stroke {
        Row row;
        TerminalCursor cursor;
        PenInUse pen;
        bool attributesChanged;
    };
    // One way of drawing, appending its bytes to the string given.
    using Way = std::function<void(std::string&)>;

    static Appearance blankIn(int background) {
        return Appearance{' ', 0, static_cast<std::int8_t>(background), 0};
    }
    static Appearance drawnWith(std::uint8_t character, const Pen& pen) {
        if (console::isBlank(character)) return blankIn(pen.background);
        return Appearance{character, pen.foreground, pen.background, pen.blink};
    }
    Appearance appearanceOf(const console::Cell& cell) const {
        if (console::isBlank(cell.character)) return blankIn(sequences_.backgroundOf(cell));
        return Appearance{cell.character, sequences_.foregroundOf(cell),
                          sequences_.backgroundOf(cell), sequences_.blinkOf(cell)};
    }
    // Whether the pen draws the cell as it should look without a change of colours.
    bool penDraws(const Appearance& look) const {
        const Pen& pen = pen_.pen;
        if (look.blank()) return pen.background == look.background;
        return pen.foreground == look.foreground && pen.background == look.background &&
               pen.blink == look.blink;
    }

    int usableColumns(int terminalColumns) const;
    int regionWanted() const;
    bool canErase(const std::string& erase, int background) const;
    void setUpTerminal(std::string& out);
    void cursorHome();

    void drawCleared(const console::Screen& screen, std::string& out);
    void drawFrame(const console::Screen& screen, std::string& out);
    void followScrolls(const console::Screen& screen, int windowDown, std::string& out);
    void findStart(const console::Screen& screen);
    Row wantedRow(const console::Cell* cells, int row) const;
    bool rowKnown(int row) const;
    void drawRow(int row, const Row& wanted, const console::Cell* cells, std::string& out);
    void drawCells(int row, const Row& wanted, const console::Cell* cells, int from,
                   bool endWeighed, std::string& out);
    void drawShortest(int row, const std::vector<Way>& ways, std::string& out);
    void eraseInRow(int row, Erase erase, int background, int column, const console::Cell* cells,
                    std::string& out);
    void moveTo(int row, int column, const console::Cell* cells, std::string& out);
    void usePen(const console::Cell& cell, std::string& out);
    void useBlankPen(int background, std::string& out);
    void put(const console::Cell& cell, int row, int column, std::string& out);
    void markErased(int row, int fromColumn, int toColumn);
    int commonBackground(const console::Screen& screen, int fromRow, int toRow) const;

    Row& shown(int row) { return shown_[static_cast<std::size_t>(row - 1)]; }
    const Row& shown(int row) const { return shown_[static_cast<std::size_t>(row - 1)]; }

    TerminalSequences sequences_;
    Codeset codeset_;
    TerminalViewport viewport_;
    bool wrapsAtOnce_;

    // What the terminal shows, where its cursor is and what it draws with.
    std::array<Row, console::Screen::ROWS> shown_{};
    TerminalCursor cursor_;
    PenInUse pen_;
    // The screen's scroll and clear counts at the last render.
    std::uint64_t scrollsSeen_ = 0;
    std::uint64_t clearsSeen_ = 0;
    // Where the program started writing, in the model's rows (above row 1 once scrolled
    // away); until then nothing is known to be written.
    bool started_ = false;
    int startRow_ = 1;
    int startColumn_ = 1;

    bool drawAllNext_ = false;
    bool terminalSetUp_ = false;  // autowrap off and scroll region sent since the last repaint
    bool everSetUp_ = false;
    bool scrollRegionSet_ = false;
    int regionSent_ = 0;  // the bottom of the scroll region sent, 0 for none
    bool autowrapChanged_ = false;
    bool attributesChanged_ = false;
};

}  // namespace terminal
