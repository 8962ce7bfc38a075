// The renderer against the copy of it kept from when a cell's look was one word
// (bench/renderer_copy/looks_renderer.h): the two are set up alike (the same terminal
// description, size and row offset) and given the same frames and the same events (the
// terminal given back and taken again, resized), and must send the same bytes: every
// frame, the row offset after it, and the bytes that give the terminal back. What the
// bytes make the terminal show is renderer_fuzzer's business; here only that the renderer
// still sends what it sent.
//
// Input: as renderer_fuzzer's (see its header comment; renderer_input.h reads it), so
// that either target's findings and corpus serve the other. The terminal's own ways (its
// tty, where its cursor stands) say nothing to the renderers and are read only to keep
// the layout.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "bench/renderer_copy/looks_renderer.h"
#include "console/screen.h"
#include "fuzz_check.h"
#include "renderer_input.h"
#include "terminal/terminal_renderer.h"

namespace {

using renderer_input::Found;

// The bytes shown around where two strings first differ.
constexpr std::size_t BEFORE = 24;
constexpr std::size_t AFTER = 40;

// One line of each: the bytes before the first that differs, a bar, and those from it on.
NOT_TRACED void printAround(const char* who, std::string_view bytes, std::size_t at) {
    const std::size_t from = at > BEFORE ? at - BEFORE : 0;
    const std::size_t to = std::min(bytes.size(), at + AFTER);
    const std::string after =
        at < bytes.size() ? renderer_input::escaped(bytes.substr(at, to - at)) : " (the end)";
    std::fprintf(stderr, "  %s (%zu bytes): %s%s |%s%s\n", who, bytes.size(), from > 0 ? "..." : "",
                 renderer_input::escaped(bytes.substr(from, at - from)).c_str(), after.c_str(),
                 to < bytes.size() ? " ..." : "");
}

// Both renderers given the same events; each result compared as it comes.
class Run {
  public:
    explicit Run(const renderer_input::Decoder& decoder)
        : screen_(decoder.screen()),
          renderer_(decoder.start().rows, decoder.start().columns, decoder.start().terminal.can),
          copy_(decoder.start().rows, decoder.start().columns, decoder.start().terminal.can) {
        renderer_.setRowOffset(decoder.start().rowOffset);
        copy_.setRowOffset(decoder.start().rowOffset);
        compareOffsets("at start");
    }

    void present() {
        ++presents_;
        frame_.clear();
        copyFrame_.clear();
        renderer_.render(screen_, frame_);
        copy_.render(screen_, copyFrame_);
        compare("the frames", "", frame_, copyFrame_);
        compareOffsets("after it");
        compareRestores("after it");
    }
    void handBack(const std::optional<Found>&) {
        compareRestores("the terminal given back after it");
        renderer_.repaint();
        copy_.repaint();
    }
    void resize(int rows, int columns, const Found&) {
        renderer_.resize(rows, columns);
        copy_.resize(rows, columns);
        compareOffsets("the terminal resized after it");
    }

  private:
    // `when` (after a comma) says when, where it is not at the present itself.
    FUZZ_ORACLE void compare(const char* what, const char* when, const std::string& bytes,
                             const std::string& copied) const {
        if (bytes == copied) return;
        const auto differs =
            std::mismatch(bytes.begin(), bytes.end(), copied.begin(), copied.end());
        const auto at = static_cast<std::size_t>(differs.first - bytes.begin());
        std::fprintf(stderr, "present %d%s%s: %s differ from byte %zu on\n", presents_,
                     *when != 0 ? ", " : "", when, what, at);
        printAround("renderer", bytes, at);
        printAround("copy    ", copied, at);
        FUZZ_REQUIRE(false, "the renderer sends the bytes its copy sends");
    }
    FUZZ_ORACLE void compareRestores(const char* when) const {
        const std::string bytes = renderer_.restoreSequence();
        const std::string copied = copy_.restoreSequence();
        compare("the bytes that give the terminal back", when, bytes, copied);
    }
    FUZZ_ORACLE void compareOffsets(const char* when) const {
        if (renderer_.rowOffset() == copy_.rowOffset()) return;
        std::fprintf(stderr, "present %d, %s: row offset %d, the copy's %d\n", presents_, when,
                     renderer_.rowOffset(), copy_.rowOffset());
        FUZZ_REQUIRE(false, "the renderer puts the model's rows where its copy does");
    }

    const console::Screen& screen_;
    terminal::TerminalRenderer renderer_;
    looks_copy::TerminalRenderer copy_;
    std::string frame_;
    std::string copyFrame_;
    int presents_ = 0;  // counted from 1; 0 before the first
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    renderer_input::Decoder decoder(data, size);
    Run run(decoder);
    while (!decoder.ended()) decoder.apply(run);
    run.present();
    return 0;
}
