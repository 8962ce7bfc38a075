#include "app/command_line.h"

namespace app {

namespace {

constexpr std::string_view PROGRAM = "circuiti-magnetici";

constexpr std::string_view USAGE = R"(Usage: circuiti-magnetici [--help | --version]

Solves a series magnetic circuit, in an Italian dialogue on an 80x25 colour
text screen: up to ten columns of six iron and steel materials or air, their
lengths and sections, and the applied magnetomotive force; the program varies
the induction of one column until the computed force agrees, and shows B, H,
FMMC and the flux.

Keys: every answer is one line ended by Enter. Left, Right, Home (Ctrl+K), End
(Ctrl+N), Ctrl+Left (Ctrl+B), Ctrl+Right (Ctrl+F) move; Backspace, Del,
Ctrl+End (Ctrl+E) and Esc (Ctrl+U) delete; Ins (Ctrl+R) switches to insert;
Tab writes blanks; Ctrl+T shows the function-key row. Ctrl+C and Ctrl+\
(Ctrl+Break, also while the program computes) interrupt the program; on a
terminal without cursor addressing (TERM=dumb) only once the line is sent.

Piped: with the keys from a pipe or a file every line is one answer; with
standard output not a terminal the screen is written as a plain-text
transcript, for example
  printf '\n1\n1\n1\n1\n400\n1\n1.0\nW\n' | circuiti-magnetici | tail -n 7

Exit status: 0 at every ending of the dialogue (the answer W, an interrupt, a
fatal error, the end of the input); 2 for an argument it does not know, or more
than one.
)";

}  // namespace

CommandLineAnswer answerCommandLine(std::span<const std::string_view> arguments,
                                    std::string_view version) {
    if (arguments.empty()) return {};
    if (arguments.size() == 1 && arguments[0] == "--help")
        return {CommandLineAnswer::Action::Print, std::string(USAGE), 0};
    if (arguments.size() == 1 && arguments[0] == "--version")
        return {CommandLineAnswer::Action::Print,
                std::string(PROGRAM) + " " + std::string(version) + "\n", 0};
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
