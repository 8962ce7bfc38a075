// The whole process `circuiti-magnetici solve` of the ten-column example against the
// process `circuiti-magnetici --version`, which does nothing but start, print and end:
// what a script calling solve in a loop pays beyond starting the program. Runs the two
// in turn, many times, and prints the median wall time of each and their ratio.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

// One run, its output to /dev/null; the wall time from the spawn to the end, in µs.
double runOnce(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) std::exit(2);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s ended with status %d\n", argv[1], status);
        std::exit(2);
    }
    return std::chrono::duration<double, std::micro>(end - start).count();
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 500;
    const std::string program = CIRCUITI_PROGRAM;
    const std::string example = std::string(CIRCUITI_EXAMPLES) + "/ten-columns.toml";
    std::vector<double> version;
    std::vector<double> solve;
    std::vector<double> search;
    for (int k = 0; k < runs; ++k) {
        version.push_back(runOnce({program, "--version"}));
        solve.push_back(runOnce({program, "solve", example}));
        search.push_back(runOnce({program, "solve", example, "--start", "1:1.1"}));
    }
    const double v = median(version);
    const double s = median(solve);
    std::printf("%d runs each, median wall time of the whole process:\n", runs);
    std::printf("  circuiti-magnetici --version                       %8.1f us\n", v);
    std::printf("  circuiti-magnetici solve ten-columns.toml          %8.1f us  (%.2f x)\n", s,
                s / v);
    std::printf("  circuiti-magnetici solve ten-columns.toml --start  %8.1f us  (%.2f x)\n",
                median(search), median(search) / v);
    return 0;
}
