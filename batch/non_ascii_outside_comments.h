#pragma once

#include <optional>
#include <string_view>

#include "batch/circuit_file.h"

namespace batch {

// The place of the first character outside ASCII that stands elsewhere than in a
// comment, if there is one. A circuit file's keys, numbers and material names are all
// ASCII, so such a character is always a fault; and the TOML reader of Debian 12 (toml++
// 3.3.0) must not meet one: its test for blanks outside ASCII reaches an unreachable
// branch for U+00A1 to U+0499, which is undefined behaviour. Comments, which it reads
// without that test, may hold any character. Strings are followed so that a '#' within
// one starts no comment.
std::optional<SourcePlace> nonAsciiOutsideComments(std::string_view text);

}  // namespace batch
