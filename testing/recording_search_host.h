#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/real.h"
#include "magnetics/search_host.h"

namespace testing_support {

// Thrown where the program would end the run with its fatal-error report.
struct FatalFailure {
    std::string message;
    std::string location;
};

// Thrown by checkInterrupt once the interrupt has been raised.
struct Interrupted {};

// A search host that remembers what the model told it: the impossible columns in the
// order reported, the trials begun (one interrupt check each), and a fatal failure as
// an exception that carries its message and location.
class RecordingSearchHost final : public magnetics::SearchHost {
  public:
    void checkInterrupt() override {
        ++interruptChecks;
        if (interruptRaised) throw Interrupted{};
    }
    void reportImpossibleCircuit(core::Real columnNumber) override {
        impossibleColumns.push_back(columnNumber);
    }
    [[noreturn]] void fatalFailure(std::string_view message, std::string_view location) override {
        throw FatalFailure{std::string(message), std::string(location)};
    }

    std::vector<core::Real> impossibleColumns;
    long interruptChecks = 0;
    bool interruptRaised = false;
};

// The fatal failure that `computation` ends in, or none when it returns.
template <typename Computation>
std::optional<FatalFailure> fatalFailureOf(Computation&& computation) {
    try {
        computation();
    } catch (const FatalFailure& failure) {
        return failure;
    }
    return std::nullopt;
}

}  // namespace testing_support
