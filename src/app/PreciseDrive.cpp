#include "app/PreciseDrive.h"

#include "core/U_CoasterB.h"
#include "platform/Clock.h"
#include "platform/SoundPlayer.h"
#include "platform/System.h"

#include <algorithm>
#include <cmath>

namespace {
// The grid of the world's control points: the largest power of two at most this fraction of the
// world's greater extent (a 1000-unit world gets sixteenths). A pixel is about a thousandth of the
// extent; the rounding of the pixels and back is some ten millionths.
constexpr int GridBelowExtent = 13;
// The scaled parameters keep this many significant bits.
constexpr int ParameterBits = 16;
constexpr double MaxStepDelaySeconds = 1;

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

float Pixels(float world, float scale) {
    return static_cast<float>(static_cast<double>(world) * scale);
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

TPreciseDrive::TPreciseDrive(TCoaster& coaster, int maxFly)
    : TPreciseDrive(coaster, PreciseSetupOf(coaster, maxFly)) {}

TPreciseDrive::TPreciseDrive(TCoaster& coaster, const TPreciseSetup& setup)
    : Coaster(coaster), Track(std::make_unique<const precise::TPreciseTrack>(setup.Points)),
      Ride(*Track, setup.Params) {
    // The coaster's reset has already started or stopped the sound the start calls for.
    ShowOnCoaster();
}

bool TPreciseDrive::Step() {
    TClock& clock = TClock::Current();
    const int64_t start = clock.PerformanceCounter();
    const bool goesOn = Ride.Step();
    ShowOnCoaster();
    PlayCues();
    Coaster.DrawCarts();
    const double interval = static_cast<double>(Coaster.TimeStep) / Coaster.TimeScale;
    if (interval <= MaxStepDelaySeconds)
        Coaster.Pacer.Pace(clock, start, interval);
    else
        clock.Sleep(1);
    return goesOn;
}

// The coaster's run state in its pixels, for the carts, the replay and the extremes' run-out rule; the
// trailing carts follow the track path behind the train's place on the track.
void TPreciseDrive::ShowOnCoaster() {
    TCoaster& c = Coaster;
    const TRunReport r = Ride.Report();
    const float scale = c.Scale;
    const RealPoint at = c.WorldToScreen(r.X, r.Y);
    c.CartX = at.x;
    c.CartY = at.y;
    c.Theta = r.Theta;
    c.Velocity = Pixels(r.Velocity, scale);
    c.Vx = Pixels(r.Vx, scale);
    c.Vy = Pixels(r.Vy, scale);
    c.AccelTang = Pixels(r.AccelTang, scale);
    c.AccelNorm = Pixels(r.AccelNorm, scale);
    c.Distance = Pixels(r.Distance, scale);
    c.FlyHeight = Pixels(r.FlyHeight, scale);
    c.GForce = r.GForce;
    c.OnChain = r.OnChain;
    c.Flying = r.Flying;
    c.CartPos = TrackPosition{};
    c.CartPos.Remaining = c.PathCount >= 2 ? c.Path[0].Length : 0;
    c.LocateOnPath(c.CartPos, 0);
    const float along = Pixels(static_cast<float>(Ride.TrackPlace()), scale);
    if (along > 0) c.LocateOnPath(c.CartPos, along);
}

void TPreciseDrive::PlayCues() const {
    TSoundPlayer& player = TSoundPlayer::Current();
    for (const precise::TSoundCue cue : Ride.Cues()) {
        switch (cue) {
        case precise::TSoundCue::Chain:
            player.PlayLooped(QStringLiteral("CHAIN"));
            break;
        case precise::TSoundCue::Rolling:
            player.PlayLooped(QStringLiteral("COASTER"));
            break;
        case precise::TSoundCue::SteepDrop:
            player.PlayLooped(QStringLiteral("SCREAM2"));
            break;
        case precise::TSoundCue::Fall:
            player.PlayLooped(QStringLiteral("SCREAM1"));
            break;
        case precise::TSoundCue::Crash:
            player.PlayOnce(Coaster.OuchSounds[Random(Coaster.OuchSoundCount)]);
            break;
        case precise::TSoundCue::Stop:
            player.Stop();
            break;
        }
    }
}
