/*
 * Checks the ticks, labels and units of an axis and the scale that places values on it. Linear
 * ticks run first through a table of ordinary ranges and then through ranges at the limits of
 * double, where the tests ask only for order, finiteness, a small count and cover of the data.
 * Labels are made from a tick together with its step, so the tests pass both.
 */
#include "plots/axis_ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "plots/scale.h"

namespace plots {
namespace {

// A range and the number of intervals asked for, with the step and the end ticks expected from
// them.
struct TicksCase {
    double low, high;
    int intervals;
    double step, first, last;
};

const TicksCase TICKS_CASES[] = {
    {0, 1000, 8, 200, 0, 1000},             // 125 a step: the next round one
    {0, 1345.77, 8, 200, 0, 1400},          // the top rounded up to a tick
    {0.00012, 0.0105, 8, 0.002, 0, 0.012},  // fractions of a Weber
    {-3, 7, 5, 2, -4, 8},                   // across zero: -0 never written
    {3.3, 3.3, 8, 0.1, 2.9, 3.7},           // one value: a round span around it
    {0, 0, 8, 0.5, -1, 1},                  // zero alone
    {10, 20, 2, 5, 10, 20},                 // exact multiples are their own ends
    {0.1, 0.7, 6, 0.1, 0.1, 0.7},           // steps that a sum of tenths would miss
};

TEST(RoundTicks, CoverTheDataInStepsOfOneTwoOrFiveTimesAPowerOfTen) {
    for (const TicksCase& c : TICKS_CASES) {
        const LinearTicks ticks = roundTicks(c.low, c.high, c.intervals);
        SCOPED_TRACE(testing::Message() << c.low << " to " << c.high);
        EXPECT_DOUBLE_EQ(ticks.step, c.step);
        // The tolerance is a part of the step, not of the end itself, because an expected end can
        // be 0, where a relative comparison leaves no room.
        EXPECT_NEAR(ticks.first(), c.first, c.step * 1e-9);
        EXPECT_NEAR(ticks.last(), c.last, c.step * 1e-9);
        EXPECT_LE(ticks.first(), c.low);
        EXPECT_GE(ticks.last(), c.high);
        // The number of intervals is a target that rounding the ends outwards may exceed by two:
        // -3 to 7 asked for 5 and gets 6, from -4 to 8 in steps of 2.
        EXPECT_LE(static_cast<int>(ticks.values.size()) - 1, c.intervals + 2);
        for (std::size_t i = 1; i < ticks.values.size(); ++i)
            EXPECT_NEAR(ticks.values[i] - ticks.values[i - 1], c.step, c.step * 1e-9);
    }
}

// Spans a double can hardly hold: every one still gives ticks in order, finite and few,
// the data within them, at once (no count of steps beyond what a double counts).
TEST(RoundTicks, HoldEvenForSpansAtTheEdgesOfTheDoubles) {
    const double most = std::numeric_limits<double>::max();
    const double ends[][2] = {
        {0, most},
        {-most, most},
        {most, most},
        {5e-324, 5e-324},
        {0, 5e-324},
        {1e300, 1e300 * (1 + 1e-15)},
        {1e15, 1e15 + 0.125},
        {-most, -most},
        {1e-300, 1e300},
        {NAN, 1},
        {0, INFINITY},
    };
    for (const auto& [low, high] : ends) {
        SCOPED_TRACE(testing::Message() << low << " to " << high);
        const LinearTicks ticks = roundTicks(low, high);
        ASSERT_GE(ticks.values.size(), 2u);
        EXPECT_LE(ticks.values.size(), 11u);
        for (std::size_t i = 0; i < ticks.values.size(); ++i) {
            EXPECT_TRUE(std::isfinite(ticks.values[i]));
            // Strict order also catches a step so small beside the values that two neighbouring
            // ticks become the same double.
            if (i > 0) {
                EXPECT_LT(ticks.values[i - 1], ticks.values[i]);
            }
            EXPECT_FALSE(tickLabel(ticks.values[i], ticks.step).empty());
        }
        // A comparison with NaN is false and no finite tick reaches infinity, so cover is asked
        // for finite ends only.
        if (std::isfinite(low) && std::isfinite(high)) {
            EXPECT_LE(ticks.first(), low);
            EXPECT_GE(ticks.last(), high);
        }
    }
    // The decades stop at 1e-300 and 1e300 even when the data reach beyond them.
    EXPECT_EQ(decadeTicks(5e-324, most).front(), 1e-300);
    EXPECT_EQ(decadeTicks(5e-324, most).back(), 1e300);
    EXPECT_EQ(tickLabel(3e20, 1e20), "3e+20");
}

TEST(RoundTicks, LabelsReadAsTheRoundValuesTheyStandFor) {
    const LinearTicks ticks = roundTicks(0.1, 0.7, 6);
    std::vector<std::string> labels;
    for (const double value : ticks.values) labels.push_back(tickLabel(value, ticks.step));
    EXPECT_EQ(labels, (std::vector<std::string>{"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7"}));
    EXPECT_EQ(tickLabel(-1e-17, 0.5), "0");
    // The step sets the decimals: 0.5 needs one, so 1 reads 1.0 beside 0.5 and 1.5, while a step
    // of 500 needs none.
    EXPECT_EQ(tickLabel(1.0, 0.5), "1.0");
    EXPECT_EQ(tickLabel(4000, 500), "4000");
    EXPECT_EQ(tickLabel(0.0025, 0.0005), "0.0025");
}

TEST(DecadeTicks, RunFromThePowerOfTenBelowToTheOneAbove) {
    EXPECT_EQ(decadeTicks(40, 300000), (std::vector<double>{10, 100, 1e3, 1e4, 1e5, 1e6}));
    EXPECT_EQ(decadeTicks(100, 1000), (std::vector<double>{100, 1000}));
    EXPECT_EQ(decadeTicks(0.5, 0.5), (std::vector<double>{0.1, 1}));
    // Equal ends on a power of ten still get one decade, which gives a logarithmic scale a span to
    // divide by.
    EXPECT_EQ(decadeTicks(100, 100), (std::vector<double>{100, 1000}));
}

TEST(ScaledUnit, KeepsTheLargestValueOfTheAxisBetweenOneAndAThousand) {
    EXPECT_EQ(scaledUnit("Wb", 0.012).unit, "mWb");
    EXPECT_DOUBLE_EQ(scaledUnit("Wb", 0.012).factor, 1e-3);
    EXPECT_EQ(scaledUnit("Wb", 0.0004).unit, "µWb");
    EXPECT_EQ(scaledUnit("Wb", 1.5).unit, "Wb");
    // Zero has no magnitude to choose a prefix by and keeps the plain unit.
    EXPECT_EQ(scaledUnit("Wb", 0).unit, "Wb");
}

TEST(Scale, PutsTheEndsAtTheirPixelsAndTheMiddleLinearlyOrByDecades) {
    const Scale linear = Scale::linear(0, 2000, 90, 790);
    EXPECT_DOUBLE_EQ(linear(0), 90);
    EXPECT_DOUBLE_EQ(linear(1000), 440);
    EXPECT_DOUBLE_EQ(linear(2000), 790);
    const Scale down = Scale::linear(0, 2.5, 450, 50);  // the picture's y grows downwards
    EXPECT_DOUBLE_EQ(down(2.5), 50);
    EXPECT_DOUBLE_EQ(down(1.25), 250);
    const Scale decades = Scale::logarithmic(10, 1e6, 90, 590);
    EXPECT_DOUBLE_EQ(decades(10), 90);
    EXPECT_DOUBLE_EQ(decades(1000), 290);
    // Five decades over 500 pixels make 100 each; 2e4 lies 3.30103 decades above 10, so at pixel
    // 420.103.
    EXPECT_NEAR(decades(2e4), 90 + 100 * (4 + 0.30103 - 1), 1e-3);
}

}  // namespace
}  // namespace plots
