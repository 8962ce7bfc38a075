/*
 * Owns one loaded terminfo entry and answers questions about its capabilities. The curses lookups
 * work on the global `cur_term`, so the reading methods first make their own entry current, and
 * leave it so. Strings come back as copies with the padding removed. Before a string is expanded
 * with parameters, `usesOnlyNumericParameters` walks through it and refuses forms that do not fit
 * the integers passed.
 */
#include "tty/terminfo_entry.h"

#include <curses.h>
#include <term.h>

#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

namespace terminal {

namespace {

// tigetstr answers (char*)-1 for a name that is not a string capability.
bool present(const char* value) {
    // A null pointer is the answer for a string capability that this entry lacks.
    return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

}  // namespace

std::optional<TerminfoEntry> TerminfoEntry::load(const std::string& name) {
    if (name.empty()) return std::nullopt;
    // `setupterm` makes the entry it loads current. The former one is put back on success and on
    // failure, so that loading does not change what other curses calls work on.
    TERMINAL* before = cur_term;
    int error = 0;
    // With an error pointer given, setupterm reports instead of writing and exiting.
    if (setupterm(const_cast<char*>(name.c_str()), -1, &error) != OK || error != 1) {
        set_curterm(before);
        return std::nullopt;
    }
    TERMINAL* loaded = cur_term;
    set_curterm(before);
    // The new object now owns the loaded entry and frees it in its destructor.
    return TerminfoEntry(name, loaded);
}

// The source is left with a null pointer, on which its destructor does nothing; otherwise the
// entry would be freed twice.
TerminfoEntry::TerminfoEntry(TerminfoEntry&& other) noexcept
    : name_(std::move(other.name_)), description_(std::exchange(other.description_, nullptr)) {}

TerminfoEntry& TerminfoEntry::operator=(TerminfoEntry&& other) noexcept {
    // The entry held until now moves into `other` and is freed when that is destroyed.
    std::swap(name_, other.name_);
    std::swap(description_, other.description_);
    return *this;
}

TerminfoEntry::~TerminfoEntry() {
    if (description_ == nullptr) return;
    // Keeps `cur_term` from pointing at the entry once it has been freed.
    if (cur_term == description_) set_curterm(nullptr);
    del_curterm(description_);
}

void TerminfoEntry::select() const {
    set_curterm(description_);
}

bool TerminfoEntry::flag(const char* capability) const {
    select();
    // `tigetflag` answers 0 for an absent flag and -1 for a name that is not a flag; both count as
    // false.
    return tigetflag(capability) > 0;
}

std::optional<int> TerminfoEntry::number(const char* capability) const {
    select();
    const int value = tigetnum(capability);
    // Negative answers mean that the number is absent or the name is not a numeric one. Zero is a
    // real value and is passed on.
    if (value < 0) return std::nullopt;
    return value;
}

std::optional<std::string> TerminfoEntry::string(const char* capability) const {
    select();
    const char* value = tigetstr(capability);
    if (!present(value)) return std::nullopt;
    return withoutPadding(value);
}

std::optional<std::string> TerminfoEntry::expand(const char* capability, int parameter) const {
    // The count of 1 makes a string that asks for %p2 fail the check, so the 0 given here is only
    // a filler.
    return expandWith(capability, 1, parameter, 0);
}

std::optional<std::string> TerminfoEntry::expand(const char* capability, int first,
                                                 int second) const {
    return expandWith(capability, 2, first, second);
}

std::optional<std::string> TerminfoEntry::expandWith(const char* capability, int count, int first,
                                                     int second) const {
    select();
    const char* value = tigetstr(capability);
    if (!present(value)) return std::nullopt;
    // tiparm takes a parameter used as a string for a pointer: a crafted description
    // would have it read an int as one.
    if (!usesOnlyNumericParameters(value, count)) return std::nullopt;
    // The result lies in storage that curses reuses, so it is copied before another call can
    // overwrite it.
    const char* expanded = tiparm(value, first, second);
    if (expanded == nullptr) return std::nullopt;
    return withoutPadding(expanded);
}

// Follows only the depth of the parameter stack, not its values. With a count of 1, "%p1%d" goes
// from 0 to 1 and back to 0 and passes; "%d" alone would take a value that is not there and fails,
// and "%p1%s" fails because s is not a numeric conversion.
bool usesOnlyNumericParameters(std::string_view format, int count) {
    int depth = 0;
    // For each %? open: the depth its branches start from (taken after each %t).
    std::vector<int> branches;
    const auto pop = [&depth](int values) {
        depth -= values;
        return depth >= 0;
    };
    std::size_t i = 0;
    const auto next = [&]() -> int {
        return i < format.size() ? static_cast<unsigned char>(format[i++]) : -1;
    };
    while (i < format.size()) {
        if (format[i++] != '%') continue;
        const int code = next();
        switch (code) {
            case '%':
            case 'i':
                break;
            case 'p': {
                // At the end of the format `next` gives -1, which makes `number` negative, so a
                // cut-off %p is refused by the same test as %p0.
                const int number = next() - '0';
                if (number < 1 || number > count) return false;
                ++depth;
                break;
            }
            case 'P':
            case 'g': {
                const int name = next();
                if (name < 0 || !std::isalpha(name)) return false;
                if (code == 'g') {
                    ++depth;
                } else if (!pop(1)) {
                    return false;
                }
                break;
            }
            case '\'':
                // The first call takes the quoted character, whatever it is, and the second must
                // find the closing quote.
                if (next() < 0 || next() != '\'') return false;
                ++depth;
                break;
            case '{': {
                std::size_t digits = 0;
                while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])))
                    ++i, ++digits;
                if (digits == 0 || next() != '}') return false;
                ++depth;
                break;
            }
            case '+':
            case '-':
            case '*':
            case '/':
            case 'm':
            case '&':
            case '|':
            case '^':
            case '=':
            case '>':
            case '<':
            case 'A':
            case 'O':
                // Two operands are replaced by one result: "%p1%{8}%<" has depths 1, 2, 1.
                if (!pop(2)) return false;
                ++depth;
                break;
            case '!':
            case '~':
                if (!pop(1)) return false;
                ++depth;
                break;
            case '?':
                branches.push_back(depth);
                break;
            case 't':
                if (branches.empty() || !pop(1)) return false;
                // The condition's value is gone by now, and this is the depth the else part has to
                // start from too. In "%?%p1%t%p1%d%e%{0}%d%;" the depth is 1 before %t, and both
                // parts start from 0.
                branches.back() = depth;
                break;
            case 'e':
                if (branches.empty()) return false;
                // Only one of the two parts runs, so what the first did to the stack must not
                // count for the second.
                depth = branches.back();
                break;
            case ';':
                if (branches.empty()) return false;
                branches.pop_back();
                break;
            case 'c':
                if (!pop(1)) return false;
                break;
            // The character after the percent sign may be a flag, a digit or the conversion
            // itself, so it is read again. For a percent sign at the end, the step back lands on
            // that sign, which is no conversion, and the format is refused.
            default: {
                // %[[:]flags][width[.precision]][doxX]: a number written, as printf does.
                --i;
                if (i < format.size() && format[i] == ':') ++i;
                while (i < format.size() && format[i] != '\0' &&
                       std::strchr("-+# ", format[i]) != nullptr)
                    ++i;
                while (i < format.size() &&
                       (std::isdigit(static_cast<unsigned char>(format[i])) || format[i] == '.'))
                    ++i;
                const int conversion = next();
                // Zero is tested apart because `strchr` also finds the terminating null of "doxX"
                // and would accept a null character as a conversion.
                if (conversion <= 0 || std::strchr("doxX", conversion) == nullptr) return false;
                if (!pop(1)) return false;
            }
        }
    }
    return true;
}

// Removes delays written as "$<...>": "a$<5>b" becomes "ab". A "$<" that is never closed is kept
// as ordinary text.
std::string withoutPadding(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
            const std::size_t end = text.find('>', i + 2);
            if (end != std::string_view::npos) {
                // Stops on the closing bracket; the loop's own step then moves past it.
                i = end;
                continue;
            }
        }
        plain += text[i];
    }
    return plain;
}

}  // namespace terminal
