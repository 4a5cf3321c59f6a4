// The precise model on the coaster's model.
#include "sim/Physics.h"

#include <algorithm>
#include <cmath>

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

double WorldGrid(const TCoasterModel& c) {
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

const char* PhysicsName(TPhysics physics) {
    return physics == TPhysics::Precise ? "precise" : "specified";
}

std::optional<TPhysics> PhysicsNamed(std::string_view name) {
    for (const TPhysics physics : {TPhysics::Specified, TPhysics::Precise})
        if (name == PhysicsName(physics)) return physics;
    return std::nullopt;
}

TPreciseSetup PreciseSetupOf(const TCoasterModel& c, int maxFly) {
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

TPreciseCoasterRide::TPreciseCoasterRide(TCoasterModel& coaster, int maxFly)
    : TPreciseCoasterRide(coaster, PreciseSetupOf(coaster, maxFly)) {}

TPreciseCoasterRide::TPreciseCoasterRide(TCoasterModel& coaster, const TPreciseSetup& setup)
    : Coaster(coaster), Track(std::make_unique<const precise::TPreciseTrack>(setup.Points)),
      Ride(*Track, setup.Params) {
    ShowOnCoaster();
}

bool TPreciseCoasterRide::Step() {
    const bool goesOn = Ride.Step();
    ShowOnCoaster();
    return goesOn;
}

// The coaster's run state in its pixels, for the carts, the replay and the extremes' run-out rule; the
// trailing carts follow the track path behind the train's place on the track.
void TPreciseCoasterRide::ShowOnCoaster() {
    TCoasterModel& c = Coaster;
    const TRunReport r = Ride.Report();
    const float scale = c.Scale;
    const RealPoint at = c.WorldToScreen(r.X, r.Y);
    c.CartX = at.x;
    c.CartY = at.y;
    c.Theta = r.Theta;
    c.Velocity = ToPixels(r.Velocity, scale);
    c.Vx = ToPixels(r.Vx, scale);
    c.Vy = ToPixels(r.Vy, scale);
    c.AccelTang = ToPixels(r.AccelTang, scale);
    c.AccelNorm = ToPixels(r.AccelNorm, scale);
    c.Distance = ToPixels(r.Distance, scale);
    c.FlyHeight = ToPixels(r.FlyHeight, scale);
    c.GForce = r.GForce;
    c.OnChain = r.OnChain;
    c.Flying = r.Flying;
    c.CartPos = TrackPosition{};
    c.CartPos.Remaining = c.PathCount >= 2 ? c.Path[0].Length : 0;
    c.LocateOnPath(c.CartPos, 0);
    const float along = ToPixels(static_cast<float>(Ride.TrackPlace()), scale);
    if (along > 0) c.LocateOnPath(c.CartPos, along);
}

