/*
 * Rides a track under the precise model and condenses the result. RidePrecisely collects the rows,
 * starting with the one before any step. PreciseExtremes and PreciseRideReport then work on such
 * rows and need the setup they were ridden with.
 */
#include "tools/PreciseRun.h"

#include "tools/RideParameters.h"

#include <algorithm>
#include <cmath>
#include <string>

TPhysics ParsePhysics(std::string_view option, std::string_view text) {
    if (const std::optional<TPhysics> physics = PhysicsNamed(text)) return *physics;
    throw TBadArguments(std::string(option) + " takes specified or precise, not '" + std::string(text) + "'");
}

TPreciseRows RidePrecisely(const TPreciseSetup& setup, int maxSteps) {
    const precise::TPreciseTrack track(setup.Points);
    precise::TPreciseRide ride(track, setup.Params);
    TPreciseRows out;
    out.Rows.push_back(ride.Report());
    for (int steps = 0; ride.GoesOn(); ++steps) {
        // Tested only while the ride goes on, so a ride that ends on its last allowed step is not
        // marked as cut. With maxSteps 2, a longer ride gives three rows and Cut.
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
    // With fewer than two points no X lies before the run-out, so only rows at RunTime 0 count.
    const double runOutX = n >= 2 ? setup.Points[n - 2].x : -INFINITY;
    TRunExtremes extremes;
    // Inverted, so that the first row counted sets both ends; without one the pairs stay inverted.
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
