/*
 * Starts the program in a forked child on a new pseudo-terminal and drives it from the master
 * side. The master does not block, so typing, waiting and looking at the output all go through
 * readSent, which drains what has arrived into sent_ and answers cursor questions on the way. A
 * program that waits for such an answer, or for room to write, goes on only while the test keeps
 * calling one of these. The wait status is collected once and kept in status_.
 */
#include "testing/program_on_a_pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "testing/wait_until.h"

extern char** environ;

namespace testing_support {

namespace {

constexpr std::string_view ASK_CURSOR_POSITION = "\x1b[6n";
constexpr std::string_view CURSOR_AT_THE_TOP = "\x1b[1;1R";

}  // namespace

ProgramOnAPseudoTerminal::ProgramOnAPseudoTerminal(Options options) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    // An early return leaves pid_ at -1, so started() is false; the destructor closes what was
    // opened.
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    const std::string name = ::ptsname(master_);
    // Held open for the object's whole life: it serves the ioctl calls, and on Linux reads of the
    // master would fail once no slave descriptor was left.
    slave_ = ::open(name.c_str(), O_RDWR | O_NOCTTY);
    if (slave_ < 0) return;
    winsize size{25, 80, 0, 0};
    ::ioctl(slave_, TIOCSWINSZ, &size);
    ::fcntl(master_, F_SETFL, O_NONBLOCK);
    modesBefore_ = modes();

    // Everything the child needs is made before the fork: after it, only calls that are
    // safe in a copy of a process with threads.
    std::vector<std::string> environment;
    // The inherited TERM and TERMINFO are dropped, so the TERM added below is the only one unless
    // the options bring another.
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view text = *variable;
        if (!text.starts_with("TERM=") && !text.starts_with("TERMINFO="))
            environment.emplace_back(text);
    }
    environment.push_back("TERM=" + options.term);
    for (const std::string& variable : options.environment) environment.push_back(variable);
    // The pointers are taken only once environment is complete, since a later push_back could move
    // the strings.
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    char program[] = CIRCUITI_PROGRAM;
    char* argv[] = {program, nullptr};

    pid_ = ::fork();
    // The parent leaves here, also when fork failed and pid_ is -1; the rest runs in the child
    // alone.
    if (pid_ != 0) return;
    ::setsid();
    const int terminal = ::open(name.c_str(), O_RDWR);  // the session's controlling one
    for (int fd = 0; fd <= 2; ++fd) ::dup2(terminal, fd);
    if (terminal > 2) ::close(terminal);
    if (!options.output.empty()) {
        const int output = ::open(options.output.c_str(), O_WRONLY);
        ::dup2(output, 1);
        if (output > 2) ::close(output);
    }
    ::close(master_);
    ::close(slave_);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    // Ignored signals stay ignored across execve, so what the test process ignores is first set
    // back to the default. The call merely fails for SIGKILL and SIGSTOP.
    for (int signal = 1; signal < NSIG; ++signal) ::sigaction(signal, &action, nullptr);
    action.sa_handler = SIG_IGN;
    for (int signal : options.ignoredSignals) ::sigaction(signal, &action, nullptr);
    // The signal mask survives execve too, so it is emptied.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::execve(program, argv, envp.data());
    ::_exit(127);
}

ProgramOnAPseudoTerminal::~ProgramOnAPseudoTerminal() {
    // Once status_ is set the child has been reaped and its number may belong to another process,
    // so it must not be signalled.
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
}

std::size_t ProgramOnAPseudoTerminal::typeSome(std::string_view bytes) {
    const ssize_t written = ::write(master_, bytes.data(), bytes.size());
    // A full terminal makes write return -1, which counts as nothing taken.
    return written > 0 ? static_cast<std::size_t>(written) : 0;
}

void ProgramOnAPseudoTerminal::type(std::string_view bytes) {
    while (!bytes.empty()) {
        bytes.remove_prefix(typeSome(bytes));
        if (!bytes.empty()) {
            readSent();  // the program may wait to write before it reads again
            // Until the terminal has room for more keys, or the program sends again.
            pollfd room{master_, POLLOUT | POLLIN, 0};
            ::poll(&room, 1, 100);
        }
    }
}

void ProgramOnAPseudoTerminal::readSent() {
    char chunk[4096];
    for (;;) {
        const ssize_t count = ::read(master_, chunk, sizeof chunk);
        if (count <= 0) break;
        sent_.append(chunk, static_cast<std::size_t>(count));
    }
    // The whole text is searched again, so a question split between two reads is still found.
    // questionsAnswered_ is one past the start of the last one answered: a question at offset 10
    // sets it to 11, and the next look skips it.
    for (std::size_t at = sent_.find(ASK_CURSOR_POSITION); at != std::string::npos;
         at = sent_.find(ASK_CURSOR_POSITION, at + 1)) {
        if (at < questionsAnswered_) continue;
        questionsAnswered_ = at + 1;
        [[maybe_unused]] const ssize_t written =
            ::write(master_, CURSOR_AT_THE_TOP.data(), CURSOR_AT_THE_TOP.size());
    }
}

const std::string& ProgramOnAPseudoTerminal::sent() {
    readSent();
    return sent_;
}

bool ProgramOnAPseudoTerminal::waitForSent(std::string_view text,
                                           std::chrono::milliseconds timeout) {
    // Text sent at any time since the start counts, even before this call.
    return waitUntil([&] { return sent().find(text) != std::string::npos; }, timeout);
}

std::string ProgramOnAPseudoTerminal::modes() const {
    const std::string command = "stty -g < " + std::string(::ptsname(master_));
    std::FILE* stty = ::popen(command.c_str(), "r");
    if (stty == nullptr) return {};
    std::string text;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, stty) != nullptr) text += chunk;
    ::pclose(stty);
    return text;
}

bool ProgramOnAPseudoTerminal::waitForTheKeysTaken(std::chrono::milliseconds timeout) {
    // No size equals npos, so the first look is never quiet and at least two are needed.
    std::size_t seen = std::string::npos;
    return waitUntil(
        [&] {
            readSent();
            int unread = 0;
            if (::ioctl(slave_, FIONREAD, &unread) != 0 || unread > 0) return false;
            // The third field of /proc/PID/stat, after the name in parentheses.
            std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
            const std::string fields((std::istreambuf_iterator<char>(stat)),
                                     std::istreambuf_iterator<char>());
            // The last parenthesis is sought because the name may hold some itself: "7 (a) b) S"
            // still gives ") S".
            const std::size_t name = fields.rfind(')');
            const bool asleep = name != std::string::npos && fields.compare(name, 3, ") S") == 0;
            const bool quiet = sent_.size() == seen;
            seen = sent_.size();
            return asleep && quiet;
        },
        timeout);
}

std::optional<long> ProgramOnAPseudoTerminal::peakMemoryKb() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
        // stol skips the blanks after the label and stops before the unit: "VmHWM:  5120 kB" gives
        // 5120.
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
    }
    return std::nullopt;
}

std::optional<int> ProgramOnAPseudoTerminal::waitForEnd(std::chrono::milliseconds timeout) {
    if (pid_ <= 0) return std::nullopt;
    waitUntil(
        [&] {
            readSent();  // the program may wait to write its last bytes
            int status = 0;
            // WNOHANG returns 0 while the program runs. After the child is reaped waitpid fails,
            // and the status_ kept from before still answers later calls.
            if (::waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
            return status_.has_value();
        },
        timeout);
    return status_;
}

}  // namespace testing_support
