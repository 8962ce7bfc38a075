#pragma once

#include <csignal>

namespace console {

// Raised by the interrupt key at any moment (also from a signal handler); never lowered
// during a run. The console acts on it at its next `checkInterrupt`.
class InterruptFlag {
  public:
    void raise() { raised_ = 1; }
    bool raised() const { return raised_ != 0; }

  private:
    volatile std::sig_atomic_t raised_ = 0;
};

// The flag of the running program, which the terminal's signal handlers raise.
InterruptFlag& programInterruptFlag();

}  // namespace console
