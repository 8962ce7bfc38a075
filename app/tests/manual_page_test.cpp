// The manual page as built: what man shows on an 80-column terminal, and the materials
// it lists against the program's own catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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

// The options a command's own help lists, as --name (its --help left out).
std::vector<std::string> optionsOf(const std::string& help) {
    std::vector<std::string> options;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("  --")) continue;
        options.push_back(line.substr(2, line.find_first_of(" =", 2) - 2));
    }
    return options;
}

// The synopsis of `command` in `text`: every stretch from `lead` and the command's name
// to the next `lead` or the first `end` after it.
std::string synopsisOf(const std::string& text, const std::string& lead, const std::string& command,
                       const std::string& end) {
    const std::string start = lead + command;
    std::string synopsis;
    for (std::size_t at = text.find(start); at != std::string::npos;
         at = text.find(start, at + 1)) {
        const char after = text[at + start.size()];
        if (after != ' ' && after != '\n') continue;  // another command's name
        const std::size_t next = std::min(text.find(lead, at + 1), text.find(end, at));
        synopsis += text.substr(at, next - at);
    }
    return synopsis;
}

// Whether `text` holds `option` as a whole word: --fmma, and not --fmmas.
bool namesOption(const std::string& text, const std::string& option) {
    for (std::size_t at = text.find(option); at != std::string::npos;
         at = text.find(option, at + 1)) {
        const char after = at + option.size() < text.size() ? text[at + option.size()] : ' ';
        if (!std::isalnum(static_cast<unsigned char>(after)) && after != '-') return true;
    }
    return false;
}

// Every command, and every option its own help lists, stands in the usage's synopsis of
// that command, the manual page's and the README.
TEST(ManualPage, TheUsageTheManualAndTheReadmeNameEachCommandAndItsOptions) {
    const std::string usage = testing_support::runCommand(CIRCUITI_PROGRAM, {"--help"}).out;
    const std::string page = fileText(CIRCUITI_MANUAL_PAGE);
    const std::string readme = fileText(CIRCUITI_README);
    for (const char* command : {"solve", "sweep", "materials"}) {
        SCOPED_TRACE(command);
        const testing_support::CommandRan help =
            testing_support::runCommand(CIRCUITI_PROGRAM, {command, "--help"});
        ASSERT_EQ(help.status, 0) << help.err;
        const std::vector<std::string> options = optionsOf(help.out);
        EXPECT_GE(options.size(), 3u) << help.out;
        const std::string usageSynopsis =
            synopsisOf(usage, "  circuiti-magnetici ", command, "\n\n");
        const std::string pageSynopsis =
            synopsisOf(page, "\n.B circuiti-magnetici ", command, "\n.SH");
        ASSERT_NE(usageSynopsis, "");
        ASSERT_NE(pageSynopsis, "");
        EXPECT_NE(readme.find(std::string("circuiti-magnetici ") + command + " "),
                  std::string::npos);
        for (const std::string& option : options) {
            EXPECT_TRUE(namesOption(usageSynopsis, option)) << option;
            std::string roff;
            for (char c : option) roff += c == '-' ? std::string("\\-") : std::string(1, c);
            EXPECT_TRUE(namesOption(pageSynopsis, roff)) << option;
            EXPECT_TRUE(page.find("\n.BI " + roff) != std::string::npos ||
                        page.find("\n.BR " + roff) != std::string::npos ||
                        page.find("\n.B " + roff) != std::string::npos)
                << "a tag of its own: " << option;
            EXPECT_NE(readme.find("`" + option), std::string::npos) << option;
        }
    }
}

}  // namespace
}  // namespace app
