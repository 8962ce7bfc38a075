/*
 * Gathers the materials a request asks for, or the line that refuses its file, and draws such a
 * list as an SVG chart.
 */
#include "batch/materials_command.h"

#include "batch/circuit_file.h"
#include "plots/bh_curves_chart.h"

namespace batch {

std::variant<std::vector<magnetics::CurveMaterial>, std::string> materialsOf(
    const MaterialsRequest& request, std::string_view fileText) {
    std::vector<magnetics::CurveMaterial> own;
    if (request.fileName) {
        // The whole file is read although only its materials are kept, so a fault in its columns
        // or FMMA refuses the listing too. The refusal reads like name:3:7: message.
        const FileReading reading = readCircuitFile(fileText);
        if (const auto* error = std::get_if<FileError>(&reading))
            return *request.fileName + ":" + std::to_string(error->place.line) + ":" +
                   std::to_string(error->place.column) + ": " + error->message;
        for (const FileMaterial& material : std::get<CircuitFile>(reading).materials)
            own.push_back(material.material);
    }
    return listedMaterials(own);
}

std::string materialsPicture(const std::vector<magnetics::CurveMaterial>& materials) {
    return plots::bhCurvesSvg("B-H curves of the materials", materialCurves(materials));
}

}  // namespace batch
