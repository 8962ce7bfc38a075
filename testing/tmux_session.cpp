/*
 * Runs a program in a pane of a private tmux server and lets a test type to it, signal it and look
 * at its screen. The constructor writes shell scripts into a temporary directory and starts the
 * server on them. From then on there are two channels: tmux commands, started through run(), for
 * keys, screen and modes, and small files in that directory, through which the scripts tell the
 * process id, the stops and the exit status. The waiting methods poll one or the other until a
 * timeout. A failed start doesn't throw; it leaves started_ false and a reason in failure_.
 */
#include "testing/tmux_session.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "testing/output_text.h"
#include "testing/screen_text.h"
#include "testing/wait_until.h"

extern char** environ;

namespace testing_support {

namespace {

// Runs a command with no shell between; gives what it wrote on its standard output.
std::string run(const std::vector<std::string>& argv, int* status = nullptr) {
    int out[2];
    // Without a pipe nothing is started and *status keeps the value the caller gave it.
    if (::pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The actions run in this order in the child: the pipe must be on descriptor 1 before its
    // original descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::vector<char*> args;
    // The pointers lead into the strings of argv, which outlive the spawn call.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    if (spawned == 0) {
        char chunk[4096];
        // Reading comes before waitpid, since a child that fills the pipe would otherwise block
        // while we wait for its end. The loop ends when the last copy of the write end is closed,
        // which is why the parent has closed its own.
        for (ssize_t n; (n = ::read(out[0], chunk, sizeof chunk)) > 0;)
            text.append(chunk, static_cast<std::size_t>(n));
        int waited = 0;
        ::waitpid(pid, &waited, 0);
        // A command ended by a signal has no exit code and counts as -1, like one that could not
        // be spawned.
        if (status) *status = WIFEXITED(waited) ? WEXITSTATUS(waited) : -1;
    } else if (status) {
        *status = -1;
    }
    ::close(out[0]);
    return text;
}

// Two digits and a blank for each byte: ESC [ A gives "1b 5b 41 ". The cast keeps bytes from 0x80
// up from being sign-extended into longer numbers.
std::string hexOf(std::string_view bytes) {
    std::string hex;
    char two[3];
    for (char c : bytes) {
        std::snprintf(two, sizeof two, "%02x", static_cast<unsigned char>(c));
        hex += two;
        hex += ' ';
    }
    return hex;
}

// Without the line ends and blanks that close an answer of tmux.
std::string trimmedAnswer(std::string text) {
    return trimmed(std::move(text), " \n");
}

// The temporary stream closes at the end of the statement, so the text is in the file before a
// shell is started on it.
void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

// The process id keeps test processes running side by side apart, the counter the sessions within
// one process.
std::string uniqueSocketName() {
    static std::atomic<int> count{0};
    return "circuiti-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(count++);
}

}  // namespace

TmuxSession::TmuxSession(Options options) : socket_(uniqueSocketName()) {
    ::unsetenv("TMUX");  // a session started from inside tmux is still a server of its own
    // Without a UTF-8 locale tmux shows every character outside ASCII as "_".
    ::setenv("LC_ALL", "C.UTF-8", 1);
    // A writable array, because mkdtemp puts the chosen name in place of the X's.
    char pattern[] = "/tmp/circuiti-e2e-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        failure_ = "no temporary directory";
        return;
    }
    directory_ = pattern;
    const std::string dir = directory_.string();

    // The server: no status line, so that the pane is the whole 80x25 window.
    writeFile(directory_ / "tmux.conf", "set -g status off\n");

    // The program keeps the shell's process id, written first.
    writeFile(
        directory_ / "start.sh",
        "echo $$ > '" + dir + "/pid'\n" +
            (options.command.empty() ? "exec " + options.wrapper + " \"$1\" " + options.redirections
                                     : options.command) +
            "\n");
    // The wrapper's steps are in a fixed order: modes before, the program, modes after, exit
    // status. As the status comes last, a test that has seen it can read modes-after too.
    std::string shell;
    if (options.jobControl) {
        shell += "set -m\n";
        ::mkfifo((directory_ / "go").c_str(), 0600);
    }
    // The interrupt key signals the whole foreground group; the shell must outlive it.
    shell += "trap : INT\n";
    shell += "stty -g > '" + dir + "/modes-before'\n";
    if (!options.before.empty()) shell += options.before + "\n";
    shell += "sh '" + dir + "/start.sh' '" + std::string(CIRCUITI_PROGRAM) + "'\n";
    shell += "rc=$?\n";
    if (options.jobControl) {
        // 148 is 128 + 20, the status the shell gives for a job stopped by SIGTSTP on Linux. Each
        // round reports the stop, blocks on the fifo until the test writes to it, then resumes the
        // job and takes its new status, so the program may stop more than once.
        shell += "while [ $rc = 148 ]; do\n";
        shell += "  : > '" + dir + "/stopped'\n";
        shell += "  read line < '" + dir + "/go'\n";
        shell += "  fg > /dev/null\n";
        shell += "  rc=$?\n";
        shell += "done\n";
    }
    shell += "stty -g > '" + dir + "/modes-after'\n";
    // Written under another name and then renamed, so that the status file never appears half
    // written.
    shell += "echo $rc > '" + dir + "/status.part'\n";
    shell += "mv '" + dir + "/status.part' '" + dir + "/status'\n";
    // Keeps the pane alive after the program has ended, so that its last screen and its modes can
    // still be asked for.
    shell += "exec sleep 100000\n";
    writeFile(directory_ / "wrapper.sh", shell);

    int status = 0;
    const std::string shellName = options.jobControl ? "bash" : "sh";
    const std::string output =
        run({"tmux", "-L", socket_, "-f", dir + "/tmux.conf", "new-session", "-d", "-x",
             std::to_string(options.columns), "-y", std::to_string(options.rows), "-s", "e2e",
             shellName + " '" + dir + "/wrapper.sh'"},
            &status);
    started_ = status == 0;
    if (!started_) failure_ = "tmux did not start: " + output;
    // Asked for now because only a running server can answer; the destructor needs the path after
    // the server has ended.
    if (started_) socketPath_ = trimmedAnswer(tmux({"display-message", "-p", "#{socket_path}"}));
}

// The viewer's server goes first, as it is attached to the other one, and the files go once the
// servers were told to end. The empty checks cover a constructor that gave up early. The
// error_code overloads keep a failed removal from throwing out of a destructor.
TmuxSession::~TmuxSession() {
    if (!viewerSocket_.empty()) run({"tmux", "-L", viewerSocket_, "kill-server"});
    if (started_) tmux({"kill-server"});
    std::error_code ignored;
    if (!viewerSocketPath_.empty()) std::filesystem::remove(viewerSocketPath_, ignored);
    if (!socketPath_.empty()) std::filesystem::remove(socketPath_, ignored);  // tmux leaves it
    if (!directory_.empty()) std::filesystem::remove_all(directory_, ignored);
}

// Each argument reaches tmux as one word, blanks and quotes included, since no shell splits it.
// The exit status is dropped, so a failed command shows only in its output.
std::string TmuxSession::tmux(std::initializer_list<std::string_view> arguments) const {
    std::vector<std::string> argv{"tmux", "-L", socket_};
    for (std::string_view a : arguments) argv.emplace_back(a);
    return run(argv);
}

void TmuxSession::type(std::string_view text) const {
    tmux({"send-keys", "-t", "e2e", "-l", text});
}

void TmuxSession::typeBytes(std::string_view bytes) const {
    std::vector<std::string> argv{"tmux", "-L", socket_, "send-keys", "-t", "e2e", "-H"};
    std::istringstream hex(hexOf(bytes));
    // Splits the hex text at its blanks, because -H takes each byte as an argument of its own.
    for (std::string two; hex >> two;) argv.push_back(two);
    run(argv);
}

void TmuxSession::press(std::string_view keyName) const {
    tmux({"send-keys", "-t", "e2e", keyName});
}

std::string TmuxSession::screen() const {
    return tmux({"capture-pane", "-p", "-t", "e2e"});
}

std::string TmuxSession::screenWithColours() const {
    return tmux({"capture-pane", "-p", "-e", "-t", "e2e"});
}

std::string TmuxSession::screenWithColoursAsDrawn() {
    // Reads viewerSocket_ at each call, so it may be defined before the first call below sets the
    // name.
    const auto viewer = [this](std::initializer_list<std::string_view> arguments) {
        std::vector<std::string> argv{"tmux", "-L", viewerSocket_};
        for (std::string_view a : arguments) argv.emplace_back(a);
        return run(argv);
    };
    if (viewerSocket_.empty()) {
        viewerSocket_ = socket_ + "-viewer";
        // TMUX is unset for the inner client because tmux refuses to attach from inside another
        // session while it is set. The shared configuration turns the viewer's status line off
        // too, which leaves its whole window to the pane.
        run({"tmux", "-L", viewerSocket_, "-f", (directory_ / "tmux.conf").string(), "new-session",
             "-d", "-x", "80", "-y", "25", "-s", "view",
             "env -u TMUX TERM=tmux-256color tmux -L " + socket_ + " attach -t e2e"});
        viewerSocketPath_ = trimmedAnswer(viewer({"display-message", "-p", "#{socket_path}"}));
    }
    // Once the attached terminal shows what the pane holds.
    waitUntil([&] { return viewer({"capture-pane", "-p", "-t", "view"}) == screen(); });
    // -N keeps the blanks at the ends of the rows, and -e the colour sequences.
    return viewer({"capture-pane", "-p", "-e", "-N", "-t", "view"});
}

std::pair<int, int> TmuxSession::cursor() const {
    std::istringstream position(
        tmux({"display-message", "-p", "-t", "e2e", "#{cursor_y} #{cursor_x}"}));
    // tmux counts from 0. If it gives no answer both stay at -1 and the result is 0,0, which is no
    // real position.
    int row = -1;
    int column = -1;
    position >> row >> column;
    return {row + 1, column + 1};
}

bool TmuxSession::waitForText(std::string_view text, std::chrono::milliseconds timeout) const {
    return waitUntil([&] { return screen().find(text) != std::string::npos; }, timeout);
}

std::string TmuxSession::fileText(const char* name) const {
    // The qualified name reaches the free function, which the member of the same name hides.
    return trimmedAnswer(testing_support::fileText(directory_ / name));
}

bool TmuxSession::waitForFile(const char* name, std::chrono::milliseconds timeout) const {
    return waitUntil(
        [&] { return std::filesystem::exists(directory_ / name) && !fileText(name).empty(); },
        timeout);
}

std::optional<int> TmuxSession::programPid(std::chrono::milliseconds timeout) const {
    if (!waitForFile("pid", timeout)) return std::nullopt;
    return std::stoi(fileText("pid"));
}

bool TmuxSession::signalProgram(int signal) const {
    // Waits for the pid file with the default timeout, so a signal may be asked for right after
    // the start.
    const std::optional<int> pid = programPid();
    return pid && ::kill(*pid, signal) == 0;
}

std::optional<int> TmuxSession::waitForExit(std::chrono::milliseconds timeout) const {
    if (!waitForFile("status", timeout)) return std::nullopt;
    return std::stoi(fileText("status"));
}

std::optional<int> TmuxSession::pressAKeyUntilTheEnd() const {
    std::optional<int> status;
    waitUntil(
        [&] {
            // A key may be dropped, so another is typed after each 250 ms without an exit status,
            // for about 5 seconds in all.
            type("x");
            status = waitForExit(std::chrono::milliseconds(250));
            return status.has_value();
        },
        std::chrono::seconds(5));
    return status;
}

bool TmuxSession::waitUntilStopped(std::chrono::milliseconds timeout) const {
    return waitUntil([&] { return std::filesystem::exists(directory_ / "stopped"); }, timeout);
}

void TmuxSession::continueAfterStop() const {
    // Removed before the shell is woken: otherwise the next waitUntilStopped could see the old
    // mark, or a quick second stop could lose its new one. Opening the fifo then blocks until the
    // shell opens it for reading.
    std::filesystem::remove(directory_ / "stopped");
    std::ofstream(directory_ / "go") << "go\n";
}

void TmuxSession::paste(std::string_view text) const {
    // The -- lets the text begin with a dash. The buffer is deleted by -d once pasted.
    tmux({"set-buffer", "-b", "e2e-paste", "--", text});
    tmux({"paste-buffer", "-d", "-b", "e2e-paste", "-t", "e2e"});
}

void TmuxSession::resize(int rows, int columns) const {
    tmux({"resize-window", "-t", "e2e", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

std::string TmuxSession::PaneModes::text() const {
    return "cursor " + std::string(cursorShown ? "shown" : "hidden") + ", autowrap " +
           (autowrap ? "on" : "off") + ", insert " + (insert ? "on" : "off") + ", scroll region " +
           std::to_string(scrollTop) + "-" + std::to_string(scrollBottom);
}

TmuxSession::PaneModes TmuxSession::paneModes() const {
    std::istringstream flags(tmux({"display-message", "-p", "-t", "e2e",
                                   "#{cursor_flag} #{wrap_flag} #{insert_flag} "
                                   "#{scroll_region_upper} #{scroll_region_lower}"}));
    // A flag that was not read stays at -1 and counts as false, so an empty answer doesn't equal
    // the modes of a fresh pane.
    int cursorShown = -1, autowrap = -1, insert = -1;
    PaneModes modes;
    flags >> cursorShown >> autowrap >> insert >> modes.scrollTop >> modes.scrollBottom;
    modes.cursorShown = cursorShown == 1;
    modes.autowrap = autowrap == 1;
    modes.insert = insert == 1;
    return modes;
}

TmuxSession::PaneModes TmuxSession::freshPaneModes() const {
    const std::string height =
        trimmedAnswer(tmux({"display-message", "-p", "-t", "e2e", "#{pane_height}"}));
    // The scroll region counts from 0: a pane of 25 rows has 0 to 24.
    return PaneModes{true, true, false, 0, std::stoi(height) - 1};
}

std::string TmuxSession::modesBefore() const {
    return fileText("modes-before");
}

std::string TmuxSession::modesAfter() const {
    return fileText("modes-after");
}

std::string TmuxSession::modesNow() const {
    // stty opens the pane's terminal by its path from outside, so the modes can be read while the
    // program is running.
    const std::string tty =
        trimmedAnswer(tmux({"display-message", "-p", "-t", "e2e", "#{pane_tty}"}));
    return trimmedAnswer(run({"stty", "-g", "-F", tty}));
}

}  // namespace testing_support
