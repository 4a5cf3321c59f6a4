// The motion step: chain lift, rolling with friction, hops, flying off, G-force, run-out braking and
// the end of a run.
#include "TrackFixtures.h"

#include <cmath>
#include <functional>

namespace {
// Climbing to the right at 3 in 4 (sin -0.6, cos 0.8), segments of 50.
const std::vector<TPoint> Climb = {{100, 500}, {140, 470}, {180, 440}, {220, 410}, {260, 380},
                                   {300, 350}, {340, 320}, {380, 290}, {420, 260}};
// Level from x = 20 to 790, beyond both sides of the view rectangle (40 to 760).
const std::vector<TPoint> Level = {{20, 200},  {120, 200}, {220, 200}, {320, 200}, {420, 200},
                                   {520, 200}, {620, 200}, {720, 200}, {790, 200}};

// An 800 x 600 view (bounds 40, 760, 120, 480; Scale 0.72, gravity 23.04) prepared for a run, on
// which a test lays its own path.
class MotionStepTest : public ::testing::Test {
  protected:
    MotionStepTest() { StartRun(model, 5); }
    // The train at s along the path, moving at v, with no run-out braking.
    TCoasterModel& Ride(const std::vector<TPoint>& path, float s, float v) {
        RideOn(model, path, s, v);
        return model;
    }
    // Exact steps: dt = 1/16 s.
    TCoasterModel& RideExactly(const std::vector<TPoint>& path, float s, float v, float g) {
        TCoasterModel& c = Ride(path, s, v);
        c.TimeStep = 0.0625f;
        c.Gravity = g;
        return c;
    }
    TCoasterModel model{800, 600};
};

using Cues = std::vector<TCue>;
} // namespace

TEST_F(MotionStepTest, TheChainLiftPullsTheTrainAtItsStartingSpeed) {
    TCoasterModel c(800, 305);
    StartRun(c, 5);
    const float vx = c.Vx, vy = c.Vy;
    TrackPosition expected = c.CartPos;
    int chainSteps = 0;
    while (true) {
        const float distance = c.Distance;
        ASSERT_TRUE(c.Step().GoesOn);
        if (c.CartPos.Index >= c.ChainEndIndex) break;
        ++chainSteps;
        SCOPED_TRACE(chainSteps);
        // VZero dt + g dt^2 / 2 = 7.2 * 0.07 + 23.04 * 0.0049 / 2, uphill or not.
        const float d = 0.560448f;
        EXPECT_NEAR(c.Distance - distance, d, 1e-5);
        c.LocateOnPath(expected, d);
        EXPECT_EQ(c.CartPos.Index, expected.Index);
        EXPECT_NEAR(c.CartPos.X, expected.X, 1e-3);
        EXPECT_NEAR(c.CartPos.Y, expected.Y, 1e-3);
        EXPECT_EQ(c.CartX, c.CartPos.X);
        EXPECT_EQ(c.CartY, c.CartPos.Y);
        EXPECT_EQ(c.Theta, c.CartPos.Angle);
        EXPECT_EQ(c.Velocity, c.VZero);
        EXPECT_EQ(c.Vx, vx);
        EXPECT_EQ(c.Vy, vy);
        EXPECT_EQ(c.OnChain, 1);
    }
    EXPECT_GT(chainSteps, 100);
    EXPECT_EQ(c.OnChain, 0) << "cleared on the first step past the chain lift";
}

TEST_F(MotionStepTest, ATrainThatCannotClimbRollsBackWithFrictionAgainstItsMotion) {
    TCoasterModel& c = Ride(Climb, 100, 10);
    bool rolledBack = false;
    Cues cues;
    const int steps =
        RideToTheEnd(c, [&, previousVx = c.Vx, previousX = c.CartPos.X](const TStepResult& step) mutable {
            AppendCues(cues, step.Cues);
            // g (sin - s mu |cos|) with s the sign of the previous step's Vx.
            EXPECT_NEAR(c.AccelTang, previousVx >= 0 ? -0.64 * 23.04 : -0.56 * 23.04, 1e-4);
            rolledBack = rolledBack || c.CartPos.X < previousX;
            previousVx = c.Vx;
            previousX = c.CartPos.X;
            EXPECT_FALSE(c.Flying);
        });
    EXPECT_TRUE(rolledBack);
    EXPECT_LT(c.Velocity, 0);
    // It rolls off the start and out of the view on the left.
    EXPECT_LT(c.CartX, c.ScreenLeft - 1);
    EXPECT_GT(steps, 20);
    EXPECT_EQ(cues, Cues{TCue::Stop});
}

TEST_F(MotionStepTest, ASmallHopOffACrestLandsAgain) {
    TCoasterModel& c = Ride(Crest, 250, 20);
    c.MaxFly = 5;
    float highest = 0;
    bool landed = false;
    RideToTheEnd(c, [&] {
        if (c.CartPos.Index < 3) return;
        highest = std::max(highest, c.FlyHeight);
        if (c.FlyHeight > 0) {
            // Hopping: x and angle follow the track, the height the free fall; the speed is kept.
            EXPECT_EQ(c.CartX, c.CartPos.X);
            EXPECT_EQ(c.Theta, c.CartPos.Angle);
            EXPECT_LT(c.CartY, c.CartPos.Y);
        } else if (highest > 0) {
            landed = true;
            EXPECT_EQ(c.CartY, c.CartPos.Y);
        }
    });
    EXPECT_GT(highest, 1);
    EXPECT_LE(highest, 5);
    EXPECT_TRUE(landed);
    EXPECT_FALSE(c.Flying);
}

TEST_F(MotionStepTest, LeavingTheTrackForGoodEndsInACrash) {
    const struct {
        const char* Name;
        float Speed;
        int32_t MaxFly;
        uint8_t FallSounds;
    } rides[] = {
        {"faster than a hop", 60, 5, 1},
        {"any lift-off with MaxFly 0", 20, 0, 1},
        {"without falling sounds", 60, 5, 0},
    };
    for (const auto& r : rides) {
        SCOPED_TRACE(r.Name);
        TCoasterModel& c = Ride(Crest, 250, r.Speed);
        c.MaxFly = r.MaxFly;
        c.FallSounds = r.FallSounds;
        bool flying = false;
        float flightVx = 0;
        Cues cues;
        RideToTheEnd(c, [&](const TStepResult& step) {
            AppendCues(cues, step.Cues);
            if (flying) {
                EXPECT_EQ(c.GForce, 0);
                EXPECT_EQ(c.Vx, flightVx) << "the horizontal speed is kept in flight";
            }
            flying = c.Flying;
            flightVx = c.Vx;
        });
        EXPECT_TRUE(c.Flying);
        EXPECT_TRUE(c.CartX >= c.ScreenRight || c.CartY > c.ScreenBottom);
        // The scream until the train leaves the view, then one crash sound.
        EXPECT_EQ(cues, r.FallSounds ? Cues({TCue::Fall, TCue::Crash}) : Cues{});
    }
}

TEST_F(MotionStepTest, ALiftOffHigherThanMaxFlyIsForGood) {
    // Over the edge of a 3 in 4 drop in one step (dt 1/16, v 48, g 32): the track lies 2.0625 * 0.6
    // below the start, the free fall 1/16: the train is 1.175 pixels above the track.
    const std::vector<TPoint> edge = {{100, 200}, {200, 200}, {240, 230}, {280, 260}, {320, 290}};
    for (int32_t maxFly : {0, 1, 2}) {
        SCOPED_TRACE(maxFly);
        TCoasterModel& c = RideExactly(edge, 99, 48, 32);
        c.MaxFly = maxFly;
        // A horizontal speed of its own, as if it had come off a bend.
        c.Vx = 32;
        c.Step();
        EXPECT_NEAR(c.FlyHeight, 1.175, 1e-4);
        EXPECT_EQ(c.Flying, maxFly < 2 ? 1 : 0);
        // Flying off, it moves on at its speed along the track; a hop follows the track's x.
        EXPECT_FLOAT_EQ(c.CartX, maxFly < 2 ? 199 + 48.0f / 16 : c.CartPos.X);
        EXPECT_FLOAT_EQ(c.CartY, 200.0625f);
        EXPECT_EQ(c.Velocity, 48) << "the speed along the track is kept off it";
    }
}

TEST_F(MotionStepTest, FrictionTakesItsSignFromThePreviousHorizontalSpeed) {
    // Level segments to the right and to the left; without slope only friction acts: -s mu g.
    const std::vector<TPoint> rightward = {{100, 200}, {200, 200}, {300, 200}, {400, 200}};
    const std::vector<TPoint> leftward = {{400, 200}, {300, 200}, {200, 200}, {100, 200}};
    const struct {
        const char* Name;
        const std::vector<TPoint>& Path;
        float V;
        double AccelTang;
    } cases[] = {
        {"forward to the right", rightward, 48, -0.05 * 32},
        {"backward to the right", rightward, -16, 0.05 * 32},
        {"forward to the left", leftward, 48, 0.05 * 32},
        // Standing still counts as going forward.
        {"at rest on the level", rightward, 0, -0.05 * 32},
        {"at rest on a climb", Climb, 0, (-0.6 - 0.05 * 0.8) * 32},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        TCoasterModel& c = RideExactly(k.Path, 150, k.V, 32);
        c.Step();
        EXPECT_NEAR(c.AccelTang, k.AccelTang, 1e-5);
    }
}

TEST_F(MotionStepTest, OnlyAConstrainedTrainFeelsNegativeGOnACrest) {
    for (uint8_t constrained : {0, 1}) {
        SCOPED_TRACE(int(constrained));
        TCoasterModel& c = Ride(Crest, 250, 100);
        c.Constrained = constrained;
        float lowestG = 1000;
        RideToTheEnd(c, [&] {
            lowestG = std::min(lowestG, c.GForce);
            if (constrained) {
                EXPECT_EQ(c.CartY, c.CartPos.Y);
            }
        });
        EXPECT_EQ(c.Flying, constrained ? 0 : 1);
        if (constrained) {
            EXPECT_LT(lowestG, 0);
        } else {
            EXPECT_GE(lowestG, 0);
        }
    }
}

TEST_F(MotionStepTest, GForceAndLoopEntryFollowTheQuadrants) {
    // Two segments of 50; the step (dt 1/16, v 48, g 32: d = 3.0625) crosses from the first into the
    // second, whose radius r gives v^2 / (g r) = 0.75 for r = 96; the angle before the step is 0.
    const std::vector<TPoint> fallingThenCurlingUnder = {{300, 100}, {340, 130}, {310, 170}, {270, 200}};
    const std::vector<TPoint> climbingThenOverTheTop = {{300, 300}, {340, 270}, {310, 230}, {270, 200}};
    const std::vector<TPoint> leftFallingThenClimbing = {{400, 200}, {360, 230}, {320, 200}, {280, 170}};
    const std::vector<TPoint> leftClimbingThenFalling = {{400, 200}, {360, 170}, {320, 200}, {280, 230}};
    const std::vector<TPoint> leftFallingThenRight = {{400, 200}, {360, 230}, {400, 260}, {440, 290}};
    const std::vector<TPoint> level = {{300, 200}, {350, 200}, {400, 200}, {450, 200}};
    const struct {
        const char* Name;
        const std::vector<TPoint>& Path;
        uint8_t LoopEntryBefore;
        float Radius, Gravity;
        uint8_t Constrained;
        uint8_t LoopEntry;
        float GForce;
    } cases[] = {
        {"curling under from a fall", fallingThenCurlingUnder, 2, 96, 32, 1, 1, -1.75f},
        {"climbing into a loop", climbingThenOverTheTop, 2, 96, 32, 1, 0, -0.25f},
        {"on into leftward climbing", leftFallingThenClimbing, 1, 96, 32, 1, 1, -1.75f},
        {"on into leftward falling", leftClimbingThenFalling, 0, 96, 32, 1, 0, -0.25f},
        {"back to upright travel", leftFallingThenRight, 1, 96, 32, 1, 2, 1.75f},
        {"a valley", level, 2, 96, 32, 0, 2, 1.75f},
        {"a crest", level, 2, -96, 32, 0, 2, 0.25f},
        {"a sharp crest", level, 2, -48, 32, 0, 2, 0},
        {"a sharp crest, constrained", level, 2, -48, 32, 1, 2, -0.5f},
        {"no radius keeps the G-force", level, 2, 0, 32, 0, 2, 9},
        {"no gravity", level, 2, 96, 0, 0, 2, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        TCoasterModel& c = RideExactly(k.Path, 48, 48, k.Gravity);
        c.Path[1].CurveRadius = k.Radius;
        c.Theta = 0;
        c.LoopEntry = k.LoopEntryBefore;
        c.Constrained = k.Constrained;
        c.GForce = 9;
        c.Step();
        ASSERT_EQ(c.CartPos.Index, 1);
        EXPECT_EQ(c.LoopEntry, k.LoopEntry);
        EXPECT_FLOAT_EQ(c.GForce, k.GForce);
    }
}

TEST_F(MotionStepTest, TheRunOutBrakesTowardsTheLastPathPoint) {
    // Without gravity a step is v dt = 6 pixels; braking begins at x = 300, the path ends at 500.
    const std::vector<TPoint> runOut = {{100, 200}, {200, 200}, {300, 200}, {400, 200}, {500, 200}};
    const struct {
        const char* Name;
        float X, V;
        float Velocity;
        bool GoesOn;
    } cases[] = {
        {"four steps left", 470, 96, 72, true},
        {"less than one step left", 491, 96, 96, true},
        {"exactly one step left", 488, 96, 0, false},
        {"at rest", 480, 0, 0, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        TCoasterModel& c = RideExactly(runOut, k.X - 100, k.V, 0);
        c.TrackEndX = 300;
        c.AccelTang = 1.25f;
        c.AccelNorm = -2.5f;
        EXPECT_EQ(c.Step().GoesOn, k.GoesOn);
        EXPECT_EQ(c.Velocity, k.Velocity);
        EXPECT_EQ(c.Vx, k.Velocity);
        EXPECT_EQ(c.AccelTang, 1.25f);
        EXPECT_EQ(c.AccelNorm, -2.5f);
    }
}

TEST_F(MotionStepTest, TheRunEndsAtRestOrOutsideTheView) {
    // No gravity and no friction: the train keeps its speed, a step is v / 16 pixels.
    const std::vector<TPoint> gentle = {{100, 300}, {150, 290}, {200, 280}, {250, 270}};  // sin 0.196
    const std::vector<TPoint> steeper = {{100, 300}, {140, 290}, {180, 280}, {220, 270}}; // sin 0.243
    const struct {
        const char* Name;
        const std::vector<TPoint>& Path;
        float S, V;
        bool GoesOn;
    } cases[] = {
        {"resting on the level", Level, 380, 0.5f, false},
        {"creeping on the level", Level, 380, 0.51f, true},
        {"creeping backwards", Level, 380, -0.5f, false},
        {"resting on a gentle slope", gentle, 60, 0.5f, false},
        {"held on a steeper slope", steeper, 60, 0.5f, true},
        {"short of the right edge", Level, 735, 48, true},
        {"at the right edge", Level, 736, 48, false},
        {"backwards to the left edge", Level, 22, -48, true},
        {"backwards past the left edge", Level, 21, -48, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        TCoasterModel& c = RideExactly(k.Path, k.S, k.V, 0);
        c.Friction = 0;
        const TStepResult step = c.Step();
        EXPECT_EQ(step.GoesOn, k.GoesOn);
        EXPECT_EQ(CueList(step.Cues), k.GoesOn ? Cues{} : Cues{TCue::Stop});
    }
}

TEST_F(MotionStepTest, AFlyingTrainCrashesWhenItLeavesTheViewRightOrBelow) {
    // A step moves the flying train by Vx / 16 and Vy / 16 (no gravity); the view ends at x 760, y 480.
    const struct {
        const char* Name;
        float X, Y, Vx, Vy;
        bool GoesOn;
    } cases[] = {
        {"short of the right edge", 758.5f, 300, 16, 0, true},
        {"at the right edge", 759, 300, 16, 0, false},
        {"down to the bottom edge", 500, 479, 0, 16, true},
        {"below the bottom edge", 500, 479.5f, 0, 16, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        TCoasterModel& c = RideExactly(Crest, 100, 16, 0);
        c.Flying = 1;
        c.CartX = k.X;
        c.CartY = k.Y;
        c.Vx = k.Vx;
        c.Vy = k.Vy;
        const TStepResult step = c.Step();
        EXPECT_EQ(step.GoesOn, k.GoesOn);
        EXPECT_EQ(c.CartX, k.X + k.Vx / 16);
        EXPECT_EQ(c.CartY, k.Y + k.Vy / 16);
        EXPECT_EQ(CueList(step.Cues), k.GoesOn ? Cues{} : Cues{TCue::Crash});
    }
}

TEST_F(MotionStepTest, AStepOfLengthZeroLeavesTheTrainWhereItIs) {
    const struct {
        const char* Name;
        float V, G;
    } cases[] = {
        {"standing without gravity", 0, 0},
        // v dt + g dt^2 / 2 = -1/16 + 32/512 = 0.
        {"turning back", -1, 32},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        TCoasterModel& c = RideExactly(Level, 250, k.V, k.G);
        const TrackPosition before = c.CartPos;
        c.Step();
        EXPECT_EQ(c.Distance, 0);
        EXPECT_EQ(c.CartPos.Index, before.Index);
        EXPECT_EQ(c.CartPos.X, before.X);
        EXPECT_EQ(c.CartPos.Remaining, before.Remaining);
    }
}

TEST_F(MotionStepTest, RunTimeAndDistanceGrowInEverySituation) {
    const struct {
        const char* Name;
        std::function<void(TCoasterModel&)> Prepare;
    } rides[] = {
        {"the default track: chain lift, hops and run-out", [](TCoasterModel& c) { StartRun(c, 5); }},
        {"rolling back", [this](TCoasterModel&) { Ride(Climb, 100, 10); }},
        {"flying off", [this](TCoasterModel&) { Ride(Crest, 250, 60); }},
    };
    for (const auto& r : rides) {
        SCOPED_TRACE(r.Name);
        TCoasterModel& c = model;
        r.Prepare(c);
        const double dt = c.TimeStep, g = c.Gravity;
        float runTime = c.RunTime, distance = c.Distance, v = c.Velocity;
        RideToTheEnd(c, [&] {
            EXPECT_EQ(c.RunTime, static_cast<float>(runTime + dt));
            EXPECT_NEAR(c.Distance, distance + v * dt + g * dt * dt / 2, 1e-3);
            runTime = c.RunTime;
            distance = c.Distance;
            v = c.Velocity;
        });
    }
}

TEST_F(MotionStepTest, ATrackOfFewerThanTwoPointsEndsTheRunAtOnce) {
    for (int n : {0, 1}) {
        SCOPED_TRACE(n);
        SetControlPoints(model, {});
        if (n == 1) model.Spline.AddPoint({300, 200});
        StartRun(model, 5);
        const TStepResult step = model.Step();
        EXPECT_FALSE(step.GoesOn);
        EXPECT_EQ(model.CartX, n == 1 ? 300 : 0);
        EXPECT_EQ(CueList(step.Cues), Cues{TCue::Stop});
    }
}
