// Placeholder body until the line editor lands.
#include "console.h"

namespace console {
// Enter ends the line without being stored or echoed; a key with a code other than the three
// tested here is read and dropped.
std::string Console::editLine() {
    std::string text;
    for (;;) {
        Key key = waitKey();
        if (key.code == KeyCode::EndOfInput) endOfInput();
        if (key.code == KeyCode::Enter) return text;
        if (key.code == KeyCode::Character) {
            text.push_back(static_cast<char>(key.character));
            writeCharacters(std::string(1, static_cast<char>(key.character)));
        }
    }
}
}  // namespace console
