#pragma once

#include <string>

namespace batch {

// The shortest decimal that reads back to the same double ("0.499", "4e-04", "1000").
std::string shortestText(double value);

// Seven significant digits, for a reader ("1345.773", "0.0004702831").
std::string readableText(double value);

}  // namespace batch
