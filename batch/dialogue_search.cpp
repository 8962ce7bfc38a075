#include "batch/dialogue_search.h"

#include <cmath>

#include "magnetics/flux_search.h"
#include "magnetics/search_host.h"

namespace batch {

namespace {

// The fatal failure of the dialogue, which ends its run, ends this search alone.
struct SearchOverflow {};

class CountingHost final : public magnetics::SearchHost {
  public:
    void checkInterrupt() override { ++trials; }
    void reportImpossibleCircuit(core::Real columnNumber) override {
        column = static_cast<int>(columnNumber);
    }
    [[noreturn]] void fatalFailure(std::string_view, std::string_view) override {
        throw SearchOverflow{};
    }

    long trials = 0;
    int column = 0;
};

}  // namespace

DialogueSearch searchAsTheDialogue(core::Circuit circuit) {
    DialogueSearch search;
    CountingHost host;
    magnetics::resetSearch(circuit);
    try {
        if (magnetics::searchFlux(circuit, host) == core::EvaluationOutcome::ImpossibleCircuit) {
            search.stop = SearchStop::OutOfRange;
            search.column = host.column;
        } else {
            // The stop test compares the last difference with the tolerance and with the
            // difference before, which the last trial leaves as it found it.
            const double d = std::fabs(circuit.difference);
            const double p = std::fabs(circuit.previousDifference);
            const double tolerance =
                static_cast<double>(circuit.FMMA) / magnetics::TOLERANCE_DIVISOR;
            search.stop = d < tolerance ? SearchStop::WithinTolerance
                          : d > p       ? SearchStop::DifferenceGrew
                                        : SearchStop::NoProgress;
        }
    } catch (const SearchOverflow&) {
        search.stop = SearchStop::Overflow;
    }
    search.trials = host.trials;
    search.circuit = circuit;
    return search;
}

}  // namespace batch
