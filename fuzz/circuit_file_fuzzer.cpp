// The circuit file's reader and the solutions on arbitrary files. The first byte picks
// what `solve` is asked (the exact flux, another FMMA, a flux, an induction, the
// dialogue's search; text or JSON), the rest is the file. Every refusal must be one
// line on standard error with nothing on standard output, placed in the file where the
// file is at fault; every answer the report of a solution, or of none with status 1; an
// exact solution's FMMC must equal FMMA to one part in 10^9. A file that reads, with its
// materials of its own (curves, names, columns that use them), is also swept and its
// materials listed: the sweep gives one row a point, the flux never falling as the FMMA
// rises, the listing every material, and both pictures are whole.
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <string_view>

#include "batch/materials_command.h"
#include "batch/solve_command.h"
#include "batch/sweep_command.h"
#include "fuzz_check.h"

namespace {

struct Asked {
    const char* fmma;
    const char* flux;
    const char* induction;
    const char* start;
};

constexpr Asked ASKED[] = {
    {nullptr, nullptr, nullptr, nullptr}, {"1000", nullptr, nullptr, nullptr},
    {"3e-7", nullptr, nullptr, nullptr},  {nullptr, "0.0004", nullptr, nullptr},
    {nullptr, "1e300", nullptr, nullptr}, {nullptr, nullptr, "1:1.2", nullptr},
    {nullptr, nullptr, "2:0.5", nullptr}, {nullptr, nullptr, nullptr, "1:1.1"},
    {nullptr, nullptr, nullptr, "2:0.1"}, {"500", nullptr, nullptr, "1:2.5"},
};

FUZZ_ORACLE void check(const batch::CommandOutcome& outcome, bool json, const Asked& asked) {
    FUZZ_REQUIRE(outcome.status >= 0 && outcome.status <= 2, "an exit status of 0, 1 or 2");
    if (outcome.status == 2) {
        FUZZ_REQUIRE(outcome.out.empty(), "nothing on standard output with a refusal");
        FUZZ_REQUIRE(!outcome.err.empty() && outcome.err.find('\n') == outcome.err.size() - 1,
                     "a refusal is one line");
        static const std::regex clear(
            R"((fuzz\.toml:[1-9][0-9]*:[1-9][0-9]*: |fuzz\.toml: |circuiti-magnetici: )[^ ].*\n)");
        FUZZ_REQUIRE(std::regex_match(outcome.err, clear), "a refusal says where, then what");
        return;
    }
    FUZZ_REQUIRE(outcome.err.empty(), "nothing on standard error with a report");
    FUZZ_REQUIRE(!outcome.out.empty(), "a report");
    if (!json) return;
    const nlohmann::json report = nlohmann::json::parse(outcome.out, nullptr, false);
    FUZZ_REQUIRE(!report.is_discarded(), "the JSON reads back");
    FUZZ_REQUIRE(report["solved"] == (outcome.status == 0), "solved is status 0");
    if (outcome.status != 0) {
        FUZZ_REQUIRE(report.contains("reason"), "no solution says why");
        return;
    }
    const double FMMA = report["FMMA"];
    const double FMMC = report["FMMC"];
    FUZZ_REQUIRE(std::isfinite(FMMC) && FMMC >= 0, "a finite FMMC");
    if (report["method"] == "exact")
        FUZZ_REQUIRE(std::fabs(FMMC - FMMA) <= 1e-9 * FMMA, "the exact flux gives FMMA");
    if (asked.start == nullptr) {
        for (const auto& column : report["columns"])
            FUZZ_REQUIRE(std::isfinite(column["B"].get<double>()) &&
                             std::isfinite(column["H"].get<double>()),
                         "every B and H finite");
    }
}

FUZZ_ORACLE void checkPicture(const std::string& svg) {
    FUZZ_REQUIRE(svg.rfind("<?xml", 0) == 0 && svg.size() > 7 &&
                     svg.compare(svg.size() - 7, 7, "</svg>\n") == 0,
                 "a whole picture");
}

FUZZ_ORACLE void checkSweep(const batch::SweepSummary& summary, std::size_t points,
                            const std::string& rows, bool json) {
    FUZZ_REQUIRE(summary.total == points && summary.points.size() == points, "every point");
    if (json) {
        const nlohmann::json sweep = nlohmann::json::parse(rows, nullptr, false);
        FUZZ_REQUIRE(!sweep.is_discarded() && sweep["points"].size() == points,
                     "the sweep's JSON reads back, one entry a point");
    } else {
        std::size_t lines = 0;
        for (const char c : rows) lines += c == '\n' ? 1 : 0;
        FUZZ_REQUIRE(lines == points + 1, "a header and one row a point");
    }
    double flux = 0;
    for (const plots::CharacteristicPoint& point : summary.points) {
        if (!point.solved()) continue;
        FUZZ_REQUIRE(point.flux >= flux * (1 - 1e-12), "the flux never falls as FMMA rises");
        flux = point.flux;
    }
}

// The file swept over a wide range of FMMA, as CSV or JSON, and its materials listed.
void sweepAndList(std::string_view file, bool json) {
    constexpr long long POINTS = 12;
    batch::SweepRequest request;
    request.fileName = "fuzz.toml";
    request.fmma = "1:20000";
    request.points = POINTS;
    request.format = json ? batch::SweepFormat::Json : batch::SweepFormat::Csv;
    const auto prepared = batch::prepareSweep(request, file);
    if (!std::holds_alternative<batch::PreparedSweep>(prepared)) return;
    const batch::PreparedSweep& sweep = std::get<batch::PreparedSweep>(prepared);
    std::string rows;
    batch::SweepSummary summary;
    batch::runSweep(
        sweep.solver, sweep.quantity, sweep.range, request.format,
        [&](std::string_view piece) {
            rows += piece;
            return true;
        },
        summary, true);
    checkSweep(summary, POINTS, rows, json);
    checkPicture(batch::sweepPicture(sweep, summary));

    batch::MaterialsRequest materials;
    materials.fileName = "fuzz.toml";
    const auto listed = batch::materialsOf(materials, file);
    FUZZ_REQUIRE(std::holds_alternative<std::vector<magnetics::CurveMaterial>>(listed),
                 "a file that sweeps lists its materials");
    const auto& all = std::get<std::vector<magnetics::CurveMaterial>>(listed);
    const nlohmann::json listing = nlohmann::json::parse(
        batch::materialListing(all, batch::ListingFormat::Json), nullptr, false);
    FUZZ_REQUIRE(!listing.is_discarded() && listing.size() == all.size(), "the listing reads back");
    checkPicture(batch::materialsPicture(all));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Asked& asked = ASKED[data[0] % std::size(ASKED)];
    const bool json = (data[0] / std::size(ASKED)) % 2 == 1;
    batch::SolveRequest request;
    request.fileName = "fuzz.toml";
    if (asked.fmma != nullptr) request.fmma = asked.fmma;
    if (asked.flux != nullptr) request.flux = asked.flux;
    if (asked.induction != nullptr) request.induction = asked.induction;
    if (asked.start != nullptr) request.start = asked.start;
    request.format = json ? batch::OutputFormat::Json : batch::OutputFormat::Text;
    const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
    check(batch::solveCommand(request, file), json, asked);
    sweepAndList(file, json);
    return 0;
}
