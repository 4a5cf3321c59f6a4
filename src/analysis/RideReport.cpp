#include "analysis/RideReport.h"

#include "analysis/OnsetFilter.h"
#include "sim/Coaster.h"
#include "sim/Physics.h"
#include "sim/RideRecorder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double StepLength(std::span<const TRunReport> rows, size_t k) {
    return static_cast<double>(rows[k].RunTime) - rows[k - 1].RunTime;
}

// The runs of consecutive steps that satisfy the test (given a row's index); a run starts where its
// first step starts.
template <typename Test> std::vector<TInterval> Runs(std::span<const TRunReport> rows, Test test) {
    std::vector<TInterval> runs;
    bool inRun = false;
    for (size_t k = 1; k < rows.size(); ++k) {
        if (!test(k)) {
            inRun = false;
            continue;
        }
        if (!inRun) runs.push_back({rows[k - 1].RunTime, rows[k].RunTime});
        inRun = true;
        runs.back().End = rows[k].RunTime;
    }
    return runs;
}

// The highest point off the track over each hop, in world units.
void MeasureHopHeights(std::span<const TRunReport> rows, float scale, std::vector<TInterval>& hops) {
    auto hop = hops.begin();
    for (size_t k = 1; k < rows.size() && hop != hops.end(); ++k) {
        if (rows[k].RunTime <= hop->Start) continue;
        hop->Height = std::max(hop->Height, ToWorld(rows[k].FlyHeight, scale));
        if (rows[k].RunTime >= hop->End) ++hop;
    }
}

template <typename Value> TMoment Extreme(std::span<const TRunReport> rows, Value value, bool greatest) {
    TMoment m{value(rows.front()), rows.front().RunTime};
    for (const TRunReport& r : rows) {
        const float v = value(r);
        if (greatest ? v > m.Value : v < m.Value) m = {v, r.RunTime};
    }
    return m;
}

// The steps' G-forces filtered; their rate of change at its greatest.
TMoment PeakOnset(std::span<const TRunReport> steps, float& cutoff) {
    if (steps.size() < 2) return {};
    const double span = static_cast<double>(steps.back().RunTime) - steps.front().RunTime;
    const double rate = span > 0 ? static_cast<double>(steps.size() - 1) / span : 0;
    cutoff = static_cast<float>(OnsetCutoff(rate));
    std::vector<double> g(steps.size());
    std::transform(steps.begin(), steps.end(), g.begin(), [](const TRunReport& r) { return r.GForce; });
    const std::vector<double> filtered = LowPass(g, rate);
    TMoment peak;
    for (size_t k = 1; k < steps.size(); ++k) {
        const double dt = StepLength(steps, k);
        if (dt <= 0) continue;
        const float onset = static_cast<float>(std::fabs(filtered[k] - filtered[k - 1]) / dt);
        if (onset > peak.Value) peak = {onset, steps[k].RunTime};
    }
    return peak;
}

// The ride time and G-force of each row, compact, for the passes of the envelope's rows.
struct TGTrace {
    std::vector<double> Time;
    std::vector<float> G;
    explicit TGTrace(std::span<const TRunReport> rows) : Time(rows.size()), G(rows.size()) {
        for (size_t k = 0; k < rows.size(); ++k) {
            Time[k] = rows[k].RunTime;
            G[k] = rows[k].GForce;
        }
    }
};

// The steps of a sliding window in the order of their G-force, for its least or greatest: steps enter
// at the back and leave at the front.
class TMonotonicQueue {
  public:
    TMonotonicQueue(const std::vector<float>& g, bool least) : FG(g), FLeast(least) {
        FSteps.reserve(g.size());
    }
    void Push(size_t k) {
        const float g = FG[k];
        while (FSteps.size() > FFront && (FLeast ? FG[FSteps.back()] >= g : FG[FSteps.back()] <= g))
            FSteps.pop_back();
        FSteps.push_back(k);
    }
    void DropBefore(size_t start) {
        while (FSteps[FFront] < start)
            ++FFront;
    }
    float Front() const { return FG[FSteps[FFront]]; }

  private:
    const std::vector<float>& FG;
    bool FLeast;
    std::vector<size_t> FSteps;
    size_t FFront = 0;
};

// The first step at which the G-force held over the row's duration leaves the row's bounds. The
// window of step k holds the fewest latest steps whose durations, the differences of their rows' run
// times, add up to the duration or more.
std::optional<TEnvelopeExit> ExitOfRow(const TGTrace& trace, const TEnvelopeRow& row) {
    const std::vector<double>& t = trace.Time;
    TMonotonicQueue lows(trace.G, true), highs(trace.G, false);
    const double duration = row.Duration;
    size_t start = 1;
    for (size_t k = 1; k < t.size(); ++k) {
        while (start < k && t[k] - t[start] >= duration)
            ++start;
        lows.Push(k);
        highs.Push(k);
        lows.DropBefore(start);
        highs.DropBefore(start);
        if (t[k] - t[start - 1] < duration) continue;
        const float least = lows.Front(), most = highs.Front(), time = float(t[k]),
                    held = float(row.Duration);
        if (least > row.Highest) return TEnvelopeExit{time, least, float(row.Highest), held};
        if (most < row.Lowest) return TEnvelopeExit{time, most, float(row.Lowest), held};
    }
    return std::nullopt;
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

// The steps of the hops: off the track and back on it before the train flies off or the ride ends.
std::vector<bool> HopSteps(std::span<const TRunReport> rows) {
    std::vector<bool> hop(rows.size());
    bool landsLater = false;
    for (size_t k = rows.size(); k-- > 1;) {
        if (IsOffTrack(rows[k]))
            hop[k] = landsLater;
        else
            landsLater = !rows[k].Flying;
    }
    return hop;
}

// The last lift-off, which ends in flying off: from the first flying step back over the steps off the
// track before it.
std::optional<TFlyOff> FindFlyOff(std::span<const TRunReport> rows, float scale) {
    const auto flying =
        std::find_if(rows.begin() + 1, rows.end(), [](const TRunReport& r) { return r.Flying; });
    if (flying == rows.end()) return std::nullopt;
    size_t first = static_cast<size_t>(flying - rows.begin());
    while (first > 1 && IsOffTrack(rows[first - 1]))
        --first;
    return TFlyOff{rows[first - 1].RunTime, ToWorld(rows.back().FlyHeight, scale)};
}

} // namespace

std::optional<TEnvelopeExit> FindEnvelopeExit(std::span<const TRunReport> rows, const TEnvelope& envelope) {
    const TGTrace trace(rows);
    std::optional<TEnvelopeExit> first;
    for (const TEnvelopeRow& row : envelope.Rows) {
        const std::optional<TEnvelopeExit> exit = ExitOfRow(trace, row);
        if (exit && (!first || exit->Time < first->Time)) first = exit;
    }
    return first;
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
    TRideReport report;
    report.Envelope = envelope;
    report.End = setting.End;
    if (rows.empty()) return report;
    report.Steps = static_cast<int32_t>(rows.size() - 1);
    report.RideTime = static_cast<float>(static_cast<double>(rows.back().RunTime) - rows.front().RunTime);
    report.Distance = rows.back().Distance;
    report.TopSpeed = Extreme(
        rows, [](const TRunReport& r) { return std::fabs(r.Velocity); }, true);
    report.Highest = Extreme(
        rows, [](const TRunReport& r) { return r.Y; }, true);
    report.Lowest = Extreme(
        rows, [](const TRunReport& r) { return r.Y; }, false);
    if (rows.size() < 2) return report;

    // The reset's row keeps the G-force and the height off the track that the last ride left: the
    // figures of the riders' experience come from the steps alone.
    const std::span<const TRunReport> steps = rows.subspan(1);
    const auto g = [](const TRunReport& r) { return r.GForce; };
    report.GMax = Extreme(steps, g, true);
    report.GMin = Extreme(steps, g, false);
    for (size_t k = 1; k < rows.size(); ++k) {
        const double dt = StepLength(rows, k);
        for (int i = 0; i < 4; ++i)
            if (rows[k].GForce > GThresholds[i])
                report.TimeAbove[i] = static_cast<float>(report.TimeAbove[i] + dt);
        if (rows[k].GForce < 0) report.TimeBelowZero = static_cast<float>(report.TimeBelowZero + dt);
    }
    report.Airtime = Runs(rows, [rows](size_t k) { return rows[k].GForce < 0; });
    // On the chain the height off the track is not worked out; a flying train never lands.
    if (!setting.Constrained) {
        const std::vector<bool> hop = HopSteps(rows);
        report.Hops = Runs(rows, [&hop](size_t k) { return hop[k]; });
        MeasureHopHeights(rows, setting.Scale, report.Hops);
        report.FlyOff = FindFlyOff(rows, setting.Scale);
    }
    report.OnsetPeak = PeakOnset(steps, report.OnsetCutoff);
    report.EnvelopeExit = FindEnvelopeExit(rows, envelope);
    return report;
}

// Precise rows give the height off the track in world units already.
TRideReport RideReportOf(const TCoasterModel& c, const TRideRecorder& ride, const TEnvelope& envelope,
                         TRideEnd end) {
    const bool precise = ride.Frame().Precise;
    TRideReport report = MakeRideReport(ride.Rows(), {precise ? 1 : c.Scale, c.Constrained != 0, end}, envelope);
    report.Physics = QString::fromLatin1(PhysicsName(precise ? TPhysics::Precise : TPhysics::Specified));
    return report;
}
