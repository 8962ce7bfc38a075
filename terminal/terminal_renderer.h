#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "terminal/codeset.h"
#include "terminal/terminal_cursor.h"
#include "terminal/terminal_sequences.h"
#include "terminal/terminal_viewport.h"

namespace terminal {

// Turns the screen model into the bytes that make the terminal show it. It keeps a copy
// of what the terminal shows and sends only the difference: the changed cells, the
// shortest cursor moves, and colours only when they change. Where the model lies on the
// terminal is the viewport's business (terminal_viewport.h); the text area scrolls the
// terminal's rows with it, and autowrap is off while the program runs (where the
// terminal can), so that the terminal never wraps or scrolls by itself. The terminal's
// capabilities decide every sequence sent (terminal_sequences.cpp). Nothing is erased
// at start: a cell the program has not written is unknown, and what the terminal showed
// there stays until the program writes there or clears the screen.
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
    // How a cell looks on the terminal, in one word, so that rows are compared two cells
    // at a time: the character (any blank as ' ') and the colours that draw it, as this
    // terminal shows them. A blank shows only its background: its foreground and blink
    // are kept as 0. A look is the same for the model's cell and for what the terminal
    // shows exactly when the terminal shows that cell as the model has it.
    class Look {
      public:
        static constexpr std::int8_t UNSEEN = -2;  // in `blink`: not known, see below

        constexpr Look() = default;
        // `blink` is 0 or 1, UNKNOWN where the pen's blink is not known, or UNSEEN for a
        // cell the program does not know: whatever the terminal showed before it.
        constexpr Look(std::uint8_t character, std::int8_t foreground, std::int8_t background,
                       std::int8_t blink)
            : word_(pack(character, foreground, background, blink)) {}

        std::uint8_t character() const { return static_cast<std::uint8_t>(word_); }
        std::int8_t foreground() const { return static_cast<std::int8_t>(word_ >> 8); }
        std::int8_t background() const { return static_cast<std::int8_t>(word_ >> 16); }
        std::int8_t blink() const { return static_cast<std::int8_t>(word_ >> 24); }
        bool known() const { return blink() != UNSEEN; }
        bool blank() const { return character() == ' '; }
        // The same colours on `character` (a look of the colours alone has character 0).
        Look on(std::uint8_t character) const {
            Look look;
            look.word_ = word_ | character;
            return look;
        }
        friend bool operator==(const Look& a, const Look& b) { return a.word_ == b.word_; }

      private:
        static constexpr std::uint32_t pack(std::uint8_t character, std::int8_t foreground,
                                            std::int8_t background, std::int8_t blink) {
            return character |
                   static_cast<std::uint32_t>(static_cast<std::uint8_t>(foreground)) << 8 |
                   static_cast<std::uint32_t>(static_cast<std::uint8_t>(background)) << 16 |
                   static_cast<std::uint32_t>(static_cast<std::uint8_t>(blink)) << 24;
        }
        // One word, not four bytes: stored, it is a word, which the compiler need not take
        // for a store into anything else (bytes could be any object's).
        std::uint32_t word_ = pack(' ', Pen::UNKNOWN, Pen::UNKNOWN, UNSEEN);
    };
    static Look blankLook(int background) {
        return Look{' ', 0, static_cast<std::int8_t>(background), 0};
    }
    // What a character drawn with `pen` looks like.
    static Look drawnLook(std::uint8_t character, const Pen& pen) {
        if (isBlank(character)) return blankLook(pen.background);
        return Look{character, pen.foreground, pen.background, pen.blink};
    }
    // The look of a model's cell, from the looks of every colour worked out once.
    Look lookOf(const console::Cell& cell) const {
        const console::Attribute& colours = cell.attribute;
        if (isBlank(cell.character)) return blankLooks_[colours.background & 7];
        return colourLooks_[static_cast<std::size_t>((colours.foreground & 15) |
                                                     (colours.background & 7) << 4 |
                                                     (colours.blink ? 128 : 0))]
            .on(cell.character);
    }
    using ShownRow = std::array<Look, console::Screen::COLUMNS>;
    using LookRow = std::array<Look, console::Screen::COLUMNS>;

    // What the terminal shows, where its cursor is and what it draws with: all that a
    // way of drawing changes.
    struct Shown {
        std::array<ShownRow, console::Screen::ROWS> cells{};
        // A row found to show only cells the program knows, in the columns the terminal
        // shows of the model: it stays so while the row's cells stay (false: not looked
        // at since they moved or the terminal changed size).
        std::array<bool, console::Screen::ROWS> rowKnown{};
        TerminalCursor cursor;
        PenInUse pen;
    };
    // What drawing one row changes: that row of what the terminal shows, the cursor and
    // the pen.
    struct ShownForRow {
        ShownRow cells;
        bool rowKnown;
        TerminalCursor cursor;
        PenInUse pen;
    };

    // A blank shows only its background, so any pen of that background draws it.
    static bool drawsAlike(const Pen& pen, const Look& look) {
        if (look.blank()) return pen.background == look.background();
        return pen.foreground == look.foreground() && pen.background == look.background() &&
               pen.blink == look.blink();
    }
    // The looks of the model's row, worked out once for each content of the row.
    const Look* looksOf(const console::Screen& screen, int row);
    int usableColumns(int terminalColumns) const;
    int regionWanted() const;
    bool canErase(const std::string& erase, int background) const;
    Pen erasedPen() const;

    void setUpTerminal(std::string& out);
    void cursorHome();
    // How each row was drawn: not at all, as it is without weighing, or by the way of
    // that index among those drawChanges weighs, erased in `background`.
    struct RowWay {
        static constexpr std::int8_t UNCHANGED = -2;
        static constexpr std::int8_t UNWEIGHED = -1;
        std::int8_t way = UNCHANGED;
        std::int8_t background = Pen::UNKNOWN;
    };
    using RowWays = std::array<RowWay, console::Screen::ROWS>;
    // Everything that draws is a template over where the bytes go: a std::string, or a
    // ByteCount that only counts them, so that a way is weighed by exactly the bytes it
    // would send. Both may stop once `out` holds `enough` bytes (drawChanges then returns
    // false). `ways`, where given, gets the way each row was drawn; with `replay` the
    // rows are drawn the ways it holds, without weighing them again.
    template <typename Out>
    void drawFrame(const console::Screen& screen, Out& out,
                   std::size_t enough = std::numeric_limits<std::size_t>::max(),
                   RowWays* ways = nullptr, bool replay = false);
    std::string drawWhole(const console::Screen& screen);
    std::vector<int> backgroundsOfBlanks(const console::Screen& screen);
    template <typename Out>
    void eraseAll(int background, Out& out);
    void followScrolls(const console::Screen& screen, int windowDown, std::string& out);
    template <typename Out>
    bool drawChanges(const console::Screen& screen, Out& out, std::size_t enough, RowWays* ways,
                     bool replay);
    void findStart(const console::Screen& screen);
    int lastWrittenColumn(const console::Screen& screen, int row) const;
    bool leftAsItWas(const Look& now, const console::Cell& cell, int row, int column,
                     int lastWritten) const;
    bool rowKnown(int row);
    int trailingBlanksFrom(const Look* looks, int lastWritten) const;
    template <typename Out>
    void drawRow(const console::Screen& screen, int row, int from, int to, int lastWritten,
                 Out& out);
    int gapWrittenOver(const Look* showing, const Look* looks, const console::Cell* rowCells,
                       const Pen& pen, int row, int gap, int limit, int lastWritten) const;
    int backgroundWorthErasing(const console::Screen& screen, int row, int from, int to,
                               int lastWritten, bool& changed, std::size_t& leastAsItIs);
    bool allAre(const Look* looks, const Look& look, int columns);
    // What drawing a frame whole needs to know of a model's row (factsOf).
    struct RowFacts {
        std::uint64_t render = 0;  // the render they were worked out in
        int blanksFrom = 0;
        std::array<int, 8> blanks{};
        // The backgrounds of its blanks in the order they come, -1 after the last.
        std::array<std::int8_t, 8> order{-1, -1, -1, -1, -1, -1, -1, -1};
        std::size_t bytesBefore = 0;
        std::array<std::size_t, 8> blankBytesBefore{};
    };
    const RowFacts& factsOf(const console::Screen& screen, int row);

    enum class RowErase { ToTheEnd, FromTheStart };
    template <typename Out>
    void eraseRowThenDraw(const console::Screen& screen, int row, int background, RowErase erase,
                          int lastWritten, Out& out);
    // What drawing a row has found out about erasing the rest of it.
    struct RowEnd {
        int blanksFrom;  // the first of the row's trailing blanks of one background
        bool refused;    // no later cell of the row is worth an erase either
    };
    template <typename Out>
    bool eraseRestOfRow(const console::Screen& screen, int row, int column, RowEnd& end, Out& out);
    template <typename Out>
    int drawCells(const console::Screen& screen, int row, int from, int to, int scanTo,
                  int lastWritten, RowEnd& end, bool keepMiddle, Out& out);
    template <typename Out>
    int drawRun(int row, int column, int to, int lastWritten, const RowEnd& end,
                const console::Cell* rowCells, Out& out);
    template <typename Out>
    int drawMiddle(const console::Screen& screen, int row, int from, int to, int middleTo,
                   int lastWritten, RowEnd& end, Out& out);
    // A row's middle as drawn from one start (drawMiddle): the start, then what drawing
    // it sent and left.
    struct MiddleDrawn {
        int before = -1;  // the index of the one kept before it for the row, -1 for none
        int from = 0;
        int to = 0;
        int middleTo = 0;
        TerminalCursor cursorBefore;
        PenInUse penBefore;
        // What the row showed before and after, as words (copied to and from the row's
        // looks, so that an entry is made without making looks only to copy over them).
        std::array<std::uint32_t, console::Screen::COLUMNS> shownBefore;
        std::string bytes;
        std::array<std::uint32_t, console::Screen::COLUMNS> shownAfter;
        TerminalCursor cursorAfter;
        PenInUse penAfter;
    };

    template <typename Out>
    void moveTo(const console::Screen& screen, int row, int column, Out& out);
    template <typename Out>
    void moveCursor(int row, int column, Out& out) const;
    template <typename Out>
    void makeMove(int row, int column, const moves::Choice& move, Out& out) const;
    template <typename Out>
    void useBlankPen(int background, Out& out);
    template <typename Out>
    void put(const console::Cell& cell, const Look& look, int row, int column, Out& out);
    void markErased(int row, int fromColumn, int toColumn);
    int commonBackground(const console::Screen& screen, int fromRow, int fromColumn,
                         int toRow) const;

    Look& shown(int row, int column) {
        return shown_
            .cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
    }
    const Look& shown(int row, int column) const {
        return shown_
            .cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
    }

    TerminalSequences sequences_;
    // The looks of a character (its `character` left 0) in each of the 256 colour
    // combinations, foreground + 16 × background + 128 for blink, and of a blank in each
    // background, as this terminal shows them.
    std::array<Look, 256> colourLooks_{};
    std::array<Look, 8> blankLooks_{};
    TerminalViewport viewport_;
    Shown shown_;

    bool terminalSetUp_ = false;  // autowrap off and scroll region sent since the last repaint
    bool everSetUp_ = false;
    bool scrollRegionSet_ = false;
    int regionSent_ = 0;  // the bottom of the scroll region sent, 0 for none
    bool repaintAll_ = false;
    bool autowrapChanged_ = false;
    // The bytes that show each character in the codeset they were looked up for.
    bool glyphsKnown_ = false;
    Codeset glyphsCodeset_;
    std::array<std::string_view, 256> glyphs_{};
    std::array<std::uint8_t, 256> glyphBytes_{};  // their lengths
    int shortestGlyph_ = 1;                       // the fewest bytes any of them takes
    bool wrapsAtOnce_ = false;
    int leastMoveRight_ = 0;  // TerminalSequences::leastMoveRight
    // The model's rows as the last render saw them, and whether each row has been drawn
    // since what the terminal shows there last changed otherwise.
    std::array<std::array<console::Cell, console::Screen::COLUMNS>, console::Screen::ROWS>
        lastRows_{};
    std::array<bool, console::Screen::ROWS> rowClean_{};
    // The stamps of those rows (console::Screen::rowStamp).
    std::array<std::uint64_t, console::Screen::ROWS> lastStamps_{};
    // The looks of the model's rows (looksOf), and the stamp of the cells they were
    // worked out for.
    std::array<LookRow, console::Screen::ROWS> modelLooks_{};
    std::array<std::uint64_t, console::Screen::ROWS> lookStamps_{};
    std::array<bool, console::Screen::ROWS> looksMade_{};
    // Where the program started writing, in the model's rows (above row 1 once scrolled
    // away); until then nothing is known to be written.
    bool started_ = false;
    int startRow_ = 1;
    int startColumn_ = 1;
    bool attributesChanged_ = false;
    // The middles of rows drawn while the frame being drawn whole is weighed; kept only
    // for that frame (`middlesUsed_` of them, the rest room for the next).
    bool middlesKept_ = false;
    std::uint64_t renders_ = 0;
    std::array<RowFacts, console::Screen::ROWS> rowFacts_{};
    ShownRow erasedRow_{};  // one blank all along, for markErased
    ShownRow lookRow_{};    // one look all along, for allAre
    std::vector<MiddleDrawn> middles_;
    std::size_t middlesUsed_ = 0;
    std::array<int, console::Screen::ROWS> lastMiddle_{};
    std::uint64_t scrollsSeen_ = 0;
    std::uint64_t clearsSeen_ = 0;
};

}  // namespace terminal
