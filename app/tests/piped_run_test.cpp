// The real program with its keys from a pipe and its output into a pipe: each line one
// answer, the screen as a plain-text transcript, and the run's end at the end of input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "testing/output_text.h"
#include "testing/program_texts.h"
#include "testing/temporary_directory.h"
#include "testing/wait_until.h"

extern char** environ;

namespace app {
namespace {

using testing_support::fileText;
using testing_support::rowsOf;
using testing_support::TemporaryDirectory;

struct PipedOutput {
    std::string output;
    std::string errors;  // what the program wrote on standard error
    int status = -1;     // the exit status, or -1 when ended by a signal
};

// Writes `input` to the program's standard input, closes it, and reads everything the
// program writes on its standard output and standard error until it ends.
PipedOutput runWithPipes(const std::string& input) {
    PipedOutput run;
    int in[2];
    int out[2];
    int err[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    char program[] = CIRCUITI_PROGRAM;
    char* argv[] = {program, nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    if (spawned != 0) return run;
    ::fcntl(in[1], F_SETFL, O_NONBLOCK);
    std::size_t sent = 0;
    bool inputOpen = true;
    bool errorsOpen = true;
    for (;;) {
        if (inputOpen && sent == input.size()) {
            ::close(in[1]);
            inputOpen = false;
        }
        pollfd watched[3] = {{out[0], POLLIN, 0},
                             {inputOpen ? in[1] : -1, POLLOUT, 0},
                             {errorsOpen ? err[0] : -1, POLLIN, 0}};
        if (::poll(watched, 3, 10000) <= 0) break;  // a program that hangs fails the test
        if (watched[1].revents & POLLOUT) {
            const ssize_t n = ::write(in[1], input.data() + sent, input.size() - sent);
            if (n > 0) sent += static_cast<std::size_t>(n);
        }
        char chunk[4096];
        if (watched[2].revents & (POLLIN | POLLHUP)) {
            const ssize_t n = ::read(err[0], chunk, sizeof chunk);
            if (n > 0) run.errors.append(chunk, static_cast<std::size_t>(n));
            errorsOpen = n > 0;
        }
        if (watched[0].revents & (POLLIN | POLLHUP)) {
            const ssize_t n = ::read(out[0], chunk, sizeof chunk);
            if (n <= 0) break;
            run.output.append(chunk, static_cast<std::size_t>(n));
        }
    }
    if (inputOpen) ::close(in[1]);
    ::close(out[0]);
    int waited = 0;
    ::waitpid(pid, &waited, 0);
    // Standard error is written last, after the transcript: read what is left of it.
    for (char chunk[4096];;) {
        const ssize_t n = errorsOpen ? ::read(err[0], chunk, sizeof chunk) : 0;
        if (n <= 0) break;
        run.errors.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(err[0]);
    run.status = WIFEXITED(waited) ? WEXITSTATUS(waited) : -1;
    return run;
}

// One forged-iron column of 1 m and 1 m^2, FMMA 400, from 1.0 T: H = 400 A/m there, so
// FMMC = 400 agrees at the first trial; flux 1.0 Wb. Then W.
const std::string ONE_IRON_COLUMN = "\n1\n1\n1\n1\n400\n1\n1.0\nW\n";

TEST(PipedRun, WritesAPlainTextTranscriptOfTheWholeSession) {
    const PipedOutput run = runWithPipes(ONE_IRON_COLUMN);
    EXPECT_EQ(run.status, 0);
    for (char c : run.output)
        ASSERT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20)
            << "a control byte " << static_cast<int>(c) << " in the transcript";
    const std::vector<std::string> lines = rowsOf(run.output);
    ASSERT_GT(lines.size(), 30u) << run.output;
    EXPECT_EQ(lines[0], "                      RISOLUZIONE CIRCUITI MAGNETICI");
    EXPECT_EQ(lines[1], "");
    EXPECT_NE(run.output.find("nella colonna ove \xC3\xA8\n"), std::string::npos)
        << "e grave in UTF-8 at the end of its row";

    // The opening screen ends with its prompt and the empty answer; the cleared screen
    // is one empty line, then the next screen from its first row, itself empty.
    const std::string toTheFirstQuestion =
        "PER AVVIARE L'ELABORAZIONE PREMERE IL TASTO INVIO\n"
        "\n"
        "\n"
        "COMUNICA IL NUMERO DI COLONNE DEL CIRCUITO MAGNETICO CON 0 < NC <= 10 :\n"
        "? 1\n";
    EXPECT_NE(run.output.find(toTheFirstQuestion), std::string::npos) << run.output;
    const std::string results =
        "? 1.0\n"
        "\n"
        "colonna  materiale                               L (m)          S (m^2)\n"
        " 1       FERRO FUCINATO                          0.100E+01      0.100E+01\n"
        "colonna  materiale                               B (Tesla)      H (A/m)\n"
        " 1       FERRO FUCINATO                          0.100E+01      0.400E+03\n"
        "FMMA =  400  (As) ;    FMMC = 0.400E+03 (As) ;    FLUSSO = 0.100E+01 (Weber)\n"
        "\n"
        "SE VUOI USCIRE PREMI W , ALTRIMENTI UN ALTRO TASTO : ? W\n";
    ASSERT_GE(run.output.size(), results.size());
    EXPECT_EQ(run.output.substr(run.output.size() - results.size()), results)
        << "the transcript ends with the results and the answer W";
}

TEST(PipedRun, LinesEndedByCrLfGiveTheSameTranscript) {
    std::string crlf;
    for (char c : ONE_IRON_COLUMN) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const PipedOutput run = runWithPipes(crlf);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, runWithPipes(ONE_IRON_COLUMN).output);
}

struct Ending {
    const char* what;
    std::string input;
    std::vector<std::string> lastLines;
    int status;
    std::string unanswered;  // the question standard error names, if any
};

// An input that ends before the session's end is a scripted run that fell short: status
// 1 and one line on standard error naming the question. The input may end at the closing
// question after the results, after W, or at the key that ends the run after an
// interrupt.
TEST(PipedRun, SaysWhenTheInputEndedBeforeTheSessionsEnd) {
    using testing_support::CLOSING_QUESTION;
    using testing_support::OPENING_PROMPT;
    const std::string& COUNT = testing_support::COUNT_QUESTION;
    const Ending endings[] = {
        {"nothing at all", "", {OPENING_PROMPT}, 1, OPENING_PROMPT},
        {"after the column count",
         "\n2\n",
         {" 7 - ARIA", "", "?"},
         1,
         "FORNISCI IL MATERIALE DELLA COLONNA 1 SCEGLIENDO COL NUMERO :"},
        // the last line, FMMA 4, still ends with Enter: the next question is asked
        {"inside an answer, without its line feed",
         "\n1\n1\n1\n1\n4",
         {" COMPRESO TRA 1 E  1 CHE NON SIA UN  TRAFERRO :", "?"},
         1,
         "FONISCI IL NUMERO DELLA COLONNA NELLA QUALE ASSEGNARE L'INDUZIONE INIZIALE, COMPRESO "
         "TRA 1 E 1 CHE NON SIA UN TRAFERRO :"},
        // A decimal comma begins the length again, and every later answer lands on the
        // question before its own: the input ends at the second column's section.
        {"a decimal comma",
         "\n2\n4\n1,0\n0.01\n7\n0.001\n0.01\n1000\n1\n1.05\nW\n",
         {"FORNISCI LA SEZIONE IN M^2 DELLA COLONNA  2  :", "? W", "", "Ricominciare da capo", "?"},
         1,
         "FORNISCI LA SEZIONE IN M^2 DELLA COLONNA 2 :"},
        {"after the results, at the next circuit",
         ONE_IRON_COLUMN.substr(0, ONE_IRON_COLUMN.size() - 2) + "ancora\n",
         {"", COUNT, "?"},
         1,
         COUNT},
        {"at the closing question",
         ONE_IRON_COLUMN.substr(0, ONE_IRON_COLUMN.size() - 2),
         {CLOSING_QUESTION},
         0,
         ""},
        {"a complete session", ONE_IRON_COLUMN, {CLOSING_QUESTION + " W"}, 0, ""},
        {"Ctrl+C in the stream",
         "abc\x03",
         {"PER AVVIARE L'ELABORAZIONE PREMERE IL TASTO INVIO abc*Interruzione*",
          "Premere un tasto per tornare al sistema"},
         0,
         ""},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.what);
        const PipedOutput run = runWithPipes(ending.input);
        EXPECT_EQ(run.status, ending.status);
        EXPECT_EQ(run.errors, ending.unanswered.empty()
                                  ? ""
                                  : "circuiti-magnetici: the input ended before the answer to \"" +
                                        ending.unanswered + "\"\n");
        const std::vector<std::string> lines = rowsOf(run.output);
        ASSERT_GE(lines.size(), ending.lastLines.size());
        const std::vector<std::string> last(
            lines.end() - static_cast<std::ptrdiff_t>(ending.lastLines.size()), lines.end());
        EXPECT_EQ(last, ending.lastLines) << run.output;
    }
}

const std::string OPENING_PROMPT = "PER AVVIARE L'ELABORAZIONE PREMERE IL TASTO INVIO";
const std::string EMPTY_INPUT_LINE =
    "circuiti-magnetici: the input ended before the answer to \"" + OPENING_PROMPT + "\"\n";

// A shell command line run with the program's path in "$P", in a directory of its own
// that holds `answers` (ONE_IRON_COLUMN); standard output and error go to `out` and `err`
// there unless the command sends them elsewhere.
struct ShellRun {
    int status = -1;  // the shell's exit status
    std::string output;
    std::string errors;
};

ShellRun runInShell(const std::string& command) {
    ShellRun run;
    TemporaryDirectory directory;
    if (!directory.made()) return run;
    std::ofstream(directory.pathOf("answers")) << ONE_IRON_COLUMN;
    const std::string line = "cd '" + directory.path().string() +
                             "' && P='" CIRCUITI_PROGRAM "' && export P && timeout 20 sh -c '" +
                             command + "' > out 2> err";
    const int status = std::system(line.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = fileText(directory.path() / "out");
    run.errors = fileText(directory.path() / "err");
    return run;
}

// A write that fails ends the run at once, with status 1 and one line on standard error
// that says which output and why; a reader that goes away ends it by SIGPIPE.
TEST(PipedRun, AFailedWriteIsAFailureAndAVanishedReaderASigpipe) {
    const ShellRun full = runInShell("\"$P\" < answers > /dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.errors, "circuiti-magnetici: standard output: No space left on device\n");

    const ShellRun gone =
        runInShell("{ yes | \"$P\"; echo $? > status; } | head -c 100 > /dev/null; cat status");
    EXPECT_EQ(gone.output, std::to_string(128 + SIGPIPE) + "\n") << gone.errors;
}

// A standard descriptor closed at start is opened on /dev/null: no pipe or file of the
// program's own takes its place, and the run goes as with /dev/null there.
TEST(PipedRun, ClosedStandardDescriptorsAreTakenAsDevNull) {
    struct Case {
        const char* redirections;
        int status;
        std::string errors;
        bool transcript;
    };
    const Case cases[] = {
        {"<&-", 1, EMPTY_INPUT_LINE, true},
        {"<&- >&-", 1, EMPTY_INPUT_LINE, false},
        {"<&- 2>&-", 1, "", true},
        {"<&- >&- 2>&-", 1, "", false},
        {"< answers >&-", 0, "", false},
        {"< answers 2>&-", 0, "", true},
        {"< answers >&- 2>&-", 0, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.redirections);
        const ShellRun run = runInShell(std::string("\"$P\" ") + c.redirections);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.errors, c.errors);
        EXPECT_EQ(run.output.find(OPENING_PROMPT) != std::string::npos, c.transcript) << run.output;
    }
}

// A shell without job control starts a background job with SIGINT and SIGQUIT ignored:
// they stay ignored, and the run goes to its end.
TEST(PipedRun, ABackgroundJobIsNotInterruptedBySignalsItsShellIgnores) {
    // The signals come once the program waits for its first answer, its opening screen
    // written.
    const ShellRun run = runInShell(
        "mkfifo keys; \"$P\" < keys > transcript & exec 3> keys; "
        "while [ ! -s transcript ]; do sleep 0.01; done; kill -INT $!; kill -QUIT $!; "
        "cat answers >&3; exec 3>&-; wait $!; echo $?; cat transcript");
    ASSERT_EQ(run.output.substr(0, 2), "0\n") << run.output;
    EXPECT_EQ(run.output.find("Interruzione"), std::string::npos);
    EXPECT_NE(run.output.find("ALTRIMENTI UN ALTRO TASTO : ? W"), std::string::npos);
}

// What the process has read so far, in bytes, its answers almost all of it.
long bytesRead(int pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    for (std::string line; std::getline(io, line);) {
        if (line.starts_with("rchar:")) return std::stol(line.substr(6));
    }
    return -1;
}

long residentKb(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
    }
    return -1;
}

// The transcript streams through a buffer of a few tens of KiB: an endless input keeps
// the program's memory flat, and a run ended from outside has written all but its last
// buffer.
TEST(PipedRun, TheTranscriptStreamsInFlatMemory) {
    // yes | circuiti-magnetici > /dev/null
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const int nowhere = ::open("/dev/null", O_WRONLY);
    posix_spawn_file_actions_t yesActions;
    posix_spawn_file_actions_t programActions;
    posix_spawn_file_actions_init(&yesActions);
    posix_spawn_file_actions_init(&programActions);
    posix_spawn_file_actions_adddup2(&yesActions, ends[1], 1);
    posix_spawn_file_actions_adddup2(&programActions, ends[0], 0);
    posix_spawn_file_actions_adddup2(&programActions, nowhere, 1);
    for (int fd : {ends[0], ends[1], nowhere}) {
        posix_spawn_file_actions_addclose(&yesActions, fd);
        posix_spawn_file_actions_addclose(&programActions, fd);
    }
    char yes[] = "yes";
    char program[] = CIRCUITI_PROGRAM;
    char* yesArgv[] = {yes, nullptr};
    char* programArgv[] = {program, nullptr};
    pid_t yesPid = 0;
    pid_t pid = 0;
    const int yesSpawned = posix_spawnp(&yesPid, yes, &yesActions, nullptr, yesArgv, environ);
    // The address sanitizer keeps freed memory aside for a while (its quarantine), which
    // grows the resident size of any program that allocates as it goes: not here.
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (!std::string_view(*variable).starts_with("ASAN_OPTIONS="))
            environment.emplace_back(*variable);
    }
    const char* asanOptions = std::getenv("ASAN_OPTIONS");
    environment.push_back(std::string("ASAN_OPTIONS=") +
                          (asanOptions != nullptr ? std::string(asanOptions) + ":" : "") +
                          "quarantine_size_mb=0");
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    const int spawned =
        posix_spawn(&pid, program, &programActions, nullptr, programArgv, envp.data());
    posix_spawn_file_actions_destroy(&yesActions);
    posix_spawn_file_actions_destroy(&programActions);
    for (int fd : {ends[0], ends[1], nowhere}) ::close(fd);
    ASSERT_EQ(yesSpawned, 0);
    ASSERT_EQ(spawned, 0);
    // Memory is read twice, after 256 KiB of answers and after four times as many: a
    // transcript held whole would have grown with them.
    using testing_support::waitUntil;
    const auto readAtLeast = [pid](long bytes) {
        return waitUntil([&] { return bytesRead(pid) >= bytes; }, std::chrono::seconds(120));
    };
    const bool earlyRead = readAtLeast(256 * 1024);
    const long early = residentKb(pid);
    const bool laterRead = readAtLeast(1024 * 1024);
    const long later = residentKb(pid);
    ::kill(pid, SIGTERM);
    int waited = 0;
    ::waitpid(pid, &waited, 0);
    ::waitpid(yesPid, &waited, 0);  // ended by SIGPIPE
    ASSERT_TRUE(earlyRead && laterRead) << "the program stopped reading its answers";
    ASSERT_GT(early, 0);
    EXPECT_LT(later, early + 1024)
        << "kB resident after 1 MiB of answers, against " << early << " kB after 256 KiB";

    const ShellRun ended = runInShell(
        "{ printf \"\\n1\\n\"; yes x | head -n 400000; } > wrong; "
        "timeout 0.3 \"$P\" < wrong > transcript; echo $?; wc -c < transcript");
    const std::vector<std::string> lines = rowsOf(ended.output);
    ASSERT_EQ(lines.size(), 2u) << ended.output;
    EXPECT_EQ(lines[0], "124");
    EXPECT_GE(std::stol(lines[1]), 32 * 1024) << "bytes written before the end from outside";
}

}  // namespace
}  // namespace app
