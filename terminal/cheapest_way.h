#pragma once

#include <string>
#include <utility>

namespace terminal {

// Tries `ways` ways of sending the same change, each from the same start, and keeps the
// one that sends the fewest bytes (the first of equals): `save()` takes what a way may
// change, `restore(saved)` puts it back, `draw(way, out)` sends one way. What the
// chosen way left is in force afterwards; its bytes are returned.
template <typename Save, typename Restore, typename Draw>
std::string cheapestWay(int ways, Save save, Restore restore, Draw draw) {
    const auto before = save();
    auto chosen = before;
    std::string best;
    for (int way = 0; way < ways; ++way) {
        if (way > 0) restore(before);
        std::string bytes;
        draw(way, bytes);
        if (way == 0 || bytes.size() < best.size()) {
            best = std::move(bytes);
            chosen = save();
        }
    }
    restore(chosen);
    return best;
}

}  // namespace terminal
