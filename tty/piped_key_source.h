#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "console/key_source.h"
#include "tty/key_decoder.h"

namespace terminal {

// Keys from an input that is not a terminal (a pipe, a file): every byte is a key, as
// typed on a terminal, except that a line feed is Enter (CR LF too, as one Enter) and an
// ESC is the Esc key, not the start of a sequence; UTF-8 text is decoded alike.
// A last line without a line feed still ends with Enter; then the input has ended.
class PipedKeySource : public console::KeySource {
  public:
    // Typed characters outside ASCII are read in `codeset`.
    explicit PipedKeySource(int fd, Codeset codeset = Codeset())
        : fd_(fd), decoder_(KeyDecoder::Escapes::AreKeys, codeset) {}

    console::Key nextKey() override;
    bool keyReady() override;
    // Nothing is typed ahead on a pipe or a file: its keys are all meant for the program.
    void discardTypeAhead() override {}

  private:
    bool fill();  // false at the end of the input
    void decode(std::uint8_t byte);

    int fd_;
    std::array<char, 4096> buffer_{};
    std::size_t next_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
    bool lineOpen_ = false;     // bytes since the last line feed
    bool afterReturn_ = false;  // the last byte was a CR
    KeyDecoder decoder_;
};

}  // namespace terminal
