#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "screen.h"

namespace console {

// Turns the screen model into the bytes that make an ANSI terminal show it. It keeps a
// copy of what the terminal shows and sends only the difference: the changed cells,
// the shortest cursor moves, and colours only when they change.
//
// The model sits at the top-left of the terminal; on a smaller terminal only the rows
// and columns that fit are drawn. The terminal is never cleared at start: what it
// showed before the program stays until the program writes there or clears the screen.
class TerminalRenderer {
  public:
    TerminalRenderer(int terminalRows, int terminalColumns);

    // Appends to `out` the bytes that bring the terminal from what it showed after the
    // last render to what `screen` holds, the visible cursor included.
    void render(const Screen& screen, std::string& out);
    // The terminal has a new size; the next render draws everything again.
    void resize(int terminalRows, int terminalColumns);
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

    static bool drawsAlike(const Pen& pen, const Cell& cell);
    static bool looksAlike(const ShownCell& now, const Cell& cell);

    int visibleRows() const;
    int visibleColumns() const;
    int scrollBottom() const;

    void setUpTerminal(std::string& out);
    void drawFrame(const Screen& screen, std::string& out);
    std::vector<int> backgroundsOfBlanks(const Screen& screen) const;
    void eraseAll(int background, std::string& out);
    void followScrolls(const Screen& screen, std::string& out);
    void eraseFromStart(const Screen& screen, std::string& out);
    void drawChanges(const Screen& screen, std::string& out);
    void drawRow(const Screen& screen, int row, std::string& out);
    int backgroundWorthErasing(const Screen& screen, int row, bool& changed) const;
    // What drawing one row changes: that row of what the terminal shows, the cursor and
    // the pen.
    struct RowState {
        std::array<ShownCell, Screen::COLUMNS> cells;
        bool cursorKnown;
        int cursorRow;
        int cursorColumn;
        Pen pen;
        bool penReset;
    };
    RowState rowState(int row) const;
    void restore(int row, const RowState& state);

    enum class RowErase { ToTheEnd, FromTheStart };
    void eraseRowThenDraw(const Screen& screen, int row, int background, RowErase erase,
                          std::string& out);
    bool eraseRestOfRow(const Screen& screen, int row, int column, std::string& out);

    void moveTo(const Screen& screen, int row, int column, std::string& out);
    std::string shortestMove(int row, int column) const;
    void usePenFor(const Cell& cell, std::string& out);
    void useBlankPen(int background, std::string& out);
    void put(const Cell& cell, int row, int column, std::string& out);
    void markErased(int row, int fromColumn, int toColumn);
    int commonBackground(const Screen& screen, int fromRow, int fromColumn, int toRow) const;

    ShownCell& shown(int row, int column) { return shown_[row - 1][column - 1]; }
    const ShownCell& shown(int row, int column) const { return shown_[row - 1][column - 1]; }

    int rows_;
    int columns_;
    std::array<std::array<ShownCell, Screen::COLUMNS>, Screen::ROWS> shown_{};

    bool cursorKnown_ = false;
    int cursorRow_ = 1;
    int cursorColumn_ = 1;

    Pen pen_;
    // False until the first colour sequence resets whatever attributes (bold, underline)
    // the terminal came with.
    bool penReset_ = false;

    bool terminalSetUp_ = false;  // autowrap off and scroll region sent since the last repaint
    bool everSetUp_ = false;
    bool scrollRegionSet_ = false;
    bool repaintAll_ = false;
    bool firstRender_ = true;
    std::uint64_t scrollsSeen_ = 0;
    std::uint64_t clearsSeen_ = 0;
};

}  // namespace console
