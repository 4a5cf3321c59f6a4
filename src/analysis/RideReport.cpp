#include "analysis/RideReport.h"

#include "analysis/OnsetFilter.h"
#include "sim/Coaster.h"
#include "sim/Physics.h"
#include "sim/RideRecorder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

template <typename Value> void TakeExtreme(TMoment& m, const TRunReport& r, Value value, bool greatest) {
    const float v = value(r);
    if (greatest ? v > m.Value : v < m.Value) m = {v, r.RunTime};
}

float Speed(const TRunReport& r) {
    return std::fabs(r.Velocity);
}

float Height(const TRunReport& r) {
    return r.Y;
}

float G(const TRunReport& r) {
    return r.GForce;
}

// The train leaves the track where it would fall more slowly than the track drops away beneath it
// when upright (travelling rightwards: the track angle from straight up, included, to straight down),
// and where the G-force turns negative when upside down: a step off the track that has not flown off
// for good. The row's angle is the track's there, on the track and off it.
bool IsOffTrack(const TRunReport& r) {
    constexpr float HalfPi = static_cast<float>(std::numbers::pi / 2);
    const bool upright = r.Theta >= -HalfPi && r.Theta < HalfPi;
    return !r.OnChain && !r.Flying && (upright ? r.FlyHeight > 0 : r.GForce < 0);
}

// A step enters a window's order at the back, after the steps it passes have left.
template <typename Ranked> void Rank(std::deque<Ranked>& ranked, size_t k, float g, bool least) {
    while (!ranked.empty() && (least ? ranked.back().G >= g : ranked.back().G <= g))
        ranked.pop_back();
    ranked.push_back({k, g});
}

template <typename Ranked> void DropBefore(std::deque<Ranked>& ranked, size_t start) {
    while (ranked.front().Step < start)
        ranked.pop_front();
}

} // namespace

TEnvelopeWatch::TEnvelopeWatch(const TEnvelope& envelope) {
    for (const TEnvelopeRow& row : envelope.Rows)
        FRows.emplace_back(row);
}

void TEnvelopeWatch::Add(const TRunReport& row) {
    for (TRowWatch& watch : FRows)
        watch.Add(FCount, row);
    ++FCount;
}

std::optional<TEnvelopeExit> TEnvelopeWatch::FirstExit() const {
    std::optional<TEnvelopeExit> first;
    for (const TRowWatch& watch : FRows) {
        const std::optional<TEnvelopeExit>& exit = watch.Exit;
        if (exit && (!first || exit->Time < first->Time)) first = exit;
    }
    return first;
}

// The first step at which the G-force held over the row's duration leaves the row's bounds. The
// window of step k holds the fewest latest steps whose durations, the differences of their rows' run
// times, add up to the duration or more.
void TEnvelopeWatch::TRowWatch::Add(size_t k, const TRunReport& r) {
    if (Exit) return;
    const double t = r.RunTime;
    Times.push_back(t);
    if (k == 0) return;
    const double duration = Row.Duration;
    while (Start < k && t - Times[1] >= duration) {
        Times.pop_front();
        ++Start;
    }
    Rank(Lows, k, r.GForce, true);
    Rank(Highs, k, r.GForce, false);
    DropBefore(Lows, Start);
    DropBefore(Highs, Start);
    if (t - Times.front() < duration) return;
    const float least = Lows.front().G, most = Highs.front().G, time = float(t), held = float(Row.Duration);
    if (least > Row.Highest) Exit = TEnvelopeExit{time, least, float(Row.Highest), held};
    else if (most < Row.Lowest) Exit = TEnvelopeExit{time, most, float(Row.Lowest), held};
    if (Exit) {
        Times.clear();
        Lows.clear();
        Highs.clear();
    }
}

TRideReportBuilder::TRideReportBuilder(const TRideSetting& setting, const TEnvelope& envelope)
    : FSetting(setting), FEnvelope(envelope) {
    FReport.Envelope = envelope;
    FReport.Physics = QString::fromLatin1(PhysicsName(setting.Precise ? TPhysics::Precise : TPhysics::Specified));
}

void TRideReportBuilder::Add(const TRunReport& row) {
    if (FCount == 0) {
        FFirst = row;
        FReport.TopSpeed = {Speed(row), row.RunTime};
        FReport.Highest = FReport.Lowest = {Height(row), row.RunTime};
    } else {
        TakeExtreme(FReport.TopSpeed, row, Speed, true);
        TakeExtreme(FReport.Highest, row, Height, true);
        TakeExtreme(FReport.Lowest, row, Height, false);
        AddStep(row);
    }
    FEnvelope.Add(row);
    FLast = row;
    ++FCount;
}

// The reset's row keeps the G-force and the height off the track that the last ride left: the figures
// of the riders' experience come from the steps alone.
void TRideReportBuilder::AddStep(const TRunReport& row) {
    if (FCount == 1)
        FReport.GMax = FReport.GMin = {G(row), row.RunTime};
    TakeExtreme(FReport.GMax, row, G, true);
    TakeExtreme(FReport.GMin, row, G, false);
    const double dt = static_cast<double>(row.RunTime) - FLast.RunTime;
    for (int i = 0; i < 4; ++i)
        if (row.GForce > GThresholds[i]) FReport.TimeAbove[i] = static_cast<float>(FReport.TimeAbove[i] + dt);
    if (row.GForce < 0) FReport.TimeBelowZero = static_cast<float>(FReport.TimeBelowZero + dt);
    // A run starts where its first step starts.
    if (row.GForce < 0) {
        if (!FInAirtime) FReport.Airtime.push_back({FLast.RunTime, row.RunTime});
        FReport.Airtime.back().End = row.RunTime;
    }
    FInAirtime = row.GForce < 0;
    // On the chain the height off the track is not worked out; a flying train never lands.
    if (!FSetting.Constrained) FollowHops(row);
    FSteps.push_back({row.RunTime, row.GForce});
}

// The hops are the runs of steps off the track that end back on it before the train flies off or the
// ride ends. The last lift-off, which ends in flying off, starts with the run off the track before the
// first flying step.
void TRideReportBuilder::FollowHops(const TRunReport& row) {
    if (row.Flying && !FReport.FlyOff) FReport.FlyOff = TFlyOff{FOffTrack ? FOffStart : FLast.RunTime, 0};
    const bool off = IsOffTrack(row);
    if (off) {
        if (!FOffTrack) FOffStart = FLast.RunTime;
        FOffEnd = row.RunTime;
    } else if (FOffTrack && !row.Flying) {
        FReport.Hops.push_back({FOffStart, FOffEnd});
        for (const THopRow& r : FOffRows)
            if (FMeasured < FReport.Hops.size()) MeasureHop(r.Time, r.Height);
    }
    if (!off) FOffRows.clear();
    FOffTrack = off;
    const float height = ToWorld(row.FlyHeight, FSetting.Scale);
    // Ride time never goes back: a row before a hop's run lies no later than the hop's start.
    if (FMeasured < FReport.Hops.size())
        MeasureHop(row.RunTime, height);
    else if (off)
        FOffRows.push_back({row.RunTime, height});
}

// The highest point off the track over the hop, in world units, from the rows after its start up to the
// first at its end.
void TRideReportBuilder::MeasureHop(float time, float height) {
    TInterval& hop = FReport.Hops[FMeasured];
    if (time <= hop.Start) return;
    hop.Height = std::max(hop.Height, height);
    if (time >= hop.End) ++FMeasured;
}

// The steps' G-forces filtered; their rate of change at its greatest.
TMoment TRideReportBuilder::PeakOnset(float& cutoff) const {
    if (FSteps.size() < 2) return {};
    const double span = static_cast<double>(FSteps.back().Time) - FSteps.front().Time;
    const double rate = span > 0 ? static_cast<double>(FSteps.size() - 1) / span : 0;
    cutoff = static_cast<float>(OnsetCutoff(rate));
    TOnsetLowPass filter(rate, FSteps.front().G);
    double before = filter.Filter(FSteps.front().G);
    TMoment peak;
    for (size_t k = 1; k < FSteps.size(); ++k) {
        const double filtered = filter.Filter(FSteps[k].G);
        const double dt = static_cast<double>(FSteps[k].Time) - FSteps[k - 1].Time;
        const double change = filtered - before;
        before = filtered;
        if (dt <= 0) continue;
        const float onset = static_cast<float>(std::fabs(change) / dt);
        if (onset > peak.Value) peak = {onset, FSteps[k].Time};
    }
    return peak;
}

TRideReport TRideReportBuilder::Finish(TRideEnd end) const {
    TRideReport report = FReport;
    report.End = end;
    if (FCount == 0) return report;
    report.Steps = static_cast<int32_t>(FCount - 1);
    report.RideTime = static_cast<float>(static_cast<double>(FLast.RunTime) - FFirst.RunTime);
    report.Distance = FLast.Distance;
    if (FCount < 2) return report;
    if (report.FlyOff) report.FlyOff->Height = ToWorld(FLast.FlyHeight, FSetting.Scale);
    report.OnsetPeak = PeakOnset(report.OnsetCutoff);
    report.EnvelopeExit = FEnvelope.FirstExit();
    return report;
}

std::optional<TEnvelopeExit> FindEnvelopeExit(std::span<const TRunReport> rows, const TEnvelope& envelope) {
    TEnvelopeWatch watch(envelope);
    for (const TRunReport& row : rows)
        watch.Add(row);
    return watch.FirstExit();
}

double TotalLength(const std::vector<TInterval>& intervals) {
    double total = 0;
    for (const TInterval& i : intervals)
        total += i.Length();
    return total;
}

double LongestLength(const std::vector<TInterval>& intervals) {
    double longest = 0;
    for (const TInterval& i : intervals)
        longest = std::max(longest, i.Length());
    return longest;
}

float GreatestHeight(const std::vector<TInterval>& intervals) {
    float height = 0;
    for (const TInterval& i : intervals)
        height = std::max(height, i.Height);
    return height;
}

TRideReport MakeRideReport(std::span<const TRunReport> rows, const TRideSetting& setting,
                           const TEnvelope& envelope) {
    TRideReportBuilder builder(setting, envelope);
    for (const TRunReport& row : rows)
        builder.Add(row);
    return builder.Finish(setting.End);
}

// Precise rows give the height off the track in world units already.
TRideSetting RideSettingOf(const TCoasterModel& c, const TRideFrame& frame, TRideEnd end) {
    return {frame.Precise ? 1 : c.Scale, c.Constrained != 0, end, frame.Precise};
}

TRideReport RideReportOf(const TCoasterModel& c, const TRideRecorder& ride, const TEnvelope& envelope,
                         TRideEnd end) {
    return MakeRideReport(ride.Rows(), RideSettingOf(c, ride.Frame(), end), envelope);
}
