#pragma once

#include <chrono>
#include <thread>

namespace testing_support {

// How often a condition is looked at again while a test waits for it.
inline constexpr std::chrono::milliseconds LOOK_AGAIN_AFTER{10};

// Looks at `condition` until it holds, for at most `timeout`; true when it held. A test
// waits so for what it can observe (the screen, the bytes a terminal holds, a file, a
// process's state) instead of sleeping for a time that is too long on a quiet machine
// and too short on a busy one.
template <typename Condition>
bool waitUntil(Condition&& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(LOOK_AGAIN_AFTER);
    }
}

}  // namespace testing_support
