#pragma once

#include <array>
#include <string>

#include "core/real.h"

namespace core {

constexpr int MAX_COLUMNS = 10;

// One limb of the series circuit.
struct Column {
    std::string material;  // catalogue name; empty until a circuit fills the element
    Real L = 0;            // length, m
    Real S = 0;            // cross-section, m^2
    Real B = 0;            // induction, T
    Real H = 0;            // field strength, A/m
};

// The one record of a run, shared by every phase. Nothing ever clears it: a new
// circuit overwrites only what it asks.
struct Circuit {
    Real NC = 0;  // number of columns, 0 < NC <= 10, fractions allowed
    std::array<Column, MAX_COLUMNS> columns{};
    Real FMMA = 0;          // applied magnetomotive force, ampere-turns
    Real chosenColumn = 0;  // column (from 1) whose induction the search varies
    Real flux = 0;          // Weber
    Real FMMC = 0;          // computed magnetomotive force, ampere-turns
    Real difference = 0;    // FMMC - FMMA
    Real previousDifference = 0;
};

// Element index of a column number: n - 1 to the nearest integer, halves to the even one.
int columnIndex(Real columnNumber);

}  // namespace core
