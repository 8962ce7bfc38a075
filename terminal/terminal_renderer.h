#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "terminal/codeset.h"
#include "terminal/terminal_cursor.h"
#include "terminal/terminal_sequences.h"
#include "terminal/terminal_viewport.h"

namespace terminal {

// Turns the screen model into the bytes that make the terminal show it. It keeps a copy
// of what the terminal shows and sends only the difference, in one pass over the rows:
// in each changed row the cells that differ, each reached by the cheapest cursor move,
// colours sent only when they change, and an erase where it costs less than the blanks
// it replaces. Every choice is made where it comes up, from what the terminal shows, the
// cursor and the pen at that moment.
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
        // Compared as one word: rows are mostly alike, and compared often.
        friend bool operator==(const Appearance& a, const Appearance& b) {
            return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
        }
    };
    using Row = std::array<Appearance, console::Screen::COLUMNS>;

    // Below this many blanks of one background to draw, a row is not erased first.
    static constexpr int CELLS_WORTH_A_ROW_ERASE = 8;
    // How a changed row is drawn: its cells as they are, or after an erase of the row in
    // one background from `column` to the end or from its start to `column`.
    struct RowPlan {
        enum class Erase { None, ToTheEnd, FromTheStart } erase = Erase::None;
        int background = 0;
        int column = 1;
        int bytes = 0;  // about what drawing the row this way sends
    };

    static Appearance blankIn(int background) {
        return Appearance{' ', 0, static_cast<std::int8_t>(background), 0};
    }
    static Appearance drawnWith(std::uint8_t character, const Pen& pen) {
        if (console::isBlank(character)) return blankIn(pen.background);
        return Appearance{character, pen.foreground, pen.background, pen.blink};
    }
    // The first column from `from` to `to` where the rows differ, to + 1 where none does;
    // two cells at a time, as one word, since most of a row is alike.
    static int firstDifference(const Row& a, const Row& b, int from, int to) {
        for (; from < to; from += 2) {
            std::uint64_t x;
            std::uint64_t y;
            std::memcpy(&x, &a[static_cast<std::size_t>(from - 1)], sizeof(x));
            std::memcpy(&y, &b[static_cast<std::size_t>(from - 1)], sizeof(y));
            if (x != y) break;
        }
        while (from <= to &&
               a[static_cast<std::size_t>(from - 1)] == b[static_cast<std::size_t>(from - 1)])
            ++from;
        return from;
    }
    static bool drawsAlike(const Pen& pen, const Appearance& look) {
        if (look.blank()) return pen.background == look.background;
        return pen.foreground == look.foreground && pen.background == look.background &&
               pen.blink == look.blink;
    }
    // From the tables of every colour worked out once.
    Appearance appearanceOf(const console::Cell& cell) const {
        const console::Attribute& colours = cell.attribute;
        if (console::isBlank(cell.character)) return blanks_[colours.background & 7];
        Appearance look = colours_[static_cast<std::size_t>(
            (colours.foreground & 15) | (colours.background & 7) << 4 | (colours.blink ? 128 : 0))];
        look.character = cell.character;
        return look;
    }
    void appendGlyph(std::uint8_t character, std::string& out) const {
        const std::string_view glyph = glyphs_[character];
        if (glyph.size() == 1)
            out.push_back(glyph.front());
        else
            out += glyph;
    }
    int glyphBytes(std::uint8_t character) const {
        return static_cast<int>(glyphs_[character].size());
    }

    int usableColumns(int terminalColumns) const;
    int regionWanted() const;
    bool canErase(const std::string& erase, int background) const;
    void setUpTerminal(std::string& out);
    void cursorHome();

    void eraseScreen(const console::Screen& screen, std::string& out);
    void followScrolls(const console::Screen& screen, int windowDown, std::string& out);
    void findStart(const console::Screen& screen);
    Row appearancesOf(const console::Cell* cells) const;
    Row wantedRow(const console::Screen& screen, int row, const Row& showing) const;
    bool rowKnown(const Row& shown) const;
    RowPlan cheapestPlan(const Row& shown, const Row& wanted, const console::Cell* cells,
                         bool erasable, bool counted, Appearance& pen) const;
    int bytesToDraw(const Row& shown, const Row& wanted, const console::Cell* cells,
                    Appearance& pen) const;
    int trailingBlanksFrom(const Row& wanted) const;
    bool endWorthErasing(const Row& shown, const Row& wanted, int column) const;
    void drawRow(const console::Screen& screen, int row, int from, int to, std::string& out);
    void eraseInRow(int row, RowPlan::Erase erase, int background, int column,
                    const console::Cell* cells, std::string& out);
    void moveTo(int row, int column, const console::Cell* cells, std::string& out);
    void usePen(const console::Cell& cell, std::string& out);
    void useBlankPen(int background, std::string& out);
    void put(const console::Cell& cell, int row, int column, std::string& out);
    void markErased(int row, int fromColumn, int toColumn);
    int commonBackground(const console::Screen& screen, int fromRow, int toRow) const;
    void forgetDrawnRows() { drawnRowValid_.fill(false); }

    Row& shown(int row) { return shown_[static_cast<std::size_t>(row - 1)]; }
    const Row& shown(int row) const { return shown_[static_cast<std::size_t>(row - 1)]; }

    TerminalSequences sequences_;
    TerminalViewport viewport_;
    bool wrapsAtOnce_;
    int leastMoveRight_;
    // The bytes that show each character in the terminal's codeset.
    std::array<std::string_view, 256> glyphs_{};
    // The appearances of a character (its `character` left 0) in each of the 256 colour
    // combinations, foreground + 16 × background + 128 for blink, and of a blank in each
    // background, as this terminal shows them.
    std::array<Appearance, 256> colours_{};
    std::array<Appearance, 8> blanks_{};

    // What the terminal shows, where its cursor is and what it draws with.
    std::array<Row, console::Screen::ROWS> shown_{};
    TerminalCursor cursor_;
    PenInUse pen_;
    // The model's rows as last drawn: a row still equal to them and still shown as
    // drawn is skipped without a look at its cells.
    std::array<std::array<console::Cell, console::Screen::COLUMNS>, console::Screen::ROWS>
        drawnRows_{};
    std::array<bool, console::Screen::ROWS> drawnRowValid_{};
    // What each row should show, worked out as it is drawn; and where the screen was
    // erased in the frame being drawn, those and the way to draw each row as weighed
    // for the erase (eraseScreen), for drawRow in the same frame.
    std::array<Row, console::Screen::ROWS> wantedRows_{};
    std::array<RowPlan, console::Screen::ROWS> erasedPlans_{};
    bool erasedThisFrame_ = false;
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
