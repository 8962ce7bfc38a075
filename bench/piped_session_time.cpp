// The whole process of a piped session against cat on the same input: each standard
// session's answers, one a line, from a file, standard output a pipe that this program
// reads to its end, timed from the fork to the end of the wait.
//
//   piped_session_time [--repeat N] [--program PATH]
//
// PATH is the program to measure, by default the one of this build.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "testing/recorded_sessions.h"
#include "testing/temporary_directory.h"

namespace {

using Clock = std::chrono::steady_clock;

// One run of `program` with `input` as its standard input; its wall time in
// microseconds, or a negative value when it did not end with status 0.
double timedRun(const char* program, const std::string& input) {
    int out[2];
    if (::pipe(out) != 0) return -1;
    const Clock::time_point start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        const int in = ::open(input.c_str(), O_RDONLY);
        if (in < 0 || ::dup2(in, STDIN_FILENO) < 0 || ::dup2(out[1], STDOUT_FILENO) < 0)
            ::_exit(127);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(program, program, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    char buffer[65536];
    while (::read(out[0], buffer, sizeof buffer) > 0) {
    }
    ::close(out[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    const double elapsed = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? elapsed : -1;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int repeat = 500;
    const char* program = CIRCUITI_PROGRAM;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--repeat") == 0) repeat = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--program") == 0) program = argv[i + 1];
    }
    testing_support::TemporaryDirectory directory;
    if (!directory.made()) return 1;

    struct Session {
        const char* name;
        std::string_view keys;
    };
    const Session sessions[] = {{"two columns", testing_support::TWO_COLUMN_SESSION},
                                {"ten columns", testing_support::TEN_COLUMN_SESSION}};
    std::printf("| session | program | cat | ratio |\n|---|---|---|---|\n");
    for (const Session& session : sessions) {
        std::string answers(session.keys);
        std::replace(answers.begin(), answers.end(), '\r', '\n');
        const std::string input = directory.pathOf("answers");
        std::ofstream(input, std::ios::binary) << answers;

        // The two in turn, so that a change of the machine's load meets both alike.
        std::vector<double> programTimes;
        std::vector<double> catTimes;
        for (int i = 0; i < repeat; ++i) {
            const double p = timedRun(program, input);
            const double c = timedRun("/bin/cat", input);
            if (p < 0 || c < 0) {
                std::fprintf(stderr, "%s: a run failed\n", session.name);
                return 1;
            }
            programTimes.push_back(p);
            catTimes.push_back(c);
        }
        const double p = median(programTimes);
        const double c = median(catTimes);
        std::printf("| %s | %.0f us | %.0f us | %.2f |\n", session.name, p, c, p / c);
    }
    return 0;
}
