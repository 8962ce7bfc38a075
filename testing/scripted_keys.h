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
    // Each byte of `typed` is one key, as the key decoder gives it ('\r' Enter, '\b'
    // Backspace, '\t' Tab, '\x1b' Escape, '\x1c' Break), a line feed too is Enter, and
    // a UTF-8 character is one key.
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
