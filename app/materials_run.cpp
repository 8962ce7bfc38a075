#include "app/materials_run.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "app/input_file.h"
#include "app/picture_file.h"
#include "tty/write_all.h"

namespace app {

namespace {

constexpr int REFUSED = 2;

int refuse(const std::string& line) {
    terminal::writeAllWaitingForRoom(STDERR_FILENO, line + "\n");
    return REFUSED;
}

}  // namespace

int runMaterials(const batch::MaterialsRequest& request) {
    std::string text;
    if (request.fileName) {
        const std::string unread = readInputFile(*request.fileName, text);
        if (!unread.empty()) return refuse("circuiti-magnetici: " + unread);
    }
    const auto materials = batch::materialsOf(request, text);
    if (const auto* refusal = std::get_if<std::string>(&materials)) return refuse(*refusal);
    const auto& listed = std::get<std::vector<magnetics::CurveMaterial>>(materials);
    const std::string pictureRefused = refusalOfPicture(request.plot, request.fileName);
    if (!pictureRefused.empty()) return refuse(pictureRefused);
    if (!terminal::writeAllWaitingForRoom(STDOUT_FILENO,
                                          batch::materialListing(listed, request.format)))
        return refuse(std::string("circuiti-magnetici: cannot write to standard output: ") +
                      std::strerror(errno));
    if (request.plot) {
        const std::string unwritten = writePicture(*request.plot, batch::materialsPicture(listed));
        if (!unwritten.empty()) return refuse(unwritten);
    }
    return 0;
}

}  // namespace app
