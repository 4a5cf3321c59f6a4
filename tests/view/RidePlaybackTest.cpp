// The view's ride: the sounds it plays for the model's cues, in their order, and the pacing of its steps.
#include "CoasterHost.h"
#include "DefaultRide.h"
#include "TestSeams.h"
#include "sim/TrackFixtures.h"

#include <functional>

namespace {
class RidePlaybackTest : public SeamsTest {};

// The sounds a player is asked for when the cues are played, a crash sounding as crash.
QStringList SoundsOf(const std::vector<TCue>& cues, const QString& crash) {
    // By cue: Chain, Rolling, SteepDrop, Fall, Crash, Stop.
    const QString sounds[] = {"loop CHAIN",   "loop COASTER",  "loop SCREAM2",
                              "loop SCREAM1", "once " + crash, "stop"};
    QStringList calls;
    for (const TCue cue : cues)
        calls << sounds[static_cast<int>(cue)];
    return calls;
}

// The crash sound the next crash plays: the one the random generator picks at seed 99.
QString CrashSoundAtSeed99(const TCoaster& c) {
    RandSeed = 99;
    const QString crash = c.OuchSounds[Random(c.OuchSoundCount)];
    RandSeed = 99;
    return crash;
}
} // namespace

TEST_F(RidePlaybackTest, TheViewPlaysTheCuesOfEveryStepInTheirOrder) {
    using Prepare = std::function<void(TCoasterModel&)>;
    const struct {
        const char* Name;
        Prepare BeforeStart, AfterStart;
    } rides[] = {
        {"the default track with running sounds", [](TCoasterModel& c) { c.RunSounds = 1; },
         [](TCoasterModel&) {}},
        {"a steep drop", [](TCoasterModel& c) { c.RunSounds = 1; },
         [](TCoasterModel& c) {
             RideOn(c, SteepDrop, 0, 30);
             c.Constrained = 1;
         }},
        {"flying off into a crash", [](TCoasterModel&) {},
         [](TCoasterModel& c) { RideOn(c, Crest, 250, 60); }},
    };
    for (const auto& r : rides) {
        SCOPED_TRACE(r.Name);
        // The model alone, ridden as the view rides it.
        TCoasterModel model(800, 600);
        r.BeforeStart(model);
        std::vector<TCue> cues = CueList(StartRun(model, 5));
        r.AfterStart(model);
        const int modelSteps =
            RideToTheEnd(model, [&](const TStepResult& step) { AppendCues(cues, step.Cues); });

        CoasterHost host(800, 600);
        TCoaster& c = *host;
        Sound.Calls.clear();
        const QString crash = CrashSoundAtSeed99(c);
        r.BeforeStart(c);
        c.ResetRun(5);
        r.AfterStart(c);
        EXPECT_EQ(StepToTheEnd([&] { return c.MoveCart(); }), modelSteps);
        EXPECT_GE(Sound.Calls.size(), 2);
        EXPECT_EQ(Sound.Calls, SoundsOf(cues, crash));
    }
}

TEST_F(RidePlaybackTest, AFlyingTrainScreamsUntilItLeavesTheViewThenCrashesOnce) {
    CoasterHost host(800, 600);
    TCoaster& c = *host;
    c.ResetRun(5);
    RideOn(c, Crest, 250, 60);
    Sound.Calls.clear();
    const QString crash = CrashSoundAtSeed99(c);
    StepToTheEnd([&] { return c.MoveCart(); });
    EXPECT_TRUE(c.Flying);
    EXPECT_EQ(Sound.Calls, QStringList({"loop SCREAM1", "once " + crash}));
}

TEST_F(RidePlaybackTest, TheDefaultRidesStepsEndSeventyThirdsOfAMillisecondApart) {
    CoasterHost host(800, 305);
    TCoaster& c = *host;
    c.SetTimeScale(3);
    c.ResetRun(5);
    c.DrawCarts();
    ASSERT_TRUE(c.Running);
    const int steps = StepToTheEnd([&] { return c.MoveCart(); });
    EXPECT_EQ(steps, DefaultRide::Steps);
    // On a clock that only moves when slept.
    EXPECT_EQ(Clock.Slept, DefaultRide::StepsSleep(DefaultRide::Steps));
}

TEST_F(RidePlaybackTest, AStepSleepsWhatIsLeftOfItsRealDuration) {
    const struct {
        const char* Name;
        float TimeStep, TimeScale;
        int64_t Spent, Slept;
    } cases[] = {
        {"5 ms spent", 0.069f, 3, 5, 18},       {"no time spent", 0.069f, 3, 0, 23},
        {"exactly the step", 0.069f, 3, 23, 0}, {"slower than the step", 0.069f, 3, 30, 0},
        {"a huge step delay", 5, 1, 5, 1},
    };
    CoasterHost host(800, 600);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        TTickingClock clock;
        clock.Now = 1000;
        clock.Tick = k.Spent;
        TClock::SetCurrent(&clock);
        host->ResetRun(5);
        host->TimeStep = k.TimeStep;
        host->TimeScale = k.TimeScale;
        host->MoveCart();
        EXPECT_EQ(clock.Slept, k.Slept);
        TClock::SetCurrent(&Clock);
    }
}

// 0.07 s at three times real time is 23.33 ms, which no whole number of milliseconds per step gives.
TEST_F(RidePlaybackTest, StepsKeepToDeadlinesCountedFromTheFirstStep) {
    const struct {
        const char* Name;
        int64_t Spent;
        std::vector<int64_t> Ends; // of the steps, from the first one's start
    } cases[] = {
        {"steps that fit", 5, {23, 47, 70, 93}},
        {"one slow step is made up for", 30, {30, 47, 70, 93}},
        {"two slow steps are made up for by the next ones", 60, {60, 120, 125, 130}},
        {"a step a quarter second late starts the count again", 300, {300, 600, 623, 647}},
    };
    CoasterHost host(800, 600);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        TTickingClock clock;
        TClock::SetCurrent(&clock);
        host->ResetRun(5);
        host->TimeStep = 0.07f;
        host->TimeScale = 3;
        std::vector<int64_t> ends;
        for (int step = 0; step < 4; ++step) {
            clock.Tick = step == 0 || (step == 1 && k.Spent >= 60) ? k.Spent : 5;
            host->MoveCart();
            ends.push_back(clock.Now);
        }
        EXPECT_EQ(ends, k.Ends);
        TClock::SetCurrent(&Clock);
    }
}
