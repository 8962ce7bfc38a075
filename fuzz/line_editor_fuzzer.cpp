// The line editor on arbitrary key sequences, typed into a line input of the console that
// starts anywhere on a screen full of other text. Before every key is read, the editor
// and the screen are checked against a second editor fed the same keys: at most 255
// characters, the cursor within the text, the echo showing exactly the text (and blanks
// where a longer text stood), the cursor on the editing position, and every other cell
// as it was, moved only by the scrolls.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/answer_rules.h"
#include "console/console.h"
#include "console/line_editor.h"
#include "console/run_end.h"
#include "fuzz_check.h"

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
Cell patternCell(long offset) {
    return Cell{static_cast<std::uint8_t>('a' + offset % 26), PATTERN_ATTRIBUTE};
}

long offsetOf(int row, int column) {
    return static_cast<long>(row - 1) * Screen::COLUMNS + (column - 1);
}

// The control characters a line may hold: Ctrl+A, D, O, P, Q, S and V to Z.
bool allowedInText(unsigned char c) {
    if (c >= 0x20) return true;
    for (unsigned char allowed : {1, 4, 15, 16, 17, 19, 22, 23, 24, 25, 26})
        if (c == allowed) return true;
    return false;
}

std::vector<Key> keysOf(const std::uint8_t* data, std::size_t size) {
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

class CountingDisplay : public console::Display {
  public:
    void present(const Screen&) override {}
    void beep() override { ++beeps; }
    int beeps = 0;
};

// Hands out the keys and checks, before each, that the console shows what the second
// editor holds.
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

    console::Key nextKey() override {
        // The whole screen now and then and before the last key; the echo before every key.
        const bool whole = (next_ & (next_ + 1)) == 0 || next_ + 1 >= keys_.size();
        if (checking_) check(whole);
        if (next_ == keys_.size()) return Key::of(KeyCode::EndOfInput);
        const Key key = keys_[next_++];
        if (checking_) follow(key);
        return key;
    }
    void discardTypeAhead() override { next_ = keys_.size(); }

    // The answer the first line gave, once Enter ended it.
    const std::optional<std::string>& enteredText() const { return entered_; }

  private:
    void follow(const Key& key) {
        if (key.code == KeyCode::None) return;  // the console waits again
        if (key.code == KeyCode::Break) {
            checking_ = false;
            return;
        }
        const std::string before = editor_.text();
        const std::size_t cursorBefore = editor_.cursor();
        const EditResult result = editor_.apply(key);
        const std::string& after = editor_.text();

        FUZZ_REQUIRE(after.size() <= console::MAX_INPUT_LENGTH, "at most 255 characters");
        FUZZ_REQUIRE(editor_.cursor() <= after.size(), "the cursor stays within the text");
        for (char c : after)
            FUZZ_REQUIRE(allowedInText(static_cast<unsigned char>(c)),
                         "no key leaves a control character of its own in the text");
        switch (result.outcome) {
            case EditOutcome::Edited:
                FUZZ_REQUIRE(result.from <= before.size() && result.from <= after.size() &&
                                 before.compare(0, result.from, after, 0, result.from) == 0,
                             "an edit changes nothing before the place it reports");
                break;
            case EditOutcome::Beep:
                ++beeps_;
                [[fallthrough]];
            case EditOutcome::Nothing:
                FUZZ_REQUIRE(after == before && editor_.cursor() == cursorBefore,
                             "a key that changes nothing moves nothing");
                break;
            case EditOutcome::Moved:
                FUZZ_REQUIRE(after == before, "a move leaves the text alone");
                break;
            case EditOutcome::ToggleKeyLabels:
                labelsShown_ = !labelsShown_;
                labelsEverShown_ = true;
                break;
            case EditOutcome::Enter:
                entered_ = after;
                checking_ = false;
                break;
            case EditOutcome::Interrupt:
            case EditOutcome::EndOfInput:
                checking_ = false;
                break;
        }
        longest_ = std::max(longest_, after.size());
    }

    void check(bool wholeScreen) const {
        const Screen& screen = console_.screen();
        const std::string& text = editor_.text();
        const Attribute echo = console_.attribute();
        const long scrolls = static_cast<long>(screen.scrollCount() - startScrolls_);
        const long prefixOffset = startOffset_ - scrolls * Screen::COLUMNS;
        const long echoOffset = prefixOffset + static_cast<long>(prefix_.size());
        const long echoEnd = echoOffset + static_cast<long>(longest_);

        FUZZ_REQUIRE(display_.beeps == beeps_, "every refused key beeps, and only those");
        const long first = wholeScreen ? 0 : std::max(prefixOffset, 0L);
        const long last = wholeScreen ? TEXT_AREA_CELLS : std::min(echoEnd, TEXT_AREA_CELLS);
        for (long q = first; q < last; ++q) {
            Cell expected;
            if (q >= echoOffset && q < echoEnd) {
                const auto i = static_cast<std::size_t>(q - echoOffset);
                expected = Cell{static_cast<std::uint8_t>(i < text.size() ? text[i] : ' '), echo};
            } else if (q >= prefixOffset && q < echoOffset) {
                expected = Cell{static_cast<std::uint8_t>(prefix_[q - prefixOffset]), echo};
            } else if (q + scrolls * Screen::COLUMNS < TEXT_AREA_CELLS) {
                expected = patternCell(q + scrolls * Screen::COLUMNS);
            } else {
                expected = Cell{' ', echo};  // scrolled in under the echo
            }
            FUZZ_REQUIRE(screen.cell(static_cast<int>(q / Screen::COLUMNS) + 1,
                                     static_cast<int>(q % Screen::COLUMNS) + 1) == expected,
                         "the screen shows the text and nothing else changed");
        }
        for (int column = 1; wholeScreen && column <= Screen::COLUMNS; ++column) {
            const Cell& cell = screen.cell(Screen::KEY_LABEL_ROW, column);
            if (!labelsEverShown_)
                FUZZ_REQUIRE(cell == patternCell(TEXT_AREA_CELLS + column - 1),
                             "the key-label row is left alone");
            else if (!labelsShown_)
                FUZZ_REQUIRE(cell.character == ' ', "hidden key labels leave a blank row");
        }

        const long cursor = echoOffset + static_cast<long>(editor_.cursor());
        FUZZ_REQUIRE(screen.cursorRow() <= Screen::TEXT_ROWS, "the cursor stays in the text area");
        FUZZ_REQUIRE(offsetOf(screen.cursorRow(), screen.cursorColumn()) == cursor,
                     "the cursor stands on the editing position");
    }

    std::vector<Key> keys_;
    std::size_t next_ = 0;
    const console::Console& console_;
    const CountingDisplay& display_;
    std::string prefix_;
    long startOffset_;
    std::uint64_t startScrolls_;

    console::LineEditor editor_;
    bool checking_ = true;
    std::size_t longest_ = 0;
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

    Screen screen;
    for (int r = 1; r <= Screen::ROWS; ++r)
        for (int c = 1; c <= Screen::COLUMNS; ++c)
            screen.setCell(r, c, patternCell(offsetOf(r, c)));
    screen.moveCursor(row, column);

    LateKeys late;
    CountingDisplay display;
    console::InterruptFlag interrupt;
    console::Console console(screen, late, display, interrupt,
                             console::Console::Options{std::chrono::milliseconds{0}});
    console.setColors(foreground, (data[3] >> 2) % 16);
    CheckedKeys keys(keysOf(data + 4, size - 4), console, display,
                     prompt + (showMarker ? "? " : ""));
    late.keys = &keys;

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
