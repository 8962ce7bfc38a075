#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/key.h"

namespace terminal {

class TerminfoEntry;

// The key strings a terminal's terminfo entry lists (the sequences of kcub1, khome, kich1,
// kbs, ...), which the key decoder takes before the common forms it knows. A sequence
// begins with ESC (an 8-bit CSI or SS3 is kept in its ESC [ or ESC O form). A key of one
// byte is not taken from a description: kbs is ^H or ^? (both Backspace already), and a
// description that gives a cursor key as a control byte (adm3a: ^H ^J ^K ^L) must not
// change the meaning of the line editor's control keys.
class TerminfoKeyStrings {
  public:
    TerminfoKeyStrings() = default;
    // The key capabilities of `entry`.
    static TerminfoKeyStrings of(const TerminfoEntry& entry);

    // Adds one sequence; a sequence of no form above is left out.
    void add(std::string_view sequence, console::Key key);
    std::optional<console::Key> find(std::string_view sequence) const;
    bool empty() const { return keys_.empty(); }

  private:
    std::vector<std::pair<std::string, console::Key>> keys_;
};

}  // namespace terminal
