#pragma once

#include <array>

#include "core/circuit.h"
#include "core/evaluation_outcome.h"
#include "magnetics/material_catalogue.h"
#include "magnetics/search_host.h"

namespace magnetics {

using core::EvaluationOutcome;

// One trial: from the chosen column's induction, the flux, every column's B and H,
// FMMC and the difference. An inadmissible induction is reported to the host, which
// tells the user, and gives ImpossibleCircuit.
EvaluationOutcome evaluateCircuit(core::Circuit& circuit, SearchHost& host);

// Linear interpolation of H at B between (B1, H1) and (B2, H2).
Real interpolateField(Real B, Real B1, Real B2, Real H1, Real H2);

// The evaluation of one circuit trial after trial, as the search makes them: what no
// trial changes (the number of columns, each column's material, curve and divisor of the
// flux) is worked out once, and each column's bracket on the induction axis is kept from
// one trial to the next, where a step of the induction moves it by a point at most.
// Every trial gives what evaluateCircuit gives, to the last bit, failures and what the
// record holds after them included. The circuit's columns, materials, lengths, sections,
// count, chosen column and FMMA must stay as they are while it is used.
class CircuitEvaluator {
  public:
    CircuitEvaluator(core::Circuit& circuit, SearchHost& host);

    // One trial from the chosen column's induction as the record holds it now.
    EvaluationOutcome evaluate();

  private:
    // H = rise x (B - B1) / width + H1 over the interval of the axis that holds B, with
    // the interval's bounds to tell when B has left it. An air gap's B / MU0 is the same
    // formula over one interval without bounds.
    struct Bracket {
        int j = 1;         // the first axis point strictly above B, or the top one
        Real lowest = 1;   // axis[j - 1]; above `highest` until the bracket is first found
        Real highest = 0;  // axis[j], or beyond every induction for the top interval
        double B1 = 0;     // axis[j - 1]
        double H1 = 0;     // curve[j - 1]
        double rise = 0;   // curve[j] - curve[j - 1]
        double width = 0;  // axis[j] - axis[j - 1]
    };
    struct ColumnInTrials {
        core::Column* column = nullptr;
        double divisor = 0;  // of the flux: S, enlarged for an air gap
        double length = 0;
        bool air = false;
        // The admissible range; an empty one for a name outside the catalogue, every
        // finite Real for an air gap.
        Real minInduction = 0;
        Real maxInduction = 0;
        const MagnetizationCurve* curve = nullptr;  // none for air
        Bracket bracket;
        Real heldH = 0;  // H as the trial found it, put back where the trial fails
    };

    // H of a column at B, unrounded.
    static double fieldAt(Real B, ColumnInTrials& c);
    static void moveBracket(Real B, const MagnetizationCurve& curve, Bracket& bracket);
    void putBackFields(int from, int to);
    void fieldsAndSumColumnByColumn();

    core::Circuit& circuit_;
    SearchHost& host_;
    const core::Column& chosen_;
    int count_;
    int firstZeroDivisor_;  // count_ when no column has a zero section
    std::array<ColumnInTrials, core::MAX_COLUMNS> columns_{};
};

}  // namespace magnetics
