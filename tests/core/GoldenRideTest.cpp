// The default track ridden to the end, against the figures of an independent model.
#include "CoasterHost.h"
#include "DefaultRide.h"
#include "TestSeams.h"
#include "TrackFixtures.h"

#include <algorithm>

namespace {
class GoldenRideTest : public SeamsTest {};
} // namespace

TEST_F(GoldenRideTest, TheDefaultTrackComesToRestInTheRunOut) {
    CoasterHost host(800, 305);
    TCoaster& c = *host;
    c.SetTimeScale(3);
    c.ResetRun(5);
    c.DrawCarts();
    ASSERT_TRUE(c.Running);
    // The extremes as the window keeps them: the reset's values, then only off the chain lift and
    // short of the run-out.
    float gMax = c.GForce, flyMax = std::max(c.FlyHeight, 0.0f);
    bool flew = false;
    const int steps = RideToTheEnd(c, [&] {
        flew = flew || c.Flying;
        if (!c.OnChain && c.CartPos.X < c.TrackEndX) {
            gMax = std::max(gMax, c.GForce);
            flyMax = std::max(flyMax, c.FlyHeight);
        }
    });
    EXPECT_EQ(steps, DefaultRide::Steps);
    EXPECT_NEAR(c.RunTime, DefaultRide::RunTime, 1e-3);
    EXPECT_NEAR(c.GetCartWorldX(), DefaultRide::EndX, 5e-3);
    EXPECT_GE(c.CartPos.X, c.TrackEndX) << "resting in the run-out";
    EXPECT_FALSE(flew);
    EXPECT_NEAR(gMax, DefaultRide::GMax, 5e-3);
    EXPECT_NEAR(flyMax, DefaultRide::FlyMax, 5e-3);
    // The steps end 70/3 ms apart on a clock that only moves when slept.
    EXPECT_EQ(Clock.Slept, DefaultRide::StepsSleep(DefaultRide::Steps));
}
