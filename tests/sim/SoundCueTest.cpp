// The sound cues of a run: chain, rolling, steep-drop scream and the stop at the end.
#include "TrackFixtures.h"

namespace {
using Cues = std::vector<TCue>;

// Rides to the end; after each step its cues are passed on with the step's number. Returns every cue of
// the ride in order.
template <typename OnCues> Cues RideListening(TCoasterModel& c, OnCues onCues) {
    // Steps are counted from 1, so a caller can use 0 to mean that something has not happened yet.
    int step = 0;
    Cues all;
    // The callback runs after the model's step, so it sees the state the step left behind. The
    // cues are added to the full list first, then handed over with the step's number.
    RideToTheEnd(c, [&](const TStepResult& result) {
        AppendCues(all, result.Cues);
        onCues(++step, CueList(result.Cues));
    });
    return all;
}
} // namespace

TEST(SoundCueTest, StartingARunStartsTheChainOrStopsTheSound) {
    const struct {
        const char* Name;
        bool Chain;
        uint8_t RunSounds;
        Cues Raised;
    } cases[] = {
        {"chain lift with running sounds", true, 1, {TCue::Chain}},
        {"chain lift without running sounds", true, 0, {}},
        {"no chain lift with running sounds", false, 1, {TCue::Stop}},
        {"no chain lift, both switches off", false, 0, {TCue::Stop}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        TCoasterModel c(800, 305);
        // This track climbs 50 pixels over 500, so no segment points down by more than the 0.2
        // radians that end a chain lift, and the run starts without one.
        if (!k.Chain) SetControlPoints(c, {{100, 200}, {600, 150}});
        c.RunSounds = k.RunSounds;
        c.FallSounds = 0;
        EXPECT_EQ(CueList(StartRun(c, 5)), k.Raised);
    }
}

TEST(SoundCueTest, TheDefaultTrackClattersUpTheChainThenRollsAndEndsInSilence) {
    TCoasterModel c(800, 305);
    c.RunSounds = 1;
    ASSERT_EQ(CueList(StartRun(c, 5)), Cues{TCue::Chain});
    int firstRolling = 0;
    Cues last;
    const Cues all = RideListening(c, [&](int step, const Cues& raised) {
        // OnChain is read after the step, so the step that leaves the lift already counts as off
        // the chain and may raise cues.
        if (c.OnChain) {
            EXPECT_TRUE(raised.empty()) << step;
        }
        if (!c.OnChain && firstRolling == 0) {
            firstRolling = step;
            // The first step past the lift falls steeply too: its scream gives way to rolling.
            EXPECT_EQ(raised.back(), TCue::Rolling);
        }
        last = raised;
    });
    // A value above 1 proves both that the rolling check ran and that at least the first step was
    // spent silently on the chain.
    EXPECT_GT(firstRolling, 1);
    EXPECT_EQ(last, Cues{TCue::Stop});
    EXPECT_EQ(all.back(), TCue::Stop);
    EXPECT_FALSE(c.Flying);
}

TEST(SoundCueTest, ARideThatComesToRestWithoutRunningSoundsOnlyStops) {
    TCoasterModel c(800, 305);
    // Neither sound switch is touched, so this also pins the model's defaults: the default track
    // has a chain, yet its start raises nothing.
    const Cues start = CueList(StartRun(c, 5));
    const Cues ride = RideListening(c, [](int, const Cues&) {});
    EXPECT_TRUE(start.empty());
    EXPECT_EQ(ride, Cues{TCue::Stop});
}

TEST(SoundCueTest, ASteepDropScreamsWhileSteeperThanFortyDegrees) {
    TCoasterModel c(800, 600);
    StartRun(c, 5);
    // The order matters: StartRun samples the curve into the path and sets the flight limit, then
    // RideOn replaces that path and puts the train on it. The other way round, the sampled curve
    // would overwrite the steep drop.
    RideOn(c, SteepDrop, 0, 30);
    c.Constrained = 1;
    c.RunSounds = 1;
    // Forty degrees in radians: 40 * pi / 180. The drop's 45 degrees are 0.785, just above it.
    constexpr float Threshold = 0.6981317f;
    // The lambda keeps its own copy of the previous angle from step to step, starting from the
    // level track's 0.
    const Cues all = RideListening(c, [&, previous = c.Theta](int step, const Cues& raised) mutable {
        SCOPED_TRACE(step);
        const float angle = c.CartPos.Angle;
        if (previous < Threshold && angle > Threshold) {
            EXPECT_EQ(raised, Cues{TCue::SteepDrop});
        } else if (previous > Threshold && angle < Threshold) {
            EXPECT_EQ(raised, Cues{TCue::Rolling});
        } else if (c.CartX < c.ScreenRight - 1) {
            // Steps ending within a pixel of the right edge are left out, because the closing stop
            // cue may fall there.
            EXPECT_TRUE(raised.empty());
        }
        previous = angle;
    });
    EXPECT_EQ(all, Cues({TCue::SteepDrop, TCue::Rolling, TCue::Stop}));
}
