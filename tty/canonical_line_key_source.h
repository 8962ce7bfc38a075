#pragma once

#include <cstdint>
#include <optional>

#include "console/key_source.h"
#include "tty/piped_key_source.h"

namespace terminal {

// The keys of a terminal in canonical line input (the plain line mode): the terminal
// hands over whole lines, a line feed ends each, and their bytes become keys as from a
// pipe. Between two lines a signal ends the wait with KeyCode::None, so that an
// interrupt from outside is seen at once; type-ahead is the terminal's queue and what
// is left of the line already read.
class CanonicalLineKeySource : public console::KeySource {
  public:
    // Typed characters outside ASCII are read in `codeset`.
    explicit CanonicalLineKeySource(int fd, Codeset codeset = Codeset())
        : fd_(fd), codeset_(codeset), lines_(std::in_place, fd, codeset) {}

    console::Key nextKey() override;
    void discardTypeAhead() override;

    // The lines read so far: each ended on the terminal by its own echo (or the editor
    // the user types in).
    const std::uint64_t& linesRead() const { return linesRead_; }

  private:
    int fd_;
    Codeset codeset_;
    std::optional<PipedKeySource> lines_;
    // The terminal gives one line per read, so after its Enter nothing of it is left
    // over and the next key is a wait for the terminal.
    bool betweenLines_ = true;
    std::uint64_t linesRead_ = 0;
};

}  // namespace terminal
