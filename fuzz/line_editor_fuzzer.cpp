// The line editor on arbitrary key sequences, typed into a line input of the console that
// starts anywhere on a screen full of other text. Before every key is read, the editor
// and the screen are checked against a second editor fed the same keys: at most 255
// characters, the cursor within the text, the echo showing exactly the text (and blanks
// where a longer text stood), the cursor on the editing position; and, once the line is
// over, every other cell as it was, moved only by the scrolls.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/answer_rules.h"
#include "console/console.h"
#include "console/line_editor.h"
#include "console/run_end.h"
#include "fuzz_check.h"
#include "testing/model_console.h"

namespace {

using console::Attribute;
using console::Cell;
using console::EditOutcome;
using console::EditResult;
using console::Key;
using console::KeyCode;
using console::Screen;

constexpr long TEXT_AREA_CELLS = Screen::TEXT_ROWS * Screen::COLUMNS;
constexpr Attribute PATTERN_ATTRIBUTE{3, 5, true};

// What the screen held before the input, cell by cell from the top left corner.
FUZZ_ORACLE_HELPER Cell patternCell(long offset) {
    return Cell{static_cast<std::uint8_t>('a' + offset % 26), PATTERN_ATTRIBUTE};
}

FUZZ_ORACLE_HELPER long offsetOf(int row, int column) {
    return static_cast<long>(row - 1) * Screen::COLUMNS + (column - 1);
}

// The control characters a line may hold: Ctrl+A, D, O, P, Q, S and V to Z.
FUZZ_ORACLE_HELPER bool allowedInText(unsigned char c) {
    if (c >= 0x20) return true;
    for (unsigned char allowed : {1, 4, 15, 16, 17, 19, 22, 23, 24, 25, 26})
        if (c == allowed) return true;
    return false;
}

FUZZ_ORACLE std::vector<Key> keysOf(const std::uint8_t* data, std::size_t size) {
    constexpr int CODES = static_cast<int>(KeyCode::EndOfInput) + 1;
    std::vector<Key> keys;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] < 0xE0) {
            keys.push_back(Key::text(data[i]));
            continue;
        }
        const auto code = static_cast<KeyCode>((data[i] - 0xE0) % CODES);
        const std::uint8_t character = i + 1 < size ? data[i + 1] : 0;
        if (code == KeyCode::Character || code == KeyCode::Function) {
            keys.push_back(Key{code, character});
            ++i;
        } else {
            keys.push_back(Key::of(code));
        }
    }
    return keys;
}

// Cell by cell, as the oracle compares them: Cell's own comparison is traced.
FUZZ_ORACLE_HELPER bool sameCell(const Cell& a, const Cell& b) {
    return a.character == b.character && a.attribute.foreground == b.attribute.foreground &&
           a.attribute.background == b.attribute.background &&
           a.attribute.blink == b.attribute.blink;
}

// A screen full of the pattern, made once and copied for every input.
FUZZ_ORACLE const Screen& patternScreen() {
    static const Screen pattern = [] {
        Screen screen;
        for (int r = 1; r <= Screen::ROWS; ++r)
            for (int c = 1; c <= Screen::COLUMNS; ++c)
                screen.setCell(r, c, patternCell(offsetOf(r, c)));
        return screen;
    }();
    return pattern;
}

class CountingDisplay : public console::Display {
  public:
    void present(const Screen&) override {}
    void beep() override { ++beeps; }
    int beeps = 0;
};

// Hands out the keys and checks, before each, that the console shows what the second
// editor holds: the cells the last key can have changed, the cursor and the beeps after
// every key, and the whole screen once the line is over.
class CheckedKeys : public console::KeySource {
  public:
    CheckedKeys(std::vector<Key> keys, const console::Console& console,
                const CountingDisplay& display, std::string prefix)
        : keys_(std::move(keys)),
          console_(console),
          display_(display),
          prefix_(std::move(prefix)),
          startOffset_(offsetOf(console.screen().cursorRow(), console.screen().cursorColumn())),
          startScrolls_(console.screen().scrollCount()) {}

    FUZZ_ORACLE console::Key nextKey() override {
        if (checking_) checkLastKey();
        if (next_ == keys_.size()) {
            if (checking_) checkWholeScreen(editor_.text(), editor_.cursor(), longest_);
            return Key::of(KeyCode::EndOfInput);
        }
        const Key key = keys_[next_++];
        if (checking_) follow(key);
        return key;
    }
    void discardTypeAhead() override { next_ = keys_.size(); }

    // The answer the first line gave, once Enter ended it.
    const std::optional<std::string>& enteredText() const { return entered_; }

  private:
    // Feeds the key to the second editor and notes what the console may change for it.
    // A key that ends the line is the last one checked: the screen, still as it stood
    // before that key, is checked whole.
    FUZZ_ORACLE void follow(const Key& key) {
        changedFrom_ = changedTo_ = 0;
        labelsChanged_ = false;
        if (key.code == KeyCode::None) return;  // the console waits again
        if (key.code == KeyCode::Break) {
            checkWholeScreen(editor_.text(), editor_.cursor(), longest_);
            checking_ = false;
            return;
        }
        before_.assign(editor_.text());
        const std::size_t cursorBefore = editor_.cursor();
        const EditResult result = editor_.apply(key);
        const std::string& after = editor_.text();

        FUZZ_REQUIRE(after.size() <= console::MAX_INPUT_LENGTH, "at most 255 characters");
        FUZZ_REQUIRE(editor_.cursor() <= after.size(), "the cursor stays within the text");
        switch (result.outcome) {
            case EditOutcome::Edited:
                FUZZ_REQUIRE(
                    result.from <= before_.size() && result.from <= after.size() &&
                        std::equal(before_.begin(), before_.begin() + result.from, after.begin()),
                    "an edit changes nothing before the place it reports");
                // Only the place reported onwards can have changed: the rest of the text
                // was allowed when it was written.
                for (std::size_t i = result.from; i < after.size(); ++i)
                    FUZZ_REQUIRE(allowedInText(static_cast<unsigned char>(after[i])),
                                 "no key leaves a control character of its own in the text");
                changedFrom_ = result.from;
                changedTo_ = std::max(before_.size(), after.size());
                break;
            case EditOutcome::Beep:
                ++beeps_;
                [[fallthrough]];
            case EditOutcome::Nothing:
                FUZZ_REQUIRE(after == before_ && editor_.cursor() == cursorBefore,
                             "a key that changes nothing moves nothing");
                break;
            case EditOutcome::Moved:
                FUZZ_REQUIRE(after == before_, "a move leaves the text alone");
                break;
            case EditOutcome::ToggleKeyLabels:
                labelsShown_ = !labelsShown_;
                labelsEverShown_ = true;
                labelsChanged_ = true;
                break;
            case EditOutcome::Enter:
                entered_ = after;
                [[fallthrough]];
            case EditOutcome::Interrupt:
            case EditOutcome::EndOfInput:
                checkWholeScreen(before_, cursorBefore, longest_);
                checking_ = false;
                break;
        }
        longest_ = std::max(longest_, after.size());
    }

    // Where the prefix, the echo and its end stand now, as offsets from the top left
    // corner of the text area; the scrolls move them up a row each.
    struct Layout {
        long scrolls;
        long prefix;
        long echo;
        long echoEnd;
    };
    FUZZ_ORACLE Layout layout(std::size_t longest) const {
        const long scrolls = static_cast<long>(console_.screen().scrollCount() - startScrolls_);
        const long prefix = startOffset_ - scrolls * Screen::COLUMNS;
        const long echo = prefix + static_cast<long>(prefix_.size());
        return Layout{scrolls, prefix, echo, echo + static_cast<long>(longest)};
    }

    // The cells from offset `first` to `last` (text area only) against what they must
    // show: the echo of `text` and blanks where a longer text stood, the prompt, the
    // pattern the screen held, and blanks scrolled in under the echo.
    FUZZ_ORACLE void checkCells(long first, long last, const std::string& text,
                                const Layout& at) const {
        const Screen& screen = console_.screen();
        const Attribute echo = console_.attribute();
        first = std::max(first, 0L);
        last = std::min(last, TEXT_AREA_CELLS);
        const long scrolledBy = at.scrolls * Screen::COLUMNS;
        for (long rowStart = first - first % Screen::COLUMNS; rowStart < last;
             rowStart += Screen::COLUMNS) {
            const auto& cells = screen.rowCells(static_cast<int>(rowStart / Screen::COLUMNS) + 1);
            for (long q = std::max(first, rowStart); q < std::min(last, rowStart + Screen::COLUMNS);
                 ++q) {
                Cell expected;
                if (q >= at.echo && q < at.echoEnd) {
                    const auto i = static_cast<std::size_t>(q - at.echo);
                    expected =
                        Cell{static_cast<std::uint8_t>(i < text.size() ? text[i] : ' '), echo};
                } else if (q >= at.prefix && q < at.echo) {
                    expected = Cell{static_cast<std::uint8_t>(prefix_[q - at.prefix]), echo};
                } else if (q + scrolledBy < TEXT_AREA_CELLS) {
                    expected = patternCell(q + scrolledBy);
                } else {
                    expected = Cell{' ', echo};  // scrolled in under the echo
                }
                FUZZ_REQUIRE(sameCell(cells[q - rowStart], expected),
                             "the screen shows the text and nothing else changed");
            }
        }
    }

    FUZZ_ORACLE void checkKeyLabelRow() const {
        const auto& cells = console_.screen().rowCells(Screen::KEY_LABEL_ROW);
        for (int column = 1; column <= Screen::COLUMNS; ++column) {
            const Cell& cell = cells[column - 1];
            if (!labelsEverShown_)
                FUZZ_REQUIRE(sameCell(cell, patternCell(TEXT_AREA_CELLS + column - 1)),
                             "the key-label row is left alone");
            else if (!labelsShown_)
                FUZZ_REQUIRE(cell.character == ' ', "hidden key labels leave a blank row");
        }
    }

    FUZZ_ORACLE void checkCursorAndBeeps(std::size_t cursor, const Layout& at) const {
        const Screen& screen = console_.screen();
        FUZZ_REQUIRE(display_.beeps == beeps_, "every refused key beeps, and only those");
        FUZZ_REQUIRE(screen.cursorRow() <= Screen::TEXT_ROWS, "the cursor stays in the text area");
        FUZZ_REQUIRE(offsetOf(screen.cursorRow(), screen.cursorColumn()) ==
                         at.echo + static_cast<long>(cursor),
                     "the cursor stands on the editing position");
    }

    // After a key: the part of the echo it can have changed, the key-label row when it
    // was toggled, the cursor and the beeps.
    FUZZ_ORACLE void checkLastKey() const {
        const Layout at = layout(longest_);
        if (changedTo_ > changedFrom_)
            checkCells(at.echo + static_cast<long>(changedFrom_),
                       at.echo + static_cast<long>(changedTo_), editor_.text(), at);
        if (labelsChanged_) checkKeyLabelRow();
        checkCursorAndBeeps(editor_.cursor(), at);
    }

    FUZZ_ORACLE void checkWholeScreen(const std::string& text, std::size_t cursor,
                                      std::size_t longest) const {
        const Layout at = layout(longest);
        checkCells(0, TEXT_AREA_CELLS, text, at);
        checkKeyLabelRow();
        checkCursorAndBeeps(cursor, at);
    }

    std::vector<Key> keys_;
    std::size_t next_ = 0;
    const console::Console& console_;
    const CountingDisplay& display_;
    std::string prefix_;
    long startOffset_;
    std::uint64_t startScrolls_;

    console::LineEditor editor_;
    std::string before_;
    bool checking_ = true;
    std::size_t longest_ = 0;
    std::size_t changedFrom_ = 0;
    std::size_t changedTo_ = 0;
    bool labelsChanged_ = false;
    int beeps_ = 0;
    bool labelsShown_ = false;
    bool labelsEverShown_ = false;
    std::optional<std::string> entered_;
};

// Hands the keys to the checker once the console exists.
class LateKeys : public console::KeySource {
  public:
    Key nextKey() override { return keys->nextKey(); }
    void discardTypeAhead() override { keys->discardTypeAhead(); }
    CheckedKeys* keys = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    // Where the line starts, its colours and its prompt, then the keys.
    const int row = 1 + data[0] % Screen::TEXT_ROWS;
    const int column = 1 + data[1] % Screen::PENDING_WRAP_COLUMN;
    const int foreground = data[2] % 32;
    const bool showMarker = (data[3] & 1) != 0;
    const std::string prompt = (data[3] & 2) != 0 ? "PROMPT " : "";

    testing_support::ModelConsole<LateKeys, CountingDisplay> run;
    run.screen = patternScreen();
    run.screen.moveCursor(row, column);
    console::Console& console = run.console;
    console.setColors(foreground, (data[3] >> 2) % 16);
    CheckedKeys keys(keysOf(data + 4, size - 4), console, run.display,
                     prompt + (showMarker ? "? " : ""));
    run.keys.keys = &keys;

    try {
        const std::string answer = console.readText(prompt, showMarker);
        FUZZ_REQUIRE(keys.enteredText().has_value(), "only Enter ends the input");
        // A refused first line is asked again; the answer then comes from a later one.
        const std::optional<std::string> first = console::parseTextAnswer(*keys.enteredText());
        FUZZ_REQUIRE(!first || *first == answer,
                     "the answer is the text of the line taken by the text rules");
    } catch (const console::RunEnded&) {
    }
    return 0;
}
