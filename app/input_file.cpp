#include "app/input_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {

namespace {

// Far more than any circuit file needs (ten columns and a material of a million points
// take some 40 MB), and a bound for an input that never ends (/dev/zero, `yes`).
constexpr std::size_t MOST_BYTES = std::size_t{256} << 20;

// The whole file, or false with errno set (EFBIG beyond MOST_BYTES).
bool readWhole(int fd, std::string& text) {
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            if (text.size() + static_cast<std::size_t>(n) > MOST_BYTES) {
                errno = EFBIG;
                return false;
            }
            text.append(chunk, static_cast<std::size_t>(n));
        } else if (n == 0) {
            return true;
        } else if (errno != EINTR) {
            return false;
        }
    }
}

}  // namespace

std::string readInputFile(const std::string& fileName, std::string& text) {
    const bool standardInput = fileName == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "cannot open " + fileName + ": " + std::strerror(errno);
    const bool read = readWhole(fd, text);
    const int readError = errno;
    if (!standardInput) ::close(fd);
    if (!read && readError == EFBIG)
        return "cannot read " + fileNameInErrors(fileName) +
               ": more than 256 MiB, which no circuit file holds";
    if (!read) return "cannot read " + fileNameInErrors(fileName) + ": " + std::strerror(readError);
    return "";
}

std::string fileNameInErrors(const std::string& fileName) {
    return fileName == "-" ? "<stdin>" : fileName;
}

}  // namespace app
