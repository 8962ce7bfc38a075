#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace testing_support {

// The real program on a terminal of its own (80 columns and 25 rows unless the options
// say otherwise): a detached tmux
// session on a private server. The program runs under a small shell that notes the
// terminal modes (`stty -g`) before and after it, its process id and its exit status.
// The destructor ends the server and everything on it.
class TmuxSession {
  public:
    struct Options {
        // The shell runs the program as a job of its own (set -m), so that a stop
        // really stops it; the shell waits for `continueAfterStop` to bring it back.
        bool jobControl = false;
        // The pane's size.
        int rows = 25;
        int columns = 80;
        // Shell commands run in the pane just before the program (say, text that puts
        // the cursor lower down).
        std::string before = {};
        // Shell redirections for the program (say, "< answers" for keys from a file).
        std::string redirections = {};
        // Shell text that runs the program in place of the program alone, with its path
        // in "$1" (say, `"$1" | tee out`). The process id is then the shell's, and the
        // exit status that of the text.
        std::string command = {};
        // A command the program runs under (say, another terminal program: GNU screen).
        std::string wrapper = {};
    };

    // The modes of the pane's terminal that a program may change and must give back.
    struct PaneModes {
        bool cursorShown = true;
        bool autowrap = true;
        bool insert = false;
        int scrollTop = 0;  // from 0, as tmux counts
        int scrollBottom = 0;
        std::string text() const;
        friend bool operator==(const PaneModes&, const PaneModes&) = default;
    };

    TmuxSession() : TmuxSession(Options{}) {}
    explicit TmuxSession(Options options);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // False when tmux could not start the session; `failure()` says why.
    bool started() const { return started_; }
    const std::string& failure() const { return failure_; }

    // Text typed as it stands (no key names).
    void type(std::string_view text) const;
    // Bytes typed as they are, control bytes included.
    void typeBytes(std::string_view bytes) const;
    // A tmux key name: "Enter", "Escape", "Left", ...
    void press(std::string_view keyName) const;

    // The pane's rows as text, trailing blanks removed.
    std::string screen() const;
    // The same with the colour sequences tmux sees.
    std::string screenWithColours() const;
    // The pane with its colours as tmux draws it on a terminal attached to it (a second
    // tmux, without background colour erase, so that erased cells come as blanks): every
    // cell of a row, also those the program only erased. The first call attaches it.
    std::string screenWithColoursAsDrawn();
    // Row and column (from 1) of the pane's cursor.
    std::pair<int, int> cursor() const;
    // Waits until `text` appears on the pane.
    bool waitForText(std::string_view text,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // The program's process id, once it has started.
    std::optional<int> programPid(
        std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    bool signalProgram(int signal) const;

    // The exit status as the shell saw it (128 + n for the signal n), once it has ended.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout) const;
    // Types a key until the program has ended, and gives its exit status as
    // waitForExit does: the closing message drops the keys typed during its short pause.
    std::optional<int> pressAKeyUntilTheEnd() const;
    // With job control: true once the shell has seen the program stop; then it goes on.
    bool waitUntilStopped(std::chrono::milliseconds timeout) const;
    void continueAfterStop() const;

    // A paste: the text arrives at once, its line feeds as Enter (CR), as a terminal
    // pastes.
    void paste(std::string_view text) const;
    // The pane takes a new size; the program gets SIGWINCH.
    void resize(int rows, int columns) const;
    // The pane's modes now, and those of a fresh pane of its size.
    PaneModes paneModes() const;
    PaneModes freshPaneModes() const;

    // `stty -g` of the pane's terminal before the program started, after it ended, and now.
    std::string modesBefore() const;
    std::string modesAfter() const;
    std::string modesNow() const;

  private:
    std::string tmux(std::initializer_list<std::string_view> arguments) const;
    std::string fileText(const char* name) const;
    bool waitForFile(const char* name, std::chrono::milliseconds timeout) const;

    std::string socket_;
    std::string socketPath_;
    std::string viewerSocket_;
    std::string viewerSocketPath_;
    std::filesystem::path directory_;
    bool started_ = false;
    std::string failure_;
};

}  // namespace testing_support
