#pragma once

#include <string>

namespace console {

// The ways a run ends other than the answer W to the closing question.
enum class RunEnding { Interrupt, FatalError, EndOfInput };

// Thrown when the run is over: the entry point catches it, gives the terminal back and
// exits. It says which ending ran, so that no caller has to guess it from
// the screen, where a typed answer can show the same words.
struct RunEnded {
    RunEnding ending;
    std::string fatalMessage;  // the message of a fatal error, empty otherwise
    // For an input that ended before the session's end: the question left unanswered, as
    // the screen words it; empty for any other ending.
    std::string unansweredQuestion;
};

}  // namespace console
