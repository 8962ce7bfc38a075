#include "app/input_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {

namespace {

// The whole file, or false with errno set.
bool readWhole(int fd, std::string& text) {
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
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
    if (!read) return "cannot read " + fileNameInErrors(fileName) + ": " + std::strerror(readError);
    return "";
}

std::string fileNameInErrors(const std::string& fileName) {
    return fileName == "-" ? "<stdin>" : fileName;
}

}  // namespace app
