#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace testing_support {

// A pseudo-terminal pair: the program side (`slave`) behaves like the user's terminal,
// and the test plays the user on `master`: it types and reads what was sent.
class PseudoTerminal {
  public:
    PseudoTerminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
        slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    }
    ~PseudoTerminal() {
        if (slave_ >= 0) ::close(slave_);
        hangUp();
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool open() const { return master_ >= 0 && slave_ >= 0; }
    int slave() const { return slave_; }

    void type(std::string_view bytes) const {
        [[maybe_unused]] const ssize_t written = ::write(master_, bytes.data(), bytes.size());
    }

    // How many of the bytes typed the program side has yet to read (in raw modes; in
    // canonical ones, those of whole lines).
    int typedUnread() const {
        int count = 0;
        return ::ioctl(slave_, FIONREAD, &count) == 0 ? count : -1;
    }

    // What the program side has sent, gathered until nothing more comes for `quietMs`.
    std::string sent(int quietMs = 100) const {
        std::string bytes;
        for (;;) {
            pollfd output{master_, POLLIN, 0};
            if (::poll(&output, 1, quietMs) <= 0) return bytes;
            char chunk[256];
            const ssize_t count = ::read(master_, chunk, sizeof chunk);
            if (count <= 0) return bytes;
            bytes.append(chunk, static_cast<std::size_t>(count));
        }
    }

    // The user's end goes away, as when the terminal window is closed.
    void hangUp() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }

  private:
    int master_ = -1;
    int slave_ = -1;
};

}  // namespace testing_support
