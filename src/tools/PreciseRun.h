#pragma once
// The runner's precise rides: the loaded track's control points and parameters in world units, ridden by
// the precise model and printed as the window's rides are.
#include "analysis/RideReport.h"
#include "app/PreciseDrive.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

// "specified" or "precise"; throws TBadArguments naming the fault.
TPhysics ParsePhysics(std::string_view option, std::string_view text);

// Every report row of the ride from its start, at most maxSteps steps after it.
struct TPreciseRows {
    std::vector<TRunReport> Rows;
    bool Cut = false; // maxSteps ended a ride that went on
};
TPreciseRows RidePrecisely(const TPreciseSetup& setup, int maxSteps);

// The least and greatest of the run values the summary shows (angle, acceleration, G-force, velocity,
// height off the track), over the rows the window's extremes take: the start's, and those past the chain
// before the run-out, which starts at the next-to-last control point.
using TRunExtremes = std::array<std::pair<float, float>, 5>;
TRunExtremes PreciseExtremes(const TPreciseSetup& setup, const std::vector<TRunReport>& rows);

// The ride report of the rows; their FlyHeight is already in world units.
TRideReport PreciseRideReport(const TPreciseSetup& setup, const std::vector<TRunReport>& rows,
                              const TEnvelope& envelope);
