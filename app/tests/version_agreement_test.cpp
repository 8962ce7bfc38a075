// The version is written once, in CMakeLists.txt; everything that names it follows.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "testing/command_run.h"
#include "testing/output_text.h"

namespace app {
namespace {

using testing_support::fileText;

const std::string VERSION = CIRCUITI_PROJECT_VERSION;

std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

TEST(Version, TheProgramPrintsTheProjectVersion) {
    const testing_support::ShellOutput shown =
        testing_support::shellOutput(CIRCUITI_PROGRAM " --version");
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(firstLine(shown.text), "circuiti-magnetici " + VERSION);
}

TEST(Version, TheManualPageNamesTheProjectVersion) {
    const std::string heading = firstLine(fileText(CIRCUITI_MANUAL_PAGE));
    EXPECT_EQ(heading.rfind(".TH CIRCUITI-MAGNETICI 1 ", 0), 0u) << heading;
    EXPECT_NE(heading.find(" \"circuiti-magnetici " + VERSION + "\" "), std::string::npos)
        << heading;
}

// The newest entry of the changelog, which the package carries, is this version's.
TEST(Version, TheChangelogsNewestEntryIsTheProjectVersion) {
    EXPECT_EQ(
        firstLine(fileText(CIRCUITI_CHANGELOG)).rfind("circuiti-magnetici (" + VERSION + ") ", 0),
        0u);
}

TEST(Version, ThePackageHasTheProjectVersion) {
    EXPECT_NE(
        fileText(CIRCUITI_CPACK_CONFIG).find("set(CPACK_PACKAGE_VERSION \"" + VERSION + "\")"),
        std::string::npos);
}

// Every package file name in the README, as its commands install it.
TEST(Version, TheReadmesPackageNameHasTheProjectVersion) {
    const std::string readme = fileText(CIRCUITI_README);
    const std::string name = "circuiti-magnetici_";
    int named = 0;
    for (std::size_t at = readme.find(name); at != std::string::npos;
         at = readme.find(name, at + 1), ++named) {
        const std::size_t start = at + name.size();
        EXPECT_EQ(readme.substr(start, readme.find('_', start) - start), VERSION)
            << readme.substr(at, 40);
    }
    EXPECT_GT(named, 0) << "the README names the package";
}

}  // namespace
}  // namespace app
