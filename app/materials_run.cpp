/*
 * Runs the materials command: it reads the optional circuit file, gathers the materials, writes
 * the listing and then the picture if one is asked for. Refusals come before any output and end
 * with status 2; a failed write ends with 1.
 */
#include "app/materials_run.h"

#include <unistd.h>

#include <string>

#include "app/command_ending.h"
#include "app/input_file.h"
#include "app/picture_file.h"
#include "tty/write_all.h"

namespace app {

int runMaterials(const batch::MaterialsRequest& request) {
    std::string text;
    if (request.fileName) {
        const std::string unread = readInputFile(*request.fileName, text);
        if (!unread.empty()) return refuseWith("circuiti-magnetici: " + unread);
    }
    // Only this copy carries the name for messages, "<stdin>" for "-"; the read above needs the
    // name as given, since "-" is what selects standard input.
    batch::MaterialsRequest named = request;
    if (request.fileName) named.fileName = fileNameInErrors(*request.fileName);
    const auto materials = batch::materialsOf(named, text);
    if (const auto* refusal = std::get_if<std::string>(&materials)) return refuseWith(*refusal);
    const auto& listed = std::get<std::vector<magnetics::CurveMaterial>>(materials);
    const std::string pictureRefused = refusalOfPicture(request.plot, request.fileName);
    if (!pictureRefused.empty()) return refuseWith(pictureRefused);
    if (!terminal::writeAllWaitingForRoom(STDOUT_FILENO,
                                          batch::materialListing(listed, request.format)))
        return failToWriteStandardOutput();
    if (request.plot) {
        const std::string unwritten = writePicture(*request.plot, batch::materialsPicture(listed));
        if (!unwritten.empty()) return failWith(unwritten);
    }
    return 0;
}

}  // namespace app
