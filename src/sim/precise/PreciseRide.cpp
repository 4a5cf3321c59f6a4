/*
 * Carries a train along a spline track and through the air, one reported step at a time. A step
 * hands its seconds to the handler of the current situation, which uses some or all of them, may
 * switch the situation and returns the time it took, until no time is left or the ride ends. On
 * the track Y is the live state; in the air the flight's start and clock are, with FootU tying the
 * flight to the track. Distance and peaks are gathered on the way, while the slope cues and the
 * checks for a slow or crashed train come after the loop.
 */
#include "sim/precise/PreciseRide.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace precise {
namespace {
// The longest Runge-Kutta sub-step in seconds; the reported step is cut into equal sub-steps no longer,
// so that a step of half the length rides the same sub-steps.
constexpr double MaxSubStep = 0.005;
// A sub-step moves the train along at most this fraction of a piece of the curve.
constexpr double MaxPieceFraction = 0.05;
// Bisection halvings that pin an event (a stop, a take-off, a landing) down within its sub-step.
constexpr int EventBisections = 50;
constexpr int FootNewtonSteps = 20;
// A hop that meets the track again within this fraction of its first sub-step never really left it.
constexpr double ImmediateLanding = 1e-6;
// Passing 40 degrees downwards starts the scream of a steep drop, passing it upwards ends it.
constexpr double SteepDropAngle = 0.6981317;
// A train on a stretch flatter than this and slower than RestSpeed across has come to rest.
constexpr double RestSlope = 0.2;
// In world units per second; the run-out brake also ends the ride at this speed.
constexpr double RestSpeed = 0.5;
// Five-point Gauss-Legendre on [-1, 1], for the length of a flight.
constexpr double GaussX[] = {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831,
                             0.9061798459386640};
// The weights add up to 2, the length of [-1, 1], so a sum must be scaled by half the real
// interval.
constexpr double GaussW[] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889, 0.4786286704993665,
                             0.2369268850561891};

// 0.07 s gives 14 sub-steps of 0.005 s even if the quotient comes out a hair above 14; 0.072 s
// gives 15 of 0.0048 s.
int SubSteps(double dt) {
    // A step that is a whole number of sub-steps but for its float rounding takes that number.
    const double n = std::ceil(dt / MaxSubStep * (1 - 1e-9));
    // The comparison is also false for a NaN, so a zero, negative or NaN step yields 1 and the
    // caller never divides by zero. The cap keeps the cast within an int.
    return n >= 1 ? static_cast<int>(std::min(n, 1e6)) : 1;
}

// The first time in (0, h] at which Crossed holds, given that it holds at h.
template <typename F> double FirstCrossing(double h, F crossed) {
    // Time 0 is never tested: a condition that holds all along drives hi down to h / 2^50, tiny
    // but above zero.
    double lo = 0, hi = h;
    for (int i = 0; i < EventBisections; ++i) {
        const double mid = (lo + hi) / 2;
        (crossed(mid) ? hi : lo) = mid;
    }
    // hi only moves to times at which the condition held, so the state at the returned time is
    // already past the event.
    return hi;
}

float Single(double v) {
    return static_cast<float>(v);
}
} // namespace

TPreciseRide::TPreciseRide(const TPreciseTrack& track, const TPreciseParams& params)
    : Track(track), Params(params) {
    SubStep = Params.TimeStep / SubSteps(Params.TimeStep);
    // Without a curve there is nothing to ride: the state stays at its defaults, no cue is raised
    // and Step returns false from the first call.
    if (!Track.Valid()) {
        Ended = true;
        return;
    }
    Y = {0, 0, Params.StartSpeed};
    ChainEndS = Track.ArcLength(Track.ChainEnd());
    if (Track.ChainEnd() > 0) {
        State = TSituation::Chain;
        if (Params.RunSounds) StepCues.Raise(TSoundCue::Chain);
    } else {
        // Goes through EnterTrack because a track of a single piece has its run-out start at 0, so
        // the ride can begin under the brake.
        EnterTrack(Y);
        StepCues.Raise(TSoundCue::Stop);
    }
    // Needs State and Y in place; the first Step compares its slope with this one.
    Theta = CurrentTheta();
    NoteExtremes();
}

bool TPreciseRide::Step() {
    if (Ended) return false;
    StepCues.Clear();
    Released = FlewOff = false;
    // Taken before the loop: a step that starts in free flight raises no slope cue, but the step
    // in which the train flies off still can.
    const bool flyingBefore = State == TSituation::Flying;
    ++Steps;
    double remaining = Params.TimeStep;
    // A handler may return 0, as a take-off does, but only after changing the situation, so the
    // loop still gets on.
    while (remaining > 0 && !Ended) {
        switch (State) {
        case TSituation::Chain:
            remaining -= AdvanceOnChain(remaining);
            break;
        case TSituation::Track:
            remaining -= AdvanceOnTrack(remaining);
            break;
        case TSituation::RunOut:
            remaining -= AdvanceInRunOut(remaining);
            break;
        case TSituation::Hop:
            remaining -= AdvanceInHop(remaining);
            break;
        case TSituation::Flying:
            remaining -= AdvanceFlying(remaining);
            break;
        case TSituation::Resting:
            remaining = 0;
            break;
        }
    }
    const double theta = CurrentTheta();
    if (Params.RunSounds && !flyingBefore) {
        if (Theta < SteepDropAngle && SteepDropAngle < theta)
            StepCues.Raise(TSoundCue::SteepDrop);
        else if (theta < SteepDropAngle && SteepDropAngle < Theta)
            StepCues.Raise(TSoundCue::Rolling);
    }
    Theta = theta;
    if (Released && Params.RunSounds) StepCues.Raise(TSoundCue::Rolling);
    if (FlewOff && Params.FallSounds) StepCues.Raise(TSoundCue::Fall);
    // The rest and crash tests run once per reported step, on its final state, and are skipped if
    // a handler has already ended the ride.
    if (!Ended) CheckEnd();
    if (Ended && State != TSituation::Flying) StepCues.Raise(TSoundCue::Stop);
    if (Ended && State == TSituation::Flying && Params.FallSounds) StepCues.Raise(TSoundCue::Crash);
    return !Ended;
}

// Sigma is the direction of motion, which the drag opposes. On a flat straight with gravity 32 and
// friction 0.05 the normal is 32 and the speed changes by -1.6 per second.
TPreciseRide::TRates TPreciseRide::Rates(const TOnTrack& y, double sigma) const {
    const TCurvePoint c = Track.At(y.U);
    const double speed = c.Speed();
    const TVec t = c.Tangent();
    const double normal = y.V * y.V * c.Curvature() + Params.Gravity * t.x;
    return {speed > 0 ? y.V / speed : 0, y.V,
            -Params.Gravity * t.y - sigma * Params.Friction * std::fabs(normal)};
}

// Sigma stays fixed over all four stages, so the drag cannot flip sign inside a sub-step;
// AdvanceOnTrack cuts the sub-step where the speed reaches zero instead.
TPreciseRide::TOnTrack TPreciseRide::RungeKutta(const TOnTrack& y, double h, double sigma) const {
    const auto along = [&](const TRates& k, double f) {
        return TOnTrack{y.U + f * k.Du, y.S + f * k.Ds, y.V + f * k.Dv};
    };
    const TRates k1 = Rates(y, sigma);
    const TRates k2 = Rates(along(k1, h / 2), sigma);
    const TRates k3 = Rates(along(k2, h / 2), sigma);
    const TRates k4 = Rates(along(k3, h), sigma);
    return {y.U + h / 6 * (k1.Du + 2 * k2.Du + 2 * k3.Du + k4.Du),
            y.S + h / 6 * (k1.Ds + 2 * k2.Ds + 2 * k3.Ds + k4.Ds),
            y.V + h / 6 * (k1.Dv + 2 * k2.Dv + 2 * k3.Dv + k4.Dv)};
}

double TPreciseRide::NormalPerMass(const TOnTrack& y) const {
    const TCurvePoint c = Track.At(y.U);
    return y.V * y.V * c.Curvature() + Params.Gravity * c.Tangent().x;
}

double TPreciseRide::GravityAlong(const TOnTrack& y) const {
    return -Params.Gravity * Track.At(y.U).Tangent().y;
}

// Meant for a train at V = 0, where the curvature term drops out and the test becomes slope
// against friction: with 0.05 it holds up to a rise of 1 in 20.
bool TPreciseRide::HeldByFriction(const TOnTrack& y) const {
    return std::fabs(GravityAlong(y)) <= Params.Friction * std::fabs(NormalPerMass(y));
}

// The speed is constant, so the whole remainder is taken at once unless the chain ends within it.
// With 0.3 units left at speed 10 it uses 0.03 s and leaves the rest of the step to the track.
double TPreciseRide::AdvanceOnChain(double remaining) {
    const double v = Params.StartSpeed, target = Y.S + v * remaining;
    Y.V = v;
    if (v > 0 && target >= ChainEndS) {
        const double used = (ChainEndS - Y.S) / v;
        Distance += ChainEndS - Y.S;
        Released = true;
        EnterTrack({Track.ChainEnd(), ChainEndS, v});
        return used;
    }
    // A negative start speed backs the train to the start of the track, where the ride ends.
    // Distance is signed on the track, so going backwards lowers it.
    if (v < 0 && target <= 0) {
        Distance -= Y.S;
        Y = {0, 0, v};
        EndRide();
        return remaining;
    }
    Distance += target - Y.S;
    Y = {Track.ParamAt(target), target, v};
    NoteExtremes();
    return remaining;
}

// Tries one sub-step, looks for events at its end, cuts it back to the earliest one and only then
// commits the state, so that no situation runs past its own end.
double TPreciseRide::AdvanceOnTrack(double remaining) {
    const bool mayLeave = !Params.Constrained && !HeldOnTrack;
    // The hold covers one call only; mayLeave has already read it.
    HeldOnTrack = false;
    // The track can only push. Over a flat crest of curvature -0.4 at speed 10 the normal is -40 +
    // 32 = -8, so the train lifts off.
    if (mayLeave && NormalPerMass(Y) < 0) {
        TakeOff(Y);
        return 0;
    }
    // The exact comparison works because the Stops event below sets V to exactly 0. A train that
    // friction cannot hold goes on and rolls back or onwards.
    if (Y.V == 0 && HeldByFriction(Y)) {
        State = TSituation::Resting;
        EndRide();
        return remaining;
    }
    const TCurvePoint c = Track.At(Y.U);
    const double rate = c.Speed() > 0 ? std::fabs(Y.V) / c.Speed() : 0;
    // Fast trains on short pieces get a shorter sub-step: at speed 40, where one unit of U is 2
    // world units long, U grows by 20 per second and h is at most 0.0025 s.
    const double h = std::min({remaining, SubStep, rate > 0 ? MaxPieceFraction / rate : remaining});
    // At a standstill the train will start the way gravity pulls it, so the drag is set against
    // that direction.
    const double sigma = Y.V > 0 ? 1 : Y.V < 0 ? -1 : (GravityAlong(Y) >= 0 ? 1 : -1);
    const TOnTrack y1 = RungeKutta(Y, h, sigma);

    const double runOut = Track.RunOutStart(), end = Track.EndParam();
    enum TEvent { None, End, TakesOff, RunsOut, Stops };
    const auto crossed = [&](TEvent e, const TOnTrack& y) {
        switch (e) {
        case End:
            return y.U >= end || y.U <= 0;
        case TakesOff:
            return mayLeave && NormalPerMass(y) < 0;
        // Also a train that friction stopped there and that then moves on: the brake takes it.
        case RunsOut:
            return y.U >= runOut && y.V > 0;
        case Stops:
            return sigma * y.V <= 0;
        case None:
            break;
        }
        return false;
    };
    TEvent first = None;
    double tau = h;
    for (const TEvent e : {End, TakesOff, RunsOut, Stops}) {
        if (!crossed(e, y1)) continue;
        // Each trial time integrates afresh from Y rather than interpolating, so the state at the
        // event is a true Runge-Kutta result.
        const double at = FirstCrossing(h, [&](double t) { return crossed(e, RungeKutta(Y, t, sigma)); });
        // The test for None lets in an event found at exactly h. On a tie the one listed earlier
        // wins, so the end of the track comes before a take-off.
        if (first == None || at < tau) {
            first = e;
            tau = at;
        }
    }
    TOnTrack y = first == None ? y1 : RungeKutta(Y, tau, sigma);
    switch (first) {
    case End:
        // The crossing lies slightly past the end, so U is put back on the track and S recomputed
        // to match it.
        y.U = std::clamp(y.U, 0.0, end);
        y.S = Track.ArcLength(y.U);
        break;
    case Stops:
        y.V = 0;
        break;
    default:
        break;
    }
    // Has to come before Y is overwritten, as it needs the old arc length.
    Distance += y.S - Y.S;
    Y = y;
    NoteExtremes();
    if (first == End)
        EndRide();
    else if (first == TakesOff)
        TakeOff(Y);
    else if (first == RunsOut)
        EnterTrack(Y);
    return tau;
}

// The brake makes the speed proportional to the distance left, so both fade exponentially and the
// end is approached but not reached; CheckEnd stops the ride. From speed 10 with 20 units left the
// rate is 0.5 per second, and speed 0.5 comes after about 6 s, 1 unit short of the end.
double TPreciseRide::AdvanceInRunOut(double remaining) {
    const double gap = Track.Length() - RunOutS;
    const double rate = gap > 0 ? RunOutV / gap : 0;
    RunOutClock += remaining;
    const double fade = std::exp(-rate * RunOutClock);
    // Computed from the brake's start and its clock rather than from the last state, so the step
    // length does not affect the result.
    const double s = Track.Length() - gap * fade;
    Distance += s - Y.S;
    Y = {Track.ParamAt(s), s, RunOutV * fade};
    NoteExtremes();
    return remaining;
}

// Follows the parabola for one sub-step and looks at the height over the nearest track point: too
// high means off for good, zero or below means a landing, anything else keeps the hop going.
double TPreciseRide::AdvanceInHop(double remaining) {
    const double h = std::min(remaining, SubStep);
    double foot = FootU;
    const double height = HeightAbove(FlightPosition(FlightClock + h), foot);
    const auto heightAt = [&](double t) {
        // Each trial starts from the last accepted foot in a copy, so the bisection leaves FootU
        // alone.
        double f = FootU;
        return HeightAbove(FlightPosition(FlightClock + t), f);
    };
    if (height > Params.MaxFly) {
        const double tau = FirstCrossing(h, [&](double t) { return heightAt(t) > Params.MaxFly; });
        Distance += FlightLength(FlightClock, FlightClock + tau);
        FlightClock += tau;
        FlyOff(Params.MaxFly);
        return tau;
    }
    if (height <= 0) {
        const double tau = FirstCrossing(h, [&](double t) { return heightAt(t) <= 0; });
        Distance += FlightLength(FlightClock, FlightClock + tau);
        FlightClock += tau;
        double landing = FootU;
        HeightAbove(FlightPosition(FlightClock), landing);
        const TVec along = Track.At(landing).Tangent();
        // Only the part of the velocity along the track survives the landing: (12, -5) onto a flat
        // track goes on at 12.
        EnterTrack({landing, Track.ArcLength(landing), Dot(FlightVelocity(FlightClock), along)});
        // Set after EnterTrack. Without it a train that takes off and lands at once could repeat
        // that in vanishing slices of time.
        HeldOnTrack = tau <= h * ImmediateLanding;
        NoteExtremes();
        return tau;
    }
    Distance += FlightLength(FlightClock, FlightClock + h);
    FlightClock += h;
    FootU = foot;
    FlyHeight = height;
    NoteExtremes();
    // Past an end of the track there is nothing to land on.
    if (foot <= 0 || foot >= Track.EndParam()) FlyOff(height);
    return h;
}

// The parabola is exact, so no sub-steps are needed. Speed squared is a convex function of time,
// so the top speed of a stretch lies at one of its ends and noting the ends is enough.
double TPreciseRide::AdvanceFlying(double remaining) {
    const double end = FlightClock + remaining;
    Distance += FlightLength(FlightClock, end);
    // The ride's extremes end where the flight leaves the box, whatever the step.
    const double exit = BoxExit();
    if (exit < end) {
        // The clock visits the exit only to note the speed there. The maximum keeps it from
        // running backwards when the exit is already past.
        FlightClock = std::max(exit, FlightClock);
        NoteExtremes();
    }
    FlightClock = end;
    if (exit >= end) NoteExtremes();
    return remaining;
}

double TPreciseRide::BoxExit() const {
    const TBox& box = Track.Bounds();
    double exit = std::numeric_limits<double>::infinity();
    if (FlightW0.x > 0) exit = (box.Right - FlightP0.x) / FlightW0.x;
    // The later root of P0.y + W0.y t - g t^2 / 2 = Bottom.
    const double g = Params.Gravity, c = FlightP0.y - box.Bottom;
    // Starting level 16 units above the bottom with gravity 32, the root is 32 and the time 1 s. A
    // flight that does not move right can only leave below.
    const double disc = FlightW0.y * FlightW0.y + 2 * g * c;
    if (g > 0 && disc >= 0) exit = std::min(exit, (FlightW0.y + std::sqrt(disc)) / g);
    return exit;
}

// The brake takes only trains moving forwards; one rolling back over the last piece stays under
// gravity and friction.
void TPreciseRide::EnterTrack(const TOnTrack& y) {
    Y = y;
    FlyHeight = 0;
    if (Y.U >= Track.RunOutStart() && Y.V > 0) {
        State = TSituation::RunOut;
        RunOutS = Y.S;
        RunOutV = Y.V;
        RunOutClock = 0;
    } else {
        State = TSituation::Track;
    }
}

// Freezes the point and velocity from which the whole flight is computed. The velocity keeps the
// sign of V, and Facing remembers it so that a train flying backwards keeps its nose the right
// way.
void TPreciseRide::TakeOff(const TOnTrack& y) {
    const TCurvePoint c = Track.At(y.U);
    const TVec t = c.Tangent();
    FlightP0 = c.P;
    FlightW0 = y.V * t;
    FlightClock = 0;
    Facing = y.V >= 0 ? 1 : -1;
    FootU = y.U;
    FlyHeight = 0;
    // Must precede the FlyOff below, which replaces it.
    State = TSituation::Hop;
    // Off the underside of the track the train falls away from it: it cannot land again.
    if (t.x <= 0) FlyOff(0);
}

void TPreciseRide::FlyOff(double flyHeight) {
    State = TSituation::Flying;
    FlyHeight = flyHeight;
    FlewOff = true;
}

void TPreciseRide::EndRide() {
    Ended = true;
}

// On the track a train counts as stopped only where it is flat as well as slow, so one that turns
// back on a steeper slope rides on.
void TPreciseRide::CheckEnd() {
    switch (State) {
    case TSituation::Chain:
    case TSituation::Track: {
        const TVec t = Track.At(Y.U).Tangent();
        if (std::fabs(t.y) <= RestSlope && std::fabs(Y.V * t.x) <= RestSpeed) EndRide();
        break;
    }
    case TSituation::RunOut:
        if (Y.V <= RestSpeed) EndRide();
        break;
    case TSituation::Flying: {
        const TVec p = FlightPosition(FlightClock);
        if (p.x >= Track.Bounds().Right || p.y < Track.Bounds().Bottom) EndRide();
        break;
    }
    case TSituation::Hop:
    case TSituation::Resting:
        break;
    }
}

TVec TPreciseRide::FlightPosition(double t) const {
    return FlightP0 + t * FlightW0 + TVec{0, -Params.Gravity * t * t / 2};
}

TVec TPreciseRide::FlightVelocity(double t) const {
    return FlightW0 + TVec{0, -Params.Gravity * t};
}

// Integrates the speed over the time from t0 to t1, which is always counted as positive, unlike
// the signed distance on the track.
double TPreciseRide::FlightLength(double t0, double t1) const {
    const double half = (t1 - t0) / 2, mid = t0 + half;
    double sum = 0;
    for (size_t i = 0; i < std::size(GaussX); ++i) {
        const TVec w = FlightVelocity(mid + half * GaussX[i]);
        sum += GaussW[i] * std::hypot(w.x, w.y);
    }
    return sum * half;
}

// Finds where the line from the curve to p is perpendicular to the tangent. The result is the foot
// near the guess, so passing the last foot follows the train instead of jumping to another
// stretch. With D1 = (2, 0), no second derivative and p offset by (1, 3), the step is 2 / -4 and u
// grows by 0.5.
double TPreciseRide::Foot(TVec p, double guess) const {
    double u = guess;
    for (int i = 0; i < FootNewtonSteps; ++i) {
        const TCurvePoint c = Track.At(u);
        const TVec d = p - c.P;
        const double f = Dot(d, c.D1);
        double slope = Dot(d, c.D2) - Dot(c.D1, c.D1);
        // Here plain Newton could head for a farthest point; dropping the second derivative always
        // steps towards p along the tangent.
        if (slope >= 0) slope = -Dot(c.D1, c.D1);
        if (!(slope < 0)) break;
        const double step = f / slope;
        u = std::clamp(u - step, 0.0, Track.EndParam());
        if (std::fabs(step) < 1e-14 * (1 + u)) break;
    }
    return u;
}

// On entry foot is the guess, on return the foot found. The height is signed: positive on the left
// of the tangent, the riders' side.
double TPreciseRide::HeightAbove(TVec p, double& foot) const {
    foot = Foot(p, foot);
    const TCurvePoint c = Track.At(foot);
    const TVec t = c.Tangent();
    return Dot(p - c.P, TVec{-t.y, t.x});
}

double TPreciseRide::TrackPlace() const {
    return OnTheTrack() ? Y.S : Track.ArcLength(FootU);
}

bool TPreciseRide::OnTheTrack() const {
    return State != TSituation::Hop && State != TSituation::Flying;
}

// In the air only speed is noted. Weightless flight is 0 g, and both g extremes start at 0, so
// nothing is lost.
void TPreciseRide::NoteExtremes() {
    if (!OnTheTrack()) {
        const TVec w = FlightVelocity(FlightClock);
        Peaks.TopSpeed = std::max(Peaks.TopSpeed, std::hypot(w.x, w.y));
        return;
    }
    Peaks.TopSpeed = std::max(Peaks.TopSpeed, std::fabs(Y.V));
    const double g = GForceOnTrack();
    Peaks.GMax = std::max(Peaks.GMax, g);
    Peaks.GMin = std::min(Peaks.GMin, g);
}

double TPreciseRide::GForceOnTrack() const {
    return Params.Gravity > 0 ? NormalPerMass(Y) / Params.Gravity : 0;
}

// The minus turns y-up angles into clockwise ones: heading down along (1, -1) gives about +0.785.
// On the track the tangent is used whatever the sign of V, as the train does not turn round when
// it rolls back.
double TPreciseRide::CurrentTheta() const {
    TVec f;
    if (OnTheTrack()) {
        f = Track.At(Y.U).Tangent();
    } else {
        const TVec w = FlightVelocity(FlightClock);
        f = Facing * w;
    }
    return -std::atan2(f.y, f.x);
}

double TPreciseRide::TangentialAcceleration() const {
    switch (State) {
    case TSituation::Track: {
        const double sigma = Y.V > 0 ? 1 : Y.V < 0 ? -1 : 0;
        return Rates(Y, sigma).Dv;
    }
    case TSituation::RunOut: {
        // The derivative of the fading speed: the rate RunOutV / gap at the start equals Y.V over
        // the distance left now at every moment.
        const double gap = Track.Length() - Y.S;
        return gap > 0 ? -Y.V * Y.V / gap : 0;
    }
    default:
        return 0;
    }
}

TRunReport TPreciseRide::Report() const {
    TRunReport r;
    // Multiplied from the step count, so no rounding piles up over a long ride.
    r.RunTime = Single(static_cast<double>(Steps) * Params.TimeStep);
    r.Distance = Single(Distance);
    const double theta = CurrentTheta();
    r.Theta = Single(theta);
    r.Angle = Single(-theta * 180 / M_PI);
    r.OnChain = State == TSituation::Chain;
    r.Flying = State == TSituation::Flying;
    const double end = Track.EndParam();
    if (OnTheTrack()) {
        const TCurvePoint c = Track.At(Y.U);
        const TVec t = c.Tangent();
        r.X = Single(c.P.x);
        r.Y = Single(c.P.y);
        r.Velocity = Single(Y.V);
        r.Vx = Single(Y.V * t.x);
        r.Vy = Single(-Y.V * t.y);
        r.AccelTang = Single(TangentialAcceleration());
        r.AccelNorm = Single(Y.V * Y.V * c.Curvature());
        r.GForce = Single(GForceOnTrack());
        // At the very end of the track the product is 100, which the clamp puts into the last
        // segment, 99.
        r.Index =
            end > 0 ? std::clamp(static_cast<int32_t>(Y.U / end * PathSegments), 0, PathSegments - 1) : 0;
    } else {
        const TVec p = FlightPosition(FlightClock), w = FlightVelocity(FlightClock);
        const double speed = std::hypot(w.x, w.y);
        // The nose direction; at zero speed it falls back to level, which avoids a division by
        // zero.
        const TVec f = speed > 0 ? (Facing / speed) * w : TVec{Facing, 0};
        r.X = Single(p.x);
        r.Y = Single(p.y);
        r.Velocity = Single(Facing * speed);
        r.Vx = Single(w.x);
        r.Vy = Single(-w.y);
        r.AccelTang = Single(-Params.Gravity * f.y);
        // Gravity is the only force in flight, split here along the nose and along the normal to
        // its left.
        r.AccelNorm = Single(-Params.Gravity * f.x);
        r.GForce = 0;
        r.FlyHeight = Single(std::max(FlyHeight, 0.0));
        r.Index =
            end > 0 ? std::clamp(static_cast<int32_t>(FootU / end * PathSegments), 0, PathSegments - 1) : 0;
    }
    return r;
}

} // namespace precise
