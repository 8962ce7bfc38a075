// The real program in the codeset of its locale: the opening screen's "è" and the answer
// "èx" typed at its prompt (UTF-8 bytes), which keeps the program there until the keys
// end, in a transcript and drawn on a terminal, in UTF-8 and in the C locale's ASCII,
// where the screen's "è" is "e'" in the transcript and "e" in its cell, and the typed
// bytes of "è" are no character.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "testing/output_text.h"
#include "testing/pseudo_terminal.h"

extern char** environ;

namespace app {
namespace {

using testing_support::timesIn;

const std::string E_GRAVE = "\xC3\xA8";

// Runs the program with LC_ALL=`locale`, its keys `keys` from a file and its standard
// output a pipe or a pseudo-terminal, and gives what it wrote there until it ended.
std::string outputIn(const char* locale, const std::string& keys, bool onATerminal) {
    char keysPath[] = "/tmp/circuiti-codeset-XXXXXX";
    const int keysFile = ::mkstemp(keysPath);
    if (keysFile < 0) return "(no file for the keys)";
    [[maybe_unused]] const ssize_t written = ::write(keysFile, keys.data(), keys.size());
    ::lseek(keysFile, 0, SEEK_SET);
    ::unlink(keysPath);

    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::strncmp(*variable, "LC_", 3) != 0 && std::strncmp(*variable, "LANG=", 5) != 0)
            variables.emplace_back(*variable);
    }
    variables.push_back(std::string("LC_ALL=") + locale);
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);

    testing_support::PseudoTerminal pty;
    int pipeEnds[2] = {-1, -1};
    if (onATerminal ? !pty.open() : ::pipe(pipeEnds) != 0) {
        ::close(keysFile);
        return "(no output for the program)";
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, keysFile, 0);
    posix_spawn_file_actions_adddup2(&actions, onATerminal ? pty.slave() : pipeEnds[1], 1);
    char program[] = CIRCUITI_PROGRAM;
    char* argv[] = {program, nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(keysFile);
    if (pipeEnds[1] >= 0) ::close(pipeEnds[1]);
    if (spawned != 0) return "(not started)";

    // Read while the program runs, so that it never waits for room; a program that hangs
    // is ended and fails the test by what it wrote.
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int waited = 0;
    bool ended = false;
    while (!ended) {
        if (onATerminal) {
            output += pty.sent(20);
        } else {
            pollfd readable{pipeEnds[0], POLLIN, 0};
            if (::poll(&readable, 1, 20) > 0) {
                char chunk[4096];
                const ssize_t count = ::read(pipeEnds[0], chunk, sizeof chunk);
                if (count > 0) output.append(chunk, static_cast<std::size_t>(count));
            }
        }
        ended = ::waitpid(pid, &waited, WNOHANG) == pid;
        if (!ended && std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &waited, 0);
            ended = true;
        }
    }
    if (onATerminal) {
        output += pty.sent(50);
    } else {
        char chunk[4096];
        for (ssize_t count; (count = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
            output.append(chunk, static_cast<std::size_t>(count));
        ::close(pipeEnds[0]);
    }
    return output;
}

struct Case {
    const char* what;
    const char* locale;
    bool onATerminal;
    std::vector<std::string> shown;  // each somewhere in what the program wrote
    int eGraves;                     // the UTF-8 è: the screen's, and the typed one's
};

TEST(LocaleCodeset, ReachesTheTranscriptTheScreenAndTheKeys) {
    const Case cases[] = {
        {"transcript in UTF-8",
         "C.UTF-8",
         false,
         {"colonna ove " + E_GRAVE + "\n", "TASTO INVIO " + E_GRAVE + "x\n"},
         2},
        {"transcript in ASCII", "C", false, {"colonna ove e'\n", "TASTO INVIO x\n"}, 0},
        {"drawn in UTF-8", "C.UTF-8", true, {"colonna ove " + E_GRAVE}, 2},
        {"drawn in ASCII", "C", true, {"colonna ove e"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string output = outputIn(c.locale, E_GRAVE + "x\n", c.onATerminal);
        for (const std::string& part : c.shown)
            EXPECT_NE(output.find(part), std::string::npos) << part << " in\n" << output;
        EXPECT_EQ(timesIn(output, E_GRAVE), c.eGraves) << output;
        if (c.eGraves == 0) {
            for (const char byte : output)
                ASSERT_LT(static_cast<unsigned char>(byte), 0x80) << "a byte outside ASCII";
        }
    }
}

}  // namespace
}  // namespace app
