/*
 * Builds a table from byte sequences to keys out of a terminal's description and looks sequences
 * up in it. The static of() asks the entry for each capability listed below and hands what it gets
 * to add(), which brings the sequence to its ESC form or drops it. Since the table holds ESC forms
 * alone, a lookup must use that form too.
 */
#include "tty/terminfo_key_strings.h"

#include "tty/terminfo_entry.h"

namespace terminal {

namespace {

struct Capability {
    const char* name;
    console::Key key;
};

using console::Key;
using console::KeyCode;

// The editing keys of the line editor, and the keys it ignores (F1-F12); the last four
// are the Ctrl forms that some descriptions list as extended capabilities.
const Capability CAPABILITIES[] = {
    {"kcub1", Key::of(KeyCode::Left)},
    {"kcuf1", Key::of(KeyCode::Right)},
    {"kcuu1", Key::of(KeyCode::Up)},
    {"kcud1", Key::of(KeyCode::Down)},
    {"khome", Key::of(KeyCode::Home)},
    {"kend", Key::of(KeyCode::End)},
    {"kich1", Key::of(KeyCode::Insert)},
    {"kdch1", Key::of(KeyCode::Delete)},
    {"kpp", Key::of(KeyCode::PageUp)},
    {"knp", Key::of(KeyCode::PageDown)},
    {"kbs", Key::of(KeyCode::Backspace)},
    {"kent", Key::of(KeyCode::Enter)},
    {"kf1", Key::function(1)},
    {"kf2", Key::function(2)},
    {"kf3", Key::function(3)},
    {"kf4", Key::function(4)},
    {"kf5", Key::function(5)},
    {"kf6", Key::function(6)},
    {"kf7", Key::function(7)},
    {"kf8", Key::function(8)},
    {"kf9", Key::function(9)},
    {"kf10", Key::function(10)},
    {"kf11", Key::function(11)},
    {"kf12", Key::function(12)},
    {"kLFT5", Key::of(KeyCode::CtrlLeft)},
    {"kRIT5", Key::of(KeyCode::CtrlRight)},
    {"kHOM5", Key::of(KeyCode::CtrlHome)},
    {"kEND5", Key::of(KeyCode::CtrlEnd)},
};

constexpr char ESC = 0x1B;
constexpr auto CSI_8BIT = static_cast<char>(0x9B);
constexpr auto SS3_8BIT = static_cast<char>(0x8F);

}  // namespace

TerminfoKeyStrings TerminfoKeyStrings::of(const TerminfoEntry& entry) {
    TerminfoKeyStrings keys;
    // The order of the table counts: when a description gives one string to two capabilities, the
    // earlier row wins, because add() keeps the first.
    for (const Capability& capability : CAPABILITIES) {
        if (std::optional<std::string> sequence = entry.string(capability.name))
            keys.add(*sequence, capability.key);
    }
    return keys;
}

void TerminfoKeyStrings::add(std::string_view sequence, console::Key key) {
    std::string normal;
    if (sequence.size() >= 2 && sequence[0] == ESC) {
        normal = std::string(sequence);
    } else if (sequence.size() >= 2 && (sequence[0] == CSI_8BIT || sequence[0] == SS3_8BIT)) {
        // The bytes 9B 44 are stored as ESC [ D, so an 8-bit and a 7-bit listing of one sequence
        // meet in the duplicate check below.
        normal = std::string(1, ESC) + (sequence[0] == CSI_8BIT ? '[' : 'O');
        normal += sequence.substr(1);
    } else {
        return;
    }
    if (find(normal)) return;  // the first key named for a sequence keeps it
    keys_.emplace_back(std::move(normal), key);
}

// Compares whole sequences. The beginning of a stored sequence gives nullopt just as an unknown
// one does, so the result does not tell that more bytes could complete a key.
std::optional<console::Key> TerminfoKeyStrings::find(std::string_view sequence) const {
    for (const auto& [bytes, key] : keys_)
        if (bytes == sequence) return key;
    return std::nullopt;
}

}  // namespace terminal
