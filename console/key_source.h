#pragma once

#include <string_view>

#include "console/key.h"

namespace console {

// Where the console's keys come from: the terminal, a pipe, or a test's script.
class KeySource {
  public:
    virtual ~KeySource() = default;
    // Waits for the next key. May return KeyCode::None when the wait is cut short, so
    // that the caller can look at the interrupt flag and the screen size again.
    virtual Key nextKey() = 0;
    // True when `nextKey` would give a key at once, without waiting: the console shows
    // the screen only before a wait. It looks without waiting itself. A source that
    // cannot tell says false, and the screen is shown before every key.
    virtual bool keyReady() { return false; }
    // True when the break key has come since the last call. A source that reads a
    // terminal looks there without waiting and keeps every other key it reads for
    // `nextKey`, in order; the others say false and give the break key in its turn.
    // Called at every interrupt check, in the search's every trial too: it must cost
    // next to nothing when no key has come.
    virtual bool breakArrived() { return false; }
    // Drops every key typed so far and not yet read.
    virtual void discardTypeAhead() = 0;
};

}  // namespace console
