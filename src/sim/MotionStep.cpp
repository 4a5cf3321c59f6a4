// One step of the ride: the train moves along the track path under gravity and rolling friction, and
// hops off crests or flies off for good.
#include "sim/Coaster.h"

#include <cmath>

namespace {
// 40 degrees: passing it downwards starts the scream of a steep drop, passing it upwards ends it.
constexpr double SteepDropAngle = 0.6981317;
// A train on a stretch flatter than this and slower than RestSpeed has come to rest.
constexpr double RestSlope = 0.2;
constexpr double RestSpeed = 0.5;

bool IsUpright(int32_t quadrant) {
    return quadrant == 1 || quadrant == 2;
}

// Where the train would be after the step if nothing held it, vertically only (y down).
struct FreeFall {
    float vyfree;
    float dy;
    float yfree;
};

FreeFall PredictFreeFall(double g, double dt, float vy, float y) {
    FreeFall f;
    f.vyfree = static_cast<float>(g * dt + vy);
    // The trapezoidal rule on the vertical velocity.
    f.dy = static_cast<float>(0.5 * dt * (static_cast<double>(vy) + f.vyfree));
    f.yfree = static_cast<float>(static_cast<double>(y) + f.dy);
    return f;
}

// A step of length 0 leaves the train where it is: LocateOnPath would put it back at the start.
bool MoveAlongPath(TCoasterModel& c, float d) {
    if (d != 0) return c.LocateOnPath(c.CartPos, d);
    return c.CartPos.Index >= 0 && c.CartPos.Index <= c.PathCount - 2;
}

void CueSteepDrop(TCoasterModel& c, double theta, TCues& cues) {
    if (!c.RunSounds) return;
    if (theta < SteepDropAngle && SteepDropAngle < c.CartPos.Angle)
        cues.Raise(TCue::SteepDrop);
    else if (c.CartPos.Angle < SteepDropAngle && SteepDropAngle < theta)
        cues.Raise(TCue::Rolling);
}

// Remembers how the train entered leftward travel: 1 curling under from a fall, 0 climbing into a loop.
void TrackLoopEntry(TCoasterModel& c, int32_t q0) {
    const int32_t q = c.CartPos.Quadrant;
    if (q == 3 && q0 == 2)
        c.LoopEntry = 1;
    else if (q == 4 && q0 == 1)
        c.LoopEntry = 0;
    else if (q != 3 && q != 4)
        c.LoopEntry = 2;
}

// From the speed and angle the step began with; a crest (negative radius) lowers an upright G-force.
void ComputeGForce(TCoasterModel& c, double v, double theta, double g) {
    const double r = c.CartPos.CurveRadius;
    const bool upright = IsUpright(c.CartPos.Quadrant);
    if (r != 0 && g <= 0) {
        c.GForce = 0;
    } else if (r != 0) {
        const double cosTheta = std::fabs(std::cos(theta));
        const double bend = v * v / (g * r);
        if (upright)
            c.GForce = static_cast<float>(cosTheta + bend);
        else if (c.LoopEntry == 1)
            c.GForce = static_cast<float>(-std::fabs(bend) - cosTheta);
        else
            c.GForce = static_cast<float>(std::fabs(bend) - cosTheta);
    }
    if (!c.Constrained && upright && c.GForce < 0) c.GForce = 0;
}

// Leaves the track when upright below the free-fall position or inverted with negative G: a hop when
// it can land again, else flying for good. True when it left.
bool LeaveTrack(TCoasterModel& c, const FreeFall& fall, double dt, TCues& cues) {
    const bool upright = IsUpright(c.CartPos.Quadrant);
    const bool leaves = upright ? c.FlyHeight > 0 : c.GForce < 0;
    if (c.Constrained || !leaves) return false;
    c.CartY = fall.yfree;
    c.CartX = static_cast<float>(c.CartX + c.Velocity * dt);
    c.Vy = fall.vyfree;
    const bool crashes = upright ? c.FlyHeight > c.MaxFly : c.FlyHeight < 0;
    if (crashes) {
        c.Flying = 1;
        if (c.FallSounds) cues.Raise(TCue::Fall);
    } else {
        c.Theta = c.CartPos.Angle;
        c.CartX = c.CartPos.X;
    }
    return true;
}

// Past the next-to-last control point the train brakes so that it stops at the last path point.
float BrakeInRunOut(TCoasterModel& c, double dt) {
    const double lastX = c.Path[c.PathCount - 1].X;
    const float n = c.Velocity == 0 ? 0.0f : static_cast<float>((lastX - c.CartPos.X) / c.Velocity / dt);
    if (n >= 1)
        c.Velocity = static_cast<float>(static_cast<double>(c.Velocity) * (static_cast<double>(n) - 1) / n);
    return c.Velocity;
}

// Gravity along the track and rolling friction against the motion of the previous step.
float Accelerate(TCoasterModel& c, double v, double g, double dt) {
    const TrackPosition& pos = c.CartPos;
    const double s = c.Vx >= 0 ? 1 : -1;
    c.AccelTang = static_cast<float>((pos.SinAngle - s * c.Friction * std::fabs(pos.CosAngle)) * g);
    const double r = pos.CurveRadius;
    c.AccelNorm = (r != 0 && r < StraightRadius) ? static_cast<float>(v * v / r) : 0.0f;
    return static_cast<float>(c.AccelTang * dt + v);
}

void RollOnTrack(TCoasterModel& c, float ytrack, double v, double g, double dt) {
    c.Theta = c.CartPos.Angle;
    c.CartX = c.CartPos.X;
    c.CartY = ytrack;
    const float vnew = c.CartPos.X >= c.TrackEndX ? BrakeInRunOut(c, dt) : Accelerate(c, v, g, dt);
    c.Vx = static_cast<float>(static_cast<double>(vnew) * c.CartPos.CosAngle);
    c.Vy = static_cast<float>(static_cast<double>(vnew) * c.CartPos.SinAngle);
    c.Velocity = vnew;
}

// The train is not flying and its position was moved along the path.
void StepOnTrack(TCoasterModel& c, float v, float theta, int32_t q0, const FreeFall& fall, double g, double dt,
                 TCues& cues) {
    CueSteepDrop(c, theta, cues);
    TrackLoopEntry(c, q0);
    ComputeGForce(c, v, theta, g);
    const float ytrack = c.CartPos.Y;
    // The chain pulls the train at the speed it started with.
    if (c.CartPos.Index < c.ChainEndIndex) {
        c.CartY = ytrack;
        c.CartX = c.CartPos.X;
        c.Theta = c.CartPos.Angle;
        return;
    }
    if (c.OnChain) {
        c.OnChain = 0;
        if (c.RunSounds) cues.Raise(TCue::Rolling);
    }
    c.FlyHeight = static_cast<float>(static_cast<double>(ytrack) - fall.yfree);
    if (LeaveTrack(c, fall, dt, cues)) return;
    RollOnTrack(c, ytrack, v, g, dt);
}

// A flying train rides until it leaves the view and crashes; one on the track until it leaves the
// view or comes to rest.
bool RunGoesOn(const TCoasterModel& c, TCues& cues) {
    if (c.Flying) {
        const bool inView = c.CartX < c.ScreenRight && c.CartY <= c.ScreenBottom;
        if (!inView && c.FallSounds) cues.Raise(TCue::Crash);
        return inView;
    }
    const bool inView = c.CartX < c.ScreenRight - 1.0 && c.CartX >= c.ScreenLeft - 1.0;
    const bool moving = std::fabs(c.CartPos.SinAngle) > RestSlope || std::fabs(c.Vx) > RestSpeed;
    if (!(inView && moving)) cues.Raise(TCue::Stop);
    return inView && moving;
}
} // namespace

TStepResult TCoasterModel::Step() {
    TStepResult result;
    const double dt = TimeStep, g = Gravity;
    const float v = Velocity, theta = Theta;

    RunTime = static_cast<float>(RunTime + dt);
    // The full gravity enters the distance, not the tangential acceleration.
    const float d = static_cast<float>(((static_cast<double>(v) + v) + g * dt) / 2 * dt);
    Distance = static_cast<float>(static_cast<double>(Distance) + d);
    const FreeFall fall = PredictFreeFall(g, dt, Vy, CartY);
    const int32_t q0 = CartPos.Quadrant;
    const bool located = MoveAlongPath(*this, d);

    if (Flying) {
        CartY = fall.yfree;
        Vy = fall.vyfree;
        CartX = static_cast<float>(CartX + Vx * dt);
        GForce = 0;
    } else if (located) {
        StepOnTrack(*this, v, theta, q0, fall, g, dt, result.Cues);
    }
    result.GoesOn = RunGoesOn(*this, result.Cues);
    return result;
}
