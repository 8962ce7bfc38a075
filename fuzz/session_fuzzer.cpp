// Whole runs of the program, in-process, from the opening screen on (its text, the same
// on every run, written once), typed from arbitrary key streams. A run may end only in the ways the
// program has: the answer W to the closing question, an interrupt, a fatal error (Overflow or
// Divisione per zero) or the end of the input, each as the run itself reports it. A crash, a
// sanitizer report, an unforeseen failure, or a loop that keeps asking for keys after the input has
// ended is a finding; a loop that reads no keys at all is caught by libFuzzer's -timeout.
//
// Input: every byte is a key as a script types it ('\n' and '\r' Enter, '\b' Backspace,
// '\t' Tab, ESC Esc, any other byte that character); 0xFF introduces a special key,
// whose code is the next byte (and, for a character or a function key, the byte after).
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/run_to_the_end.h"
#include "console/answer_rules.h"
#include "console/console.h"
#include "console/line_editor.h"
#include "core/circuit.h"
#include "dialogues/opening_screen.h"
#include "fuzz_check.h"
#include "testing/model_console.h"
#include "testing/scripted_keys.h"

namespace {

using Ending = app::RunOutcome::Ending;
using console::EditOutcome;
using console::Key;
using console::KeyCode;
using console::Screen;

constexpr std::uint8_t SPECIAL = 0xFF;
// After the input has ended every read gives EndOfInput; a run still asking after this
// many has lost its way out.
constexpr int READS_PAST_THE_END = 100;

// The key each byte is on its own, as a script types it; worked out once.
FUZZ_ORACLE const std::array<Key, 256>& keyOfEveryByte() {
    static const std::array<Key, 256> keys = [] {
        std::array<Key, 256> table{};
        for (int byte = 0; byte < 256; ++byte) {
            testing_support::ScriptedKeys typed(std::string(1, static_cast<char>(byte)));
            FUZZ_REQUIRE(typed.remaining() == 1, "a byte typed on its own is one key");
            table[byte] = typed.nextKey();
        }
        return table;
    }();
    return keys;
}

FUZZ_ORACLE std::vector<Key> scriptOf(const std::uint8_t* data, std::size_t size) {
    constexpr int CODES = static_cast<int>(KeyCode::EndOfInput) + 1;
    const std::array<Key, 256>& typed = keyOfEveryByte();
    std::vector<Key> keys;
    keys.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != SPECIAL || i + 1 == size) {
            keys.push_back(typed[data[i]]);
            continue;
        }
        const auto code = static_cast<KeyCode>(data[++i] % CODES);
        if ((code == KeyCode::Character || code == KeyCode::Function) && i + 1 < size)
            keys.push_back(Key{code, data[++i]});
        else
            keys.push_back(Key::of(code));
    }
    return keys;
}

// The script's keys, with the reads past the end counted and the text of the last line
// ended by Enter found (through an editor of its own) when it is asked for: the keys read
// are the first ones of the script, the type-ahead dropped ends them, and an editor over
// them, started again after each Enter, gives the line that one kept up to date key by
// key would; only a run that quits asks for it. The keys not yet read are ready, as
// typed-ahead keys are.
class WatchedKeys : public console::KeySource {
  public:
    explicit WatchedKeys(std::vector<Key> script) : script_(std::move(script)) {}

    FUZZ_ORACLE Key nextKey() override {
        if (next_ == script_.size()) {
            inputEnded_ = true;
            FUZZ_REQUIRE(++readsPastTheEnd_ <= READS_PAST_THE_END,
                         "the run keeps reading keys after the input has ended");
            return Key::of(KeyCode::EndOfInput);
        }
        const Key key = script_[next_++];
        ++read_;
        if (key.code == KeyCode::EndOfInput) inputEnded_ = true;
        return key;
    }
    bool keyReady() override { return next_ < script_.size(); }
    // The typed line is gone with the keys: no key is read after this.
    void discardTypeAhead() override { next_ = script_.size(); }

    // The keyboard is gone: the script has ended or gave the key that says so.
    bool inputEnded() const { return inputEnded_; }
    FUZZ_ORACLE std::optional<std::string> lastLine() const {
        std::optional<std::string> line;
        console::LineEditor editor;
        for (std::size_t i = 0; i < read_; ++i) {
            const Key key = script_[i];
            if (key.code != KeyCode::None && key.code != KeyCode::Break &&
                editor.apply(key).outcome == EditOutcome::Enter) {
                line = editor.text();
                editor = console::LineEditor{};
            }
        }
        return line;
    }

  private:
    std::vector<Key> script_;
    std::size_t next_ = 0;
    std::size_t read_ = 0;  // the first keys of the script, read before any was dropped
    int readsPastTheEnd_ = 0;
    bool inputEnded_ = false;
};

// The screen as it stands, for the report of a broken invariant.
FUZZ_ORACLE void printScreen(const Screen& screen) {
    std::fprintf(stderr, "screen, cursor at row %d column %d:\n", screen.cursorRow(),
                 screen.cursorColumn());
    for (int row = 1; row <= Screen::ROWS; ++row)
        std::fprintf(stderr, "%2d|%s|\n", row, screen.rowText(row).c_str());
}

FUZZ_ORACLE void checkScreen(const Screen& screen) {
    FUZZ_REQUIRE(screen.cursorRow() >= 1 && screen.cursorRow() <= Screen::TEXT_ROWS &&
                     screen.cursorColumn() >= 1 &&
                     screen.cursorColumn() <= Screen::PENDING_WRAP_COLUMN,
                 "the cursor stays in the text area");
    // Every colour is below 16 (8 for a background) exactly when the bits of all of them
    // together are: the cells are put together, byte by byte, as words, and the colours
    // of that one cell are tested.
    std::uint32_t together = 0;
    for (int row = 1; row <= Screen::ROWS; ++row)
        for (const console::Cell& cell : screen.rowCells(row))
            together |= std::bit_cast<std::uint32_t>(cell);
    const console::Attribute colours = std::bit_cast<console::Cell>(together).attribute;
    FUZZ_REQUIRE(colours.foreground < 16 && colours.background < 8, "every cell has a PC colour");
}

// The opening text reads no key, and its interrupt checks find a new flag and keys that
// give no break ahead of their turn: on every run it leaves the same screen and the same
// look of the console. It is written once, and every run starts from copies of them.
struct OpeningText {
    Screen screen;
    console::Console::Look look;
};

const OpeningText& openingText() {
    static const OpeningText written = [] {
        testing_support::ModelConsole<WatchedKeys> run(std::vector<Key>{});
        dialogues::writeOpeningText(run.console);
        return OpeningText{run.screen, run.console.look()};
    }();
    return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    testing_support::ModelConsole<WatchedKeys> run(scriptOf(data, size));
    run.screen = openingText().screen;
    run.console.takeLook(openingText().look);
    const Screen& screen = run.screen;
    const WatchedKeys& keys = run.keys;
    const console::Console& console = run.console;
    core::Circuit circuit;

    // The program says which ending ran; the screen may show any text the keys typed.
    const app::RunOutcome outcome =
        app::runToTheEnd(circuit, run.console, app::FlowStart::AfterOpeningText);
    switch (outcome.ending) {
        case Ending::Quit: {
            const std::optional<std::string> line = keys.lastLine();
            FUZZ_REQUIRE(line.has_value(), "the run ends on a typed answer");
            const std::optional<std::string> answer = console::parseTextAnswer(*line);
            FUZZ_REQUIRE(answer && (*answer == "W" || *answer == "w"),
                         "the dialogue returns only after the answer W");
            FUZZ_REQUIRE(
                console.foreground() == 7 && console.background() == 0 && console.border() == 0,
                "the run leaves the colours 7, 0, 0");
            break;
        }
        case Ending::Interrupt:
            FUZZ_REQUIRE(run.interrupt.raised(),
                         "a run ends as interrupted only after an interrupt");
            break;
        case Ending::FatalError:
            if (outcome.message != "Overflow" && outcome.message != "Divisione per zero")
                printScreen(screen);
            FUZZ_REQUIRE(outcome.message == "Overflow" || outcome.message == "Divisione per zero",
                         "the only fatal errors are Overflow and Divisione per zero");
            break;
        case Ending::EndOfInput:
            FUZZ_REQUIRE(keys.inputEnded(), "a run ends for lack of keys only when they ran out");
            break;
        case Ending::InternalError:
            std::fprintf(stderr, "internal error: %s\n", outcome.message.c_str());
            printScreen(screen);
            FUZZ_REQUIRE(false, "the run meets no unforeseen failure");
            break;
    }
    checkScreen(screen);
    return 0;
}
