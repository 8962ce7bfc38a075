/*
 * Checks the listing of materials as CSV, JSON and text, and the command that gathers them from a
 * circuit file. The list holds the seven catalogue materials first and a file's own after them,
 * and the line numbers and indices expected here rest on that order. The JSON test also holds the
 * listed numbers against the solver's curves, so that the listing cannot drift from what is
 * computed.
 */
#include "batch/material_listing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "batch/materials_command.h"
#include "magnetics/magnetization_curves.h"

namespace batch {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// A material as a file would define it, built by hand. Its name holds a comma and quotes, which
// CSV must quote and double, and its limits have to repeat the first and last B because nothing
// here derives them.
magnetics::CurveMaterial ownMaterial() {
    magnetics::CurveMaterial material;
    material.name = "M270-35A, \"cut\"";
    material.B = {0.2, 0.5, 1.7};
    material.H = {35, 60, 5300};
    material.minInduction = 0.2;
    material.maxInduction = 1.7;
    return material;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline gives no empty line after the final line feed, so the count equals the rows written.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(MaterialListing, CsvHasEveryPointOfEveryMaterialAsTheDialogueHoldsIt) {
    const std::vector<std::string> lines =
        linesOf(materialListing(listedMaterials({ownMaterial()}), ListingFormat::Csv));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "number,material,B min (T),B max (T),B (T),H (A/m)");
    // Every point of the catalogue's ranges: 25 + 25 + 12 + 25 + 20 + 8, air's one row,
    // and the file's three.
    EXPECT_EQ(lines.size(), 1u + 25 + 25 + 12 + 25 + 20 + 8 + 1 + 3);
    EXPECT_EQ(lines[1], "1,FERRO FUCINATO,0.1,2.5,0.1,70");
    EXPECT_EQ(lines[25], "1,FERRO FUCINATO,0.1,2.5,2.5,300000");
    EXPECT_EQ(lines[51], "3,GHISA,0.1,1.2,0.1,200");
    EXPECT_EQ(lines[115 - 8 + 1], "6,LAMIERA A CRISTALLI ORIENTATI,1,1.7,1,40");
    // Air has neither limits nor points, so its row keeps four empty cells. The file's material
    // below has an empty number instead.
    EXPECT_EQ(lines[116], "7,ARIA,,,,");
    EXPECT_EQ(lines[117], ",\"M270-35A, \"\"cut\"\"\",0.2,1.7,0.2,35");
    EXPECT_EQ(lines[119], ",\"M270-35A, \"\"cut\"\"\",0.2,1.7,1.7,5300");
}

TEST(MaterialListing, TheNumbersAreTheCurvesTheSolverUses) {
    // Every H the listing gives is what the solver finds at that B, to the last bit of the
    // single-precision table.
    const std::vector<magnetics::CurveMaterial> materials = listedMaterials({});
    const nlohmann::json json =
        nlohmann::json::parse(materialListing(materials, ListingFormat::Json));
    ASSERT_EQ(json.size(), 7u);
    for (std::size_t m = 0; m < 6; ++m) {
        SCOPED_TRACE(materials[m].name);
        EXPECT_EQ(json[m]["number"], m + 1);
        EXPECT_EQ(json[m]["name"], materials[m].name);
        EXPECT_EQ(json[m]["air"], false);
        ASSERT_EQ(json[m]["B"].size(), materials[m].B.size());
        for (std::size_t i = 0; i < materials[m].B.size(); ++i) {
            // The listing writes the shortest decimal of the Real, so reading it back as a float
            // restores the Real, and widening that gives the stored double exactly. Read as a
            // double, 0.1 would differ from the stored 0.10000000149....
            const float B = json[m]["B"][i].get<float>();
            EXPECT_EQ(static_cast<double>(B), materials[m].B[i]);
            EXPECT_EQ(json[m]["H"][i].get<double>(),
                      magnetics::fieldStrength(materials[m], materials[m].B[i]));
        }
        EXPECT_EQ(json[m]["range"][0].get<float>(), static_cast<float>(materials[m].minInduction));
    }
    EXPECT_EQ(json[1]["B"][0].dump(), "0.1");  // the Real's shortest, not the double's
    EXPECT_EQ(json[6]["name"], "ARIA");
    EXPECT_EQ(json[6]["air"], true);
    EXPECT_EQ(json[6]["MU0"].get<float>(), magnetics::MU0);
}

TEST(MaterialListing, TextIsABlockAMaterialWithItsRangeAndTable) {
    const std::string text = materialListing(listedMaterials({ownMaterial()}), ListingFormat::Text);
    // Both columns are right-aligned to 14 characters, headings included.
    EXPECT_THAT(text, StartsWith("1  FERRO FUCINATO: admissible induction 0.1 to 2.5 T\n"
                                 "         B (T)       H (A/m)\n"
                                 "           0.1            70\n"));
    EXPECT_THAT(text, HasSubstr("\n7  ARIA: any induction, H = B / MU0, MU0 = 1.25664e-06 H/m\n"));
    EXPECT_THAT(text, HasSubstr("\nfile  M270-35A, \"cut\": admissible induction 0.2 to 1.7 T\n"
                                "         B (T)       H (A/m)\n"
                                "           0.2            35\n"));
}

TEST(MaterialsCommand, ListsAFilesOwnMaterialsAfterTheCatalogueOrRefusesTheFile) {
    MaterialsRequest request;
    request.fileName = "own.toml";
    // The text is handed over as an argument, and the request's file name comes back at the front
    // of the error line further down.
    const auto listed = materialsOf(request, R"([[material]]
name = "SOFT"
B = [0.1, 1.0]
H = [10, 100]
[[column]]
material = "SOFT"
L = 1
S = 1
)");
    const auto* materials = std::get_if<std::vector<magnetics::CurveMaterial>>(&listed);
    ASSERT_NE(materials, nullptr);
    ASSERT_EQ(materials->size(), 8u);
    EXPECT_EQ(materials->back().name, "SOFT");
    const std::vector<plots::MaterialCurve> curves = materialCurves(*materials);
    // Catalogue curves are tagged by menu number; the first material of the file, which has none,
    // gets the letter a.
    EXPECT_EQ(curves[0].tag, "1");
    EXPECT_EQ(curves[6].permeability, magnetics::MU0);
    EXPECT_EQ(curves[7].tag, "a");
    EXPECT_EQ(curves[7].H, (std::vector<double>{10, 100}));

    const auto refused = materialsOf(request, "[[material]]\nname = 1\n");
    const auto* line = std::get_if<std::string>(&refused);
    ASSERT_NE(line, nullptr);
    EXPECT_THAT(*line, StartsWith("own.toml:2:8: name must be a text"));
    // With a default request and an empty text the catalogue alone is listed. std::get throws if
    // an error line came back instead, which fails the test.
    EXPECT_EQ(std::get<std::vector<magnetics::CurveMaterial>>(materialsOf({}, "")).size(), 7u);
}

}  // namespace
}  // namespace batch
