// The ride report's figures on rides built to have them: rows made step by step with known G-forces
// and hops, and a frictionless drop ridden in the window.
#include "analysis/RideReport.h"
#include "analysis/OnsetFilter.h"
#include "analysis/RideReportFormat.h"
#include "app/FormFixture.h"
#include "app/RideReportDialog.h"
#include "platform/Numbers.h"
#include "tools/SampleTracks.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The reset's row at 0 s, then one row per step of dt with the given G-forces.
std::vector<TRunReport> StepsWithG(const std::vector<float>& g, float dt = 0.1f) {
    std::vector<TRunReport> rows(g.size() + 1);
    rows[0].GForce = 1;
    for (size_t k = 1; k < rows.size(); ++k) {
        rows[k].RunTime = static_cast<float>(rows[k - 1].RunTime + static_cast<double>(dt));
        rows[k].GForce = g[k - 1];
    }
    return rows;
}

const TEnvelope NoLimits{{{0, -100, 100}}, "none"};

TRideReport Report(const std::vector<TRunReport>& rows, const TEnvelope& envelope = NoLimits,
                   TRideSetting setting = {}) {
    return MakeRideReport(rows, setting, envelope);
}

} // namespace

TEST(RideReport, TimeAboveEachGAndBelowZeroAddsUpTheStepsThere) {
    // Steps of 0.1 s: 2.5 g twice, 3.5 g once, 5.5 g once, and two stretches below 0 g.
    const TRideReport r = Report(StepsWithG({1, 2.5f, 2.5f, 3.5f, 5.5f, -0.5f, -0.5f, 1, -0.2f, 1}));
    EXPECT_NEAR(r.TimeAbove[0], 0.4, 1e-5);
    EXPECT_NEAR(r.TimeAbove[1], 0.2, 1e-5);
    EXPECT_NEAR(r.TimeAbove[2], 0.1, 1e-5);
    EXPECT_NEAR(r.TimeAbove[3], 0.1, 1e-5);
    EXPECT_NEAR(r.TimeBelowZero, 0.3, 1e-5);
    EXPECT_EQ(r.GMax.Value, 5.5f);
    EXPECT_NEAR(r.GMax.Time, 0.5, 1e-5);
    EXPECT_EQ(r.GMin.Value, -0.5f);
    ASSERT_EQ(r.Airtime.size(), 2u);
    EXPECT_NEAR(r.Airtime[0].Start, 0.5, 1e-5);
    EXPECT_NEAR(r.Airtime[0].End, 0.7, 1e-5);
    EXPECT_NEAR(LongestLength(r.Airtime), 0.2, 1e-5);
    EXPECT_NEAR(TotalLength(r.Airtime), 0.3, 1e-5);
    EXPECT_NEAR(r.RideTime, 1.0, 1e-5);
    EXPECT_EQ(r.Steps, 10);
}

TEST(RideReport, TheResetRowsLeftoversAreNoPartOfTheRidersExperience) {
    std::vector<TRunReport> rows = StepsWithG({1, 1, 1});
    rows[0].GForce = 9; // what the last ride left
    rows[0].FlyHeight = 5;
    const TRideReport r = Report(rows);
    EXPECT_EQ(r.GMax.Value, 1.0f);
    EXPECT_TRUE(r.Hops.empty());
}

struct HopCase {
    const char* Name;
    TRideSetting Setting;
    size_t Hops;
};

void PrintTo(const HopCase& c, std::ostream* os) {
    *os << c.Name;
}

class HopCount : public ::testing::TestWithParam<HopCase> {};

// Three hops off an upright track of 2, 1 and 4 pixels; the chain's stale height, an inverted train
// held to the track and a train flying off are none.
TEST_P(HopCount, CountsTheStepsOffTheTrackThatLandAgain) {
    const HopCase& c = GetParam();
    std::vector<TRunReport> rows = StepsWithG(std::vector<float>(14, 1));
    const float fly[] = {3, 0, 2, 2, 0, 1, 0, 0, 4, 0, 0, 2, 0, 0};
    for (size_t k = 1; k < rows.size(); ++k)
        rows[k].FlyHeight = fly[k - 1];
    rows[1].OnChain = 1;
    rows[7].FlyHeight = 3;
    rows[7].Theta = 3.0f; // upside down with positive G: held to the track
    rows[12].Flying = 1;
    const TRideReport r = Report(rows, NoLimits, c.Setting);
    ASSERT_EQ(r.Hops.size(), c.Hops);
    if (c.Hops == 0) return;
    EXPECT_NEAR(r.Hops[0].Start, 0.2, 1e-5);
    EXPECT_NEAR(r.Hops[0].End, 0.4, 1e-5);
    EXPECT_FLOAT_EQ(r.Hops[0].Height, 2 / c.Setting.Scale);
    EXPECT_FLOAT_EQ(GreatestHeight(r.Hops), 4 / c.Setting.Scale);
    EXPECT_NEAR(TotalLength(r.Hops), 0.4, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Rides, HopCount,
                         ::testing::Values(HopCase{"FreeTrain", {1, false}, 3},
                                           HopCase{"ScaledView", {0.5f, false}, 3},
                                           HopCase{"ConstrainedTrain", {1, true}, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct EnvelopeCase {
    const char* Name;
    TEnvelopeRow Row;
    std::vector<float> G;
    std::optional<float> ExitTime;
    float Value;
};

void PrintTo(const EnvelopeCase& c, std::ostream* os) {
    *os << c.Name;
}

class EnvelopeVerdict : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(EnvelopeVerdict, LeavesAtTheFirstStepThatHeldTooMuchForTooLong) {
    const EnvelopeCase& c = GetParam();
    const std::optional<TEnvelopeExit> exit = FindEnvelopeExit(StepsWithG(c.G), {{c.Row}, "test"});
    ASSERT_EQ(exit.has_value(), c.ExitTime.has_value());
    if (!exit) return;
    EXPECT_NEAR(exit->Time, *c.ExitTime, 1e-5);
    EXPECT_EQ(exit->Value, c.Value);
}

// Steps of 0.1 s from 0.1 s on.
INSTANTIATE_TEST_SUITE_P(
    Tables, EnvelopeVerdict,
    ::testing::Values(EnvelopeCase{"MomentAboveTheTop", {0, -1, 4}, {1, 3, 4.5f, 1}, 0.3f, 4.5f},
                      EnvelopeCase{"HeldHalfASecond", {0.5, -1, 2.5}, {1, 3, 3, 3, 3, 2.8f, 1}, 0.6f, 2.8f},
                      EnvelopeCase{
                          "HeldJustUnderHalfASecond", {0.5, -1, 2.5}, {1, 3, 3, 3, 3, 1, 3}, std::nullopt, 0},
                      EnvelopeCase{"HeldBelowTheBottom", {0.2, -0.5, 4}, {1, -0.6f, -0.7f, 1}, 0.3f, -0.6f},
                      EnvelopeCase{"WithinBounds", {0, -1, 4}, {1, -1, 4, 1}, std::nullopt, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(RideReport, TheFirstOfSeveralRowsToBeLeftGivesTheVerdict) {
    const TEnvelope envelope{{{0, -2, 6}, {0.3, -1, 3}}, "two rows"};
    const TRideReport r = Report(StepsWithG({1, 3.5f, 3.5f, 3.5f, 7, 1}), envelope);
    ASSERT_TRUE(r.EnvelopeExit);
    EXPECT_NEAR(r.EnvelopeExit->Time, 0.4, 1e-5);
    EXPECT_EQ(r.EnvelopeExit->Limit, 3.0f);
    EXPECT_EQ(r.EnvelopeExit->Duration, 0.3f);
    EXPECT_EQ(r.EnvelopeSource, "two rows");
}

// At 100 steps per second a G-force rising by 2 g over a second keeps its onset of 2 g/s, while one
// step's spike of 2 g, 200 g/s unfiltered, is mostly filtered away.
TEST(OnsetFilter, KeepsASlowOnsetAndRemovesOneStepsJitter) {
    std::vector<float> ramp(300, 1), spike(300, 1);
    for (int k = 100; k < 300; ++k)
        ramp[k] = k < 200 ? 1 + 2 * (k - 100) / 100.0f : 3;
    spike[150] = 3;
    const TRideReport slow = Report(StepsWithG(ramp, 0.01f)), jolt = Report(StepsWithG(spike, 0.01f));
    EXPECT_NEAR(slow.OnsetCutoff, 5, 0.01);
    // The filter's answer to a change of slope overshoots by about a tenth.
    EXPECT_NEAR(slow.OnsetPeak.Value, 2.0, 0.25);
    EXPECT_LT(jolt.OnsetPeak.Value, 20);
    // At the default 10 steps per second the corner drops to 2.5 Hz, and a step-to-step alternation
    // passes hardly at all.
    std::vector<float> jitter(100);
    for (size_t k = 0; k < jitter.size(); ++k)
        jitter[k] = k % 2 ? 1.2f : 0.8f;
    const TRideReport coarse = Report(StepsWithG(jitter, 0.1f));
    EXPECT_NEAR(coarse.OnsetCutoff, 2.5, 0.01);
    EXPECT_LT(coarse.OnsetPeak.Value, 0.4f / 0.1f / 3); // a third of the unfiltered 4 g/s
}

TEST(OnsetFilter, StartsAtRestOnTheFirstSample) {
    const std::vector<double> steady(50, 1.0);
    for (const double y : LowPass(steady, 10))
        EXPECT_NEAR(y, 1.0, 1e-12);
}

struct BadTable {
    const char* Name;
    const char* Text;
    const char* Fault;
};

void PrintTo(const BadTable& c, std::ostream* os) {
    *os << c.Name;
}

class EnvelopeTable : public ::testing::TestWithParam<BadTable> {};

TEST_P(EnvelopeTable, IsRefusedNamingTheLine) {
    const BadTable& c = GetParam();
    try {
        ParseEnvelope(QString::fromLatin1(c.Text));
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(std::string(e.what()).find(c.Fault) != std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, EnvelopeTable,
    ::testing::Values(
        BadTable{"NoSource", "duration_s,lowest_g,highest_g\n0,-1,4\n", "no source"},
        BadTable{"NoHeading", "source,x\n0,-1,4\n", "line 2: the rows come under"},
        BadTable{"NoRows", "source,x\nduration_s,lowest_g,highest_g\n", "no rows"},
        BadTable{"NotANumber", "source,x\nduration_s,lowest_g,highest_g\n0,-1,four\n", "line 3: 'four'"},
        BadTable{"TwoNumbers", "source,x\nduration_s,lowest_g,highest_g\n0,-1\n", "three numbers"},
        BadTable{"BoundsCrossed", "source,x\nduration_s,lowest_g,highest_g\n0,4,-1\n", "below the highest"},
        BadTable{"DurationsShrink", "source,x\nduration_s,lowest_g,highest_g\n1,-1,4\n0.5,-1,4\n",
                 "line 4: the durations must grow"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(EnvelopeTable, TheBuiltInTableStatesItsSource) {
    const TEnvelope& envelope = DefaultEnvelope();
    EXPECT_TRUE(envelope.Source.contains("ASTM F2291")) << envelope.Source.toStdString();
    ASSERT_FALSE(envelope.Rows.empty());
    EXPECT_EQ(envelope.Rows.front().Duration, 0);
    EXPECT_EQ(envelope.Rows.front().Highest, 6);
}

using RideReportWindow = FormTest;

// A frictionless drop of a train held to the track (a hop would keep its speed through the air): the
// train comes off the chain at its speed, and at the bottom its speed is what the height fallen gives,
// v^2 = v0^2 + 2 g h, within the step's integration error.
TEST_F(RideReportWindow, AFrictionlessDropsTopSpeedFollowsFromTheHeight) {
    const QString track = EmptyDir.filePath("drop.coaster");
    std::vector<RealPoint> points = LiftAndDrop();
    points.insert(points.end(), {{500, 5}, {700, 5}, {950, 5}});
    WriteSampleTrack({"drop.coaster", points, 1}, track);
    Form.CreateCoaster();
    Form.LoadTrackFile(track);
    ui.FrictionBar->setValue(0);
    ui.Constrainedbox->setChecked(true);
    Form.ResetBtnClick();
    while (Coaster().Running)
        Form.StepBtnClick();
    const TRideReport r = MakeRideReport(Form.Ride.Rows(), {Coaster().Scale, true}, DefaultEnvelope());
    const double v0 = Coaster().GetVZero(), g = Coaster().GetGravity();
    const double expected = std::sqrt(v0 * v0 + 2 * g * (double(r.Highest.Value) - r.Lowest.Value));
    EXPECT_NEAR(r.TopSpeed.Value, expected, 0.02 * expected);
    EXPECT_GT(r.TopSpeed.Time, r.Highest.Time);
    EXPECT_LT(r.Lowest.Value, 10);
}

TEST_F(RideReportWindow, TheDialogShowsTheLinesCopiesThemAndNamesAChosenMoment) {
    StartUp();
    QAction* item = nullptr;
    for (QAction* action : Form.RideMenu->actions())
        if (action->text() == "Ride rep&ort") item = action;
    ASSERT_TRUE(item);
    item->trigger();
    TRideReportDialog& dialog = RideReportDialogOf(Form);
    EXPECT_TRUE(dialog.isVisible());
    const TRideReport report = MakeRideReport(Form.Ride.Rows(), {Coaster().Scale, false}, DefaultEnvelope());
    EXPECT_EQ(dialog.Text(), RideReportText(report));
    QApplication::clipboard()->clear();
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == "Copy") button->click();
    EXPECT_EQ(QApplication::clipboard()->text(), RideReportText(report));

    QSignalSpy chosen(&dialog, &TRideReportDialog::runTimeChosen);
    QListWidget* lines = dialog.Lines();
    const std::vector<TReportLine> expected = RideReportLines(report);
    for (int i = 0; i < lines->count(); ++i)
        emit lines->itemActivated(lines->item(i));
    int withTime = 0;
    for (const TReportLine& line : expected)
        if (line.Time) {
            ASSERT_LT(withTime, chosen.size());
            EXPECT_EQ(chosen.at(withTime++).at(0).toFloat(), *line.Time) << line.Text.toStdString();
        }
    EXPECT_EQ(chosen.size(), withTime);
    EXPECT_GT(withTime, 3);
}

// Choosing the line of the greatest G-force shows the ride at that moment: its run time in the
// "Run  values" page's label.
TEST_F(RideReportWindow, ChoosingAMomentReplaysTheRideThere) {
    StartUp();
    ShowRideReport(Form);
    const TRideReport report = MakeRideReport(Form.Ride.Rows(), {Coaster().Scale, false}, DefaultEnvelope());
    ASSERT_NE(report.GMax.Time, Form.Ride.Rows().back().RunTime);
    QListWidget* lines = RideReportDialogOf(Form).Lines();
    for (int i = 0; i < lines->count(); ++i)
        if (lines->item(i)->text().startsWith("G-force maximum")) emit lines->itemActivated(lines->item(i));
    EXPECT_EQ(ui.Runrptlbl->text(), " " + FormatN(report.GMax.Time, 5, 1) + " ");
}

// A ride going on when the report is asked for pauses, and its report covers the rows so far.
TEST_F(RideReportWindow, AskingDuringARidePausesIt) {
    StartUp();
    Form.ResetBtnClick();
    Form.Tag = 0;
    for (int i = 0; i < 20; ++i)
        Form.StepBtnClick();
    ShowRideReport(Form);
    EXPECT_EQ(Form.Paused, 1);
    EXPECT_EQ(Form.Tag, 1);
    EXPECT_TRUE(RideReportDialogOf(Form).Text().startsWith("Ride time: 1.40 s (20 steps)"));
}
