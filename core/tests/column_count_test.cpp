#include "core/column_count.h"

#include <gtest/gtest.h>

#include <cmath>

namespace core {
namespace {

Real below(Real x) {
    return std::nextafter(x, 0.0f);
}
Real above(Real x) {
    return std::nextafter(x, 20.0f);
}

// The circuit covers the whole part of NC; a column number can reach one element more
// where NC - 1 rounds up, and a half rounds to the even element.
TEST(ColumnCount, CircuitColumnsAndChoosableColumnsOfEveryKindOfCount) {
    struct Case {
        Real NC;
        int circuit;
        int choosable;
    };
    const Case cases[] = {
        {0, 0, 0},
        {0.5f, 0, 0},
        {below(1), 0, 0},
        {1, 1, 1},
        {above(1), 1, 1},
        {below(1.5f), 1, 1},
        {1.5f, 1, 1},  // 0.5 rounds to element 0
        {above(1.5f), 1, 2},
        {below(2), 1, 2},
        {2, 2, 2},
        {above(2), 2, 2},
        {2.4f, 2, 2},
        {2.5f, 2, 3},  // 1.5 rounds to element 2, past the circuit
        {3.5f, 3, 3},  // 2.5 rounds to element 2
        {below(10), 9, 10},
        {9.5f, 9, 9},  // 8.5 rounds to element 8
        {above(9.5f), 9, 10},
        {10, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.NC);
        EXPECT_EQ(circuitColumnCount(c.NC), c.circuit);
        EXPECT_EQ(choosableColumnCount(c.NC), c.choosable);
    }
}

}  // namespace
}  // namespace core
