#pragma once

#include <atomic>

namespace console {

// Raised by the interrupt key at any moment (also from a signal handler); never lowered
// during a run. The console acts on it at its next `checkInterrupt`.
class InterruptFlag {
  public:
    void raise() { raised_.store(true); }
    bool raised() const { return raised_.load(); }

  private:
    // A lock-free atomic is safe to set in a signal handler, and the console layer
    // needs nothing of the signals themselves.
    static_assert(std::atomic<bool>::is_always_lock_free);
    std::atomic<bool> raised_ = false;
};

// The flag of the running program, which the terminal's signal handlers raise.
InterruptFlag& programInterruptFlag();

}  // namespace console
