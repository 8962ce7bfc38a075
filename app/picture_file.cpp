#include "app/picture_file.h"

#include "app/whole_file.h"

namespace app {

namespace {

std::string cannotWrite(const std::string& path, const std::string& why) {
    return "circuiti-magnetici: cannot write " + path + ": " + why;
}

}  // namespace

std::string refusalOfPicture(const std::optional<std::string>& path) {
    if (!path) return "";
    const std::string why = whyNotWritable(*path);
    return why.empty() ? "" : cannotWrite(*path, why);
}

std::string writePicture(const std::string& path, const std::string& svg) {
    const std::string why = writeWholeFile(path, svg);
    return why.empty() ? "" : cannotWrite(path, why);
}

}  // namespace app
