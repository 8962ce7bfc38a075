#pragma once

#include <array>
#include <cstddef>

#include "console/key_source.h"
#include "terminal/utf8_character.h"

namespace terminal {

// Keys from an input that is not a terminal (a pipe, a file): every byte is a key, as
// typed on a terminal, except that a line feed is Enter (CR LF too, as one Enter); UTF-8
// text is decoded alike.
// A last line without a line feed still ends with Enter; then the input has ended.
class StreamKeySource : public console::KeySource {
  public:
    explicit StreamKeySource(int fd) : fd_(fd) {}

    console::Key nextKey() override;
    // Nothing is typed ahead on a stream: its keys are all meant for the program.
    void discardTypeAhead() override {}

  private:
    bool fill();  // false at the end of the input

    int fd_;
    std::array<char, 4096> buffer_{};
    std::size_t next_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
    bool lineOpen_ = false;     // bytes since the last line feed
    bool afterReturn_ = false;  // the last byte was a CR
    Utf8Character utf8_;
};

}  // namespace terminal
