/*
 * Exercises whyNotWritable and writeWholeFile on real files, links and devices, where an empty
 * string means success and other text gives the reason for a refusal. Most tests work in their own
 * temporary folder and then check three things: the target's contents, its permissions or link,
 * and the names left in the folder. The failure and signal tests do the writing in a forked child,
 * so that a lowered limit or a deadly signal does not touch the test process. The parent judges
 * them by the child's wait status and by what is left on disk.
 */
#include "app/whole_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "testing/temporary_directory.h"

namespace app {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using testing_support::TemporaryDirectory;

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string contentsOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The names in the folder: the target alone shows that no temporary file was left.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no set order, while ElementsAre compares position by
    // position.
    std::sort(names.begin(), names.end());
    return names;
}

mode_t modeOf(const std::string& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    // The mask drops the file type bits and keeps the permissions with setuid, setgid and sticky.
    // stat follows links, so a link's path gives its target's mode.
    return status.st_mode & 07777;
}

TEST(WholeFile, WritesANewFileWithTheUmasksPermissionsAndLeavesNothingBeside) {
    TemporaryDirectory folder;
    ASSERT_TRUE(folder.made());
    const std::string path = folder.pathOf("chart.svg");
    EXPECT_EQ(whyNotWritable(path), "");
    EXPECT_THAT(namesIn(folder.path()), IsEmpty());  // the check leaves no trace
    // The umask belongs to the whole process, so it is put back right after the write. A new
    // file's usual 0666 without the bits of 027 gives the 0640 expected below.
    const mode_t before = ::umask(027);
    EXPECT_EQ(writeWholeFile(path, "<svg/>\n"), "");
    ::umask(before);
    EXPECT_EQ(contentsOf(path), "<svg/>\n");
    EXPECT_EQ(modeOf(path), 0640u);
    EXPECT_THAT(namesIn(folder.path()), ElementsAre("chart.svg"));
}

TEST(WholeFile, ReplacesAFileKeepingItsPermissionsAndALinkKeepsPointingAtIt) {
    TemporaryDirectory folder;
    ASSERT_TRUE(folder.made());
    const std::string path = folder.pathOf("chart.svg");
    // The old text is longer than "new", so any of it left behind the new contents would show in
    // the comparison.
    std::ofstream(path) << "the old picture, longer than the new one";
    ::chmod(path.c_str(), 0604);
    // The link's target is relative, so it resolves from the link's own folder and not from the
    // working directory.
    ASSERT_EQ(::symlink("chart.svg", folder.pathOf("link.svg").c_str()), 0);
    EXPECT_EQ(writeWholeFile(folder.pathOf("link.svg"), "new"), "");
    EXPECT_EQ(contentsOf(path), "new");
    EXPECT_EQ(modeOf(path), 0604u);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.pathOf("link.svg")));
    EXPECT_THAT(namesIn(folder.path()), ElementsAre("chart.svg", "link.svg"));
}

// As the shell's > does: the link stays, and the file it names is made.
TEST(WholeFile, ALinkToNoFileYetGetsItsFile) {
    TemporaryDirectory folder;
    ASSERT_TRUE(folder.made());
    ASSERT_EQ(::symlink("chart.svg", folder.pathOf("link.svg").c_str()), 0);
    EXPECT_EQ(whyNotWritable(folder.pathOf("link.svg")), "");
    EXPECT_EQ(writeWholeFile(folder.pathOf("link.svg"), "new"), "");
    EXPECT_TRUE(std::filesystem::is_symlink(folder.pathOf("link.svg")));
    EXPECT_EQ(contentsOf(folder.pathOf("chart.svg")), "new");
    EXPECT_THAT(namesIn(folder.path()), ElementsAre("chart.svg", "link.svg"));
}

TEST(WholeFile, RefusesAPathThatCannotBeWrittenBeforeAndWhenWriting) {
    TemporaryDirectory folder;
    ASSERT_TRUE(folder.made());
    struct Case {
        std::string path;
        const char* why;
    };
    // An empty `why` matches any text through HasSubstr, so for that case only the presence of a
    // reason is checked.
    const Case cases[] = {
        {folder.pathOf("missing/chart.svg"), "No such file or directory"},
        {folder.path().string(), "it is a folder"},
        {"", "no file name"},
        // A folder that not even root may write in.
        {"/proc/chart.svg", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string why = whyNotWritable(c.path);
        EXPECT_THAT(why, Not(IsEmpty()));
        EXPECT_THAT(why, HasSubstr(c.why));
        EXPECT_THAT(writeWholeFile(c.path, "x"), Not(IsEmpty()));
    }
    EXPECT_THAT(namesIn(folder.path()), IsEmpty());
}

TEST(WholeFile, WritesADeviceStraight) {
    EXPECT_EQ(whyNotWritable("/dev/null"), "");
    EXPECT_EQ(writeWholeFile("/dev/null", "nothing to keep"), "");
    // Putting a new file in the device's place would leave a regular file under this name.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    EXPECT_THAT(writeWholeFile("/dev/full", "x"), HasSubstr("No space left on device"));
}

// Runs `body` in a child process and gives its wait status.
template <typename Body>
int inAChild(Body body) {
    // The child leaves through _exit, so it neither returns into the test runner nor runs the
    // parent's exit handlers.
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST(WholeFile, AWriteThatFailsHalfWayLeavesTheOldFileAsItWas) {
    TemporaryDirectory folder;
    ASSERT_TRUE(folder.made());
    const std::string path = folder.pathOf("chart.svg");
    std::ofstream(path) << "old";
    // A file size limit stands for the full disk: the write stops after 1000 bytes.
    const int status = inAChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the
        // child. The limit holds for the child alone.
        const rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // An expectation failing in the child would not reach the parent, so the outcome travels
        // as the exit code: 0 when the reason names the size limit, otherwise 1.
        const std::string why = writeWholeFile(path, std::string(100000, 'x'));
        ::_exit(why.find("File too large") != std::string::npos ? 0 : 1);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(contentsOf(path), "old");
    EXPECT_THAT(namesIn(folder.path()), ElementsAre("chart.svg"));
}

// Starts a child writing a large file, and sends it `signal` once its temporary file is
// there, that is while the writing goes on; gives the child's wait status.
int interruptedWhileWriting(const TemporaryDirectory& folder, const std::string& contents,
                            int signal) {
    const std::string path = folder.pathOf("chart.svg");
    const pid_t child = ::fork();
    if (child == 0) {
        writeWholeFile(path, contents);
        ::pause();  // the held signal, delivered once the file is in place, ends it here
        ::_exit(3);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Two names mean the target and the temporary file, so chart.svg must exist before the call.
    // After ten seconds the signal is sent anyway, so the wait cannot hang.
    while (namesIn(folder.path()).size() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ::kill(child, signal);
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST(WholeFile, AnInterruptWhileWritingWaitsForTheWholeNewFile) {
    TemporaryDirectory folder;
    ASSERT_TRUE(folder.made());
    std::ofstream(folder.pathOf("chart.svg")) << "old";
    // 64 << 20 is 67108864 bytes, enough for the write to be still going on when the parent sees
    // the temporary file.
    const std::string contents(64 << 20, 'n');
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const int status = interruptedWhileWriting(folder, contents, signal);
        // The child must die of the signal itself: a swallowed signal would leave it in pause, and
        // a handler that returned would lead to exit code 3.
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(contentsOf(folder.pathOf("chart.svg")).size(), contents.size());
        EXPECT_THAT(namesIn(folder.path()), ElementsAre("chart.svg"));
        // Puts the short old file back, so the next signal's round cannot pass on the contents
        // written in this one.
        std::ofstream(folder.pathOf("chart.svg")) << "old";
    }
}

TEST(WholeFile, AKillWhileWritingLeavesTheOldFileWhole) {
    TemporaryDirectory folder;
    ASSERT_TRUE(folder.made());
    std::ofstream(folder.pathOf("chart.svg")) << "old";
    // SIGKILL cannot be held or handled, so the child gets no chance to tidy up. That is why the
    // names in the folder are not checked here, only the old contents.
    const int status = interruptedWhileWriting(folder, std::string(64 << 20, 'n'), SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(contentsOf(folder.pathOf("chart.svg")), "old");
}

}  // namespace
}  // namespace app
