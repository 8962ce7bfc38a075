/*
 * Checks how a sweep's text, FROM:TO:STEP or FROM:TO with a number of points, becomes a SweepRange
 * or a one-line reason for refusing it. sweepRangeOf returns a variant of the two, and an accepted
 * range yields its points one at a time through valueAt for indices below count. The tests compare
 * doubles exactly, so they also fix how each point is rounded.
 */
#include "batch/sweep_range.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace batch {
namespace {

using ::testing::HasSubstr;

// A refused text records a failure with its reason and gives an empty list, so the caller's
// comparison fails too instead of std::get throwing.
std::vector<double> valuesOf(const std::string& text, std::optional<long long> points = {}) {
    const auto range = sweepRangeOf(text, points);
    if (const auto* why = std::get_if<std::string>(&range)) {
        ADD_FAILURE() << text << ": " << *why;
        return {};
    }
    const SweepRange& sweep = std::get<SweepRange>(range);
    std::vector<double> values;
    for (std::size_t i = 0; i < sweep.count; ++i) values.push_back(sweep.valueAt(i));
    return values;
}

TEST(SweepRange, StepsFromFromToToCountedInWholeSteps) {
    // The 400 between the ends is four steps of 100, hence five points.
    EXPECT_EQ(valuesOf("100:500:100"), (std::vector<double>{100, 200, 300, 400, 500}));
    // TO need not be on a step: the last point is the last step before it.
    EXPECT_EQ(valuesOf("100:450:100"), (std::vector<double>{100, 200, 300, 400}));
    // Tenths that a running sum would take past TO, or stop one short of it.
    const std::vector<double> tenths = valuesOf("0.1:0.7:0.1");
    // Must stop the test when the count is wrong, because the elements are read next.
    ASSERT_EQ(tenths.size(), 7u);
    EXPECT_EQ(tenths[2], 0.3);  // not 0.1 + 2 x 0.1, 0.30000000000000004
    EXPECT_EQ(tenths.back(), 0.7);
    EXPECT_EQ(valuesOf("2e-4:3.5e-4:1e-4"), (std::vector<double>{2e-4, 3e-4}));
    EXPECT_EQ(valuesOf("5:5:1"), (std::vector<double>{5}));
    // In doubles 3e-4 - 1e-4 over 1e-4 can come out a hair under 2; cutting that down to 1 would
    // lose the last point.
    EXPECT_EQ(valuesOf("1e-4:3e-4:1e-4").size(), 3u);
    // Its numbers are read as solve reads --fmma.
    EXPECT_EQ(valuesOf("+100:1_000:+300"), (std::vector<double>{100, 400, 700, 1000}));
}

TEST(SweepRange, PointsRunFromFromToToBothIncluded) {
    // Five points make four intervals, so the spacing is 100 / 4 = 25.
    EXPECT_EQ(valuesOf("100:200", 5), (std::vector<double>{100, 125, 150, 175, 200}));
    const std::vector<double> thirds = valuesOf("0.1:0.2", 4);
    ASSERT_EQ(thirds.size(), 4u);
    EXPECT_EQ(thirds.front(), 0.1);
    EXPECT_EQ(thirds.back(), 0.2);  // exactly TO, not a rounding short of it
    EXPECT_EQ(valuesOf("7:7", 1), (std::vector<double>{7}));
    // Exactly the limit is accepted; one more is refused in the next test.
    EXPECT_EQ(valuesOf("1:1000000", 1000000).size(), 1000000u);
}

TEST(SweepRange, RefusesWhatIsNoSweepInOneLine) {
    // The reason need only contain the given words. For 1:1e300:1e-300 the number of steps, 1e600,
    // is itself beyond a double, so the limit must hold for an infinite quotient as well.
    const struct {
        const char* text;
        std::optional<long long> points;
        const char* why;
    } cases[] = {
        {"100:200:0", {}, "STEP must be positive"},
        {"100:200:-10", {}, "STEP must be positive"},
        {"200:100:10", {}, "TO must not be below FROM"},
        {"inf:100:1", {}, "FROM must be finite"},
        {"100:nan:1", {}, "TO must be finite"},
        {"100:200:inf", {}, "STEP must be finite"},
        {"0:100:1", {}, "FROM must be positive"},
        {"-5:100:1", {}, "FROM must be positive"},
        {"1:1000001:1", {}, "at most 1000000 points"},
        {"1:1e300:1e-300", {}, "at most 1000000 points"},
        {"1:1000000", 1000001, "at most 1000000 points"},
        {"1:2", 0, "--points must be at least 1"},
        {"1:2", 1, "one point is a sweep from FROM to the same TO"},
        {"1:1", 3, "too close"},
        {"1:2", {}, "FROM:TO:STEP"},
        {"1:2:3", 5, "FROM:TO when --points"},
        {"1:2:3:4", {}, "FROM:TO:STEP"},
        {"1,5:2:1", {}, "FROM is no number: '1,5'"},
        {"1:2:x", {}, "STEP is no number: 'x'"},
        {":2:1", {}, "FROM is no number: ''"},
        {"1 :2:1", {}, "FROM is no number"},
        {"1e-400:2:1", {}, "FROM 1e-400 is beyond the range of a double, 2.2250738585072014e-308"},
        {"1:1e400:1", {}, "TO 1e400 is beyond the range of a double"},
        {"1:2:1e-320", {}, "STEP 1e-320 is beyond the range of a double"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto range = sweepRangeOf(c.text, c.points);
        const auto* why = std::get_if<std::string>(&range);
        // Stops the whole test on an accepted range, since the pointer is dereferenced below.
        ASSERT_NE(why, nullptr);
        EXPECT_THAT(*why, HasSubstr(c.why));
        EXPECT_EQ(why->find('\n'), std::string::npos);
    }
    // A million points is still a sweep.
    EXPECT_TRUE(std::holds_alternative<SweepRange>(sweepRangeOf("1:1000000:1", {})));
}

}  // namespace
}  // namespace batch
