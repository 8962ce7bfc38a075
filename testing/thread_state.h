#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

namespace testing_support {

// The thread of this process that calls it.
inline pid_t thisThread() {
    return ::gettid();
}

// True while the thread `tid` of this process sleeps in the kernel (in a poll, a read, a
// write that waits for room): a test waits for it before it sends what should wake that
// wait, so that the wake is seen by the wait and not before it.
inline bool sleepsInTheKernel(pid_t tid) {
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)),
                           std::istreambuf_iterator<char>());
    // "tid (name) S ...": the state follows the name, which may hold blanks and brackets.
    const std::size_t nameEnd = text.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < text.size() && text[nameEnd + 2] == 'S';
}

}  // namespace testing_support
