// The key decoder on arbitrary byte streams, with the short waits falling anywhere.
// The front of the input is the bytes typed; the rest says after which bytes the wait
// for the next byte runs out.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "tty/key_decoder.h"

namespace {

using console::Key;
using console::KeyCode;
using terminal::KeyDecoder;

void takeAll(KeyDecoder& decoder, std::vector<Key>& keys) {
    while (std::optional<Key> key = decoder.take()) keys.push_back(*key);
}

// The keys of the bytes; `idleWaits` adds a wait wherever nothing is pending, which must
// change nothing.
std::vector<Key> decode(const std::vector<std::uint8_t>& bytes, const std::vector<bool>& waits,
                        bool idleWaits) {
    KeyDecoder decoder;
    std::vector<Key> keys;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (idleWaits && !decoder.pending()) decoder.timeout();
        decoder.add(bytes[i]);
        if (waits[i]) {
            decoder.timeout();
            FUZZ_REQUIRE(!decoder.pending(), "nothing is pending after the wait ran out");
        }
        takeAll(decoder, keys);
    }
    decoder.timeout();
    FUZZ_REQUIRE(!decoder.pending(), "nothing is pending at the end");
    takeAll(decoder, keys);

    // Whatever came before, the decoder is back at the start: one letter is one key.
    decoder.add('x');
    const std::optional<Key> letter = decoder.take();
    FUZZ_REQUIRE(letter && *letter == Key::text('x') && !decoder.take(),
                 "after the last wait a letter is its own key");

    decoder.add(0x1B);
    decoder.add('[');
    decoder.reset();
    FUZZ_REQUIRE(!decoder.pending() && !decoder.hasKey(), "reset forgets everything");
    return keys;
}

bool wellFormed(const Key& key) {
    switch (key.code) {
        case KeyCode::Character:
            // These bytes have keys of their own.
            return key.character != 0x0D && key.character != 0x08 && key.character != 0x7F &&
                   key.character != 0x09 && key.character != 0x1B &&
                   key.character != terminal::BREAK_BYTE;
        case KeyCode::Function:
            return key.character >= 1 && key.character <= 12;
        case KeyCode::None:
        case KeyCode::EndOfInput:
            return false;  // not the decoder's to give
        default:
            return key.code <= KeyCode::EndOfInput && key.character == 0;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const std::vector<std::uint8_t> bytes =
        provider.ConsumeBytes<std::uint8_t>(provider.ConsumeIntegralInRange<std::size_t>(0, size));
    const std::vector<std::uint8_t> rest = provider.ConsumeRemainingBytes<std::uint8_t>();
    std::vector<bool> waits(bytes.size(), false);
    for (std::size_t i = 0; i < waits.size() && i / 8 < rest.size(); ++i)
        waits[i] = (rest[i / 8] >> (i % 8)) & 1;

    const std::vector<Key> keys = decode(bytes, waits, false);
    std::size_t waitCount = 1;
    for (bool wait : waits) waitCount += wait ? 1 : 0;
    FUZZ_REQUIRE(keys.size() <= 2 * bytes.size() + waitCount,
                 "a byte gives at most two keys, a wait at most one");
    for (const Key& key : keys) FUZZ_REQUIRE(wellFormed(key), "every key is one the editor knows");
    FUZZ_REQUIRE(decode(bytes, waits, true) == keys, "a wait with nothing pending changes nothing");

    // An Esc is never lost: before a byte that continues no sequence, it is the same Esc
    // whether the wait ran out between the two or not.
    std::vector<bool> waitsAfterEsc = waits;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0x1B && bytes[i + 1] != '[' && bytes[i + 1] != 'O') waitsAfterEsc[i] = true;
    FUZZ_REQUIRE(decode(bytes, waitsAfterEsc, false) == keys,
                 "an Esc before a byte that begins no sequence with it is Esc, then that byte");
    return 0;
}
