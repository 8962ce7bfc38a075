#pragma once

#include <string_view>

namespace console {

// Where the console reports every line the user sends, so that the same keys given
// again from a pipe or a file run the same session to the same screens. The keys come
// as the bytes such an input holds: code page 437 characters, the control bytes of the
// line editor (0x08 Backspace, 0x14 Ctrl+T, 0x1C the break key) and a line feed for
// Enter. They come at three moments: a line ended by Enter (ending in a line feed), an
// interrupt (the line as far as it was typed, then the break key) and the key that ends
// the run after an interrupt or a fatal error (a line feed).
class SentLines {
  public:
    virtual ~SentLines() = default;
    virtual void sent(std::string_view keys) = 0;
};

}  // namespace console
