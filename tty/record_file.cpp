#include "tty/record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tty/write_all.h"

namespace terminal {

RecordFile::RecordFile(const std::string& path, Codeset codeset) : codeset_(codeset) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd_ < 0) error_ = std::strerror(errno);
}

RecordFile::~RecordFile() {
    if (fd_ >= 0) ::close(fd_);
}

// The bytes below 0x80 are those a pipe gives the same key for; a character above was
// typed in the codeset, which spells it in one cell as it reads it.
void RecordFile::sent(std::string_view keys) {
    if (fd_ < 0 || !error_.empty()) return;
    std::string bytes;
    for (char key : keys) {
        const auto character = static_cast<std::uint8_t>(key);
        if (character < 0x80) {
            bytes.push_back(key);
        } else {
            bytes.append(codeset_.cell(character));
        }
    }
    if (!writeAllWaitingForRoom(fd_, bytes)) error_ = std::strerror(errno);
}

}  // namespace terminal
