#include "tools/PreciseRun.h"

#include "core/U_CoasterB.h"
#include "tools/RideParameters.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
// The grid of the world's control points: the largest power of two at most this fraction of the
// world's greater extent (a 1000-unit world gets sixteenths). A pixel is about a thousandth of the
// extent; the rounding of the pixels and back is some ten millionths.
constexpr int GridBelowExtent = 13;
// The scaled parameters keep this many significant bits.
constexpr int ParameterBits = 16;

double OnGrid(double v, double grid) {
    return std::nearbyint(v / grid) * grid;
}

double WorldGrid(const TCoaster& c) {
    const double extent = std::max(static_cast<double>(c.WorldRight) - c.WorldLeft,
                                   static_cast<double>(c.WorldTop) - c.WorldBottom);
    if (!(extent > 0)) return 1;
    return std::ldexp(1.0, std::ilogb(extent) - GridBelowExtent);
}

double Significant(double v) {
    if (v == 0 || !std::isfinite(v)) return v;
    return OnGrid(v, std::ldexp(1.0, std::ilogb(v) - ParameterBits));
}
} // namespace

TPhysics ParsePhysics(std::string_view option, std::string_view text) {
    if (text == PhysicsName(TPhysics::Specified)) return TPhysics::Specified;
    if (text == PhysicsName(TPhysics::Precise)) return TPhysics::Precise;
    throw TBadArguments(std::string(option) + " takes specified or precise, not '" + std::string(text) + "'");
}

const char* PhysicsName(TPhysics physics) {
    return physics == TPhysics::Precise ? "precise" : "specified";
}

TPreciseSetup PreciseSetupOf(const TCoaster& c, int maxFly) {
    TPreciseSetup setup;
    const double grid = WorldGrid(c);
    for (int32_t i = 1; i <= c.Spline.PointCount(); ++i) {
        const RealPoint p = c.Spline.GetPoint(i);
        const RealPoint w = c.ScreenToWorld(p.x, p.y);
        setup.Points.push_back({OnGrid(w.x, grid), OnGrid(w.y, grid)});
    }
    precise::TPreciseParams& q = setup.Params;
    q.Gravity = Significant(c.GetGravity());
    q.StartSpeed = Significant(c.GetVZero());
    q.Friction = c.Friction;
    q.TimeStep = c.TimeStep;
    q.Constrained = c.Constrained != 0;
    q.MaxFly = maxFly;
    q.RunSounds = c.RunSounds != 0;
    q.FallSounds = c.FallSounds != 0;
    return setup;
}

TPreciseRows RidePrecisely(const TPreciseSetup& setup, int maxSteps) {
    const precise::TPreciseTrack track(setup.Points);
    precise::TPreciseRide ride(track, setup.Params);
    TPreciseRows out;
    out.Rows.push_back(ride.Report());
    for (int steps = 0; ride.GoesOn(); ++steps) {
        if (steps >= maxSteps) {
            out.Cut = true;
            break;
        }
        ride.Step();
        out.Rows.push_back(ride.Report());
    }
    return out;
}

TRunExtremes PreciseExtremes(const TPreciseSetup& setup, const std::vector<TRunReport>& rows) {
    const size_t n = setup.Points.size();
    const double runOutX = n >= 2 ? setup.Points[n - 2].x : -INFINITY;
    TRunExtremes extremes;
    extremes.fill({INFINITY, -INFINITY});
    for (const TRunReport& r : rows) {
        if (!(r.RunTime == 0 || (!r.OnChain && r.X < runOutX))) continue;
        const float values[] = {r.Angle, r.AccelTang, r.GForce, r.Velocity, r.FlyHeight};
        for (size_t i = 0; i < extremes.size(); ++i)
            extremes[i] = {std::min(extremes[i].first, values[i]), std::max(extremes[i].second, values[i])};
    }
    return extremes;
}

TRideReport PreciseRideReport(const TPreciseSetup& setup, const std::vector<TRunReport>& rows,
                              const TEnvelope& envelope) {
    TRideReport report = MakeRideReport(rows, {1, setup.Params.Constrained}, envelope);
    report.Physics = QString::fromLatin1(PhysicsName(TPhysics::Precise));
    return report;
}
