#include "testing/scripted_keys.h"

namespace testing_support {

void ScriptedKeys::type(std::string_view typed) {
    for (char c : typed) {
        const auto byte = static_cast<unsigned char>(c);
        switch (byte) {
            case '\n':
            case '\r':
                press(Key::of(KeyCode::Enter));
                break;
            case '\b':
                press(Key::of(KeyCode::Backspace));
                break;
            case '\t':
                press(Key::of(KeyCode::Tab));
                break;
            case 0x1B:
                press(Key::of(KeyCode::Escape));
                break;
            default:
                press(Key::text(byte));
                break;
        }
    }
}

Key ScriptedKeys::nextKey() {
    if (keys_.empty()) return Key::of(KeyCode::EndOfInput);
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

}  // namespace testing_support
