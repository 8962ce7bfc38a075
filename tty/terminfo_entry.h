#pragma once

#include <optional>
#include <string>
#include <string_view>

struct term;

namespace terminal {

// One terminal description from the terminfo database: its flags, numbers and strings,
// looked up by capability name ("bce", "colors", "setab"). Only the description is
// used, never a curses screen, so loading it writes nothing to the terminal.
class TerminfoEntry {
  public:
    // The description of terminal `name`, or none when the database lacks it.
    static std::optional<TerminfoEntry> load(const std::string& name);

    TerminfoEntry(TerminfoEntry&& other) noexcept;
    TerminfoEntry& operator=(TerminfoEntry&& other) noexcept;
    TerminfoEntry(const TerminfoEntry&) = delete;
    TerminfoEntry& operator=(const TerminfoEntry&) = delete;
    ~TerminfoEntry();

    const std::string& name() const { return name_; }
    bool flag(const char* capability) const;
    std::optional<int> number(const char* capability) const;
    // The string with its padding ("$<5>") taken out: the program writes the bytes
    // itself and never waits for a slow terminal.
    std::optional<std::string> string(const char* capability) const;
    // A parameterised string with its one or two parameters put in, padding taken out.
    // A string that would use them other than as those numbers (see
    // usesOnlyNumericParameters) is not expanded: it counts as absent.
    std::optional<std::string> expand(const char* capability, int parameter) const;
    std::optional<std::string> expand(const char* capability, int first, int second) const;

  private:
    std::optional<std::string> expandWith(const char* capability, int count, int first,
                                          int second) const;
    TerminfoEntry(std::string name, struct term* description)
        : name_(std::move(name)), description_(description) {}
    void select() const;

    std::string name_;
    struct term* description_;
};

// Whether the terminfo string `format` uses only the first `count` parameters, and
// those as numbers, with the stack never popped empty: %p1 to %p`count`, constants,
// variables, %d %o %x %X %c with their printf flags, the arithmetic, logic and
// comparisons of terminfo(5), %i and %? %t %e %;. No %s or %l (they take a parameter as
// a string, which a number is not), no parameter beyond the count, nothing unknown.
bool usesOnlyNumericParameters(std::string_view format, int count);

// Takes the padding marks "$<...>" out of a terminfo string.
std::string withoutPadding(std::string_view text);

}  // namespace terminal
