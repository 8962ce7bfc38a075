/*
 * Loads a terminal's terminfo entry and answers queries for its flags, numbers and strings. The
 * curses lookups read the global cur_term, so each query first makes its own entry current, which
 * lets several entries exist side by side. An entry owns its description and frees it on
 * destruction; strings come back as copies with their padding marks removed.
 */
#include "terminal/terminfo_entry.h"

#include <curses.h>
#include <term.h>

#include <utility>

namespace terminal {

namespace {

// tigetstr answers (char*)-1 for a name that is not a string capability.
bool present(const char* value) {
    return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

}  // namespace

std::optional<TerminfoEntry> TerminfoEntry::load(const std::string& name) {
    if (name.empty()) return std::nullopt;
    // setupterm replaces cur_term, so the previous one is kept and put back whether loading
    // succeeds or not.
    TERMINAL* before = cur_term;
    int error = 0;
    // With an error pointer given, setupterm reports instead of writing and exiting.
    if (setupterm(const_cast<char*>(name.c_str()), -1, &error) != OK || error != 1) {
        set_curterm(before);
        return std::nullopt;
    }
    TERMINAL* loaded = cur_term;
    set_curterm(before);
    return TerminfoEntry(name, loaded);
}

TerminfoEntry::TerminfoEntry(TerminfoEntry&& other) noexcept
    : name_(std::move(other.name_)), description_(std::exchange(other.description_, nullptr)) {}

TerminfoEntry& TerminfoEntry::operator=(TerminfoEntry&& other) noexcept {
    // The old description passes to the other entry, whose destructor frees it.
    std::swap(name_, other.name_);
    std::swap(description_, other.description_);
    return *this;
}

TerminfoEntry::~TerminfoEntry() {
    if (description_ == nullptr) return;
    // Otherwise cur_term would go on pointing at freed memory.
    if (cur_term == description_) set_curterm(nullptr);
    del_curterm(description_);
}

void TerminfoEntry::select() const {
    set_curterm(description_);
}

bool TerminfoEntry::flag(const char* capability) const {
    select();
    // tigetflag gives 0 for an absent flag and -1 for a name that is no flag; both read as false.
    return tigetflag(capability) > 0;
}

std::optional<int> TerminfoEntry::number(const char* capability) const {
    select();
    const int value = tigetnum(capability);
    if (value < 0) return std::nullopt;
    return value;
}

std::optional<std::string> TerminfoEntry::string(const char* capability) const {
    select();
    const char* value = tigetstr(capability);
    if (!present(value)) return std::nullopt;
    return withoutPadding(value);
}

std::optional<std::string> TerminfoEntry::expand(const char* capability, int first,
                                                 int second) const {
    select();
    const char* value = tigetstr(capability);
    if (!present(value)) return std::nullopt;
    const char* expanded = tiparm(value, first, second);
    if (expanded == nullptr) return std::nullopt;
    return withoutPadding(expanded);
}

// A mark such as $<5> is a delay meant for tputs; sent as it stands, its characters would go out
// as text. ESC [ H $<5> becomes ESC [ H, while a $< with no closing > is kept.
std::string withoutPadding(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
            const std::size_t end = text.find('>', i + 2);
            if (end != std::string_view::npos) {
                i = end;
                continue;
            }
        }
        plain += text[i];
    }
    return plain;
}

}  // namespace terminal
