// The precise ride: energy kept on frictionless tracks, results that do not depend on the step, exact
// cases of mechanics, an independent reference integration, the chain, flight and the end of a ride.
#include "PreciseRows.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {
using namespace precise;

// A report row with the situation the ride was in.
struct TSampled {
    TRunReport Row;
    TSituation Situation;
};

// The first row holds the state before any step, and each step adds one more, so the result is
// never empty and has at most maxSteps + 1 rows. The ride may stop at the cap while it still goes
// on.
std::vector<TSampled> Ride(const TPreciseTrack& track, const TPreciseParams& params, int maxSteps = 100000) {
    TPreciseRide ride(track, params);
    std::vector<TSampled> rows{{ride.Report(), ride.Situation()}};
    for (int i = 0; i < maxSteps && ride.GoesOn(); ++i) {
        ride.Step();
        rows.push_back({ride.Report(), ride.Situation()});
    }
    return rows;
}

// Takes the parameters by value, so the caller's set stays as it was and the call can be nested
// with Constrained.
TPreciseParams Frictionless(TPreciseParams p) {
    p.Friction = 0;
    return p;
}

TPreciseParams Constrained(TPreciseParams p) {
    p.Constrained = true;
    return p;
}

// Measured against b, which must not be 0.
double RelativeChange(double a, double b) {
    return std::fabs(a - b) / std::fabs(b);
}

// Adds nothing to the fixture: each TEST_P below runs once per track of AllTracks, which it reads
// through GetParam.
class PreciseRideTracks : public testing::TestWithParam<TTrackFixture> {};

// The reference: the explicit midpoint rule on the same curve at a step of 20 microseconds, from the
// chain's release, with the train's speed along the curve and its parameter as the state.
class TReference {
  public:
    // The clock starts at the time the chain needs at its constant speed, so that it agrees with
    // the ride's run time: a chain 100 long at speed 10 releases the train at 10 s. StartSpeed
    // must not be 0 here.
    TReference(const TPreciseTrack& track, const TPreciseParams& p)
        : Track(track), P(p), Time(track.ArcLength(track.ChainEnd()) / p.StartSpeed), U(track.ChainEnd()),
          V(p.StartSpeed) {}

    // Moves the stored state forward to t and leaves it there, so calls must come with times that
    // do not decrease; for an earlier time it returns the speed already reached.
    double SpeedAt(double t) {
        constexpr double h = 2e-5;
        while (Time < t) {
            // The last step is cut short to land on t itself instead of up to 20 microseconds past
            // it.
            const double step = std::min(h, t - Time);
            const auto [du, dv] = Rates(U, V);
            // The rates at the start carry the state only half a step; the rates found there then
            // drive the whole step, which makes the rule second order.
            const auto [du2, dv2] = Rates(U + step / 2 * du, V + step / 2 * dv);
            U += step * du2;
            V += step * dv2;
            Time += step;
        }
        return V;
    }

  private:
    // The time derivatives of parameter and speed. Friction acts on the size of the normal force
    // per unit of mass, whichever side of the rail bears it, and against the motion. On a straight
    // level piece with gravity 32, speed 10 and friction 0.05 the normal is 32, the drag 1.6 and
    // the speed changes by -1.6 per second.
    std::pair<double, double> Rates(double u, double v) const {
        const TCurvePoint c = Track.At(u);
        const TVec t = c.Tangent();
        const double normal = v * v * c.Curvature() + P.Gravity * t.x;
        const double drag = v > 0   ? P.Friction * std::fabs(normal)
                            : v < 0 ? -P.Friction * std::fabs(normal)
                                    : 0;
        // Dividing by the curve's own speed turns distance per second into parameter per second;
        // gravity slows the train where the tangent points up.
        return {v / c.Speed(), -P.Gravity * t.y - drag};
    }

    // Held by reference: the track must outlive this object.
    const TPreciseTrack& Track;
    TPreciseParams P;
    double Time, U, V;
};
} // namespace

TEST_P(PreciseRideTracks, FrictionlessTrackKeepsItsEnergyFromTheChainToTheRunOut) {
    const TPreciseParams p = Constrained(Frictionless(GetParam().Params));
    const TPreciseTrack track(GetParam().Points);
    // Starting from the infinities lets the first row set both bounds.
    double least = INFINITY, most = -INFINITY;
    int rows = 0;
    for (const TSampled& s : Ride(track, p)) {
        // Energy is conserved on the free track alone: the chain feeds it in and the run-out's
        // brake takes it away.
        if (s.Situation != TSituation::Track) continue;
        // Energy per unit of mass, so the train's mass does not appear.
        const double v = s.Row.Velocity, energy = v * v / 2 + p.Gravity * s.Row.Y;
        least = std::min(least, energy);
        most = std::max(most, energy);
        ++rows;
    }
    // Guards against passing on a ride that gave hardly any rows to compare.
    ASSERT_GT(rows, 100);
    EXPECT_LE((most - least) / most, 1e-4);
}

TEST_P(PreciseRideTracks, HalvingTheStepKeepsTopSpeedAndGMax) {
    const TPreciseTrack track(GetParam().Points);
    for (const bool constrained : {false, true}) {
        SCOPED_TRACE(constrained);
        TPreciseParams p = GetParam().Params;
        p.Constrained = constrained;
        TPreciseParams half = p;
        half.TimeStep = p.TimeStep / 2;
        TPreciseRide whole(track, p), halved(track, half);
        // Step tells whether the ride goes on, so the empty loops run both rides to their end; the
        // extremes are read only then.
        while (whole.Step()) {
        }
        while (halved.Step()) {
        }
        EXPECT_LE(RelativeChange(whole.Extremes().TopSpeed, halved.Extremes().TopSpeed), 1e-3);
        EXPECT_LE(RelativeChange(whole.Extremes().GMax, halved.Extremes().GMax), 1e-3);
        // A ride that never felt a real bend would make the two comparisons above say little.
        EXPECT_GT(whole.Extremes().GMax, 2);
    }
}

TEST_P(PreciseRideTracks, SpeedFollowsAnIndependentFineReferenceAlongTheWholeRide) {
    const TPreciseParams p = Constrained(GetParam().Params);
    const TPreciseTrack track(GetParam().Points);
    TReference reference(track, p);
    int compared = 0;
    // The rows come in order of time, as SpeedAt needs.
    for (const TSampled& s : Ride(track, p)) {
        // The reference begins at the chain's release and knows no brake, so the chain's rows are
        // skipped and the comparison ends with the first row off the plain track. The ride is
        // constrained, so no hop comes between.
        if (s.Situation == TSituation::Chain) continue;
        if (s.Situation != TSituation::Track) break;
        const double expected = reference.SpeedAt(static_cast<double>(s.Row.RunTime));
        // Where the train turns back its speed passes 0: there the tolerance is a thousandth of 1 unit/s.
        EXPECT_NEAR(s.Row.Velocity, expected, 1e-3 * std::max(std::fabs(expected), 1.0)) << s.Row.RunTime;
        ++compared;
    }
    EXPECT_GT(compared, 100);
}

TEST_P(PreciseRideTracks, AFreeTrainFeelsNoPullAndAHeldOneNeverFlies) {
    const TPreciseTrack track(GetParam().Points);
    for (const TSampled& s : Ride(track, GetParam().Params)) {
        EXPECT_GE(s.Row.GForce, -1e-6) << s.Row.RunTime;
        // In the air nothing presses on the train, so the force is exactly 0, not merely near it.
        if (s.Situation == TSituation::Hop || s.Situation == TSituation::Flying) {
            EXPECT_EQ(s.Row.GForce, 0);
        }
    }
    for (const TSampled& s : Ride(track, Constrained(GetParam().Params)))
        EXPECT_TRUE(s.Situation != TSituation::Hop && s.Situation != TSituation::Flying) << s.Row.RunTime;
}

TEST_P(PreciseRideTracks, TheChainPullsAtItsSpeedAndItsRidersFeelTheSlope) {
    const TPreciseParams p = GetParam().Params;
    const TPreciseTrack track(GetParam().Points);
    const std::vector<TSampled> rows = Ride(track, p);
    int onChain = 0;
    // Starts at 1 because the distance check needs the row before. The loop stops at the first row
    // off the chain.
    for (size_t k = 1; k < rows.size() && rows[k].Situation == TSituation::Chain; ++k, ++onChain) {
        const TRunReport& r = rows[k].Row;
        SCOPED_TRACE(r.RunTime);
        // An exact comparison: the chain sets the speed, and no integration error enters. The cast
        // matches the precision of the row.
        EXPECT_EQ(r.Velocity, static_cast<float>(p.StartSpeed));
        // With the default speed 10 and step 0.07 s this is 0.7 per row.
        EXPECT_NEAR(r.Distance - rows[k - 1].Row.Distance, p.StartSpeed * p.TimeStep, 1e-4);
        EXPECT_EQ(r.OnChain, 1);
        // Climbing, the riders feel less than their weight but never nothing.
        EXPECT_GT(r.GForce, 0.1);
    }
    EXPECT_GT(onChain, 5);
    // Rows 1 to onChain were on the chain, so this is the first one after it.
    EXPECT_EQ(rows[onChain + 1].Row.OnChain, 0);
}

// The track names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tracks, PreciseRideTracks, testing::ValuesIn(AllTracks()),
                         [](const auto& info) { return info.param.Name; });

TEST(PreciseRideExact, AFrictionlessDropReachesTheSpeedOfItsHeight) {
    // A steep fall from 200 into a long flat run, ridden from rest.
    const TPreciseTrack track(std::vector<TVec>{{0, 200}, {40, 120}, {80, 10}, {140, 0}, {600, 0}, {700, 0}});
    TPreciseParams p = Constrained(Frictionless(DefaultParams()));
    // From rest, v * v / 2 equals gravity times the drop: with gravity 32 a drop of 100 gives the
    // root of 6400, which is 80.
    p.StartSpeed = 0;
    p.TimeStep = 0.01;
    int compared = 0;
    for (const TSampled& s : Ride(track, p)) {
        const double drop = 200 - static_cast<double>(s.Row.Y);
        // Below a drop of 1 the float row's height is too coarse for the comparison.
        if (s.Situation != TSituation::Track || drop < 1) continue;
        EXPECT_NEAR(s.Row.Velocity, std::sqrt(2 * p.Gravity * drop), 1e-4 * std::sqrt(2 * p.Gravity * drop))
            << s.Row.RunTime;
        ++compared;
    }
    EXPECT_GT(compared, 50);
}

TEST(PreciseRideExact, TheTopOfACircularLoopReadsItsBendLessGravity) {
    // A drop into a loop of points on a circle of radius 40 about (0, 40); a knot sits at its top, where
    // the curve's own radius is R (1 + cos phi) / 2 for points phi apart.
    constexpr double R = 40;
    constexpr int N = 72;
    constexpr double phi = 2 * M_PI / N;
    std::vector<TVec> points{{-160, 200}, {-80, 60}, {-30, 5}};
    // Ninety steps of 5 degrees from the circle's lowest point: a full turn and a quarter. Step 36
    // is the top at (0, 80), far from the last points, where the run-out would brake the train.
    for (int i = 0; i <= N + N / 4; ++i) {
        const double a = -M_PI / 2 + phi * i;
        points.push_back({R * std::cos(a), R + R * std::sin(a)});
    }
    const TPreciseTrack track(points);
    TPreciseParams p = Constrained(Frictionless(DefaultParams()));
    // So fine a step puts a row very near the top; 20000 steps cover 10 seconds.
    p.TimeStep = 0.0005;
    const std::vector<TSampled> rows = Ride(track, p, 20000);
    // The highest row of those running leftwards: the top of the loop.
    size_t top = 0;
    // A heading more than 2.5 radians from rightwards means the train is running back over the
    // top. Index 0 stands for none found yet.
    for (size_t k = 0; k < rows.size(); ++k)
        if (std::fabs(rows[k].Row.Theta) > 2.5 && (top == 0 || rows[k].Row.Y > rows[top].Row.Y)) top = k;
    ASSERT_GT(top, 0u);
    const TRunReport& r = rows[top].Row;
    // For 5 degrees between points this is about 39.92 instead of 40, a difference larger than the
    // tolerance below.
    const double radius = R * (1 + std::cos(phi)) / 2;
    // Upside down, gravity supplies part of the pull towards the centre, and the rail the rest.
    // From 200 at speed 10 down to 80, v * v is 100 + 2 * 32 * 120 = 7780, so about 5.1 is
    // expected.
    const double v = r.Velocity, expected = v * v / (p.Gravity * radius) - 1;
    EXPECT_GT(expected, 0.5);
    EXPECT_NEAR(r.GForce, expected, 1e-4 * expected);
    EXPECT_NEAR(std::fabs(r.Theta), M_PI, 0.02);
}

TEST(PreciseRideExact, AStraightInclineWithFrictionAcceleratesAtItsSlope) {
    struct Row {
        const char* Name;
        double Drop, Friction;
    };
    for (const Row& c : {Row{"gentle", 100, 0.05}, Row{"steep", 300, 0.3}, Row{"frictionless", 150, 0}}) {
        SCOPED_TRACE(c.Name);
        // Three evenly spaced points on one line, so the curve has no bend and the normal force is
        // gravity's share alone.
        const TPreciseTrack track(std::vector<TVec>{{0, c.Drop}, {200, c.Drop / 2}, {400, 0}});
        TPreciseParams p = DefaultParams();
        p.Friction = c.Friction;
        const double theta = std::atan2(c.Drop, 400);
        // For the steep case the sine is 0.6 and the cosine 0.8, so a = 32 * (0.6 - 0.3 * 0.8) =
        // 11.52.
        const double a = p.Gravity * (std::sin(theta) - c.Friction * std::cos(theta));
        int compared = 0;
        for (const TSampled& s : Ride(track, p)) {
            // Past the middle point, the next-to-last one, the run-out's brake would spoil the
            // constant acceleration.
            if (s.Situation != TSituation::Track) break;
            const double t = s.Row.RunTime;
            EXPECT_NEAR(s.Row.AccelTang, a, 1e-4 * a);
            EXPECT_NEAR(s.Row.Velocity, p.StartSpeed + a * t, 1e-4 * (p.StartSpeed + a * t));
            ++compared;
        }
        EXPECT_GT(compared, 10);
    }
}

TEST(PreciseRideExact, AHopFollowsItsParabola) {
    const TPreciseTrack track(FlyoffPoints());
    const TPreciseParams p = DefaultParams();
    const std::vector<TSampled> rows = Ride(track, p);
    int compared = 0;
    for (size_t k = 1; k < rows.size(); ++k) {
        const bool airborne = rows[k].Situation == TSituation::Hop || rows[k].Situation == TSituation::Flying;
        const bool before =
            rows[k - 1].Situation == TSituation::Hop || rows[k - 1].Situation == TSituation::Flying;
        // Both rows must be in the air: a step in which the train takes off or lands is only
        // partly a parabola.
        if (!airborne || !before) continue;
        const TRunReport &a = rows[k - 1].Row, &b = rows[k].Row;
        const double dt = static_cast<double>(b.RunTime) - a.RunTime;
        SCOPED_TRACE(b.RunTime);
        EXPECT_NEAR(b.Vx, a.Vx, 1e-4 * std::fabs(a.Vx));
        // Vy points down, as on the screen.
        EXPECT_NEAR(b.Vy - a.Vy, p.Gravity * dt, 1e-4 * p.Gravity * dt);
        EXPECT_NEAR(b.X - a.X, a.Vx * dt, 1e-4 * std::fabs(a.Vx * dt));
        // Vy counts downwards and Y upwards, hence the minus sign. With Vy -10 and a step of 0.07
        // s the rise is 0.7 - 0.0784 = 0.6216.
        const double rise = -static_cast<double>(a.Vy) * dt - p.Gravity * dt * dt / 2;
        // The tolerance is scaled by the sizes of both terms, since the rise itself passes through
        // 0 near the top of the parabola.
        EXPECT_NEAR(b.Y - a.Y, rise, 1e-4 * (std::fabs(a.Vy) + p.Gravity * dt) * dt);
        ++compared;
    }
    EXPECT_GT(compared, 20);
}

TEST(PreciseRideFlight, AHopThatRisesPastMaxFlyFliesOffAndCrashesBelowTheTrack) {
    const TPreciseTrack track(FlyoffPoints());
    TPreciseParams p = DefaultParams();
    p.FallSounds = true;
    TPreciseRide ride(track, p);
    bool hopped = false, cuedFall = false;
    // The body does not run for the step that ends the ride, so that step's cues are checked after
    // the loop.
    while (ride.Step()) {
        // Remembered along the way, because by the end the hop has turned into flying off.
        hopped = hopped || ride.Situation() == TSituation::Hop;
        for (const TSoundCue cue : ride.Cues())
            cuedFall = cuedFall || cue == TSoundCue::Fall;
        EXPECT_LE(ride.Report().FlyHeight, p.MaxFly + 1e-4);
    }
    EXPECT_TRUE(hopped);
    EXPECT_TRUE(cuedFall);
    const TRunReport r = ride.Report();
    EXPECT_EQ(r.Flying, 1);
    EXPECT_FLOAT_EQ(r.FlyHeight, static_cast<float>(p.MaxFly));
    EXPECT_TRUE(r.X >= track.Bounds().Right || r.Y < track.Bounds().Bottom);
    ASSERT_EQ(ride.Cues().size(), 1u);
    EXPECT_EQ(*ride.Cues().begin(), TSoundCue::Crash);
}

TEST(PreciseRideFlight, AHopLandsAndRidesOnToTheEnd) {
    const TPreciseTrack track(CamelbackPoints());
    TPreciseParams p = DefaultParams();
    p.Friction = 0.02;
    const std::vector<TSampled> rows = Ride(track, p);
    int hops = 0;
    for (size_t k = 1; k < rows.size(); ++k) {
        // Counts entries into a hop, not rows: three hop rows in a row are one hop.
        if (rows[k].Situation == TSituation::Hop && rows[k - 1].Situation != TSituation::Hop) ++hops;
        EXPECT_NE(rows[k].Situation, TSituation::Flying);
    }
    EXPECT_GE(hops, 2);
    EXPECT_EQ(rows.back().Situation, TSituation::RunOut);
}

TEST(PreciseRideEnd, TheRunOutBrakesTheTrainToRestJustBeforeTheLastPoint) {
    const TPreciseTrack track(LoopPoints());
    TPreciseRide ride(track, DefaultParams());
    while (ride.Step()) {
    }
    const TRunReport r = ride.Report();
    EXPECT_EQ(ride.Situation(), TSituation::RunOut);
    EXPECT_LE(r.Velocity, 0.5f);
    EXPECT_GT(r.Velocity, 0);
    // The length still ahead of the train: it must stop short of the end, but by less than 2
    // units.
    const double left = track.Length() - r.Distance;
    EXPECT_GT(left, 0);
    EXPECT_LT(left, 2);
    ASSERT_EQ(ride.Cues().size(), 1u);
    EXPECT_EQ(*ride.Cues().begin(), TSoundCue::Stop);
    // Stepping a ride that has ended is allowed and goes on returning false.
    EXPECT_FALSE(ride.Step());
}

TEST(PreciseRideEnd, ATrainThatCannotClimbRollsBackOffTheStart) {
    // Released at the top of a short lift, it cannot reach the higher hill and rolls back past the start.
    const TPreciseTrack track(
        std::vector<TVec>{{0, 0}, {40, 30}, {60, 30}, {100, 0}, {200, 90}, {260, 300}, {300, 300}, {400, 0}});
    // Without friction the train keeps its energy: released at height 30 with speed 10 it can rise
    // only 100 / 64, about 1.6, further.
    TPreciseParams p = Constrained(Frictionless(DefaultParams()));
    const std::vector<TSampled> rows = Ride(track, p);
    const TRunReport& last = rows.back().Row;
    EXPECT_LT(last.Velocity, 0);
    EXPECT_NEAR(last.X, 0, 1e-9);
    // Rolling off the start has no situation of its own; the ride ends while still on the track.
    EXPECT_EQ(rows.back().Situation, TSituation::Track);
}

TEST(PreciseRideEnd, FrictionHoldsATrainStillInAValley) {
    const TPreciseTrack track(std::vector<TVec>{{0, 60}, {50, 0}, {100, 0}, {150, 20}, {250, 20}});
    TPreciseParams p = DefaultParams();
    p.Friction = 0.3;
    p.StartSpeed = 5;
    TPreciseRide ride(track, p);
    int steps = 0;
    // The cap keeps a train that never settles from hanging the test; GoesOn below would then fail
    // it.
    while (ride.Step() && steps < 10000)
        ++steps;
    EXPECT_FALSE(ride.GoesOn());
    EXPECT_LT(std::fabs(ride.Report().Velocity), 0.5f);
}

TEST(PreciseRideSounds, TheChainSoundsAtTheStartAndGivesWayToRollingAtItsEnd) {
    const TPreciseTrack track(BuiltInPoints());
    TPreciseParams p = DefaultParams();
    p.RunSounds = true;
    TPreciseRide ride(track, p);
    // The constructor already gives the opening cue, before any step.
    ASSERT_EQ(ride.Cues().size(), 1u);
    EXPECT_EQ(*ride.Cues().begin(), TSoundCue::Chain);
    std::vector<TSoundCue> heard;
    // Gathers the cues of successive steps in the order they sound, and stops once three are in
    // hand.
    while (ride.Step() && heard.size() < 3)
        heard.insert(heard.end(), ride.Cues().begin(), ride.Cues().end());
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[0], TSoundCue::Rolling);
    EXPECT_EQ(heard[1], TSoundCue::SteepDrop);
}

TEST(PreciseRideSounds, WithoutAChainTheStartStopsAnySoundAndQuietSwitchesCueNothing) {
    // The first point is the highest, so there is no lift for a chain to pull up.
    const TPreciseTrack track(std::vector<TVec>{{0, 100}, {100, 0}, {300, 0}, {400, 0}});
    TPreciseParams p = DefaultParams();
    p.RunSounds = false;
    p.FallSounds = false;
    TPreciseRide ride(track, p);
    ASSERT_EQ(ride.Cues().size(), 1u);
    EXPECT_EQ(*ride.Cues().begin(), TSoundCue::Stop);
    while (ride.Step())
        EXPECT_EQ(ride.Cues().size(), 0u);
    // The closing stop is cued even with both switches off.
    ASSERT_EQ(ride.Cues().size(), 1u);
    EXPECT_EQ(*ride.Cues().begin(), TSoundCue::Stop);
}

TEST(PreciseRideInput, ATrackWithoutLengthEndsAtOnce) {
    // A single point gives a curve of length 0: the ride is over before its first step and its
    // clock stays at 0.
    const TPreciseTrack track(std::vector<TVec>{{5, 5}});
    TPreciseRide ride(track, DefaultParams());
    EXPECT_FALSE(ride.GoesOn());
    EXPECT_FALSE(ride.Step());
    EXPECT_EQ(ride.Report().RunTime, 0);
}

TEST(PreciseRideEnd, ATwoPointTrackIsAllRunOutAndBrakesATrainThatGravityStarts) {
    // Past the next-to-last control point, the first one: the brake takes the train once it moves.
    const TPreciseTrack track(std::vector<TVec>{{0, 100}, {100, 0}});
    TPreciseParams p = DefaultParams();
    p.StartSpeed = 0;
    TPreciseRide ride(track, p);
    // Taken outside the loop so that the situation after the very first step can be checked; the
    // count below therefore starts at 1.
    ride.Step();
    EXPECT_EQ(ride.Situation(), TSituation::RunOut);
    int steps = 1;
    while (ride.Step())
        ++steps;
    EXPECT_LT(steps, 100);
    EXPECT_LE(ride.Report().Velocity, 0.5f);
    EXPECT_LT(ride.Report().X, 100);
}

TEST(PreciseRideExact, RidersOnAStraightChainFeelTheCosineOfItsSlope) {
    // The first piece is straight: its phantom and the next two points lie on the line of slope 2.
    const TPreciseTrack track(
        std::vector<TVec>{{0, 0}, {50, 100}, {100, 200}, {150, 220}, {200, 0}, {300, 0}});
    // The cosine for slope 2 is 1 / sqrt(5), about 0.447: riders on the incline feel less than
    // half their weight.
    const double expected = std::cos(std::atan2(2.0, 1.0));
    int compared = 0;
    for (const TSampled& s : Ride(track, DefaultParams(), 200)) {
        // Beyond x = 50 the curve starts to bend, and the plain cosine no longer holds.
        if (s.Situation != TSituation::Chain || s.Row.X >= 50) continue;
        EXPECT_NEAR(s.Row.GForce, expected, 1e-6) << s.Row.RunTime;
        EXPECT_NEAR(s.Row.AccelNorm, 0, 1e-6);
        ++compared;
    }
    EXPECT_GT(compared, 5);
}

TEST(PreciseRideInput, RandomTracksRideToFiniteRows) {
    // The fixed seed repeats the same tracks on each run with the same standard library. All
    // values come from this one sequence, so adding or moving a draw changes every later track.
    std::mt19937 random(27);
    std::uniform_real_distribution<double> coordinate(-300, 300), unit(0, 1);
    for (int k = 0; k < 300; ++k) {
        SCOPED_TRACE(k);
        std::vector<TVec> points;
        // Gives 2 to 13 points.
        const int n = 2 + static_cast<int>(unit(random) * 12);
        for (int i = 0; i < n; ++i) {
            // Now and then a point repeats the one before: the curve then stops at a cusp.
            if (i > 0 && unit(random) < 0.1)
                points.push_back(points.back());
            else
                points.push_back({coordinate(random), coordinate(random)});
        }
        const TPreciseTrack track(points);
        TPreciseParams p = DefaultParams();
        p.Friction = unit(random) * 0.5;
        p.StartSpeed = unit(random) * 40;
        p.Constrained = unit(random) < 0.5;
        p.MaxFly = unit(random) * 20;
        p.TimeStep = 0.01 + unit(random) * 0.2;
        // The cap bounds the test's time, since a random ride need not end by itself soon.
        for (const TSampled& s : Ride(track, p, 3000))
            for (const float v : RowValues(s.Row))
                ASSERT_TRUE(std::isfinite(v)) << s.Row.RunTime;
    }
}
