#include "app/whole_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "tty/write_all.h"

namespace app {

namespace {

std::string errorText(int error) {
    return std::strerror(error);
}

// The file a path names: through a symbolic link to where it points, so that the link
// stays and its file is replaced, or made where the link points to no file yet, as the
// shell's > does.
std::filesystem::path resolved(const std::string& path) {
    std::error_code error;
    std::filesystem::path followed = path;
    // As many links as the system itself follows in one path.
    for (int links = 0; links < 40 && std::filesystem::is_symlink(followed, error); ++links) {
        const std::filesystem::path next = std::filesystem::read_symlink(followed, error);
        if (error) break;
        followed = next.is_absolute() ? next : followed.parent_path() / next;
    }
    const std::filesystem::path target = std::filesystem::weakly_canonical(followed, error);
    return error ? std::filesystem::path(path) : target;
}

// The temporary file beside `target`, hidden by its leading dot, its name made unique.
std::string temporaryPattern(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string name = ".";
    name += target.filename().string();
    name += ".XXXXXX";
    return (folder / name).string();
}

// The signals that end or stop a run from the keyboard or from outside, held off while
// the new file goes in place.
class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGPIPE})
            sigaddset(&held, signal);
        sigprocmask(SIG_BLOCK, &held, &before_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t before_;
};

mode_t modeOfANewFile() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::string writeStraight(const std::string& path, std::string_view contents) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return errorText(errno);
    const bool written = terminal::writeAllWaitingForRoom(fd, contents);
    const int error = errno;
    ::close(fd);
    return written ? "" : errorText(error);
}

}  // namespace

std::string whyNotWritable(const std::string& path) {
    if (path.empty()) return "no file name";
    const std::filesystem::path target = resolved(path);
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) return "it is a folder";
        if (::access(target.c_str(), W_OK) != 0) return errorText(errno);
        if (!S_ISREG(status.st_mode)) return "";
    }
    std::string temporary = temporaryPattern(target);
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return errorText(errno);
    ::close(fd);
    ::unlink(temporary.c_str());
    return "";
}

std::string writeWholeFile(const std::string& path, std::string_view contents) {
    const std::filesystem::path target = resolved(path);
    struct stat status {};
    const bool exists = ::stat(target.c_str(), &status) == 0;
    if (exists && S_ISDIR(status.st_mode)) return "it is a folder";
    if (exists && !S_ISREG(status.st_mode)) return writeStraight(target.string(), contents);

    const SignalsHeld held;
    std::string temporary = temporaryPattern(target);
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return errorText(errno);
    const auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return errorText(error);
    };
    if (::fchmod(fd, exists ? status.st_mode & 07777 : modeOfANewFile()) != 0) return fail(errno);
    if (!terminal::writeAllWaitingForRoom(fd, contents)) return fail(errno);
    if (::fsync(fd) != 0) return fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return errorText(error);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return errorText(error);
    }
    // The rename itself lasts once the folder is on the disk too.
    const int folder = ::open(target.has_parent_path() ? target.parent_path().c_str() : ".",
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return "";
}

}  // namespace app
