/*
 * Checks the program's first screen by queuing keystrokes in a fixture console, running the screen
 * and reading back its text and the colours of single cells. The keys go in with type before
 * showOpeningScreen is called, because the call takes its answers from them and ends on an empty
 * one. Text comes back through lines(), and colours through display.cell, which counts lines from
 * 0 and columns from 1. The first 23 lines do not depend on the answers, so the parameterized test
 * compares only what follows them.
 */
#include "dialogues/opening_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/console_fixture.h"
#include "testing/program_texts.h"

namespace dialogues {
namespace {

using testing_support::ConsoleFixture;
using testing_support::YELLOW_ON_BLACK;

const std::string& PROMPT = testing_support::OPENING_PROMPT;

// The 24 lines of the opening screen as the user reads them, trailing blanks dropped.
const std::vector<std::string> OPENING_LINES = {
    "                      RISOLUZIONE CIRCUITI MAGNETICI",
    "",
    "Questo programma permette di determinare il flusso in un circuito magnetico di",
    "tipo serie, una volta che siano assegnate la forza magnetomotrice applicata e",
    "le caratteristiche geometriche e di materiale delle varie colonne.",
    "Il programma tiene conto automaticamente del fenomeno della espansione laterale",
    "delle linee di forza nel traferro (effetto ai bordi), aumentando la sezione al",
    "traferro del 5%.",
    "Il programma non tiene invece conto dei flussi dispersi nella colonna ove \x8A",
    "sistemato l'avvolgimento, infatti la f.m.m. applicata viene fornita in valore",
    "assoluto senza alcuna specificazione riguardo alla colonna sulla quale agisce.",
    "Il programma gestisce le caratteristiche di magnetizzazione per i vari materiali",
    "previsti sotto forma di tabelle, cosi' come sono riportate dai manuali.",
    "Per tale motivo se, a causa della f.m.m. applicata, accade che in una colonna",
    "l'induzione assume valori tecnologicamente incompatibili con materiale, viene",
    "segnalata la situazione e viene sollecitato un nuovo valore di f.m.m..",
    "Il programma lavora per tentativi, variando il valore possibile di induzione",
    "nella colonna prescelta di 0.001 (Tesla) ogni volta ed arrestandosi quando la",
    "f.m.m. calcolata differisce non piu' dell' 1% dalla f.m.m. applicata.",
    "Il valore iniziale di induzione dal quale avviare i tentativi deve essere",
    "assegnato dall'utente, e' bene che tale valore sia centrale rispetto a quelli",
    "previsti per i vari materiali ferromagnetici, es. 1.1 (Tesla).",
    "",
    PROMPT,
};

using OpeningScreen = ConsoleFixture;

TEST_F(OpeningScreen, FillsTwentyFourLinesWithTitleParagraphsAndPrompt) {
    type("\n");
    showOpeningScreen(console);

    const std::vector<std::string> shown = lines();
    // An ASSERT, because the iterator arithmetic below needs at least 24 elements; a shorter
    // screen has to end the test here.
    ASSERT_EQ(shown.size(), 25u);  // the Enter ends the prompt's line
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 24), OPENING_LINES);
    EXPECT_EQ(shown[24], "");

    // The e with grave accent is one character, in column 75, followed by the five
    // blanks that end the line.
    EXPECT_EQ(display.cell(8, 75).character, 0x8A);
    // The single Enter was consumed and nothing else was waiting to be read.
    EXPECT_TRUE(keys.empty());
}

TEST_F(OpeningScreen, WritesInYellowAndLeavesLightGreyOnBlackWithBlueBorder) {
    type("\n");
    showOpeningScreen(console);

    const std::vector<std::string> shown = lines();
    for (std::size_t line = 0; line < 24; ++line)
        for (std::size_t column = 1; column <= shown[line].size(); ++column)
            ASSERT_EQ(display.cell(line, static_cast<int>(column)).attribute, YELLOW_ON_BLACK)
                << "line " << line << " column " << column;
    EXPECT_EQ(console.foreground(), 7);
    EXPECT_EQ(console.background(), 0);
    EXPECT_EQ(console.border(), 1);
}

TEST_F(OpeningScreen, KeepsTheBackgroundInForceWhileItWrites) {
    // Background 3 differs from the 0 the other tests expect, so a background that is kept can be
    // told from one set back to black.
    console.setColors(7, 3, 0);
    type("\n");
    showOpeningScreen(console);
    // Column 23 holds the first letter of the title, after its 22 leading blanks. Only the
    // foreground has become 14.
    EXPECT_EQ(display.cell(0, 23).attribute, (console::Attribute{14, 3, false}));
}

struct AnswerCase {
    const char* name;
    const char* typed;
    std::vector<std::string> afterParagraphs;  // from the first prompt on
};

class OpeningAnswers : public ConsoleFixture, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(OpeningAnswers, OnlyAnEmptyAnswerEndsTheOpeningScreen) {
    const AnswerCase& c = GetParam();
    type(c.typed);
    showOpeningScreen(console);

    const std::vector<std::string> shown = lines();
    // With "a\nb\n\n" four lines are expected from the first prompt on, so the screen must have 23
    // + 4 = 27. The ASSERT also keeps begin() + 23 within the vector.
    ASSERT_EQ(shown.size(), 23 + c.afterParagraphs.size());
    EXPECT_EQ(std::vector<std::string>(shown.begin() + 23, shown.end()), c.afterParagraphs);
    EXPECT_TRUE(keys.empty());
    // Repeated prompts are yellow as well; the colours change only after the empty answer.
    for (std::size_t line = 23; line < shown.size(); ++line) {
        // An empty line has no character in column 1 whose colour would mean anything, such as the
        // line begun by the last Enter.
        if (!shown[line].empty()) {
            EXPECT_EQ(display.cell(line, 1).attribute, YELLOW_ON_BLACK) << shown[line];
        }
    }
    EXPECT_EQ(console.foreground(), 7);
}

// Blanks alone count as an empty answer. A refused "a,b" adds an empty line and the restart
// message before the prompt returns, while ordinary text just brings the prompt back. The name of
// a row becomes part of the test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Answers, OpeningAnswers,
    ::testing::Values(
        AnswerCase{"EnterAtOnce", "\n", {PROMPT, ""}},
        AnswerCase{"BlanksOnly", "   \n", {PROMPT, ""}},
        AnswerCase{"TextThenEnter", "avanti\n\n", {PROMPT + " avanti", PROMPT, ""}},
        AnswerCase{"TwoTextsThenEnter", "a\nb\n\n", {PROMPT + " a", PROMPT + " b", PROMPT, ""}},
        AnswerCase{"CommaIsRefusedByTheInput",
                   "a,b\n\n",
                   {PROMPT + " a,b", "", "Ricominciare da capo", PROMPT, ""}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dialogues
