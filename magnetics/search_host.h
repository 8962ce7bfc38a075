#pragma once

#include <string_view>

#include "core/real.h"

namespace magnetics {

using core::Real;

// What the evaluation and the search need from the program around them. The model
// writes nothing itself; the program decides how an interrupt is noticed, how an
// impossible circuit is told to the user and how a fatal failure ends the run.
class SearchHost {
  public:
    // Once per trial, before the evaluation: may end the run (the interrupt key).
    virtual void checkInterrupt() = 0;
    // The evaluation found the induction of column `columnNumber` (counted from 1)
    // outside its material's range; it returns ImpossibleCircuit right after.
    virtual void reportImpossibleCircuit(Real columnNumber) = 0;
    // A result beyond the range of a Real, or a division by zero: ends the run.
    [[noreturn]] virtual void fatalFailure(std::string_view message, std::string_view location) = 0;

  protected:
    ~SearchHost() = default;
};

}  // namespace magnetics
