#include "dialogues/opening_screen.h"

#include <array>
#include <optional>
#include <string_view>

namespace dialogues {

namespace {

constexpr std::string_view TITLE = "                      RISOLUZIONE CIRCUITI MAGNETICI";

// Each paragraph is one text; the pieces below are the screen lines it wraps into. The
// runs of blanks at the ends of the pieces make every full line end between two words.
// 0x8A is the e with grave accent of the screen's character set.
constexpr std::array<std::string_view, 7> PARAGRAPHS = {
    "Questo programma permette di determinare il flusso in un circuito magnetico di  "
    "tipo serie, una volta che siano assegnate la forza magnetomotrice applicata e   "
    "le caratteristiche geometriche e di materiale delle varie colonne.",
    "Il programma tiene conto automaticamente del fenomeno della espansione laterale "
    "delle linee di forza nel traferro (effetto ai bordi), aumentando la sezione al  "
    "traferro del 5%.",
    "Il programma non tiene invece conto dei flussi dispersi nella colonna ove \x8A"
    "     "
    "sistemato l'avvolgimento, infatti la f.m.m. applicata viene fornita in valore   "
    "assoluto senza alcuna specificazione riguardo alla colonna sulla quale agisce.",
    "Il programma gestisce le caratteristiche di magnetizzazione per i vari materiali"
    "previsti sotto forma di tabelle, cosi' come sono riportate dai manuali.",
    "Per tale motivo se, a causa della f.m.m. applicata, accade che in una colonna   "
    "l'induzione assume valori tecnologicamente incompatibili con materiale, viene   "
    "segnalata la situazione e viene sollecitato un nuovo valore di f.m.m..",
    "Il programma lavora per tentativi, variando il valore possibile di induzione    "
    "nella colonna prescelta di 0.001 (Tesla) ogni volta ed arrestandosi quando la   "
    "f.m.m. calcolata differisce non piu' dell' 1% dalla f.m.m. applicata.",
    "Il valore iniziale di induzione dal quale avviare i tentativi deve essere       "
    "assegnato dall'utente, e' bene che tale valore sia centrale rispetto a quelli   "
    "previsti per i vari materiali ferromagnetici, es. 1.1 (Tesla).",
};

constexpr std::string_view START_PROMPT = "PER AVVIARE L'ELABORAZIONE PREMERE IL TASTO INVIO ";

}  // namespace

void showOpeningScreen(console::Console& console) {
    writeOpeningText(console);
    awaitStart(console);
}

void writeOpeningText(console::Console& console) {
    console.hideKeyLabels();
    console.setColors(14, std::nullopt, 1);
    console.printText(TITLE);
    console.endLine();
    console.endLine();
    for (std::string_view paragraph : PARAGRAPHS) {
        console.printText(paragraph);
        console.endLine();
    }
    console.endLine();
}

void awaitStart(console::Console& console) {
    // Only Enter on an empty line goes on; anything typed is thrown away.
    while (!console.readText(START_PROMPT, false).empty()) {
    }
    console.setColors(7, 0, 1);
}

}  // namespace dialogues
