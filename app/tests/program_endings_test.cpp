// The real program on a pseudo-terminal of its own: every signal that ends it, signals
// ignored at start, a suspended output, a stop after the end, and floods of keys.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "testing/program_on_a_pseudo_terminal.h"
#include "testing/program_texts.h"
#include "testing/temporary_directory.h"

namespace app {
namespace {

using namespace std::chrono_literals;
using testing_support::BACK_TO_THE_SYSTEM;
using testing_support::INTERRUPTED;
using testing_support::OPENING_PROMPT;
using testing_support::ProgramOnAPseudoTerminal;

std::size_t bellsIn(const std::string& bytes) {
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\a'));
}

std::string describedStatus(std::optional<int> status) {
    if (!status) return "still running";
    if (WIFSIGNALED(*status)) return std::string("ended by ") + ::strsignal(WTERMSIG(*status));
    return "exit status " + std::to_string(WEXITSTATUS(*status));
}

// Every signal whose default action ends a process and that a process can catch, as
// signal(7) lists them for Linux, and the real-time signals. (SIGKILL cannot be caught;
// SIGINT is the interrupt, which the program answers itself.)
struct NamedSignal {
    std::string name;
    int signal;
};

void PrintTo(const NamedSignal& named, std::ostream* out) {
    *out << named.name;
}

std::vector<NamedSignal> everyTerminatingSignal() {
    std::vector<NamedSignal> signals = {
        {"SIGHUP", SIGHUP},   {"SIGQUIT", SIGQUIT},     {"SIGILL", SIGILL},
        {"SIGTRAP", SIGTRAP}, {"SIGABRT", SIGABRT},     {"SIGBUS", SIGBUS},
        {"SIGFPE", SIGFPE},   {"SIGUSR1", SIGUSR1},     {"SIGSEGV", SIGSEGV},
        {"SIGUSR2", SIGUSR2}, {"SIGPIPE", SIGPIPE},     {"SIGALRM", SIGALRM},
        {"SIGTERM", SIGTERM}, {"SIGSTKFLT", SIGSTKFLT}, {"SIGXCPU", SIGXCPU},
        {"SIGXFSZ", SIGXFSZ}, {"SIGVTALRM", SIGVTALRM}, {"SIGPROF", SIGPROF},
        {"SIGIO", SIGIO},     {"SIGPWR", SIGPWR},       {"SIGSYS", SIGSYS},
    };
    for (int realTime = SIGRTMIN; realTime <= SIGRTMAX; ++realTime)
        signals.push_back({"SIGRTMIN_" + std::to_string(realTime - SIGRTMIN), realTime});
    return signals;
}

class EndingSignal : public testing::TestWithParam<NamedSignal> {};

// The terminal is given back exactly as it was (stty -g), then the program ends by the
// very signal, so that its shell sees it.
TEST_P(EndingSignal, GivesTheTerminalBackThenEndsTheProgramByThatSignal) {
    ProgramOnAPseudoTerminal program;
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitForSent(OPENING_PROMPT)) << program.sent();
    ASSERT_NE(program.modes(), program.modesBefore()) << "the program runs in raw modes";
    ASSERT_EQ(::kill(program.pid(), GetParam().signal), 0);
    const std::optional<int> status = program.waitForEnd(5s);
    ASSERT_TRUE(status && WIFSIGNALED(*status)) << describedStatus(status);
    EXPECT_EQ(WTERMSIG(*status), GetParam().signal) << describedStatus(status);
    EXPECT_EQ(program.modes(), program.modesBefore());
}

INSTANTIATE_TEST_SUITE_P(EveryOne, EndingSignal, testing::ValuesIn(everyTerminatingSignal()),
                         [](const testing::TestParamInfo<NamedSignal>& info) {
                             return info.param.name;
                         });

// With the terminal's output suspended (tcflow, or Ctrl+S on a terminal that keeps flow
// control for itself) the restore's bytes cannot go out: the handler does not wait for
// them, the modes come back and the program ends by the signal at once.
TEST(SuspendedOutput, ASignalStillEndsTheProgramAtOnceWithTheModesBack) {
    ProgramOnAPseudoTerminal program;
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitForSent(OPENING_PROMPT)) << program.sent();
    ASSERT_EQ(::tcflow(program.terminal(), TCOOFF), 0);
    program.type("abc");  // its echo waits for the output too
    ASSERT_TRUE(program.waitForTheKeysTaken()) << "the program blocked writing the echo";
    ASSERT_EQ(::kill(program.pid(), SIGTERM), 0);
    const std::optional<int> status = program.waitForEnd(3s);
    ::tcflow(program.terminal(), TCOON);
    ASSERT_TRUE(status && WIFSIGNALED(*status)) << describedStatus(status);
    EXPECT_EQ(WTERMSIG(*status), SIGTERM);
    EXPECT_EQ(program.modes(), program.modesBefore());
}

// A stop (Ctrl+Z typed once the terminal is the shell's again, or kill -TSTP) while the
// program ends after W: the modes given back stay given back.
TEST(StopAfterTheEnd, ChangesNoModeOnceTheTerminalIsGivenBack) {
    ProgramOnAPseudoTerminal program;
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitForSent(OPENING_PROMPT)) << program.sent();
    program.type("\r1\r1\r1\r1\r400\r1\r1.0\r");
    ASSERT_TRUE(program.waitForSent(testing_support::CLOSING_QUESTION.substr(0, 20)))
        << program.sent();
    program.type("W\r");
    // Stops one after another until the program has ended: some of them come after the
    // last restore.
    while (!program.waitForEnd(0ms) && ::kill(program.pid(), SIGTSTP) == 0) {
    }
    const std::optional<int> status = program.waitForEnd(5s);
    ASSERT_TRUE(status && WIFEXITED(*status)) << describedStatus(status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_EQ(program.modes(), program.modesBefore());
}

// Keys from the terminal, the transcript into a full device, the screen on standard
// error: the first transcript that cannot be written ends the run, with the terminal
// given back, one line that says why, and status 1.
TEST(FailedWrite, EndsTheRunWithTheTerminalGivenBackAndStatusOne) {
    ProgramOnAPseudoTerminal program(ProgramOnAPseudoTerminal::Options{.output = "/dev/full"});
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitForSent(OPENING_PROMPT)) << program.sent();
    program.type("\r");
    const std::optional<int> status = program.waitForEnd(5s);
    ASSERT_TRUE(status && WIFEXITED(*status)) << describedStatus(status);
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    EXPECT_NE(program.sent().find("circuiti-magnetici: standard output: No space left on device"),
              std::string::npos)
        << program.sent();
    EXPECT_EQ(program.modes(), program.modesBefore());
}

// A description whose colour string takes its number for a string (setaf=%p1%s) is
// refused, not expanded: the program starts and draws its screen as on any other.
TEST(CraftedDescription, IsDrawnOnWithoutExpandingTheStringsThatFailTheCheck) {
    testing_support::TemporaryDirectory directory;
    ASSERT_TRUE(directory.made());
    const std::string source = directory.pathOf("crafted.src");
    std::ofstream(source) << "crafted|colours as strings,\n"
                             "\tam, cols#80, lines#24, colors#8, cup=\\E[%i%p1%d;%p2%dH,\n"
                             "\tsgr0=\\E[m, setaf=%p1%s, setab=%p2%s,\n";
    ASSERT_EQ(
        std::system(
            ("tic -o '" + directory.path().string() + "' '" + source + "' 2> /dev/null").c_str()),
        0);
    ProgramOnAPseudoTerminal program(ProgramOnAPseudoTerminal::Options{
        .term = "crafted", .environment = {"TERMINFO=" + directory.path().string()}});
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitForSent(OPENING_PROMPT)) << program.sent();
    ASSERT_EQ(::kill(program.pid(), SIGTERM), 0);
    const std::optional<int> status = program.waitForEnd(5s);
    ASSERT_TRUE(status && WIFSIGNALED(*status)) << describedStatus(status);
    EXPECT_EQ(WTERMSIG(*status), SIGTERM);
}

// Under nohup, or as a background job of a shell without job control, signals come
// ignored: they stay so and the run goes on. The keys that interrupt are the program's
// own, and still do.
class IgnoredAtStart : public testing::TestWithParam<NamedSignal> {};

TEST_P(IgnoredAtStart, StaysIgnoredAndTheInterruptKeyStillInterrupts) {
    ProgramOnAPseudoTerminal program(
        ProgramOnAPseudoTerminal::Options{.ignoredSignals = {GetParam().signal}});
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitForSent(OPENING_PROMPT)) << program.sent();
    ASSERT_EQ(::kill(program.pid(), GetParam().signal), 0);
    program.type("\r");
    ASSERT_TRUE(program.waitForSent("COMUNICA IL NUMERO DI COLONNE")) << program.sent();
    EXPECT_FALSE(program.ended()) << describedStatus(program.waitForEnd(0ms));
    EXPECT_EQ(program.sent().find(INTERRUPTED), std::string::npos);
    program.type("\x03");
    ASSERT_TRUE(program.waitForSent(BACK_TO_THE_SYSTEM)) << program.sent();
    std::optional<int> status;
    while (!(status = program.waitForEnd(50ms))) program.type("x");
    ASSERT_TRUE(WIFEXITED(*status)) << describedStatus(status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_EQ(program.modes(), program.modesBefore());
}

INSTANTIATE_TEST_SUITE_P(
    Signals, IgnoredAtStart,
    testing::Values(NamedSignal{"SIGHUP", SIGHUP}, NamedSignal{"SIGINT", SIGINT},
                    NamedSignal{"SIGQUIT", SIGQUIT}, NamedSignal{"SIGTERM", SIGTERM}),
    [](const testing::TestParamInfo<NamedSignal>& info) { return info.param.name; });

// Keys that arrive without pause from the start: the program reads only some tens of KiB
// of them before it first writes, and the refused ones (past the answer's 255
// characters) ring the bell once for all those that came together, not once each.
TEST(KeyFlood, AtStartIsReadInPartAndRingsTheBellOnlyNowAndThen) {
    ProgramOnAPseudoTerminal program;
    ASSERT_TRUE(program.started());
    constexpr std::size_t FLOOD = 1 << 20;
    const std::string block(4096, 'x');
    std::size_t typed = 0;
    std::size_t typedAtTheFirstOutput = 0;
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (typed < FLOOD && std::chrono::steady_clock::now() < until) {
        typed += program.typeSome(block);
        if (typedAtTheFirstOutput == 0 && !program.sent().empty()) typedAtTheFirstOutput = typed;
    }
    ASSERT_GE(typed, FLOOD) << "the program stopped reading";
    ASSERT_NE(typedAtTheFirstOutput, 0u);
    EXPECT_LT(typedAtTheFirstOutput, 256u * 1024) << "read before the program first wrote";
    EXPECT_TRUE(program.waitForTheKeysTaken(20s));
    EXPECT_FALSE(program.ended());
    EXPECT_NE(program.sent().find(OPENING_PROMPT), std::string::npos);
    EXPECT_LT(bellsIn(program.sent()), FLOOD / 1000) << "of " << typed - 255 << " refused keys";
}

// A paste of 100 kB into one answer: a handful of bells, and the program's memory as
// after a short session.
TEST(KeyFlood, APasteIntoOneAnswerRingsAHandfulOfBellsInFlatMemory) {
    ProgramOnAPseudoTerminal quiet;
    ProgramOnAPseudoTerminal program;
    ASSERT_TRUE(quiet.started() && program.started());
    ASSERT_TRUE(quiet.waitForSent(OPENING_PROMPT)) << quiet.sent();
    ASSERT_TRUE(program.waitForSent(OPENING_PROMPT)) << program.sent();
    const std::size_t before = program.sent().size();
    program.type(std::string(100'000, '7'));
    EXPECT_TRUE(program.waitForTheKeysTaken(20s));
    EXPECT_FALSE(program.ended());
    EXPECT_LE(bellsIn(program.sent().substr(before)), 20u);
    const std::optional<long> peak = program.peakMemoryKb();
    const std::optional<long> quietPeak = quiet.peakMemoryKb();
    ASSERT_TRUE(peak && quietPeak);
    EXPECT_LT(*peak, *quietPeak + 2048) << "kB at most, against " << *quietPeak << " kB";
}

}  // namespace
}  // namespace app
