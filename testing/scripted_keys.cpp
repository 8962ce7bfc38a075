#include "testing/scripted_keys.h"

#include "tty/key_decoder.h"

namespace testing_support {

// The bytes become keys as they would in a file given to the program: through the key
// decoder, with a line feed for Enter; a script is UTF-8, as the tests' sources are.
void ScriptedKeys::type(std::string_view typed) {
    terminal::KeyDecoder decoder(terminal::KeyDecoder::Escapes::AreKeys,
                                 terminal::Codeset(terminal::Codeset::Kind::Utf8));
    for (char c : typed) {
        decoder.add(c == '\n' ? std::uint8_t{'\r'} : static_cast<std::uint8_t>(c));
        while (std::optional<Key> key = decoder.take()) press(*key);
    }
    decoder.timeout();
    while (std::optional<Key> key = decoder.take()) press(*key);
}

Key ScriptedKeys::nextKey() {
    if (keys_.empty()) return Key::of(KeyCode::EndOfInput);
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

}  // namespace testing_support
