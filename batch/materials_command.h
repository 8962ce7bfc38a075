#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "batch/material_listing.h"

namespace batch {

// `materials` as the command line gives it.
struct MaterialsRequest {
    std::optional<std::string> fileName;  // --file FILE, whose materials are listed too
    ListingFormat format = ListingFormat::Text;
    std::optional<std::string> plot;  // --plot OUT.svg
};

// The catalogue's materials and the file's own (when the request names a file, whose
// text is `fileText`), or the one line that refuses the file.
std::variant<std::vector<magnetics::CurveMaterial>, std::string> materialsOf(
    const MaterialsRequest& request, std::string_view fileText);

// The picture of the materials' B-H curves.
std::string materialsPicture(const std::vector<magnetics::CurveMaterial>& materials);

}  // namespace batch
