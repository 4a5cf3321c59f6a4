// The default track ridden to the end, against the figures of an independent model.
#include "DefaultRide.h"
#include "TrackFixtures.h"

#include <algorithm>

TEST(GoldenRideTest, TheDefaultTrackComesToRestInTheRunOut) {
    TCoasterModel c(800, 305);
    c.SetTimeScale(3);
    StartRun(c, 5);
    ASSERT_TRUE(c.PlaceTrain());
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
}
