#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace testing_support {

// What a run of a command left: its standard output and error, and its exit status (-1
// when it did not exit by itself).
struct CommandRan {
    std::string out;
    std::string err;
    int status = -1;
};

// `program` with `arguments`, its standard input the file `input`, its standard output
// the file `output` when given, else a pipe read to the end.
inline CommandRan runCommand(const std::string& program, std::vector<std::string> arguments,
                             const std::string& input = "/dev/null", const char* output = nullptr) {
    CommandRan ran;
    int out[2];
    int err[2];
    if (::pipe(out) != 0) return ran;
    if (::pipe(err) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return ran;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    if (output != nullptr) {
        posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    }
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    for (int fd : {out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    std::string path = program;
    std::vector<char*> argv{path.data()};
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    if (spawned == 0) {
        for (auto [fd, into] : {std::pair{out[0], &ran.out}, std::pair{err[0], &ran.err}}) {
            char chunk[4096];
            for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;)
                into->append(chunk, static_cast<std::size_t>(n));
        }
        int waited = 0;
        ::waitpid(pid, &waited, 0);
        ran.status = WIFEXITED(waited) ? WEXITSTATUS(waited) : -1;
    }
    ::close(out[0]);
    ::close(err[0]);
    return ran;
}

// What a shell command line wrote on its standard output, and its wait status as
// pclose(3) gives it (-1 when the shell could not be started).
struct ShellOutput {
    std::string text;
    int status = -1;
};

inline ShellOutput shellOutput(const std::string& command) {
    ShellOutput shown;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return shown;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        shown.text.append(chunk, n);
    shown.status = ::pclose(pipe);
    return shown;
}

}  // namespace testing_support
