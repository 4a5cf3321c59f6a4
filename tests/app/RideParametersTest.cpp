// The runner's --set and --sweep parameters given to a ride: each sets its own value, and no other, at both
// ends of its range.
#include "tools/RideParameters.h"
#include "sim/RideControl.h"
#include "sim/RideCsv.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr size_t ParameterCount = 9;

// The parameters' values as the coaster and the spinners the reset reads hold them, in world units, in
// the order of the runner's names.
std::array<double, ParameterCount> Values(const TRideControl& ride) {
    const TCoasterModel& c = ride.Coaster;
    return {c.GetVZero(),      c.Friction,        double(c.NbrCarts),
            c.GetCartLength(), c.GetCartHeight(), double(ride.Controls.MaxFly.Position),
            c.GetGravity(),    c.TimeStep,        double(ride.Controls.TimeScale.Position)};
}

} // namespace

TEST(RideParametersTest, EachParameterSetsItsOwnValueAtBothEndsOfItsRange) {
    TCoasterModel coaster(800, 305);
    TRideControl ride(coaster);
    ride.ShowProperties();
    ride.Reset();
    const struct {
        const char* Name;
        double Least, Most;
        bool WholePixels = false; // the cart's sizes
    } cases[ParameterCount] = {
        {"VZero", 0, 100},           {"Friction", 0, 0.5},        {"NbrCarts", 1, 4},
        {"CartLength", 5, 50, true}, {"CartHeight", 2, 20, true}, {"MaxFly", 0, 50},
        {"Gravity", 0, 1000},        {"TimeStep", 0.01, 1},       {"TimeScale", 1, 10},
    };
    EXPECT_EQ(ParameterNames(),
              "VZero, Friction, NbrCarts, CartLength, CartHeight, MaxFly, Gravity, TimeStep, "
              "TimeScale");
    for (size_t k = 0; k < ParameterCount; ++k)
        for (const double value : {cases[k].Least, cases[k].Most}) {
            SCOPED_TRACE(testing::Message() << cases[k].Name << '=' << value);
            const std::array<double, ParameterCount> before = Values(ride);
            ASSERT_NE(before[k], value) << "the value is a change";
            ApplySetting(ride, ParseSetting(std::string(cases[k].Name) + '=' + FullPrecision(value)));
            const std::array<double, ParameterCount> after = Values(ride);
            const double pixel = 1 / coaster.Scale;
            EXPECT_NEAR(after[k], value, cases[k].WholePixels ? pixel / 2 : 1e-6 * std::max(1.0, value));
            for (size_t other = 0; other < ParameterCount; ++other) {
                if (other == k) continue;
                EXPECT_EQ(after[other], before[other]) << cases[other].Name;
            }
        }
}
