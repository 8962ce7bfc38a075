#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/screen.h"

namespace renderer_copy {

// Turns the screen model into the bytes that make an ANSI terminal show it. It keeps a
// copy of what the terminal shows and sends only the difference: the changed cells,
// the shortest cursor moves, and colours only when they change.
//
// Where the 80x25 model lies on the terminal (terminal row = model row + row offset):
// - 80x25: exactly there.
// - 24 rows: rows 1-24, which scroll as the whole terminal; the key-label row is not
//   shown.
// - Taller: the model's 25 rows are one block at the left, at the top of the terminal
//   or lower down, so that the program starts on the row where the terminal's cursor
//   stood (the start position sets the offset). The scroll region runs from the
//   terminal's first row to the text area's last row: the text area scrolls, and what
//   stood above it on the terminal scrolls away with it, as it would in any terminal
//   program; the key-label row stays below. A cleared screen, a resize or a repaint
//   draws the block at the top again.
// - Shorter than 24 rows: a window of the text area as high as the terminal, moving
//   down with the cursor as the model fills (the terminal scrolls) and drawn again when
//   the cursor goes above it; the key-label row is not shown.
// - Narrower than 80 columns: the model's columns that fit; wider: columns 81 and on
//   stay blank. Autowrap is off while the program runs, so the terminal never wraps
//   or scrolls by itself.
// The terminal is never cleared at start: what it showed before the program stays until
// the program writes there or clears the screen.
class TerminalRenderer {
  public:
    TerminalRenderer(int terminalRows, int terminalColumns);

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
    int rowOffset() const { return rowOffset_; }
    // The terminal may show anything now (after the program was stopped); the next
    // render sets the terminal up again and draws everything.
    void repaint();
    // The bytes that undo what the renderer set on the terminal, leaving the cursor at
    // the start of the row below the last row the program showed. Empty before the
    // first render.
    std::string restoreSequence() const;

  private:
    static constexpr int UNKNOWN = -1;

    // What the terminal draws new characters with; UNKNOWN where the terminal's own
    // default is in force or nothing is known.
    struct Pen {
        int foreground = UNKNOWN;  // PC colour 0-15
        int background = UNKNOWN;  // PC colour 0-7
        int blink = UNKNOWN;       // 0 or 1
    };

    struct ShownCell {
        bool known = false;  // false: whatever the terminal showed before the program
        std::uint8_t character = ' ';
        Pen pen;
    };

    static bool drawsAlike(const Pen& pen, const console::Cell& cell);
    static bool looksAlike(const ShownCell& now, const console::Cell& cell);

    int firstShownRow() const;
    int lastShownRow() const;
    int visibleColumns() const;
    int scrollBottom() const;
    int regionBottom() const;
    int offsetLimit(int offset) const;
    int offsetShowing(int cursorRow) const;

    void setUpTerminal(std::string& out);
    void cursorHome();
    void drawFrame(const console::Screen& screen, std::string& out);
    std::vector<int> backgroundsOfBlanks(const console::Screen& screen) const;
    void eraseAll(int background, std::string& out);
    void followScrolls(const console::Screen& screen, int windowDown, std::string& out);
    void eraseFromStart(const console::Screen& screen, std::string& out);
    void drawChanges(const console::Screen& screen, std::string& out);
    void drawRow(const console::Screen& screen, int row, std::string& out);
    int backgroundWorthErasing(const console::Screen& screen, int row, bool& changed) const;
    // What drawing one row changes: that row of what the terminal shows, the cursor and
    // the pen.
    struct RowState {
        std::array<ShownCell, console::Screen::COLUMNS> cells;
        bool cursorKnown;
        int cursorRow;
        int cursorColumn;
        bool cursorAtEdge;
        Pen pen;
        bool penReset;
    };
    RowState rowState(int row) const;
    void restore(int row, const RowState& state);

    enum class RowErase { ToTheEnd, FromTheStart };
    void eraseRowThenDraw(const console::Screen& screen, int row, int background, RowErase erase,
                          std::string& out);
    bool eraseRestOfRow(const console::Screen& screen, int row, int column, std::string& out);

    void moveTo(const console::Screen& screen, int row, int column, std::string& out);
    std::string shortestMove(int row, int column) const;
    void usePenFor(const console::Cell& cell, std::string& out);
    void useBlankPen(int background, std::string& out);
    void put(const console::Cell& cell, int row, int column, std::string& out);
    void markErased(int row, int fromColumn, int toColumn);
    int commonBackground(const console::Screen& screen, int fromRow, int fromColumn,
                         int toRow) const;

    ShownCell& shown(int row, int column) { return shown_[row - 1][column - 1]; }
    const ShownCell& shown(int row, int column) const { return shown_[row - 1][column - 1]; }

    int rows_;
    int columns_;
    std::array<std::array<ShownCell, console::Screen::COLUMNS>, console::Screen::ROWS> shown_{};

    int rowOffset_ = 0;

    bool cursorKnown_ = false;
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    // After a character in the terminal's last column: the cursor is there, or just past
    // it on some terminals.
    bool cursorAtEdge_ = false;

    Pen pen_;
    // False until the first colour sequence resets whatever attributes (bold, underline)
    // the terminal came with.
    bool penReset_ = false;

    bool terminalSetUp_ = false;  // autowrap off and scroll region sent since the last repaint
    bool everSetUp_ = false;
    bool scrollRegionSet_ = false;
    int regionSent_ = 0;  // the bottom of the scroll region sent, 0 for none
    bool repaintAll_ = false;
    bool firstRender_ = true;
    std::uint64_t scrollsSeen_ = 0;
    std::uint64_t clearsSeen_ = 0;
};

}  // namespace renderer_copy
