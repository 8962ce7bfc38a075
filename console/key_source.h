#pragma once

#include <deque>
#include <string_view>

#include "key.h"

namespace console {

// Where the console's keys come from: the terminal, a pipe, or a test's script.
class KeySource {
  public:
    virtual ~KeySource() = default;
    // Waits for the next key. May return KeyCode::None when the wait is cut short, so
    // that the caller can look at the interrupt flag and the screen size again.
    virtual Key nextKey() = 0;
    // Drops every key typed so far and not yet read.
    virtual void discardTypeAhead() = 0;
};

// Keys given in advance; once they are used up the input has ended.
class ScriptedKeys : public KeySource {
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

}  // namespace console
