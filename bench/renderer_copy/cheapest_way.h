#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

namespace described_copy {

// Tries `ways` ways of sending the same change, each from the same start, and keeps the
// one that sends the fewest bytes (the first of equals): `save()` takes what a way may
// change, `restore(saved)` puts it back, `draw(way, out, enough)` (or `draw(way, out)`)
// sends one way and may stop once `out` holds `enough` bytes, since so long a way cannot
// win any more. What the chosen way left is in force afterwards; its bytes are returned.
template <typename Save, typename Restore, typename Draw>
std::string cheapestWay(int ways, Save save, Restore restore, Draw draw) {
    const auto before = save();
    auto chosen = before;
    std::string best;
    for (int way = 0; way < ways; ++way) {
        if (way > 0) restore(before);
        std::string bytes;
        // A way that is still a candidate stays within the best one's length.
        bytes.reserve(best.size());
        if constexpr (std::is_invocable_v<Draw, int, std::string&, std::size_t>)
            draw(way, bytes, way == 0 ? std::numeric_limits<std::size_t>::max() : best.size());
        else
            draw(way, bytes);
        if (way == 0 || bytes.size() < best.size()) {
            best = std::move(bytes);
            chosen = save();
        }
    }
    restore(chosen);
    return best;
}

}  // namespace described_copy
