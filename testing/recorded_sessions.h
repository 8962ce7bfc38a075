#pragma once

#include <string_view>

namespace testing_support {

// The keys of the standard sessions, Enter as '\r', from the opening screen to W.

// LAMIERA NORMALE L=1 S=0.01 in series with an air gap L=0.001 S=0.01, FMMA 1000,
// column 1 varied from 1.1 T.
constexpr std::string_view TWO_COLUMN_SESSION =
    "\r"
    "2\r"
    "4\r1\r0.01\r"
    "7\r0.001\r0.01\r"
    "1000\r"
    "1\r1.1\r"
    "W\r";

// Every material once, then FERRO FUCINATO, LAMIERA NORMALE and a second air gap, all of
// section 0.01; FMMA 3200 puts the solution near 1.05 T, within the range of every
// column, about fifty steps below the start of 1.1 T.
constexpr std::string_view TEN_COLUMN_SESSION =
    "\r"
    "10\r"
    "1\r0.1\r0.01\r"
    "2\r0.1\r0.01\r"
    "3\r0.1\r0.01\r"
    "4\r0.1\r0.01\r"
    "5\r0.1\r0.01\r"
    "6\r0.1\r0.01\r"
    "7\r0.001\r0.01\r"
    "1\r0.1\r0.01\r"
    "4\r0.1\r0.01\r"
    "7\r0.001\r0.01\r"
    "3200\r"
    "1\r1.1\r"
    "W\r";

}  // namespace testing_support
