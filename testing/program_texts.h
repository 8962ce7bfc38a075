#pragma once

#include <string>

namespace testing_support {

// Texts of the program's screens that the end-to-end tests wait for, as a pane shows
// them: without the blanks at the end of a row.
inline const std::string OPENING_PROMPT = "PER AVVIARE L'ELABORAZIONE PREMERE IL TASTO INVIO";
inline const std::string CLOSING_QUESTION =
    "SE VUOI USCIRE PREMI W , ALTRIMENTI UN ALTRO TASTO : ?";
// The message that follows the typed text on its row after an interrupt, and the row
// below it.
inline const std::string INTERRUPTED = "*Interruzione*";
inline const std::string BACK_TO_THE_SYSTEM = "Premere un tasto per tornare al sistema";

}  // namespace testing_support
