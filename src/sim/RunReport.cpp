// The report row and the ride's frame and replay step, as the model gives them.
#include "sim/RunReport.h"

#include "sim/Coaster.h"
#include "sim/RideRecorder.h"

#include <algorithm>

namespace {
constexpr double DegreesPerRadian = 57.29577951308232;
} // namespace

TRunReport MakeRunReport(const TCoasterModel& c) {
    TRunReport r;
    r.RunTime = c.RunTime;
    r.X = c.GetCartWorldX();
    r.Y = c.GetCartWorldY();
    // Theta grows clockwise on the screen, so the sign flips: a climb at -0.5236 radians reports
    // about 30 degrees.
    r.Angle = static_cast<float>(-static_cast<double>(c.Theta) * DegreesPerRadian);
    r.Theta = c.Theta;
    r.Velocity = c.GetVelocity();
    r.Vx = ToWorld(c.Vx, c.Scale);
    r.Vy = ToWorld(c.Vy, c.Scale);
    r.AccelTang = c.GetAccelTang();
    r.AccelNorm = ToWorld(c.AccelNorm, c.Scale);
    r.GForce = c.GForce;
    r.Distance = c.GetDistance();
    r.FlyHeight = std::max(c.FlyHeight, 0.0f);
    r.Index = c.CartPos.Index;
    r.OnChain = c.OnChain != 0;
    r.Flying = c.Flying != 0;
    return r;
}

TRideFrame RideFrameOf(const TCoasterModel& c, bool precise) {
    float lowest = c.ScreenTop;
    // Screen Y grows downward, so the lowest point of the track has the largest Y.
    for (int32_t i = 0; i < c.PathCount; ++i)
        lowest = std::max(lowest, c.Path[static_cast<size_t>(i)].Y);
    // Without a path the ground stands in for the lowest point.
    return {c.GetGravity(), c.WorldBottom, c.PathCount > 0 ? c.ScreenToWorld(0, lowest).y : c.WorldBottom,
            precise, c.Scale};
}

TReplayStep ReplayStepOf(const TCoasterModel& c) {
    // Remaining is the length still ahead on the segment, so the cart stands Length - Remaining
    // past the segment's start.
    return {c.CartX, c.CartY, c.CartPos.Remaining};
}

