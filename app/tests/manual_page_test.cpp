// The manual page as built: what man shows on an 80-column terminal, and the materials
// it lists against the program's own catalogue.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "magnetics/material_catalogue.h"
#include "testing/command_run.h"
#include "testing/output_text.h"

namespace app {
namespace {

using testing_support::fileText;
using testing_support::ShellOutput;
using testing_support::shellOutput;

// Columns of a line of UTF-8 text without wide characters: one a character.
std::size_t columnsOf(const std::string& line) {
    std::size_t columns = 0;
    for (unsigned char c : line) columns += (c & 0xC0) != 0x80 ? 1 : 0;
    return columns;
}

TEST(ManualPage, EveryLineFitsEightyColumnsAsManShowsIt) {
    const ShellOutput page =
        shellOutput(std::string("MANWIDTH=80 man -l ") + CIRCUITI_MANUAL_PAGE + " 2>&1");
    ASSERT_EQ(page.status, 0) << page.text;
    std::istringstream lines(page.text);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        EXPECT_LE(columnsOf(line), 80u) << line;
    EXPECT_GT(count, 100) << page.text;
    for (const char* section : {"MATERIALS", "EXIT STATUS", "SEE ALSO"})
        EXPECT_NE(page.text.find(std::string("\n") + section + "\n"), std::string::npos) << section;
    EXPECT_NE(page.text.find("tmux(1), screen(1), terminfo(5), locale(7)"), std::string::npos);
}

std::string tesla(magnetics::Real induction) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(induction));
    return text;
}

// Each material's number, name and the inductions it admits, as the search holds them.
TEST(ManualPage, ListsEachMaterialWithTheInductionsItAdmits) {
    const std::string page = fileText(CIRCUITI_MANUAL_PAGE);
    for (const magnetics::Material& material : magnetics::materialCatalogue()) {
        std::string entry =
            ".B " + std::to_string(material.menuCode) + "\n" + std::string(material.name) + ": ";
        entry += material.isAir()
                     ? std::string("any induction")
                     : tesla(material.minInduction) + " to " + tesla(material.maxInduction) + " T";
        EXPECT_NE(page.find("\n" + entry + " ("), std::string::npos) << entry;
    }
}

// Each exit status is a tag of its own in its section.
TEST(ManualPage, GivesEachExitStatus) {
    const std::string page = fileText(CIRCUITI_MANUAL_PAGE);
    const std::size_t section = page.find("\n.SH EXIT STATUS\n");
    ASSERT_NE(section, std::string::npos);
    const std::size_t next = page.find("\n.SH ", section + 1);
    const std::string statuses = page.substr(section, next - section);
    for (const char* status : {"\n.B 0\n", "\n.B 1\n", "\n.B 2\n"})
        EXPECT_NE(statuses.find(status), std::string::npos) << status;
    EXPECT_NE(statuses.find("before the session's end"), std::string::npos);
}

}  // namespace
}  // namespace app
