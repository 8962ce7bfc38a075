#pragma once

#include <initializer_list>
#include <string>
#include <utility>

namespace batch {

// The shortest decimal that reads back to the same double ("0.499", "4e-04", "1000").
std::string shortestText(double value);

// Seven significant digits, for a reader ("1345.773", "0.0004702831"), or as many as
// given.
std::string readableText(double value, int digits = 7);

// The fewest significant digits, from seven, at which each pair's two numbers read apart
// where they differ: a value said to lie outside a range never reads as its bound
// (151594.7 outside a range up to 151594.697).
int digitsApart(std::initializer_list<std::pair<double, double>> pairs);

}  // namespace batch
