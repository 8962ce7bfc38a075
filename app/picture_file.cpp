/*
 * Returns failures as ready-made lines, with an empty string meaning success, so a path can be
 * checked before computing and written afterwards.
 */
#include "app/picture_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include "app/whole_file.h"

namespace app {

namespace {

std::string cannotWrite(const std::string& path, const std::string& why) {
    return "circuiti-magnetici: cannot write " + path + ": " + why;
}

}  // namespace

std::string refusalOfPicture(const std::optional<std::string>& path,
                             const std::optional<std::string>& input) {
    if (!path) return "";
    struct stat read {};
    struct stat written {};
    // Device and inode identify the file, so a link or another spelling of the circuit's path is
    // refused too. A piped input or a picture not yet existing goes on to the writability check.
    if (input &&
        (*input == "-" ? ::fstat(STDIN_FILENO, &read) : ::stat(input->c_str(), &read)) == 0 &&
        S_ISREG(read.st_mode) && ::stat(path->c_str(), &written) == 0 &&
        read.st_dev == written.st_dev && read.st_ino == written.st_ino)
        return cannotWrite(*path, "it is the circuit file being read");
    const std::string why = whyNotWritable(*path);
    return why.empty() ? "" : cannotWrite(*path, why);
}

std::string writePicture(const std::string& path, const std::string& svg) {
    const std::string why = writeWholeFile(path, svg);
    return why.empty() ? "" : cannotWrite(path, why);
}

}  // namespace app
