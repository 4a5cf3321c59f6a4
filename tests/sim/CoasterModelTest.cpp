// The coaster's construction figures, the world mapping and the change tracking of its setters.
#include "sim/Coaster.h"

#include <functional>
#include <gtest/gtest.h>

// The view's margins are 5% of 800 at the sides and 20% of 305 above and below, which gives 40,
// 760, 61 and 244. The 720 pixels between the sides hold 1000 world units, so Scale is 0.72.
// Speeds and accelerations are stored in pixels too: gravity 32 becomes 23.04.
TEST(CoasterModelTest, AnEightHundredByThreeHundredFiveViewGivesTheDefaultFigures) {
    TCoasterModel c(800, 305);
    // StepDelayMs depends on the time scale: 0.07 s at scale 3 is 23.3 ms, kept as 23.
    c.SetTimeScale(3);
    const struct {
        const char* Name;
        double Actual, Expected;
    } figures[] = {
        {"ScreenLeft", c.ScreenLeft, 40},
        {"ScreenRight", c.ScreenRight, 760},
        {"ScreenTop", c.ScreenTop, 61},
        {"ScreenBottom", c.ScreenBottom, 244},
        {"HorizonHeight", static_cast<double>(c.HorizonHeight), 100},
        {"Scale", c.Scale, 0.72f},
        {"CartLength", static_cast<double>(c.CartLength), 7},
        {"CartHeight", static_cast<double>(c.CartHeight), 3},
        {"NbrCarts", static_cast<double>(c.NbrCarts), 3},
        {"VZero", c.VZero, 7.2f},
        {"Gravity", c.Gravity, 23.04f},
        {"Mass", c.Mass, 1000},
        {"Friction", c.Friction, 0.05f},
        {"TimeStep", c.TimeStep, 0.07f},
        {"StepDelayMs", static_cast<double>(c.StepDelayMs), 23},
        {"PathCount", static_cast<double>(c.PathCount), 0},
        {"ChainEndIndex", static_cast<double>(c.ChainEndIndex), -1},
        {"LoopEntry", static_cast<double>(c.LoopEntry), 2},
        {"RunSounds", static_cast<double>(c.RunSounds), 0},
        {"FallSounds", static_cast<double>(c.FallSounds), 1},
    };
    // Integer fields were widened to double to share one table; the comparison narrows both sides
    // to float and allows a few units in the last place.
    for (const auto& f : figures)
        EXPECT_FLOAT_EQ(f.Actual, f.Expected) << f.Name;
}

// Control points count from 1, and screen y grows downwards, so a height in world units is
// subtracted from ScreenBottom: the peak lies at 244 - 108 = 136.
TEST(CoasterModelTest, TheDefaultTrackStartsAtTheViewsBottomLeftCorner) {
    TCoasterModel c(800, 305);
    const TBSpline& s = c.Spline;
    ASSERT_EQ(s.PointCount(), 16);
    EXPECT_EQ(s.GetPoint(1).x, 40);
    EXPECT_EQ(s.GetPoint(1).y, 244);
    // The highest peak, 150 world units, and the last point at 937.5.
    EXPECT_FLOAT_EQ(s.GetPoint(2).y, 244 - 150 * 0.72f);
    // 40 + 675 = 715, so the last control point stays 45 pixels short of ScreenRight.
    EXPECT_FLOAT_EQ(s.GetPoint(16).x, 40 + 937.5f * 0.72f);
}

TEST(CoasterModelTest, ScreenToWorldUndoesWorldToScreen) {
    TCoasterModel c(1234, 567);
    // The points include the world origin and one left of it, so the offset and the sign are
    // tested as well as the scale.
    for (RealPoint w :
         {RealPoint{0, 0}, RealPoint{937.5f, 10}, RealPoint{-20.25f, 333.3f}, RealPoint{1000, 200}}) {
        const RealPoint p = c.WorldToScreen(w.x, w.y);
        const RealPoint back = c.ScreenToWorld(p.x, p.y);
        EXPECT_NEAR(back.x, w.x, 1e-3f);
        EXPECT_NEAR(back.y, w.y, 1e-3f);
    }
}

// Float settings are compared in pixels with a tolerance, cart sizes as whole pixels after
// rounding: 10.3 gives 7.416, still 7, while 11 gives 7.92, so 8. The setters for NbrCarts,
// HorizonHeight and the screen edges mark the track even when given the value already held; those
// for Velocity and AccelTang leave the mark alone.
TEST(CoasterModelTest, SettersMarkTheTrackModifiedOnlyOnARealChange) {
    using Edit = std::function<void(TCoasterModel&)>;
    const struct {
        const char* Name;
        Edit Apply;
        bool Modified;
    } cases[] = {
        // VZero is 7.2 pixels; 10.001 world units is 7.20072 pixels, within the 0.001 tolerance.
        {"VZero within tolerance", [](TCoasterModel& c) { c.SetVZero(10.001f); }, false},
        {"VZero beyond tolerance", [](TCoasterModel& c) { c.SetVZero(10.002f); }, true},
        {"Gravity unchanged", [](TCoasterModel& c) { c.SetGravity(32); }, false},
        {"Friction within tolerance", [](TCoasterModel& c) { c.SetFriction(0.0509f); }, false},
        {"Friction beyond tolerance", [](TCoasterModel& c) { c.SetFriction(0.0511f); }, true},
        // 0.001f lies just above 0.001, so it counts as a change from 0.
        {"Friction just over the tolerance",
         [](TCoasterModel& c) {
             // Writing the field directly bypasses the setter, so Modified can only come from the
             // call that follows.
             c.Friction = 0;
             c.SetFriction(0.001f);
         },
         true},
        {"Mass within tolerance", [](TCoasterModel& c) { c.SetMass(1000.0009f); }, false},
        {"TimeStep changed", [](TCoasterModel& c) { c.SetTimeStep(0.05f); }, true},
        {"TimeScale unchanged", [](TCoasterModel& c) { c.SetTimeScale(3); }, false},
        {"CartLength to the same pixels", [](TCoasterModel& c) { c.SetCartLength(10.3f); }, false},
        {"CartLength to other pixels", [](TCoasterModel& c) { c.SetCartLength(11); }, true},
        {"CartHeight to other pixels", [](TCoasterModel& c) { c.SetCartHeight(6); }, true},
        {"NbrCarts unchanged", [](TCoasterModel& c) { c.SetNbrCarts(3); }, true},
        {"Constrained unchanged", [](TCoasterModel& c) { c.SetConstrained(0); }, false},
        {"Constrained changed", [](TCoasterModel& c) { c.SetConstrained(1); }, true},
        {"HorizonHeight unchanged", [](TCoasterModel& c) { c.SetHorizonHeight(c.HorizonHeight); }, true},
        {"ScreenLeft unchanged", [](TCoasterModel& c) { c.SetScreenLeft(c.ScreenLeft); }, true},
        {"ScreenBottom unchanged", [](TCoasterModel& c) { c.SetScreenBottom(c.ScreenBottom); }, true},
        {"Velocity", [](TCoasterModel& c) { c.SetVelocity(50); }, false},
        {"AccelTang", [](TCoasterModel& c) { c.SetAccelTang(5); }, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        // A new model for each case, since a mark left by one edit would hide the result of the
        // next.
        TCoasterModel c(800, 305);
        EXPECT_FALSE(c.Modified) << "clear after construction";
        k.Apply(c);
        EXPECT_EQ(c.Modified != 0, k.Modified);
    }
}

TEST(CoasterModelTest, WorldUnitAccessorsConvertWithTheScale) {
    TCoasterModel c(800, 305);
    c.SetVelocity(25);
    // 25 * 0.72 = 18 pixels per second.
    EXPECT_FLOAT_EQ(c.Velocity, 18);
    EXPECT_FLOAT_EQ(c.GetVelocity(), 25);
    c.SetCartLength(11);
    EXPECT_EQ(c.CartLength, 8);
    // The length is read back from the rounded 8 pixels, so 11 world units return as about 11.11.
    EXPECT_FLOAT_EQ(c.GetCartLength(), 8 / 0.72f);
    // 72 pixels right of ScreenLeft and 36 above ScreenBottom are 100 and 50 world units at 0.72.
    c.CartX = 40 + 72;
    c.CartY = 244 - 36;
    EXPECT_FLOAT_EQ(c.GetCartWorldX(), 100);
    EXPECT_FLOAT_EQ(c.GetCartWorldY(), 50);
    c.SetTimeStep(0.05f);
    c.SetTimeScale(2);
    // 0.05 s at time scale 2 is 25 ms.
    EXPECT_EQ(c.StepDelayMs, 25);
    c.SetTimeScale(3);
    EXPECT_EQ(c.StepDelayMs, 16) << "50/3 ms, truncated";
}
