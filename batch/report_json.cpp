/*
 * Builds a solve report as a JSON tree and writes it out on one line. The ordered type keeps keys
 * as inserted, so the order of assignments in reportJson is the order of the output. Doubles enter
 * through number, which turns infinities and NaN into null before shortestText could print them as
 * words JSON doesn't have.
 */
#include "batch/report_json.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "batch/number_text.h"

namespace batch {

namespace {

using Json = nlohmann::ordered_json;

// A number that is no number in JSON (an infinite bound) is null.
Json number(double value) {
    return std::isfinite(value) ? Json(value) : Json(nullptr);
}

Json rangeOf(double min, double max) {
    return Json{{"min", number(min)}, {"max", number(max)}};
}

Json boundOf(const magnetics::FluxBound& bound) {
    // Column 0 means that no column sets this bound.
    if (bound.column == 0) return nullptr;
    return Json{{"column", bound.column}, {"induction", number(bound.induction)}};
}

const char* methodKey(Method method) {
    switch (method) {
        case Method::Exact:
            return "exact";
        case Method::Direct:
            return "direct";
        case Method::Search:
            return "search";
    }
    return "";
}

// The library's own writing of a double is not always the shortest that reads back to
// it (above 2^53 it often gives a digit more): numbers are written here, the rest by it.
void write(const Json& value, std::string& out) {
    // Only floating-point values take this path; integers such as trials, strings, booleans and
    // null go to the library's dump.
    if (value.is_number_float()) {
        out += shortestText(value.get<double>());
    } else if (value.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            if (!first) out += ',';
            first = false;
            // Dumping the key as a JSON string adds its quotes and escapes.
            out += Json(key).dump() + ':';
            write(item, out);
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        for (std::size_t k = 0; k < value.size(); ++k) {
            if (k > 0) out += ',';
            write(value[k], out);
        }
        out += ']';
    } else {
        out += value.dump();
    }
}

}  // namespace

std::string reportJson(const SolveReport& report) {
    Json json;
    json["method"] = methodKey(report.method);
    json["solved"] = report.solved;
    json["FMMA"] = number(report.FMMA);
    // Without a solution these keys are left out altogether, not set to null; B and H of each
    // column follow the same rule.
    if (report.solved) {
        json["FMMC"] = number(report.FMMC);
        json["flux"] = number(report.flux);
    }
    Json columns = Json::array();
    for (const ReportColumn& column : report.columns) {
        Json item{{"material", column.material}, {"L", number(column.L)}, {"S", number(column.S)}};
        if (report.solved) {
            item["B"] = number(column.B);
            item["H"] = number(column.H);
        }
        columns.push_back(item);
    }
    json["columns"] = columns;
    // This doesn't depend on solved, so a search that failed still reports its trials and why it
    // stopped.
    if (report.method == Method::Search) {
        json["trials"] = report.trials;
        json["stop"] = stopKey(report.stop);
    }
    if (!report.solved) {
        json["reason"] = report.reason;
        if (report.column != 0) json["column"] = report.column;
        if (report.feasible) {
            const magnetics::FeasibleRange& range = *report.feasible;
            // An empty range gives null here, but flux_range is still written, with the columns
            // that set its two ends.
            json["FMMA_range"] =
                range.empty() ? Json(nullptr) : rangeOf(range.FMMAmin, range.FMMAmax);
            json["flux_range"] = rangeOf(range.lowest.flux, range.highest.flux);
            json["flux_range"]["lowest_set_by"] = boundOf(range.lowest);
            json["flux_range"]["highest_set_by"] = boundOf(range.highest);
        }
    }
    std::string out;
    write(json, out);
    return out + "\n";
}

}  // namespace batch
