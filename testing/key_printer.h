#pragma once

#include <ostream>

#include "console/key.h"

namespace console {

// Failure messages show a key as its code number and byte.
inline void PrintTo(const Key& key, std::ostream* os) {
    *os << "Key{code " << static_cast<int>(key.code) << ", byte " << static_cast<int>(key.character)
        << "}";
}

}  // namespace console
