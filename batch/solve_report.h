#pragma once

#include <optional>
#include <string>
#include <vector>

#include "batch/dialogue_search.h"
#include "magnetics/series_solver.h"

namespace batch {

// How the answer was found: the exact flux for an FMMA, the magnetomotive force a given
// flux or induction needs, or the dialogue's own search.
enum class Method { Exact, Direct, Search };

struct ReportColumn {
    std::string material;
    double L = 0;  // m
    double S = 0;  // m^2
    double B = 0;  // T, when solved
    double H = 0;  // A/m, when solved
};

// What `solve` found, in the form both the text and the JSON write out.
struct SolveReport {
    Method method = Method::Exact;
    bool solved = false;
    double FMMA = 0;  // ampere-turns: the applied, or for the direct problem the needed
    double FMMC = 0;  // when solved
    double flux = 0;  // Wb, when solved
    std::vector<ReportColumn> columns;
    // The dialogue's search: how many trials and why it stopped; `column` the one whose
    // induction left its range.
    long trials = 0;
    SearchStop stop = SearchStop::WithinTolerance;
    // Without a solution: why, in one sentence, the column at fault (from 1) if one is,
    // and the fluxes and FMMA values that have a solution.
    std::string reason;
    int column = 0;
    std::optional<magnetics::FeasibleRange> feasible;
    int digits = 7;  // of the range's numbers, so that none reads as the value refused
};

// The stop in the words of the text and of the JSON.
const char* stopWords(SearchStop stop);
const char* stopKey(SearchStop stop);

}  // namespace batch
