#pragma once

#include <string>

#include "testing/screen_text.h"

namespace testing_support {

// Texts of the program's screens that the tests look for, as a pane shows them: without
// the blanks at the end of a row.
inline const std::string OPENING_PROMPT = "PER AVVIARE L'ELABORAZIONE PREMERE IL TASTO INVIO";
// The questions, each on its row before the row of its marker "?".
inline const std::string COUNT_QUESTION =
    "COMUNICA IL NUMERO DI COLONNE DEL CIRCUITO MAGNETICO CON 0 < NC <= 10 :";
inline const std::string FMMA_QUESTION =
    "FORNISCI IL VALORE IN As DELLA FORZA MAGNETOMOTRICE ASSEGNATA, MAGGIORE DI 0 :";
// The first of the two rows that ask for the column to vary.
inline const std::string COLUMN_QUESTION =
    "FONISCI IL NUMERO DELLA COLONNA NELLA QUALE ASSEGNARE L'INDUZIONE INIZIALE,";
// The closing question, its marker on the same row.
inline const std::string CLOSING_QUESTION =
    "SE VUOI USCIRE PREMI W , ALTRIMENTI UN ALTRO TASTO : ?";
// The message that follows the typed text on its row after an interrupt, and the row
// below it.
inline const std::string INTERRUPTED = "*Interruzione*";
inline const std::string BACK_TO_THE_SYSTEM = "Premere un tasto per tornare al sistema";

// The results: the headers of the two tables, and the row of column `k` (its number
// after the place of the sign) with the material and the two values.
inline const std::string LENGTH_HEADER =
    placed({{1, "colonna"}, {10, "materiale"}, {50, "L (m)"}, {65, "S (m^2)"}});
inline const std::string INDUCTION_HEADER =
    placed({{1, "colonna"}, {10, "materiale"}, {50, "B (Tesla)"}, {65, "H (A/m)"}});
inline std::string tableRow(const std::string& k, const std::string& material,
                            const std::string& first, const std::string& second) {
    return placed({{2, k}, {10, material}, {50, first}, {65, second}});
}

}  // namespace testing_support
