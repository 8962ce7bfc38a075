#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// What a run of the real program leaves to read back: a file it wrote, the rows of a
// pane or of a transcript.

// The whole text of the file, empty when there is none.
std::string fileText(const std::filesystem::path& path);

// The rows of `text`, one a line.
std::vector<std::string> rowsOf(const std::string& text);
// The same, exactly `count` of them: empty rows below (a pane leaves its empty rows out
// at the bottom), or the first `count`.
std::vector<std::string> rowsOf(const std::string& text, int count);

// The first row of `text` that holds `part`, empty when none does.
std::string rowWith(const std::string& text, std::string_view part);

// How many times `part` stands in `text`, overlaps counted.
int timesIn(std::string_view text, std::string_view part);

}  // namespace testing_support
