#pragma once

#include <string_view>

#include "console/console.h"
#include "magnetics/search_host.h"

namespace app {

// The search's outside world is the Console: its interrupt check, its fatal-error
// report, and the impossible-circuit message written in the colours in force.
class ConsoleSearchHost final : public magnetics::SearchHost {
  public:
    explicit ConsoleSearchHost(console::Console& console) : console_(console) {}

    void checkInterrupt() override { console_.checkInterrupt(); }
    void reportImpossibleCircuit(core::Real columnNumber) override;
    [[noreturn]] void fatalFailure(std::string_view message, std::string_view location) override {
        console_.fatalError(message, location);
    }

  private:
    console::Console& console_;
};

}  // namespace app
