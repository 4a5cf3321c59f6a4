// The sound cues of a run: chain, rolling, steep-drop scream and the stop at the end.
#include "CoasterHost.h"
#include "TestSeams.h"
#include "TrackFixtures.h"

namespace {
class SoundCueTest : public SeamsTest {};

// Rides to the end; after each step the sounds it started are passed on with the step.
template <typename OnSounds> void RideListening(TCoaster& c, QStringList& calls, OnSounds onSounds) {
    int step = 0;
    qsizetype before = calls.size();
    RideToTheEnd(c, [&] {
        onSounds(++step, calls.mid(before));
        before = calls.size();
    });
}
} // namespace

TEST_F(SoundCueTest, ResetRunStartsTheChainOrStopsTheSound) {
    const struct {
        const char* Name;
        bool Chain;
        uint8_t RunSounds;
        QStringList Calls;
    } cases[] = {
        {"chain lift with running sounds", true, 1, {"loop CHAIN"}},
        {"chain lift without running sounds", true, 0, {}},
        {"no chain lift with running sounds", false, 1, {"stop"}},
        {"no chain lift, both switches off", false, 0, {"stop"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        Sound.Calls.clear();
        CoasterHost host(800, 305);
        if (!k.Chain) SetControlPoints(*host, {{100, 200}, {600, 150}});
        host->RunSounds = k.RunSounds;
        host->FallSounds = 0;
        host->ResetRun(5);
        EXPECT_EQ(Sound.Calls, k.Calls);
    }
}

TEST_F(SoundCueTest, TheDefaultTrackClattersUpTheChainThenRollsAndEndsInSilence) {
    CoasterHost host(800, 305);
    TCoaster& c = *host;
    c.RunSounds = 1;
    c.ResetRun(5);
    ASSERT_EQ(Sound.Calls, QStringList{"loop CHAIN"});
    int firstRolling = 0;
    QStringList last;
    RideListening(c, Sound.Calls, [&](int step, const QStringList& started) {
        if (c.OnChain) {
            EXPECT_TRUE(started.isEmpty()) << step;
        }
        if (!c.OnChain && firstRolling == 0) {
            firstRolling = step;
            // The first step past the lift falls steeply too: its scream gives way to rolling.
            EXPECT_EQ(started.last(), "loop COASTER");
        }
        last = started;
    });
    EXPECT_GT(firstRolling, 1);
    EXPECT_EQ(last, QStringList{"stop"});
    EXPECT_EQ(Sound.Calls.last(), "stop");
    EXPECT_FALSE(c.Flying);
}

TEST_F(SoundCueTest, ARideThatComesToRestWithoutRunningSoundsOnlyStops) {
    CoasterHost host(800, 305);
    host->ResetRun(5);
    RideListening(*host, Sound.Calls, [](int, const QStringList&) {});
    EXPECT_EQ(Sound.Calls, QStringList{"stop"});
}

TEST_F(SoundCueTest, ASteepDropScreamsWhileSteeperThanFortyDegrees) {
    // Level, a drop at 45 degrees, level again to beyond the right edge of the view.
    CoasterHost host(800, 600);
    TCoaster& c = *host;
    c.ResetRun(5);
    SetPath(c, {{100, 100},
                {200, 100},
                {300, 100},
                {350, 150},
                {400, 200},
                {450, 250},
                {550, 250},
                {650, 250},
                {750, 250},
                {790, 250}});
    PlaceTrain(c, 0, 30);
    c.TrackEndX = 1e6f;
    c.Constrained = 1;
    c.RunSounds = 1;
    Sound.Calls.clear();
    constexpr float Threshold = 0.6981317f;
    RideListening(c, Sound.Calls, [&, previous = c.Theta](int step, const QStringList& started) mutable {
        SCOPED_TRACE(step);
        const float angle = c.CartPos.Angle;
        if (previous < Threshold && angle > Threshold) {
            EXPECT_EQ(started, QStringList{"loop SCREAM2"});
        } else if (previous > Threshold && angle < Threshold) {
            EXPECT_EQ(started, QStringList{"loop COASTER"});
        } else if (c.CartX < c.ScreenRight - 1) {
            EXPECT_TRUE(started.isEmpty());
        }
        previous = angle;
    });
    EXPECT_EQ(Sound.Calls, QStringList({"loop SCREAM2", "loop COASTER", "stop"}));
}
