// Start-up, the run loop and the states of a run under Start, Pause, Step and Reset.
#include "FormFixture.h"

#include "CoasterHost.h"

#include <cmath>

namespace {

constexpr float TimeStep = 0.07f;

// The run time after some steps from the start, summed in single precision as the coaster does.
float RunTimeAfter(int steps) {
    float t = 0;
    for (int i = 0; i < steps; ++i)
        t += TimeStep;
    return t;
}

class RunControlTest : public FormTest {
  protected:
    RunControlTest() { StartUp(); }
    // Real time slept from here on: ResetWait per reset, StepsSleep for the steps.
    int64_t Slept() const { return Clock.Slept - FSleptBefore; }
    void Measure() { FSleptBefore = Clock.Slept; }

  private:
    int64_t FSleptBefore = 0;
};

TEST_F(FormTest, StartUpRidesTheDefaultTrackToItsEnd) {
    StartUp();
    // The run time sums the steps of 0.07 s as the coaster does, so it pins their number.
    EXPECT_FLOAT_EQ(Coaster().RunTime, RunTimeAfter(RideSteps));
    EXPECT_FALSE(Coaster().Running);
    EXPECT_FALSE(Coaster().Flying);
    EXPECT_NEAR(Coaster().RunTime, DefaultRide::RunTime, 1e-3);
    EXPECT_NEAR(Coaster().GetCartWorldX(), DefaultRide::EndX, 0.01);
    EXPECT_NEAR(Form.GMax, DefaultRide::GMax, 0.01);
    EXPECT_NEAR(Form.FlyMax, DefaultRide::FlyMax, 0.01);
    EXPECT_EQ(ui.GMaxRptLbl->palette().color(QPalette::Window), clYellow);
    EXPECT_EQ(ui.VCRptLbl->text(), "   0.0 ");
    EXPECT_EQ(ui.ACRptLbl->text(), "   0.0 ");
    EXPECT_EQ(ui.Runrptlbl->text(), "  45.8 ");
    EXPECT_EQ(ui.LoopTimeLbl->text(), " Avg loop time:  23.33 milliseconds");
    EXPECT_EQ(ui.PageControl->currentWidget(), ui.Runpage);
    EXPECT_EQ(HeadingText(ShownGrid(ui.DebugGrid), 0), "Time");
    EXPECT_EQ(Form.Paused, 0);
}

TEST_F(FormTest, StartUpShowsTheBuiltInParametersAndChangesNone) {
    StartUp();
    const std::pair<QLineEdit*, const char*> shown[] = {
        {ui.GravityEdt, " 32.0"}, {ui.Edit1, "3"},      {ui.StepSecEdt, "14"}, {ui.CartXEdt, "10"},
        {ui.CartYEdt, "4"},       {ui.VZeroEdt, "10"},  {ui.MassEdt, "1000"},  {ui.TimeScaleEdt, "3"},
        {ui.Edit3, "5"},          {ui.XFirstEdt, "5"},  {ui.YFirstEdt, "20"},  {ui.SkylineEdt, "33"},
        {ui.VrXEdt, "1000.0"},    {ui.VRYEdt, "200.0"},
    };
    for (const auto& [edit, text] : shown) {
        SCOPED_TRACE(edit->objectName().toStdString());
        EXPECT_EQ(edit->text(), text);
    }
    EXPECT_EQ(ui.FrictionBar->value(), 50);
    EXPECT_EQ(ui.FrictionLbl->text(), " 0.050 ");
    // The write-backs leave every parameter as the coaster was built with it.
    CoasterHost bare(800, 305);
    const TCoaster& c = Coaster();
    EXPECT_EQ(c.VZero, bare->VZero);
    EXPECT_EQ(c.Gravity, bare->Gravity);
    EXPECT_EQ(c.CartLength, bare->CartLength);
    EXPECT_EQ(c.CartHeight, bare->CartHeight);
    EXPECT_EQ(c.NbrCarts, bare->NbrCarts);
    EXPECT_EQ(c.Mass, bare->Mass);
    EXPECT_EQ(c.Friction, bare->Friction);
    EXPECT_EQ(c.TimeStep, bare->TimeStep);
    EXPECT_EQ(c.TimeScale, bare->TimeScale);
    EXPECT_EQ(Coaster().StepDelayMs, StepDelay);
    EXPECT_EQ(Coaster().size(), QSize(800, 305));
}

enum class TInterruption { Pause, Reset, Close };

struct TInterruptedRun {
    const char* Name;
    TInterruption By;
    int Resets;          // slept for: Start's, and Reset's own
    int StepsAfterwards; // of run time
    uint8_t Paused;
};

class RunInterrupted : public RunControlTest, public ::testing::WithParamInterface<TInterruptedRun> {};

// Pause, Reset or closing the window, handled in the run loop's first message processing (after its
// third step, 50 ms in), set the stop flag and end the loop there.
TEST_P(RunInterrupted, EndsTheLoopAtItsFirstEvents) {
    const TInterruptedRun& k = GetParam();
    DuringNextLoop([&] {
        switch (k.By) {
        case TInterruption::Pause:
            Click(ui.StopBtn);
            break;
        case TInterruption::Reset:
            Click(ui.ResetBtn);
            break;
        case TInterruption::Close:
            // The start-up ride's changes are not saved.
            Dialogs.Answers = {TModalResult::No};
            Form.close();
            break;
        }
    });
    Measure();
    Click(ui.StartBtn);
    EXPECT_EQ(Slept(), k.Resets * ResetWait + StepsSleep(StepsBeforeEvents));
    EXPECT_EQ(Form.Tag, 1);
    EXPECT_EQ(Form.Paused, k.Paused);
    EXPECT_FLOAT_EQ(Coaster().RunTime, RunTimeAfter(k.StepsAfterwards));
    EXPECT_EQ(Form.isVisible(), k.By != TInterruption::Close);
    if (k.By == TInterruption::Close) return;
    EXPECT_TRUE(Coaster().Running);

    if (k.By == TInterruption::Reset) {
        EXPECT_EQ(ui.Runrptlbl->text(), "   0.0 ");
        // The extremes start again from the start values.
        EXPECT_EQ(ui.VMinRptLbl->text(), ui.VCRptLbl->text());
        EXPECT_EQ(ui.VMaxRptLbl->text(), ui.VCRptLbl->text());
        return;
    }
    // Start goes on from the pause.
    const float gMax = Form.GMax;
    Measure();
    Click(ui.StartBtn);
    EXPECT_EQ(Slept(), StepsSleep(RideSteps) - StepsSleep(StepsBeforeEvents))
        << "no reset, the rest of the ride";
    EXPECT_FLOAT_EQ(Coaster().RunTime, RunTimeAfter(RideSteps));
    EXPECT_GE(Form.GMax, gMax);
    EXPECT_NEAR(Form.GMax, DefaultRide::GMax, 0.01) << "the extremes go on over the pause";
    EXPECT_EQ(Form.Paused, 0);
}

INSTANTIATE_TEST_SUITE_P(
    RunControl, RunInterrupted,
    ::testing::Values(TInterruptedRun{"Pause", TInterruption::Pause, 1, StepsBeforeEvents, 1},
                      TInterruptedRun{"Reset", TInterruption::Reset, 2, 0, 0},
                      TInterruptedRun{"Close", TInterruption::Close, 1, StepsBeforeEvents, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RunControlTest, ASlowLoopAnswersTheUserAfterEveryStep) {
    ui.StepsSecUD->SetPosition(1); // a step of 1 s at three times real time lasts 333 ms
    DuringNextLoop([&] { Click(ui.StopBtn); });
    Click(ui.StartBtn);
    EXPECT_EQ(Form.Paused, 1);
    EXPECT_FLOAT_EQ(Coaster().RunTime, 1.0f) << "paused after the first step";
}

TEST_F(RunControlTest, StepWhilePausedGoesOneStepFurther) {
    DuringNextLoop([&] { Click(ui.StopBtn); });
    Click(ui.StartBtn);
    Measure();
    Click(ui.StepBtn);
    EXPECT_EQ(Slept(), StepsSleep(StepsBeforeEvents + 1) - StepsSleep(StepsBeforeEvents));
    EXPECT_FLOAT_EQ(Coaster().RunTime, RunTimeAfter(StepsBeforeEvents + 1));
    EXPECT_EQ(Form.Paused, 1);
    EXPECT_TRUE(Coaster().Running);
}

TEST_F(RunControlTest, StepAfterAResetMovesOneStepAndStartResetsBack) {
    Click(ui.ResetBtn);
    Click(ui.StepBtn);
    EXPECT_FLOAT_EQ(Coaster().RunTime, TimeStep);
    EXPECT_EQ(Form.Paused, 0);
    Measure();
    Click(ui.StartBtn);
    EXPECT_EQ(Slept(), ResetWait + StepsSleep(RideSteps));
    EXPECT_FLOAT_EQ(Coaster().RunTime, RunTimeAfter(RideSteps));
}

TEST_F(RunControlTest, StepOnAnEndedRunOnlyBeeps) {
    const QString velocity = ui.VCRptLbl->text();
    Measure();
    Click(ui.StepBtn);
    EXPECT_EQ(System.Beeps, std::vector<TBeepKind>{TBeepKind::Default});
    EXPECT_EQ(Slept(), 0);
    EXPECT_FLOAT_EQ(Coaster().RunTime, RunTimeAfter(RideSteps));
    EXPECT_EQ(ui.VCRptLbl->text(), velocity);
}

TEST_F(RunControlTest, StartAfterTheEndRidesAgainFromAReset) {
    Measure();
    Click(ui.StartBtn);
    EXPECT_EQ(Slept(), ResetWait + StepsSleep(RideSteps));
    EXPECT_FLOAT_EQ(Coaster().RunTime, RunTimeAfter(RideSteps));
    EXPECT_TRUE(System.Beeps.empty());
}

TEST_F(RunControlTest, PauseAfterTheEndThenStartBeepsOnceAndMovesNothing) {
    Click(ui.StopBtn);
    Measure();
    Click(ui.StartBtn);
    EXPECT_EQ(System.Beeps, std::vector<TBeepKind>{TBeepKind::Default});
    EXPECT_EQ(Slept(), 0);
    EXPECT_FLOAT_EQ(Coaster().RunTime, RunTimeAfter(RideSteps));
    EXPECT_FALSE(Coaster().Running);
}

TEST_F(RunControlTest, ARunThatEndsOnItsFirstStepReportsItAtRest) {
    // A level track and no initial velocity: friction stops the train at once.
    TCoaster& c = Coaster();
    for (int i = 1; i <= c.Spline.PointCount(); ++i)
        c.Spline.SetPoint(static_cast<uint16_t>(i), c.Spline.GetPoint(i).x, c.ScreenBottom);
    ui.VZeroUD->SetPosition(0);
    Measure();
    Click(ui.StartBtn);
    EXPECT_EQ(Slept(), ResetWait + StepsSleep(1));
    EXPECT_FLOAT_EQ(c.RunTime, TimeStep);
    EXPECT_FALSE(c.Running);
    EXPECT_EQ(ui.VCRptLbl->text(), "   0.0 ");
    EXPECT_EQ(ui.ACRptLbl->text(), "   0.0 ");
}

TEST_F(RunControlTest, StartShowsTheRunValuesUnlessTheDebugPageIsOpen) {
    const std::pair<QWidget*, QWidget*> cases[] = {
        {ui.TrackPage, ui.Runpage}, {ui.CartPage, ui.Runpage},    {ui.SimPage, ui.Runpage},
        {ui.Runpage, ui.Runpage},   {ui.DebugPage, ui.DebugPage}, {ui.AboutSheet, ui.Runpage},
    };
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE(before->objectName().toStdString());
        ui.PageControl->setCurrentWidget(before);
        Click(ui.StartBtn);
        EXPECT_EQ(ui.PageControl->currentWidget(), after);
    }
}

TEST_F(RunControlTest, StartAndResetLeaveDesignMode) {
    for (QWidget* button : {ui.StartBtn, ui.ResetBtn}) {
        SCOPED_TRACE(button->objectName().toStdString());
        ui.DesignBox->setChecked(true);
        ASSERT_EQ(Coaster().DesignMode, 1);
        Click(button);
        EXPECT_FALSE(ui.DesignBox->isChecked());
        EXPECT_EQ(Coaster().DesignMode, 0);
    }
}

TEST_F(RunControlTest, ResetWaitsAndAppliesTheTimeScale) {
    ui.TimeScaleUD->SetPosition(1);
    Coaster().StepDelayMs = 0;
    Measure();
    Click(ui.ResetBtn);
    EXPECT_EQ(Slept(), ResetWait);
    EXPECT_EQ(Coaster().StepDelayMs, 70);
    EXPECT_EQ(Form.Tag, 1);
    EXPECT_TRUE(Coaster().Running);
}

TEST_F(RunControlTest, ResetWritesThePlacementBack) {
    ui.XFirstEdt->setText("50");
    ui.SkylineEdt->setText("0");
    ui.VrXEdt->setText("abc");
    Click(ui.ResetBtn);
    EXPECT_EQ(ui.XFirstEdt->text(), "5");
    EXPECT_EQ(ui.YFirstEdt->text(), "20");
    EXPECT_EQ(ui.SkylineEdt->text(), "33");
    EXPECT_EQ(ui.VrXEdt->text(), "1000.0");
    EXPECT_EQ(ui.VRYEdt->text(), "200.0");
}

TEST_F(RunControlTest, TheLoopTimeIsShownOnlyWhenAskedAndMeasurable) {
    ui.LoopTimeLbl->setText("unchanged");
    ui.TimeloopBox->setChecked(false);
    Click(ui.StartBtn);
    EXPECT_EQ(ui.LoopTimeLbl->text(), "unchanged");

    // Without a high-resolution counter there is nothing to show.
    struct NoCounterClock : TManualClock {
        int64_t PerformanceFrequency() override { return 0; }
    } noCounter;
    TClock::SetCurrent(&noCounter);
    ui.TimeloopBox->setChecked(true);
    Click(ui.StartBtn);
    EXPECT_EQ(ui.LoopTimeLbl->text(), "unchanged");
    TClock::SetCurrent(&Clock);

    // Ten steps per second at three times real time: 33.33 ms a step, the reset before the loop not counted.
    ui.StepsSecUD->SetPosition(10);
    Click(ui.StartBtn);
    EXPECT_EQ(ui.LoopTimeLbl->text(), " Avg loop time:  33.33 milliseconds");
}

} // namespace
