/*
 * Turns each way the dialogue can stop, a normal return or an exception, into one outcome value,
 * from which the report on a prematurely ended input is later built.
 */
#include "app/run_to_the_end.h"

#include <exception>

#include "app/main_flow.h"
#include "console/run_end.h"

namespace app {

namespace {

RunOutcome::Ending endingOf(console::RunEnding ending) {
    switch (ending) {
        case console::RunEnding::Interrupt:
            return RunOutcome::Ending::Interrupt;
        case console::RunEnding::FatalError:
            return RunOutcome::Ending::FatalError;
        case console::RunEnding::EndOfInput:
            break;
    }
    return RunOutcome::Ending::EndOfInput;
}

}  // namespace

RunOutcome runToTheEnd(core::Circuit& circuit, console::Console& console, FlowStart start) {
    // Quit stands only when the main flow returns normally; the handlers below replace it.
    RunOutcome outcome{RunOutcome::Ending::Quit, {}, {}};
    try {
        runMainFlow(circuit, console, start);
    } catch (const console::RunEnded& ended) {
        outcome = RunOutcome{endingOf(ended.ending), ended.fatalMessage, ended.unansweredQuestion};
    } catch (const std::exception& failure) {
        outcome = RunOutcome{RunOutcome::Ending::InternalError, failure.what(), {}};
        console.reportInternalError(outcome.message);
    } catch (...) {
        outcome = RunOutcome{RunOutcome::Ending::InternalError, "?", {}};
        console.reportInternalError(outcome.message);
    }
    // Runs after every caught ending, so a report just made by a handler gets shown; a failure
    // here leaves the outcome as it was.
    try {
        console.showLastScreen();
    } catch (...) {
        // the terminal is beyond reach: there is nothing left to show
    }
    return outcome;
}

std::string shortfallReport(const RunOutcome& outcome) {
    // Input that ends with no question pending gives no report, which the caller counts as
    // success.
    if (outcome.ending != RunOutcome::Ending::EndOfInput || outcome.unansweredQuestion.empty())
        return {};
    return "circuiti-magnetici: the input ended before the answer to \"" +
           outcome.unansweredQuestion + "\"\n";
}

}  // namespace app
