#include "magnetics/circuit_evaluation.h"

#include <cmath>
#include <limits>

#include "core/column_count.h"
#include "magnetics/checked_real.h"
#include "magnetics/magnetization_curves.h"

namespace magnetics {

namespace {

constexpr Real INFINITE_INDUCTION = std::numeric_limits<Real>::infinity();
constexpr Real LARGEST_REAL = std::numeric_limits<Real>::max();

}  // namespace

CircuitEvaluator::CircuitEvaluator(core::Circuit& circuit, SearchHost& host)
    : circuit_(circuit),
      host_(host),
      chosen_(circuit.columns[core::columnIndex(circuit.chosenColumn)]),
      count_(core::circuitColumnCount(circuit.NC)),
      firstZeroDivisor_(count_) {
    for (int i = 0; i < count_; ++i) {
        core::Column& column = circuit.columns[i];
        ColumnInTrials& c = columns_[i];
        c.column = &column;
        c.length = column.L;
        const Material* material = materialByName(column.material);
        c.air = material != nullptr && material->isAir();
        if (c.air) {
            c.divisor = static_cast<double>(column.S) * static_cast<double>(AIR_GAP_SECTION_FACTOR);
        } else {
            c.divisor = column.S;
        }
        if (c.divisor == 0 && firstZeroDivisor_ == count_) firstZeroDivisor_ = i;
        if (material == nullptr) {
            // A name outside the catalogue admits no induction at all.
            c.minInduction = INFINITE_INDUCTION;
            c.maxInduction = -INFINITE_INDUCTION;
        } else if (c.air) {
            // Every induction; every finite one passes the test of the range.
            c.minInduction = -LARGEST_REAL;
            c.maxInduction = LARGEST_REAL;
            // B / MU0 as (1 x (B - 0)) / MU0 + (-0), which changes no bit of it.
            c.bracket = Bracket{0, -INFINITE_INDUCTION, INFINITE_INDUCTION, 0, -0.0, 1, MU0};
        } else {
            c.minInduction = material->minInduction;
            c.maxInduction = material->maxInduction;
            c.curve = material->curve;
        }
    }
}

// The three passes of the evaluation (every induction, each tested against its range
// before the next; every field; the sum FMMC) made as one pass over the columns, the
// tests that a later pass makes put off so that each failure still comes where the
// passes one after the other would meet it:
// - An induction is rounded to a Real before it is tested. One beyond the range of a
//   Real has then become an infinity, which no range admits (an air gap's holds every
//   finite Real), so the test of the range also catches the overflow.
// - A column outside its range, or an induction that fails, ends the trial before any
//   field would have been formed: the fields already formed are put back.
// - A field or a sum beyond the range of a Real becomes an infinity, and every sum
//   after it an infinity or not a number. Only then are the fields and the sum formed
//   again one after the other with their tests, to fail where they first went beyond.
// Compiled as one body: it runs once per trial, and the search makes thousands.
[[gnu::flatten]] EvaluationOutcome CircuitEvaluator::evaluate() {
    circuit_.flux = storeReal(static_cast<double>(chosen_.B) * static_cast<double>(chosen_.S),
                              host_, "evaluateCircuit: flux");
    const double flux = circuit_.flux;
    const int end = firstZeroDivisor_;
    double sum = 0;  // FMMC, a Real held as a double
    for (int i = 0; i < end; ++i) {
        ColumnInTrials& c = columns_[i];
        core::Column& column = *c.column;
        const Real B = static_cast<Real>(flux / c.divisor);
        if (!(c.minInduction <= B && B <= c.maxInduction)) [[unlikely]] {
            if (std::isinf(B)) {
                putBackFields(0, i);
                host_.fatalFailure("Overflow", "evaluateCircuit: B");
            }
            if (!c.air) {
                column.B = B;
                putBackFields(0, i);
                host_.reportImpossibleCircuit(static_cast<Real>(i + 1));
                return EvaluationOutcome::ImpossibleCircuit;
            }
            // Not a number, in an air gap, which is never tested.
        }
        column.B = B;
        c.heldH = column.H;
        const Real H = static_cast<Real>(fieldAt(B, c));
        column.H = H;
        sum = static_cast<Real>(c.length * static_cast<double>(H) + sum);
    }
    if (end < count_) {
        // A zero section fails when its column is reached.
        putBackFields(0, end);
        storeQuotient(flux, 0, host_, "evaluateCircuit: B");
    }
    if (!(std::fabs(sum) <= LARGEST_REAL)) [[unlikely]] {
        fieldsAndSumColumnByColumn();
    } else {
        circuit_.FMMC = static_cast<Real>(sum);
    }
    circuit_.difference = storeReal(static_cast<double>(circuit_.FMMC) - circuit_.FMMA, host_,
                                    "evaluateCircuit: difference");
    return EvaluationOutcome::Completed;
}

// interpolateField in the bracket of B: the first axis point strictly above B, or the
// last interval for an induction on the top point. The bracket is found again only when
// B has left it.
inline double CircuitEvaluator::fieldAt(Real B, ColumnInTrials& c) {
    Bracket& bracket = c.bracket;
    if (!(bracket.lowest <= B && B < bracket.highest)) [[unlikely]] {
        if (c.curve != nullptr) moveBracket(B, *c.curve, bracket);
    }
    const double offset = static_cast<double>(B) - bracket.B1;
    return bracket.rise * offset / bracket.width + bracket.H1;
}

// From the bracket held, a point at a time: a step of the induction crosses one point at
// most. An admissible B is at least axis point 0, so the bracket is at least 1.
void CircuitEvaluator::moveBracket(Real B, const MagnetizationCurve& curve, Bracket& bracket) {
    int j = bracket.j;
    while (j < CURVE_POINTS - 1 && !(B < INDUCTION_AXIS[j])) ++j;
    while (j > 1 && B < INDUCTION_AXIS[j - 1]) --j;
    bracket.j = j;
    bracket.lowest = INDUCTION_AXIS[j - 1];
    bracket.highest = j < CURVE_POINTS - 1 ? INDUCTION_AXIS[j] : INFINITE_INDUCTION;
    bracket.B1 = INDUCTION_AXIS[j - 1];
    bracket.H1 = curve[j - 1];
    bracket.rise = static_cast<double>(curve[j]) - curve[j - 1];
    bracket.width = static_cast<double>(INDUCTION_AXIS[j]) - INDUCTION_AXIS[j - 1];
}

void CircuitEvaluator::putBackFields(int from, int to) {
    for (int i = from; i < to; ++i) columns_[i].column->H = columns_[i].heldH;
}

// Every field with its test, then the sum with its test at every column: the passes as
// the evaluation defines them, for a trial where one of them went beyond a Real.
void CircuitEvaluator::fieldsAndSumColumnByColumn() {
    for (int i = 0; i < count_; ++i) {
        ColumnInTrials& c = columns_[i];
        const double H = fieldAt(c.column->B, c);
        if (std::fabs(H) >= FIRST_OVERFLOWING_REAL) {
            putBackFields(i, count_);
            host_.fatalFailure("Overflow", "evaluateCircuit: H");
        }
        c.column->H = static_cast<Real>(H);
    }
    circuit_.FMMC = 0;
    for (int i = 0; i < count_; ++i) {
        const ColumnInTrials& c = columns_[i];
        const double term = c.length * static_cast<double>(c.column->H);
        circuit_.FMMC = storeReal(term + circuit_.FMMC, host_, "evaluateCircuit: FMMC");
    }
}

EvaluationOutcome evaluateCircuit(core::Circuit& circuit, SearchHost& host) {
    return CircuitEvaluator(circuit, host).evaluate();
}

Real interpolateField(Real B, Real B1, Real B2, Real H1, Real H2) {
    const double rise = static_cast<double>(H2) - H1;
    const double offset = static_cast<double>(B) - B1;
    const double width = static_cast<double>(B2) - B1;
    return static_cast<Real>(rise * offset / width + H1);
}

}  // namespace magnetics
