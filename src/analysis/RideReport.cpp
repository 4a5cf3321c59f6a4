#include "analysis/RideReport.h"

#include "analysis/OnsetFilter.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <numbers>

namespace {

double StepLength(std::span<const TRunReport> rows, size_t k) {
    return static_cast<double>(rows[k].RunTime) - rows[k - 1].RunTime;
}

// The runs of consecutive steps whose rows satisfy the test; a run starts where its first step starts.
std::vector<TInterval> Runs(std::span<const TRunReport> rows, const std::function<bool(const TRunReport&)>& test) {
    std::vector<TInterval> runs;
    bool inRun = false;
    for (size_t k = 1; k < rows.size(); ++k) {
        if (!test(rows[k])) {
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
        hop->Height = std::max(hop->Height, static_cast<float>(static_cast<double>(rows[k].FlyHeight) / scale));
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

// The first step at which the G-force held over the row's duration leaves the row's bounds. The
// window of step k holds the latest steps that together last the duration; a quarter step of leeway
// keeps the rounding of the run time from dropping a step.
std::optional<TEnvelopeExit> ExitOfRow(std::span<const TRunReport> rows, const TEnvelopeRow& row) {
    std::deque<size_t> lows, highs; // the window's steps in order of rising and falling G-force
    size_t start = 1;
    for (size_t k = 1; k < rows.size(); ++k) {
        const double tolerance = StepLength(rows, k) / 4;
        const auto heldSince = [&](size_t j) { return static_cast<double>(rows[k].RunTime) - rows[j - 1].RunTime; };
        while (start < k && heldSince(start + 1) >= row.Duration - tolerance)
            ++start;
        const float g = rows[k].GForce;
        while (!lows.empty() && rows[lows.back()].GForce >= g)
            lows.pop_back();
        lows.push_back(k);
        while (!highs.empty() && rows[highs.back()].GForce <= g)
            highs.pop_back();
        highs.push_back(k);
        while (lows.front() < start)
            lows.pop_front();
        while (highs.front() < start)
            highs.pop_front();
        if (heldSince(start) < row.Duration - tolerance) continue;
        const float least = rows[lows.front()].GForce, most = rows[highs.front()].GForce;
        const float duration = static_cast<float>(row.Duration);
        if (least > row.Highest) return TEnvelopeExit{rows[k].RunTime, least, float(row.Highest), duration};
        if (most < row.Lowest) return TEnvelopeExit{rows[k].RunTime, most, float(row.Lowest), duration};
    }
    return std::nullopt;
}

// The train leaves the track where it would fall more slowly than the track drops away beneath it
// when upright (travelling rightwards: the track angle from straight up, included, to straight down),
// and where the G-force turns negative when upside down; a hop is such a step that does not fly off
// for good. The row's angle is the track's there, on the track and in a hop.
bool Hops(const TRunReport& r) {
    constexpr float HalfPi = static_cast<float>(std::numbers::pi / 2);
    const bool upright = r.Theta >= -HalfPi && r.Theta < HalfPi;
    return !r.OnChain && !r.Flying && (upright ? r.FlyHeight > 0 : r.GForce < 0);
}

} // namespace

std::optional<TEnvelopeExit> FindEnvelopeExit(std::span<const TRunReport> rows, const TEnvelope& envelope) {
    std::optional<TEnvelopeExit> first;
    for (const TEnvelopeRow& row : envelope.Rows) {
        const std::optional<TEnvelopeExit> exit = ExitOfRow(rows, row);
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
    report.EnvelopeSource = envelope.Source;
    if (rows.empty()) return report;
    report.Steps = static_cast<int32_t>(rows.size() - 1);
    report.RideTime = static_cast<float>(static_cast<double>(rows.back().RunTime) - rows.front().RunTime);
    report.Distance = rows.back().Distance;
    report.TopSpeed = Extreme(rows, [](const TRunReport& r) { return std::fabs(r.Velocity); }, true);
    report.Highest = Extreme(rows, [](const TRunReport& r) { return r.Y; }, true);
    report.Lowest = Extreme(rows, [](const TRunReport& r) { return r.Y; }, false);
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
            if (rows[k].GForce > GThresholds[i]) report.TimeAbove[i] = static_cast<float>(report.TimeAbove[i] + dt);
        if (rows[k].GForce < 0) report.TimeBelowZero = static_cast<float>(report.TimeBelowZero + dt);
    }
    report.Airtime = Runs(rows, [](const TRunReport& r) { return r.GForce < 0; });
    // On the chain the height off the track is not worked out; a flying train never lands.
    if (!setting.Constrained) {
        report.Hops = Runs(rows, Hops);
        MeasureHopHeights(rows, setting.Scale, report.Hops);
    }
    report.OnsetPeak = PeakOnset(steps, report.OnsetCutoff);
    report.EnvelopeExit = FindEnvelopeExit(rows, envelope);
    return report;
}
