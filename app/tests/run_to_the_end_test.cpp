#include "app/run_to_the_end.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "dialogues/opening_screen.h"
#include "testing/model_console.h"
#include "testing/program_texts.h"
#include "testing/screen_text.h"
#include "testing/scripted_keys.h"

namespace app {
namespace {

// A keyboard that fails on its first use, after the opening screen has been written.
class FailingKeys : public console::KeySource {
  public:
    explicit FailingKeys(std::function<void()> fail) : fail_(std::move(fail)) {}
    console::Key nextKey() override {
        fail_();
        return console::Key::of(console::KeyCode::EndOfInput);
    }
    void discardTypeAhead() override {}

  private:
    std::function<void()> fail_;
};

// Remembers the rows of the last screen shown.
class LastScreen : public console::Display {
  public:
    void present(const console::Screen& screen) override {
        rows.clear();
        for (int row = 1; row <= console::Screen::ROWS; ++row)
            rows.push_back(testing_support::trimmedRow(screen, row));
        cursorRow = screen.cursorRow();
        cursorColumn = screen.cursorColumn();
    }
    void beep() override {}

    std::vector<std::string> rows;
    int cursorRow = 0;
    int cursorColumn = 0;
};

struct Ending {
    RunOutcome outcome;
    std::vector<std::string> rows;
    int cursorRow;
    int cursorColumn;

    // The index of the first row that begins with `text`, or the number of rows.
    std::size_t rowStarting(const std::string& text) const {
        std::size_t i = 0;
        while (i < rows.size() && rows[i].rfind(text, 0) != 0) ++i;
        return i;
    }
};

Ending runWith(console::KeySource& keys) {
    testing_support::ModelConsole<console::KeySource&, LastScreen> run(keys);
    core::Circuit circuit;
    const RunOutcome outcome = runToTheEnd(circuit, run.console);
    return Ending{outcome, run.display.rows, run.display.cursorRow, run.display.cursorColumn};
}

const std::string& PROMPT = testing_support::OPENING_PROMPT;

struct FailureCase {
    const char* what;
    std::function<void()> fail;
    std::string report;
    std::string message;  // as the outcome of the run gives it
};

const FailureCase FAILURES[] = {
    {"a standard exception", [] { throw std::runtime_error("tastiera assente"); },
     "Errore interno: tastiera assente", "tastiera assente"},
    {"anything else thrown", [] { throw 42; }, "Errore interno: ?", "?"},
    {"a long text with control and UTF-8 bytes",
     [] { throw std::runtime_error("a\tb\xc3\xa8" + std::string(100, 'z')); },
     "Errore interno: a?b??" + std::string(80 - 21, 'z'), "a\tb\xc3\xa8" + std::string(100, 'z')},
};

// The opening prompt waits for a key after its text; the report takes the next line of
// its own and is shown, the cursor on the line below.
TEST(RunToTheEnd, AnUnforeseenFailureEndsTheRunWithAOneLineReport) {
    for (const FailureCase& c : FAILURES) {
        FailingKeys keys(c.fail);
        const Ending run = runWith(keys);
        const std::size_t prompt = run.rowStarting(PROMPT);
        ASSERT_LT(prompt + 2, run.rows.size()) << c.what;
        EXPECT_EQ(run.rows[prompt], PROMPT) << c.what;
        EXPECT_EQ(run.rows[prompt + 1], c.report) << c.what;
        EXPECT_EQ(run.rows[prompt + 2], "") << c.what;
        EXPECT_EQ(run.cursorRow, static_cast<int>(prompt) + 3) << c.what;
        EXPECT_EQ(run.cursorColumn, 1) << c.what;
        EXPECT_EQ(run.outcome.ending, RunOutcome::Ending::InternalError) << c.what;
        EXPECT_EQ(run.outcome.message, c.message) << c.what;
    }
}

// One column of forged iron, 1 m by 1 m^2, FMMA 400, started at 1.0 T: a plain run up to
// the closing question.
const std::string PLAIN_RUN = "\n1\n1\n1\n1\n400\n1\n1.0\n";

struct OutcomeCase {
    const char* what;
    std::string typed;
    RunOutcome::Ending ending;
    std::string message;
};

// The run says which ending it took, whatever text the screen shows at its end.
TEST(RunToTheEnd, SaysWhichEndingRan) {
    const OutcomeCase cases[] = {
        {"the answer W", PLAIN_RUN + "W\n", RunOutcome::Ending::Quit, ""},
        {"the answer w after another round", PLAIN_RUN + "no\n" + PLAIN_RUN.substr(1) + "w\n",
         RunOutcome::Ending::Quit, ""},
        {"an interrupt", "ab\x03x", RunOutcome::Ending::Interrupt, ""},
        {"the keys running out", PLAIN_RUN, RunOutcome::Ending::EndOfInput, ""},
        // The closing text typed at the start of a row, then no more keys: the last rows
        // look like the closing path, but the input ended.
        {"the closing text typed, then no keys",
         PLAIN_RUN + std::string(25, 'x') + "Premere un tasto per tornare al sistema",
         RunOutcome::Ending::EndOfInput, ""},
        // 5E35 x 400 twice: a sum beyond the largest Real.
        {"an overflow", "\n2\n1\n5E35\n1\n1\n5E35\n1\n400\n1\n1.0\n",
         RunOutcome::Ending::FatalError, "Overflow"},
    };
    for (const OutcomeCase& c : cases) {
        testing_support::ScriptedKeys keys(c.typed);
        const Ending run = runWith(keys);
        EXPECT_EQ(run.outcome.ending, c.ending) << c.what;
        EXPECT_EQ(run.outcome.message, c.message) << c.what;
    }
    // The false closing is on the screen as typed.
    testing_support::ScriptedKeys keys(PLAIN_RUN + std::string(25, 'x') +
                                       "Premere un tasto per tornare al sistema");
    const Ending run = runWith(keys);
    ASSERT_GE(run.cursorRow, 2);
    EXPECT_EQ(run.rows[run.cursorRow - 2], "Premere un tasto per tornare al sistema");
}

struct ShortfallCase {
    const char* what;
    std::string typed;
    std::string unanswered;  // empty where the keys may run out
};

// Where the keys run out, the run names the question left unanswered in its printed
// words, without the blanks that lay them out; at the closing question and after the
// other endings nothing is left unanswered.
TEST(RunToTheEnd, NamesTheQuestionTheKeysRanOutAt) {
    const std::string& COUNT = testing_support::COUNT_QUESTION;
    const std::string MATERIAL = "FORNISCI IL MATERIALE DELLA COLONNA 1 SCEGLIENDO COL NUMERO :";
    const std::string LENGTH = "FORNISCI LA LUNGHEZZA IN METRI DELLA COLONNA 1 :";
    const std::string& FMMA = testing_support::FMMA_QUESTION;
    const ShortfallCase cases[] = {
        {"no keys at all", "", PROMPT},
        {"text at the opening prompt", "abc\n", PROMPT},
        {"the column count", "\n", COUNT},
        {"a count refused", "\n11\n", COUNT},
        {"the material", "\n1\n", MATERIAL},
        {"a material refused", "\n1\n8\n", MATERIAL},
        {"the length", "\n1\n1\n", LENGTH},
        {"a decimal comma, begun again", "\n1\n1\n1,0\n", LENGTH},
        {"inside the length, no Enter", "\n1\n1\n0.5", LENGTH},
        {"the section", "\n1\n1\n1\n", "FORNISCI LA SEZIONE IN M^2 DELLA COLONNA 1 :"},
        {"FMMA", "\n1\n1\n1\n1\n", FMMA},
        {"FMMA refused", "\n1\n1\n1\n1\n-4\n", FMMA},
        {"the column to vary", "\n1\n1\n1\n1\n400\n",
         "FONISCI IL NUMERO DELLA COLONNA NELLA QUALE ASSEGNARE L'INDUZIONE INIZIALE, "
         "COMPRESO TRA 1 E 1 CHE NON SIA UN TRAFERRO :"},
        {"the starting induction", "\n1\n1\n1\n1\n400\n1\n",
         "FORNISCI IL VALORE DELL'INDUZIONE NELLA COLONNA 1 PRESCELTA,IN TESLA :"},
        {"a circuit of air only", "\n1\n7\n1\n1\n400\n",
         "PER FORNIRE UN NUOVO CIRCUITO PREMERE IL TASTO INVIO"},
        {"the next circuit after the results", PLAIN_RUN + "no\n", COUNT},
        {"the closing question", PLAIN_RUN, ""},
        {"inside the closing answer", PLAIN_RUN + "Wx", ""},
        {"the key after an interrupt", "ab\x03", ""},
        {"the key after an overflow", "\n2\n1\n5E35\n1\n1\n5E35\n1\n400\n1\n1.0\n", ""},
        {"after W", PLAIN_RUN + "W\n", ""},
    };
    for (const ShortfallCase& c : cases) {
        testing_support::ScriptedKeys keys(c.typed);
        const Ending run = runWith(keys);
        EXPECT_EQ(run.outcome.unansweredQuestion, c.unanswered) << c.what;
        const std::string report = shortfallReport(run.outcome);
        if (c.unanswered.empty()) {
            EXPECT_EQ(report, "") << c.what;
        } else {
            EXPECT_EQ(run.outcome.ending, RunOutcome::Ending::EndOfInput) << c.what;
            EXPECT_EQ(report, "circuiti-magnetici: the input ended before the answer to \"" +
                                  c.unanswered + "\"\n")
                << c.what;
        }
    }
}

TEST(RunToTheEnd, AnInterruptEndsTheRunWithoutAReport) {
    testing_support::ScriptedKeys keys("ab\x03x");
    const Ending run = runWith(keys);
    const std::size_t prompt = run.rowStarting(PROMPT);
    ASSERT_LT(prompt + 1, run.rows.size());
    EXPECT_EQ(run.rows[prompt], PROMPT + " ab*Interruzione*");
    EXPECT_EQ(run.rows[prompt + 1], "Premere un tasto per tornare al sistema");
    for (const std::string& row : run.rows)
        EXPECT_EQ(row.find("Errore interno"), std::string::npos);
}

// A run started from copies of a screen and a console look that the opening text was
// written on ends as one started at the opening screen: the same ending, every cell,
// the cursor and the look alike.
TEST(RunToTheEnd, ARunAfterTheOpeningTextWrittenOnceEndsAsAWholeRun) {
    testing_support::QuietConsole written;
    dialogues::writeOpeningText(written.console);
    const OutcomeCase cases[] = {
        {"the answer W", PLAIN_RUN + "W\n", RunOutcome::Ending::Quit, ""},
        {"text and Ctrl+T at the opening prompt", "abc\x14\b\b\b\n\n" + PLAIN_RUN.substr(1) + "W\n",
         RunOutcome::Ending::Quit, ""},
        {"an interrupt at the opening prompt", "ab\x03x", RunOutcome::Ending::Interrupt, ""},
        {"no keys at all", "", RunOutcome::Ending::EndOfInput, ""},
        {"an overflow", "\n2\n1\n5E35\n1\n1\n5E35\n1\n400\n1\n1.0\n",
         RunOutcome::Ending::FatalError, "Overflow"},
    };
    for (const OutcomeCase& c : cases) {
        testing_support::QuietConsole whole(c.typed);
        core::Circuit wholeCircuit;
        const RunOutcome wholeOutcome = runToTheEnd(wholeCircuit, whole.console);

        testing_support::QuietConsole after(c.typed);
        after.screen = written.screen;
        after.console.takeLook(written.console.look());
        core::Circuit afterCircuit;
        const RunOutcome afterOutcome =
            runToTheEnd(afterCircuit, after.console, FlowStart::AfterOpeningText);

        EXPECT_EQ(wholeOutcome.ending, c.ending) << c.what;
        EXPECT_EQ(afterOutcome.ending, c.ending) << c.what;
        EXPECT_EQ(afterOutcome.message, wholeOutcome.message) << c.what;
        for (int row = 1; row <= console::Screen::ROWS; ++row)
            EXPECT_EQ(after.screen.rowCells(row), whole.screen.rowCells(row))
                << c.what << ", row " << row;
        EXPECT_EQ(after.screen.cursorRow(), whole.screen.cursorRow()) << c.what;
        EXPECT_EQ(after.screen.cursorColumn(), whole.screen.cursorColumn()) << c.what;
        EXPECT_EQ(after.screen.scrollCount(), whole.screen.scrollCount()) << c.what;
        EXPECT_TRUE(after.console.look() == whole.console.look()) << c.what;
    }
}

}  // namespace
}  // namespace app
