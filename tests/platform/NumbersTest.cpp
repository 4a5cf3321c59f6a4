// Rounding to whole numbers: halves to even, truncation toward zero, and saturation beyond int32.
#include "platform/Numbers.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

struct RoundingCase {
    double Value;
    int32_t Rounded, Truncated;
};

TEST(Numbers, RoundingHalvesToEvenTruncatingTowardZeroAndSaturatingBeyondInt32) {
    const double inf = std::numeric_limits<double>::infinity();
    const RoundingCase cases[] = {
        {2.5, 2, 2},
        {3.5, 4, 3},
        {-2.5, -2, -2},
        {-3.7, -4, -3},
        {152.5, 152, 152},
        {2147483646.6, 2147483647, 2147483646},
        {2147483647.0, 2147483647, 2147483647},
        {-2147483648.0, INT32_MIN, INT32_MIN},
        {1e20, INT32_MAX, INT32_MAX},
        {-1e20, INT32_MIN, INT32_MIN},
        {inf, INT32_MAX, INT32_MAX},
        {-inf, INT32_MIN, INT32_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
    };
    for (const RoundingCase& c : cases) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(RoundHalfEven(c.Value), c.Rounded);
        EXPECT_EQ(Trunc(c.Value), c.Truncated);
    }
}

} // namespace
