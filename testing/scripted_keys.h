#pragma once

#include <deque>
#include <string_view>

#include "console/key_source.h"

namespace testing_support {

using console::Key;
using console::KeyCode;

// Keys given in advance; once they are used up the input has ended.
class ScriptedKeys : public console::KeySource {
  public:
    ScriptedKeys() = default;
    // Each character of `typed` is one key: '\n' or '\r' is Enter, '\b' Backspace,
    // '\t' Tab, '\x1b' Escape, other bytes are characters.
    explicit ScriptedKeys(std::string_view typed) { type(typed); }

    void type(std::string_view typed);
    void press(Key key) { keys_.push_back(key); }

    Key nextKey() override;
    void discardTypeAhead() override { keys_.clear(); }

    bool empty() const { return keys_.empty(); }
    std::size_t remaining() const { return keys_.size(); }

  private:
    std::deque<Key> keys_;
};

}  // namespace testing_support
