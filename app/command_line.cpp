#include "app/command_line.h"

namespace app {

namespace {

constexpr std::string_view PROGRAM = "circuiti-magnetici";

constexpr std::string_view USAGE = R"(Usage: circuiti-magnetici [--help | --version]
Solves a series magnetic circuit, in an interactive dialogue in Italian.

Options:
  --help     print this help, and end
  --version  print the name, the version and the copyright, and end
Without an option the program runs its dialogue on an 80x25 colour text screen:
up to ten columns of six iron and steel materials or air, their lengths and
sections, and the applied magnetomotive force; it varies the induction of one
column until the computed force agrees, and shows B, H, FMMC and the flux.

Keys: every answer is one line ended by Enter. Left, Right, Home (Ctrl+K), End
(Ctrl+N), Ctrl+Left (Ctrl+B), Ctrl+Right (Ctrl+F) move; Backspace, Del,
Ctrl+End (Ctrl+E) and Esc (Ctrl+U) delete; Ins (Ctrl+R) switches to insert;
Tab writes blanks; Ctrl+T shows the function-key row. Ctrl+C and Ctrl+\
(Ctrl+Break, also while the program computes) interrupt the program; on a
terminal without cursor addressing (TERM=dumb) only once the line is sent.

Piped: with the answers from a pipe or a file every line is one answer; with
standard output not a terminal the screen is written as a plain-text
transcript, for example
  printf '\n1\n1\n1\n1\n400\n1\n1.0\nW\n' | circuiti-magnetici | tail -n 7

Exit status:
  0  the dialogue came to an end: the answer W, an interrupt, a fatal error,
     the end of the keys from a terminal; answers from a pipe or a file that
     end at the closing question, or after W, an interrupt or a fatal error
  1  answers from a pipe or a file that end before the session's end (standard
     error names the question left unanswered); a screen, transcript, help or
     version that could not be written (standard error says where and why)
  2  an argument the program does not know, or more than one
  A signal that ends the program ends it by that signal, the terminal given
  back first; SIGKILL cannot be caught and leaves the terminal as it is.
)";

}  // namespace

CommandLineAnswer answerCommandLine(std::span<const std::string_view> arguments,
                                    std::string_view version, std::string_view copyright) {
    if (arguments.empty()) return {};
    if (arguments.size() == 1 && arguments[0] == "--help")
        return {CommandLineAnswer::Action::Print, std::string(USAGE), 0};
    if (arguments.size() == 1 && arguments[0] == "--version")
        return {CommandLineAnswer::Action::Print,
                std::string(PROGRAM) + " " + std::string(version) + "\n" + std::string(copyright) +
                    "\n",
                0};
    // The first argument the program does not know is the one named; known ones given
    // together are too many.
    std::string refusal = "too many arguments";
    for (std::string_view argument : arguments) {
        if (argument != "--help" && argument != "--version") {
            refusal = "unknown argument '" + std::string(argument) + "'";
            break;
        }
    }
    return {CommandLineAnswer::Action::Refuse,
            std::string(PROGRAM) + ": " + refusal + "; see circuiti-magnetici --help\n", 2};
}

}  // namespace app
