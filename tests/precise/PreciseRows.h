#pragma once
// A precise ride's rows as text, every float at full precision ("%.9g" brings each back exactly), one
// row per report: the golden ride's format.
#include "PreciseFixtures.h"

#include <cstdio>
#include <string>
#include <vector>

// The rows of a ride from its start to its end, at most maxSteps steps.
inline std::vector<TRunReport> RideRows(const precise::TPreciseTrack& track, const precise::TPreciseParams& p,
                                        int maxSteps = 100000) {
    precise::TPreciseRide ride(track, p);
    std::vector<TRunReport> rows{ride.Report()};
    for (int i = 0; i < maxSteps && ride.GoesOn(); ++i) {
        ride.Step();
        rows.push_back(ride.Report());
    }
    return rows;
}

inline std::string RowText(const TRunReport& r) {
    std::string line;
    char buffer[32];
    for (const float v : RowValues(r)) {
        std::snprintf(buffer, sizeof buffer, "%.9g,", static_cast<double>(v));
        line += buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%d,%.9g,%d,%d\n", r.Index, static_cast<double>(r.FlyHeight),
                  r.OnChain, r.Flying);
    return line + buffer;
}

inline std::string RowsText(const std::vector<TRunReport>& rows) {
    std::string text;
    for (const TRunReport& r : rows)
        text += RowText(r);
    return text;
}
