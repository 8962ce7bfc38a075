// Loaded into the program under measurement (LD_PRELOAD): counts its write calls and
// their sizes, and lists them at exit in the file named by CIRCUITI_WRITE_LOG, one line
// "fd bytes" per call, in order.
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

struct Call {
    int fd;
    long bytes;
};

constexpr long MAX_CALLS = 1 << 16;
Call calls[MAX_CALLS];
std::atomic<long> count{0};

long rawWrite(int fd, const void* data, std::size_t size) {
    return syscall(SYS_write, fd, data, size);
}

__attribute__((destructor)) void listCalls() {
    const char* path = std::getenv("CIRCUITI_WRITE_LOG");
    if (path == nullptr) return;
    const int fd =
        static_cast<int>(syscall(SYS_openat, AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC, 0644));
    if (fd < 0) return;
    const long n = std::min(count.load(), MAX_CALLS);
    for (long i = 0; i < n; ++i) {
        char line[48];
        const int length =
            std::snprintf(line, sizeof line, "%d %ld\n", calls[i].fd, calls[i].bytes);
        rawWrite(fd, line, static_cast<std::size_t>(length));
    }
    syscall(SYS_close, fd);
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, std::size_t size) {
    const long written = rawWrite(fd, data, size);
    const long i = count.fetch_add(1);
    if (i < MAX_CALLS) calls[i] = Call{fd, written};
    return written;
}
