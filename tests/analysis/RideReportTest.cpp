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
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>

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

QStringList LinesOf(const TRideReport& report) {
    return RideReportText(report).split('\n', Qt::SkipEmptyParts);
}

// The report's line that starts so; empty when there is none.
QString LineStarting(const TRideReport& report, const QString& start) {
    for (const QString& line : LinesOf(report))
        if (line.startsWith(start)) return line;
    return {};
}

QJsonObject JsonOf(const TRideReport& report) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(RideReportJson(report))).object();
}

// The CSV figures by their column's name.
std::map<QString, QString> CsvOf(const TRideReport& report) {
    const QStringList names = QString::fromStdString(RideFiguresHeading()).split(',');
    const QStringList values = QString::fromStdString(RideFiguresRow(report)).split(',');
    std::map<QString, QString> figures;
    for (int i = 0; i < names.size(); ++i)
        figures[names[i]] = values.value(i);
    return figures;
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

// Steps of 0.1 s at half a pixel per world unit: a hop of 2 and 3 pixels, a step upside down held to
// the track 8 pixels above it, a hop of 1 pixel, a step upside down 6 pixels above, and a lift-off of
// 5 and 9 pixels that ends in flying off at 40.
std::vector<TRunReport> HopsThenFlyOff() {
    std::vector<TRunReport> rows = StepsWithG(std::vector<float>(11, 1));
    const float fly[] = {0, 2, 3, 8, 1, 0, 6, 5, 9, 40, 40};
    for (size_t k = 1; k < rows.size(); ++k)
        rows[k].FlyHeight = fly[k - 1];
    rows[4].Theta = rows[7].Theta = 3.0f;
    rows[10].Flying = rows[11].Flying = 1;
    return rows;
}

constexpr TRideSetting HalfScale{0.5f, false};

TEST(RideReport, OnlyHopsThatLandAreHopsAndEachHasTheGreatestHeightOfItsOwnSteps) {
    const TRideReport r = Report(HopsThenFlyOff(), NoLimits, HalfScale);
    ASSERT_EQ(r.Hops.size(), 2u);
    EXPECT_NEAR(r.Hops[0].Start, 0.1, 1e-5);
    EXPECT_NEAR(r.Hops[0].End, 0.3, 1e-5);
    EXPECT_FLOAT_EQ(r.Hops[0].Height, 6);
    EXPECT_NEAR(r.Hops[1].Start, 0.4, 1e-5);
    EXPECT_NEAR(r.Hops[1].End, 0.5, 1e-5);
    EXPECT_FLOAT_EQ(r.Hops[1].Height, 2);
    const QStringList lines = LinesOf(r);
    EXPECT_TRUE(lines.contains("Hops (off the track and landing): 2 hops, 0.30 s in all, longest 0.20 s, "
                               "greatest height 6.00 world units"))
        << RideReportText(r).toStdString();
    EXPECT_TRUE(lines.contains("  Hop from 0.10 s to 0.30 s (0.20 s), 6.00 world units high"));
    EXPECT_TRUE(lines.contains("  Hop from 0.40 s to 0.50 s (0.10 s), 2.00 world units high"));
    EXPECT_EQ(JsonOf(r)["hopGreatestHeight"].toDouble(), 6);
    EXPECT_EQ(CsvOf(r)["hopCount"], "2");
}

// The fly-off starts where its lift-off does, and keeps the height the train flew off at.
TEST(RideReport, TheLiftOffThatEndsInFlyingOffIsReportedApart) {
    const std::vector<TRunReport> rows = HopsThenFlyOff();
    const TRideReport r = Report(rows, NoLimits, HalfScale);
    ASSERT_TRUE(r.FlyOff);
    EXPECT_EQ(r.FlyOff->Time, rows[7].RunTime);
    EXPECT_FLOAT_EQ(r.FlyOff->Height, 80);
    EXPECT_EQ(LineStarting(r, "Fly-off"),
              "Fly-off: left the track for good at 0.70 s, 80.00 world units off it at the last row");
    const QJsonObject json = JsonOf(r);
    EXPECT_EQ(json["flyOff"], true);
    EXPECT_EQ(float(json["flyOffTime"].toDouble()), rows[7].RunTime);
    EXPECT_EQ(json["flyOffHeight"].toDouble(), 80);
    const std::map<QString, QString> csv = CsvOf(r);
    EXPECT_EQ(csv.at("flyOff"), "1");
    EXPECT_EQ(csv.at("flyOffTime").toFloat(), rows[7].RunTime);
    EXPECT_EQ(csv.at("flyOffHeight"), "80");

    // A train that flies off from the track, no step off it before, flies off where that step starts.
    std::vector<TRunReport> straightOff = StepsWithG({1, 1, 1});
    straightOff[2].Flying = straightOff[3].Flying = 1;
    straightOff[2].FlyHeight = straightOff[3].FlyHeight = 30;
    const TRideReport direct = Report(straightOff);
    ASSERT_TRUE(direct.FlyOff);
    EXPECT_NEAR(direct.FlyOff->Time, 0.1, 1e-5);
    EXPECT_TRUE(direct.Hops.empty());
}

// A ride that ends with the train off the track, leaving the view in a hop, has not landed it.
TEST(RideReport, ALiftOffAtTheEndOfTheRowsIsNeitherAHopNorAFlyOff) {
    std::vector<TRunReport> rows = StepsWithG({1, 1, 1, 1, 1});
    const float fly[] = {2, 0, 3, 4, 1};
    for (size_t k = 1; k < rows.size(); ++k)
        rows[k].FlyHeight = fly[k - 1];
    const TRideReport r = Report(rows);
    ASSERT_EQ(r.Hops.size(), 1u);
    EXPECT_NEAR(r.Hops[0].Start, 0.0, 1e-5);
    EXPECT_FLOAT_EQ(GreatestHeight(r.Hops), 2);
    EXPECT_FALSE(r.FlyOff);
    EXPECT_EQ(LineStarting(r, "Fly-off"), "Fly-off: none");
    EXPECT_EQ(JsonOf(r)["flyOffTime"], QJsonValue::Null);
    EXPECT_EQ(CsvOf(r).at("flyOffHeight"), "");
}

struct EndCase {
    const char* Name;
    TRideEnd End;
    const char* Line;
    bool Ended;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.Name;
}

class RideEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(RideEnd, TheReportSaysWhetherTheRideEndedByItself) {
    const EndCase& c = GetParam();
    const TRideReport r = Report(StepsWithG({1, 2, 1}), NoLimits, {1, false, c.End});
    ASSERT_GE(LinesOf(r).size(), 2);
    EXPECT_EQ(LinesOf(r)[1], c.Line);
    EXPECT_EQ(JsonOf(r)["ended"], c.Ended);
    EXPECT_EQ(CsvOf(r).at("ended"), c.Ended ? "1" : "0");
}

INSTANTIATE_TEST_SUITE_P(
    Rides, RideEnd,
    ::testing::Values(
        EndCase{"Ended", TRideEnd::Ended, "End: the ride ended by itself", true},
        EndCase{"Paused", TRideEnd::Paused,
                "End: paused, the ride has not ended: the figures cover the steps so far", false},
        EndCase{"Cut", TRideEnd::Cut,
                "End: cut by the step limit before the ride ended: the figures cover the steps "
                "ridden",
                false},
        EndCase{"Stopped", TRideEnd::Stopped,
                "End: stopped for design, not ended by itself: the figures cover the steps ridden", false}),
    [](const auto& info) { return std::string(info.param.Name); });

// The verdict's side and the interval's ends are where the line says.
TEST(RideReport, TheLinesSayWhichSideOfTheLimitAndWhereAnIntervalStartsAndEnds) {
    const TEnvelope limits{{{0, -2, 6}}, "test"};
    EXPECT_EQ(LineStarting(Report(StepsWithG({1, 7, 1}), limits), "Verdict"),
              "Verdict: leaves the envelope at 0.20 s: 7.00 g held for 0.00 s, above the limit of 6.00 g");
    EXPECT_EQ(LineStarting(Report(StepsWithG({1, -3, 1}), limits), "Verdict"),
              "Verdict: leaves the envelope at 0.20 s: -3.00 g held for 0.00 s, below the limit of -2.00 g");
    EXPECT_EQ(LineStarting(Report(StepsWithG({1, 2, 1}), limits), "Verdict"), "Verdict: within the envelope");
    const TRideReport air = Report(StepsWithG({1, 1, 1, 1, -0.5f, -0.5f, 1}));
    EXPECT_TRUE(LinesOf(air).contains("  Airtime from 0.40 s to 0.60 s (0.20 s)"))
        << RideReportText(air).toStdString();
}

// A report whose figures all differ: each JSON key and CSV column carries its own.
TEST(RideReportFigures, EachKeyAndColumnCarriesItsOwnFigure) {
    TRideReport r;
    r.Steps = 7;
    r.RideTime = 11.5f;
    r.Distance = 123.25f;
    r.TopSpeed = {31.5f, 2.25f};
    r.Highest = {80.5f, 0.625f};
    r.Lowest = {3.5f, 9.25f};
    r.GMax = {4.75f, 5.5f};
    r.GMin = {-0.625f, 6.5f};
    r.TimeAbove[0] = 1.5f;
    r.TimeAbove[1] = 1.25f;
    r.TimeAbove[2] = 0.5f;
    r.TimeAbove[3] = 0.25f;
    r.TimeBelowZero = 0.375f;
    r.Airtime = {{6, 6.0625f}, {7, 7.1875f}, {8, 8.0625f}};
    r.Hops = {{1, 1.75f, 2.75f}, {3, 3.125f, 1.125f}};
    r.OnsetPeak = {14.5f, 8.75f};
    r.OnsetCutoff = 3.75f;
    r.EnvelopeExit = TEnvelopeExit{10.25f, 5.125f, 4, 12};
    r.End = TRideEnd::Cut;
    r.FlyOff = TFlyOff{10.75f, 42.5f};
    const std::pair<const char*, double> figures[] = {
        {"steps", 7},
        {"rideTime", 11.5},
        {"distance", 123.25},
        {"topSpeed", 31.5},
        {"topSpeedTime", 2.25},
        {"highestPoint", 80.5},
        {"highestPointTime", 0.625},
        {"lowestPoint", 3.5},
        {"lowestPointTime", 9.25},
        {"gMax", 4.75},
        {"gMaxTime", 5.5},
        {"gMin", -0.625},
        {"gMinTime", 6.5},
        {"timeAbove2g", 1.5},
        {"timeAbove3g", 1.25},
        {"timeAbove4g", 0.5},
        {"timeAbove5g", 0.25},
        {"timeBelow0g", 0.375},
        {"airtimeCount", 3},
        {"airtimeTotal", 0.3125},
        {"airtimeLongest", 0.1875},
        {"hopCount", 2},
        {"hopTotal", 0.875},
        {"hopLongest", 0.75},
        {"hopGreatestHeight", 2.75},
        {"onsetPeak", 14.5},
        {"onsetPeakTime", 8.75},
        {"onsetCutoff", 3.75},
        {"envelopeExitTime", 10.25},
        {"envelopeExitValue", 5.125},
        {"envelopeExitLimit", 4},
        {"envelopeExitDuration", 12},
        {"flyOffTime", 10.75},
        {"flyOffHeight", 42.5},
    };
    std::set<double> distinct;
    for (const auto& [name, value] : figures)
        EXPECT_TRUE(distinct.insert(value).second) << name << " is not told apart from another figure";
    const QJsonObject json = JsonOf(r);
    const std::map<QString, QString> csv = CsvOf(r);
    for (const auto& [name, value] : figures) {
        SCOPED_TRACE(name);
        EXPECT_EQ(json[name].toDouble(), value);
        ASSERT_TRUE(csv.count(name));
        EXPECT_EQ(csv.at(name).toDouble(), value);
    }
    const std::pair<const char*, bool> flags[] = {
        {"withinEnvelope", false}, {"ended", false}, {"flyOff", true}};
    for (const auto& [name, value] : flags) {
        SCOPED_TRACE(name);
        EXPECT_EQ(json[name], value);
        EXPECT_EQ(csv.at(name), value ? "1" : "0");
    }
    EXPECT_EQ(csv.size(), std::size(figures) + std::size(flags));
    // The intervals' ends, each under its own name.
    const QJsonArray hops = json["hops"].toArray(), airtime = json["airtime"].toArray();
    ASSERT_EQ(hops.size(), 2);
    EXPECT_EQ(hops[1].toObject(), (QJsonObject{{"start", 3}, {"end", 3.125}, {"height", 1.125}}));
    ASSERT_EQ(airtime.size(), 3);
    EXPECT_EQ(airtime[1].toObject(), (QJsonObject{{"start", 7}, {"end", 7.1875}}));
}

struct EnvelopeCase {
    const char* Name;
    TEnvelopeRow Row;
    std::vector<float> G;
    std::optional<float> ExitTime;
    float Value;
    float Dt = 0.1f;
};

void PrintTo(const EnvelopeCase& c, std::ostream* os) {
    *os << c.Name;
}

class EnvelopeVerdict : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(EnvelopeVerdict, LeavesAtTheFirstStepThatHeldTooMuchForTooLong) {
    const EnvelopeCase& c = GetParam();
    const std::optional<TEnvelopeExit> exit = FindEnvelopeExit(StepsWithG(c.G, c.Dt), {{c.Row}, "test"});
    ASSERT_EQ(exit.has_value(), c.ExitTime.has_value());
    if (!exit) return;
    EXPECT_NEAR(exit->Time, *c.ExitTime, 1e-5);
    EXPECT_EQ(exit->Value, c.Value);
}

// Steps of 0.1 s from 0.1 s on, unless the case says otherwise. Held for half a second: 4 steps of
// 0.125 s add up to exactly that, 7 steps of 0.07 s to just under it and 8 to just over it.
INSTANTIATE_TEST_SUITE_P(
    Tables, EnvelopeVerdict,
    ::testing::Values(
        EnvelopeCase{"MomentAboveTheTop", {0, -1, 4}, {1, 3, 4.5f, 1}, 0.3f, 4.5f},
        EnvelopeCase{"HeldHalfASecond", {0.5, -1, 2.5}, {1, 3, 3, 3, 3, 2.8f, 1}, 0.6f, 2.8f},
        EnvelopeCase{
            "FourStepsOfATenthUnderHalfASecond", {0.5, -1, 2.5}, {1, 3, 3, 3, 3, 1, 3}, std::nullopt, 0},
        EnvelopeCase{"HeldBelowTheBottom", {0.2, -0.5, 4}, {1, -0.6f, -0.7f, 1}, 0.3f, -0.6f},
        EnvelopeCase{"WithinBounds", {0, -1, 4}, {1, -1, 4, 1}, std::nullopt, 0},
        EnvelopeCase{"HeldExactlyHalfASecond", {0.5, -1, 2.5}, {1, 3, 3, 3, 3, 1}, 0.625f, 3, 0.125f},
        EnvelopeCase{
            "HeldJustUnderHalfASecond", {0.5, -1, 2.5}, {1, 3, 3, 3, 3, 3, 3, 3, 1}, std::nullopt, 0, 0.07f},
        EnvelopeCase{
            "HeldJustOverHalfASecond", {0.5, -1, 2.5}, {1, 3, 3, 3, 3, 3, 3, 3, 3, 1}, 0.63f, 3, 0.07f},
        EnvelopeCase{"HeldJustUnderBelowTheBottom",
                     {0.5, -0.5, 4},
                     {1, -1, -1, -1, -1, -1, -1, -1, 1},
                     std::nullopt,
                     0,
                     0.07f}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(RideReport, TheFirstOfSeveralRowsToBeLeftGivesTheVerdict) {
    const TEnvelope envelope{{{0, -2, 6}, {0.3, -1, 3}}, "two rows"};
    const TRideReport r = Report(StepsWithG({1, 3.5f, 3.5f, 3.5f, 7, 1}), envelope);
    ASSERT_TRUE(r.EnvelopeExit);
    EXPECT_NEAR(r.EnvelopeExit->Time, 0.4, 1e-5);
    EXPECT_EQ(r.EnvelopeExit->Limit, 3.0f);
    EXPECT_EQ(r.EnvelopeExit->Duration, 0.3f);
    EXPECT_EQ(r.Envelope.Source, "two rows");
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

// Where the steps are too coarse for the filter's corner, the onset's line says so and what step
// would do.
TEST(OnsetFilter, TheOnsetLineSaysWhenTheStepsAreTooCoarse) {
    const struct {
        float Step;
        const char* Filter;
    } cases[] = {
        {0.07f,
         "(4-pole Butterworth low-pass, single pass, filtered at 3.6 Hz: steps too coarse for 5 Hz; use a "
         "time step of 0.05 s or less)"},
        {0.05f, "(4-pole Butterworth low-pass, single pass at 5.0 Hz)"},
        {0.01f, "(4-pole Butterworth low-pass, single pass at 5.0 Hz)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Step);
        const TRideReport r = Report(StepsWithG(std::vector<float>(100, 1), c.Step));
        EXPECT_TRUE(LineStarting(r, "Onset: ").endsWith(c.Filter))
            << LineStarting(r, "Onset: ").toStdString();
    }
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
                 "line 4: the durations must grow"},
        BadTable{"CheckedMissing", "source,x\nduration_s,lowest_g,highest_g,checked\n0,-1,4\n",
                 "line 3: a row has three numbers and checked"},
        BadTable{"CheckedUnknown", "source,x\nduration_s,lowest_g,highest_g,checked\n0,-1,4,maybe\n",
                 "line 3: checked is yes, no, lowest or highest, not 'maybe'"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(EnvelopeTable, TheBuiltInTableStatesItsSource) {
    const TEnvelope& envelope = DefaultEnvelope();
    EXPECT_TRUE(envelope.Source.contains("ASTM F2291")) << envelope.Source.toStdString();
    ASSERT_FALSE(envelope.Rows.empty());
    EXPECT_EQ(envelope.Rows.front().Duration, 0);
    EXPECT_EQ(envelope.Rows.front().Highest, 6);
}

// The scope line names the axis judged and the bounds of the table that were not checked.
TEST(EnvelopeTable, TheReportSaysWhatTheVerdictJudgesAndWhichBoundsAreUnchecked) {
    const QString scope =
        "Scope: the vertical G-force (Gz) alone; not judged: the limits across and along the "
        "rider (Gx, Gy), the restraint's and the onset's; ";
    const struct {
        const char* Name;
        const char* Rows;
        const char* Unchecked;
    } cases[] = {
        {"Mixed", "0,-2,6,highest\n1,-1.5,5,no\n2.5,-1,4,yes\n4,-1,3,lowest\n",
         "rows not checked against the source: 0 s lowest, 1 s, 4 s highest"},
        {"AllChecked", "0,-2,6,yes\n1,-1.5,5,yes\n", "every row checked against the source"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TEnvelope envelope =
            ParseEnvelope(QStringLiteral("source,x\nduration_s,lowest_g,highest_g,checked\n") + c.Rows);
        EXPECT_EQ(LineStarting(Report(StepsWithG({1}), envelope), "Scope: "), scope + c.Unchecked);
    }
    // A table without the column: nothing in it was checked.
    const TEnvelope old = ParseEnvelope("source,x\nduration_s,lowest_g,highest_g\n0,-2,6\n1,-1,5\n");
    EXPECT_EQ(LineStarting(Report(StepsWithG({1}), old), "Scope: "),
              scope + "rows not checked against the source: 0 s, 1 s");
    // Of the built-in table only the 6 g for up to a second is confirmed.
    EXPECT_EQ(LineStarting(Report(StepsWithG({1}), DefaultEnvelope()), "Scope: "),
              scope + "rows not checked against the source: 0 s lowest, 1 s, 4 s, 12 s, 40 s");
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
    EXPECT_EQ(dialog.StatusBar()->currentMessage(), "");
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == "Copy") button->click();
    EXPECT_EQ(QApplication::clipboard()->text(), RideReportText(report));
    EXPECT_EQ(dialog.StatusBar()->currentMessage(), "Copied");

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
        if (lines->item(i)->text().startsWith(ChoosableMark + "G-force maximum"))
            emit lines->itemActivated(lines->item(i));
    EXPECT_EQ(ui.Runrptlbl->text(), " " + FormatN(report.GMax.Time, 5, 1) + " ");
}

// A ride going on when the report is asked for pauses, and its report covers the rows so far: the
// loop's first events come after its third step of 0.07 s.
TEST_F(RideReportWindow, AskingDuringARidePausesIt) {
    StartUp();
    DuringNextLoop([&] { ShowRideReport(Form); });
    Click(ui.StartBtn);
    EXPECT_EQ(Form.Paused, 1);
    EXPECT_EQ(Form.Tag, 1);
    EXPECT_TRUE(Coaster().Running);
    EXPECT_TRUE(RideReportDialogOf(Form).Text().startsWith("Ride time: 0.21 s (3 steps)\nEnd: paused,"))
        << RideReportDialogOf(Form).Text().toStdString();
}

// The lines that name a moment are marked; the others are not, and Copy copies the lines unmarked.
TEST_F(RideReportWindow, TheLinesThatCanBeChosenAreMarked) {
    StartUp();
    ShowRideReport(Form);
    const std::vector<TReportLine> expected =
        RideReportLines(MakeRideReport(Form.Ride.Rows(), {Coaster().Scale, false}, DefaultEnvelope()));
    QListWidget* lines = RideReportDialogOf(Form).Lines();
    ASSERT_EQ(size_t(lines->count()), expected.size());
    for (int i = 0; i < lines->count(); ++i) {
        SCOPED_TRACE(expected[i].Text.toStdString());
        EXPECT_EQ(lines->item(i)->text(), (expected[i].Time ? ChoosableMark : QString()) + expected[i].Text);
    }
    EXPECT_FALSE(RideReportDialogOf(Form).Text().contains(ChoosableMark));
}

// A narrow window wraps the long lines instead of cutting them or scrolling sideways.
TEST_F(RideReportWindow, LongLinesWrapToTheWindowsWidth) {
    StartUp();
    ShowRideReport(Form);
    TRideReportDialog& dialog = RideReportDialogOf(Form);
    dialog.resize(320, 600);
    QApplication::processEvents();
    QListWidget* lines = dialog.Lines();
    const int lineHeight = lines->fontMetrics().height();
    int wrapped = 0;
    for (int i = 0; i < lines->count(); ++i) {
        const QRect rect = lines->visualItemRect(lines->item(i));
        SCOPED_TRACE(lines->item(i)->text().toStdString());
        EXPECT_LE(rect.right(), lines->viewport()->width());
        if (lines->fontMetrics().horizontalAdvance(lines->item(i)->text()) > 2 * lines->viewport()->width()) {
            EXPECT_GE(rect.height(), 2 * lineHeight);
            ++wrapped;
        }
    }
    EXPECT_GT(wrapped, 0);
    EXPECT_FALSE(lines->horizontalScrollBar()->isVisible());
}

// While open, the window follows the ride: in progress while it runs, its report when it ends, when
// it pauses and when it is reset.
TEST_F(RideReportWindow, AnOpenReportFollowsTheRide) {
    StartUp();
    ShowRideReport(Form);
    TRideReportDialog& dialog = RideReportDialogOf(Form);
    const auto reportNow = [&](TRideEnd end) {
        return RideReportText(
            MakeRideReport(Form.Ride.Rows(), {Coaster().Scale, false, end}, DefaultEnvelope()));
    };
    EXPECT_EQ(dialog.Text(), reportNow(TRideEnd::Ended));
    EXPECT_TRUE(dialog.Text().contains("End: the ride ended by itself\n"));

    QString duringRide;
    DuringNextLoop([&] { duringRide = dialog.Text(); });
    Click(ui.StartBtn);
    EXPECT_EQ(duringRide, "Ride in progress: the report follows when the ride ends or is paused\n");
    ASSERT_FALSE(Coaster().Running);
    EXPECT_EQ(dialog.Text(), reportNow(TRideEnd::Ended));
    EXPECT_EQ(
        dialog.Lines()->count(),
        int(LinesOf(MakeRideReport(Form.Ride.Rows(), {Coaster().Scale, false}, DefaultEnvelope())).size()));

    DuringNextLoop([&] { Click(ui.StopBtn); });
    Click(ui.StartBtn);
    ASSERT_TRUE(Coaster().Running);
    EXPECT_EQ(dialog.Text(), reportNow(TRideEnd::Paused));
    EXPECT_TRUE(dialog.Text().startsWith(QStringLiteral("Ride time: %1 s (%2 steps)\nEnd: paused")
                                             .arg(FormatF(Coaster().RunTime, 1, 2))
                                             .arg(StepsBeforeEvents)));
    Click(ui.StepBtn);
    EXPECT_TRUE(dialog.Text().contains(QStringLiteral("(%1 steps)").arg(StepsBeforeEvents + 1)));

    Click(ui.ResetBtn);
    EXPECT_TRUE(dialog.Text().startsWith("Ride time: 0.00 s (0 steps)\n")) << dialog.Text().toStdString();

    // A closed window is left alone, and shows the ride afresh when opened again.
    dialog.close();
    Click(ui.StartBtn);
    EXPECT_TRUE(dialog.Text().startsWith("Ride time: 0.00 s (0 steps)\n"));
    ShowRideReport(Form);
    EXPECT_EQ(dialog.Text(), reportNow(TRideEnd::Ended));
}

// A click on the track stops the ride for design: the report does not say it ended by itself.
TEST_F(RideReportWindow, ARideStoppedForDesignIsNotCalledEnded) {
    StartUp();
    DuringNextLoop([&] { QTest::mouseClick(&Coaster(), Qt::LeftButton, {}, QPoint(400, 150)); });
    Click(ui.StartBtn);
    ASSERT_FALSE(Coaster().Running);
    ShowRideReport(Form);
    EXPECT_TRUE(RideReportDialogOf(Form).Text().contains(
        "End: stopped for design, not ended by itself: the figures cover the steps ridden\n"))
        << RideReportDialogOf(Form).Text().toStdString();
}

// Drawing the carts sets the coaster running again, as a repaint after the ride's end does: the
// report still says that the ride ended, and asking for it leaves the ended ride unpaused, so that
// Start begins a new one.
TEST_F(RideReportWindow, ARepaintAfterTheEndLeavesTheRideEnded) {
    StartUp();
    Coaster().Redraw();
    ASSERT_TRUE(Coaster().Running);
    ShowRideReport(Form);
    EXPECT_TRUE(RideReportDialogOf(Form).Text().contains("\nEnd: the ride ended by itself\n"))
        << RideReportDialogOf(Form).Text().toStdString();
    EXPECT_EQ(Form.Paused, 0);
    // Its moments can still be chosen.
    const TRideReport report = MakeRideReport(Form.Ride.Rows(), {Coaster().Scale, false}, DefaultEnvelope());
    QListWidget* lines = RideReportDialogOf(Form).Lines();
    for (int i = 0; i < lines->count(); ++i)
        if (lines->item(i)->text().startsWith(ChoosableMark + "G-force maximum"))
            emit lines->itemActivated(lines->item(i));
    EXPECT_EQ(ui.Runrptlbl->text(), " " + FormatN(report.GMax.Time, 5, 1) + " ");
    Form.ResetBtnClick();
    ShowRideReport(Form);
    EXPECT_TRUE(RideReportDialogOf(Form).Text().contains("\nEnd: paused,"));
}
