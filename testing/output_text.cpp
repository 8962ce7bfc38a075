/*
 * Reads a file whole and cuts text into rows, which the searches then go through.
 */
#include "testing/output_text.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace testing_support {

std::string fileText(const std::filesystem::path& path) {
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::vector<std::string> rowsOf(const std::string& text) {
    std::vector<std::string> rows;
    std::istringstream lines(text);
    // A newline at the end adds no row: "a\n\nb\n" gives "a", "" and "b".
    for (std::string row; std::getline(lines, row);) rows.push_back(row);
    return rows;
}

std::vector<std::string> rowsOf(const std::string& text, int count) {
    std::vector<std::string> rows = rowsOf(text);
    rows.resize(static_cast<std::size_t>(count));
    return rows;
}

std::string rowWith(const std::string& text, std::string_view part) {
    for (const std::string& row : rowsOf(text))
        if (row.find(part) != std::string::npos) return row;
    return {};
}

// The search resumes one character after each match, not past its end, so "aa" stands twice in
// "aaa".
int timesIn(std::string_view text, std::string_view part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + 1))
        ++count;
    return count;
}

}  // namespace testing_support
