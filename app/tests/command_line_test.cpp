/*
 * Tests the command line at two levels. The first tests call answerCommandLine directly and
 * compare action, status and text. The others start the built program through runWith, which
 * collects both output streams and the exit status, and so also cover what main does with the
 * answer: the stream it chooses and the status when the writing fails.
 */
#include "app/command_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

// Handed to posix_spawn, so that the program runs in the environment of the test.
extern char** environ;

namespace app {
namespace {

using Action = CommandLineAnswer::Action;

struct Case {
    std::vector<std::string_view> arguments;
    Action action;
    int status;
    std::string text;  // the whole text, or for the usage its first line
};

// An unknown argument is named wherever it stands: for --help and x the loop passes over --help
// and stops at x. Two known ones reach the end of the loop and keep the default text about too
// many arguments, even when they are the same.
TEST(CommandLine, RunsPrintsOrRefuses) {
    const Case cases[] = {
        {{}, Action::Run, 0, ""},
        {{"--version"}, Action::Print, 0, "circuiti-magnetici 9.8.7\n"},
        {{"--help"}, Action::Print, 0, "Usage: circuiti-magnetici [--help | --version]"},
        {{"-h"},
         Action::Refuse,
         2,
         "circuiti-magnetici: unknown argument '-h'; see circuiti-magnetici --help\n"},
        {{"--versions"},
         Action::Refuse,
         2,
         "circuiti-magnetici: unknown argument '--versions'; see circuiti-magnetici --help\n"},
        {{""},
         Action::Refuse,
         2,
         "circuiti-magnetici: unknown argument ''; see circuiti-magnetici --help\n"},
        {{"--help", "x"},
         Action::Refuse,
         2,
         "circuiti-magnetici: unknown argument 'x'; see circuiti-magnetici --help\n"},
        {{"x", "--help"},
         Action::Refuse,
         2,
         "circuiti-magnetici: unknown argument 'x'; see circuiti-magnetici --help\n"},
        {{"--version", "--help"},
         Action::Refuse,
         2,
         "circuiti-magnetici: too many arguments; see circuiti-magnetici --help\n"},
        {{"--help", "--version"},
         Action::Refuse,
         2,
         "circuiti-magnetici: too many arguments; see circuiti-magnetici --help\n"},
        {{"--help", "--help"},
         Action::Refuse,
         2,
         "circuiti-magnetici: too many arguments; see circuiti-magnetici --help\n"},
    };
    for (const Case& c : cases) {
        const CommandLineAnswer answer = answerCommandLine(c.arguments, "9.8.7");
        // Labels a failure with the first argument; the case without arguments has no element 0 to
        // read.
        const std::string shown = c.arguments.empty() ? "" : std::string(c.arguments[0]);
        EXPECT_EQ(answer.action, c.action) << shown;
        EXPECT_EQ(answer.status, c.status) << shown;
        if (c.text.starts_with("Usage")) {
            EXPECT_EQ(answer.text.substr(0, answer.text.find('\n')), c.text);
        } else {
            EXPECT_EQ(answer.text, c.text) << shown;
        }
    }
}

// Looks for single words, so the usage can be reworded around them. The version is empty because
// the usage does not contain it.
TEST(CommandLine, UsageTellsTheKeysThePipedUseAndTheExitStatus) {
    const std::string usage = answerCommandLine(std::vector<std::string_view>{"--help"}, "").text;
    for (const char* part : {"magnetic circuit", "Ctrl+\\", "Enter", "pipe", "Exit status", "2"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
}

struct Ran {
    std::string out;
    std::string err;
    // Stays -1 when the program could not be started or did not exit normally, a value no test
    // here expects.
    int status = -1;
};

// The real program with one argument, its standard input at its end, its standard output
// a pipe or the file `output`.
Ran runWith(const char* argument, const char* output = nullptr) {
    Ran ran;
    int out[2];
    int err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return ran;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (output != nullptr) {
        // Opened without O_CREAT, so the file must already exist. The output pipe then gets no
        // text, and ran.out stays empty.
        posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    }
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // The actions run in the order they were added, so the pipe's own descriptors are closed only
    // after 1 and 2 have become copies of them.
    for (int fd : {out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    char program[] = CIRCUITI_PROGRAM;
    std::string given(argument);
    // argv takes pointers to writable characters, hence the array and the string in place of
    // literals; the null pointer ends the list.
    char* argv[] = {program, given.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    // posix_spawn returns 0 or an error number. The parent's write ends are closed by now: with
    // one still open, the reads below would never come to the end of the pipe.
    if (spawned == 0) {
        for (auto [fd, into] : {std::pair{out[0], &ran.out}, std::pair{err[0], &ran.err}}) {
            char chunk[4096];
            // read gives 0 at the end of the pipe and -1 on failure; either ends the loop.
            for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;)
                into->append(chunk, static_cast<std::size_t>(n));
        }
        int waited = 0;
        ::waitpid(pid, &waited, 0);
        // waitpid packs the way the program ended into one number, and WEXITSTATUS has a meaning
        // only after a normal exit; an end by a signal gives -1.
        ran.status = WIFEXITED(waited) ? WEXITSTATUS(waited) : -1;
    }
    ::close(out[0]);
    ::close(err[0]);
    return ran;
}

TEST(CommandLine, TheProgramPrintsOnTheRightStreamWithTheRightStatus) {
    const Ran version = runWith("--version");
    EXPECT_EQ(version.status, 0);
    // rfind from position 0 can match only at the start, so 0 means that the text begins this way.
    // The version after the blank is left open.
    EXPECT_EQ(version.out.rfind("circuiti-magnetici ", 0), 0u) << version.out;
    EXPECT_EQ(version.err, "");

    const Ran help = runWith("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: circuiti-magnetici", 0), 0u) << help.out;
    EXPECT_EQ(help.out.find('\x1b'), std::string::npos) << "no screen drawn";

    const Ran wrong = runWith("--colour");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(wrong.err,
              "circuiti-magnetici: unknown argument '--colour'; see circuiti-magnetici --help\n");
}

// A usage or version that could not be written is not a success.
TEST(CommandLine, AFullOutputEndsWithStatusOneAndOneLineOnStandardError) {
    for (const char* argument : {"--help", "--version"}) {
        // Every write to /dev/full fails with ENOSPC, which leads main into its branch with status
        // 1. The system words the reason, so only the start of the line and its single line feed
        // are checked.
        const Ran ran = runWith(argument, "/dev/full");
        EXPECT_EQ(ran.status, 1) << argument;
        EXPECT_EQ(ran.err.rfind("circuiti-magnetici: ", 0), 0u) << ran.err;
        EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
        EXPECT_TRUE(ran.err.ends_with('\n')) << ran.err;
    }
}

}  // namespace
}  // namespace app
