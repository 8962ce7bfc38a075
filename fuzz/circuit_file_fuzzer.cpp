// The circuit file's reader and the solutions on arbitrary files. The first byte picks
// what `solve` is asked (the exact flux, another FMMA, a flux, an induction, the
// dialogue's search; text or JSON), the rest is the file. Every refusal must be one
// line on standard error with nothing on standard output, placed in the file where the
// file is at fault; every answer the report of a solution, or of none with status 1; an
// exact solution's FMMC must equal FMMA to one part in 10^9.
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <string_view>

#include "batch/solve_command.h"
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
    return 0;
}
