// The README's two commands, as a newcomer copies them: continuous integration runs the
// very test command, and each installs its own set of packages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/output_text.h"

namespace app {
namespace {

using testing_support::fileText;
using testing_support::rowsOf;

// The README's command block that starts with `start`, without its indent.
std::string readmeCommand(const std::string& start) {
    for (const std::string& line : rowsOf(fileText(CIRCUITI_README)))
        if (line.starts_with("    " + start)) return line.substr(4);
    return {};
}

TEST(ReadmeCommands, ContinuousIntegrationRunsTheTestCommandAsWritten) {
    const std::string command = readmeCommand("scripts/install-packages test ");
    ASSERT_NE(command, "");
    EXPECT_NE(command.find("ctest --preset default"), std::string::npos) << command;
    bool run = false;
    for (const std::string& line : rowsOf(fileText(CIRCUITI_CI_RUN))) run = run || line == command;
    EXPECT_TRUE(run) << "not in .ci/run: " << command;
}

TEST(ReadmeCommands, TheRunCommandBuildsWithoutTestsAndStartsTheProgram) {
    const std::string command = readmeCommand("scripts/install-packages run ");
    ASSERT_NE(command, "");
    EXPECT_NE(command.find("cmake --preset program &&"), std::string::npos) << command;
    EXPECT_TRUE(command.ends_with("&& ./build/bin/circuiti-magnetici")) << command;
    const std::string all = fileText(CIRCUITI_PRESETS);
    const std::size_t program = all.find("\"name\": \"program\"");
    ASSERT_NE(program, std::string::npos);
    const std::size_t tests = all.find("\"CIRCUITI_BUILD_TESTS\": \"OFF\"", program);
    // up to the next preset
    EXPECT_LT(tests, all.find("\"name\":", program + 1)) << "the program preset builds no tests";
}

}  // namespace
}  // namespace app
