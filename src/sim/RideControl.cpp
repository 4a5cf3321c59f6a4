// The window's reset, step, reports and parameter controls on plain values. Each handler is the one the
// window's control runs, in the window's order, so that a ride comes out row for row as the window's.
#include "sim/RideControl.h"

#include "sim/Rounding.h"

#include <algorithm>
#include <cmath>

namespace {
// Every minimum starts above and every maximum below anything a ride reports.
constexpr float ExtremeStart = 1000000;
constexpr double WholeTolerance = 0.001;
} // namespace

bool TSpinner::Set(int32_t value) {
    const int32_t clamped = std::clamp(value, Min, Max);
    if (clamped == Position) return false;
    Position = clamped;
    return true;
}

void TRideExtremes::Restart() {
    for (float* min : {&VMin, &AMin, &GMin, &ThetaMin, &FlyMin})
        *min = ExtremeStart;
    for (float* max : {&VMax, &AMax, &GMax, &ThetaMax, &FlyMax})
        *max = -ExtremeStart;
}

void TRideExtremes::Take(const TRunReport& r) {
    const struct {
        float Value;
        float& Min;
        float& Max;
    } quantities[] = {{r.Angle, ThetaMin, ThetaMax},
                      {r.AccelTang, AMin, AMax},
                      {r.GForce, GMin, GMax},
                      {r.Velocity, VMin, VMax},
                      {r.FlyHeight, FlyMin, FlyMax}};
    for (const auto& q : quantities) {
        q.Max = std::max(q.Max, q.Value);
        q.Min = std::min(q.Min, q.Value);
    }
}

bool CountsForExtremes(const TCoasterModel& c, const TRunReport& row) {
    return row.RunTime == 0 || (!c.OnChain && c.CartPos.X < c.TrackEndX);
}

int32_t WholePart(double value) {
    const int32_t nearest = RoundHalfEven(value);
    return std::fabs(value - nearest) <= WholeTolerance ? nearest : Trunc(value);
}

// The slider's nearest position: a friction of 0.02 is 19.99999955 thousandths in single precision.
void TRideControl::ShowFriction() {
    if (!Controls.Friction.Set(RoundHalfEven(static_cast<double>(Coaster.Friction) * 1000))) return;
    const float f = static_cast<float>(Controls.Friction.Position / 1000.0);
    if (f != Coaster.Friction) Coaster.SetFriction(f);
}

// A new step also sets StepDelayMs anew.
void TRideControl::ShowStepsPerSecond() {
    TCoasterModel& c = Coaster;
    if (!Controls.StepsPerSecond.Set(RoundHalfEven(1 / static_cast<double>(c.TimeStep)))) return;
    const int32_t n = Controls.StepsPerSecond.Position;
    if (RoundHalfEven(1 / static_cast<double>(c.TimeStep)) == n) return;
    c.SetTimeStep(static_cast<float>(1.0 / n));
    c.SetTimeScale(c.TimeScale);
}

void TRideControl::ShowProperties() {
    TCoasterModel& c = Coaster;
    ShowFriction();
    if (c.TimeStep == 0) c.TimeStep = 0.1f;
    ShowStepsPerSecond();
    if (Controls.CartLength.Set(RoundHalfEven(c.GetCartLength()))) {
        const int32_t v = Controls.CartLength.Position;
        if (c.GetCartLength() != v) c.SetCartLength(v);
    }
    if (Controls.CartHeight.Set(RoundHalfEven(c.GetCartHeight()))) {
        const int32_t v = Controls.CartHeight.Position;
        if (c.GetCartHeight() != v) c.SetCartHeight(v);
    }
    if (Controls.VZero.Set(WholePart(c.GetVZero()))) {
        const int32_t v = Controls.VZero.Position;
        if (c.GetVZero() != v) c.SetVZero(v);
    }
    Controls.NbrCarts.Set(c.NbrCarts);
    const int32_t mass = Trunc(c.Mass);
    if (mass != Controls.Mass) {
        Controls.Mass = mass;
        if (c.Mass != mass) c.SetMass(mass);
    }
    if (Controls.Constrained != (c.Constrained != 0)) {
        Controls.Constrained = c.Constrained != 0;
        const uint8_t state = Controls.Constrained ? 1 : 0;
        if (state != c.Constrained) c.SetConstrained(state);
    }
    if (Controls.TimeScale.Set(RoundHalfEven(c.TimeScale))) c.SetTimeScale(Controls.TimeScale.Position);
    // Each sound box's handler copies both boxes into the model: the falling box is read before it is set.
    for (const auto& [box, sounds] : {std::pair{&Controls.RunSounds, &c.RunSounds}, {&Controls.FallSounds, &c.FallSounds}}) {
        if (*box == (*sounds != 0)) continue;
        *box = *sounds != 0;
        c.RunSounds = Controls.RunSounds ? 1 : 0;
        c.FallSounds = Controls.FallSounds ? 1 : 0;
    }
}

void TRideControl::SetTimeScale(int32_t position) {
    if (Controls.TimeScale.Set(position)) Coaster.SetTimeScale(Controls.TimeScale.Position);
}

void TRideControl::Reset() {
    Coaster.SetTimeScale(Controls.TimeScale.Position);
    Coaster.SamplePath();
    Coaster.StartRide(Controls.MaxFly.Position);
    Coaster.PlaceTrain();
    Extremes.Restart();
    Ride.Clear(RideFrameOf(Coaster));
    Report();
    ShowPlacement();
}

bool TRideControl::Step() {
    TCoasterModel& c = Coaster;
    if (!c.Running) return false;
    c.Running = c.Step().GoesOn ? 1 : 0;
    if (!c.Running) {
        c.SetAccelTang(0);
        c.SetVelocity(0);
    }
    Report();
    return true;
}

void TRideControl::Report() {
    const TRunReport r = MakeRunReport(Coaster);
    if (Recording) Ride.Append(r, ReplayStepOf(Coaster));
    if (CountsForExtremes(Coaster, r)) Extremes.Take(r);
}

// The start spinners take the start's whole percentages: each one that changes moves the track onto them
// and resets from within, before the next spinner is set.
void TRideControl::ShowPlacement() {
    const TCoasterModel& c = Coaster;
    const RealPoint first = c.Spline.GetPoint(1);
    const double w = c.ViewWidth, h = c.ViewHeight;
    const int32_t xStart = RoundHalfEven(first.x / w * 100);
    const int32_t yStart = RoundHalfEven((h - first.y) * 100 / h);
    SetStartSpinner(Controls.XFirst, xStart, true);
    SetStartSpinner(Controls.YFirst, yStart, false);
    Controls.Skyline.Set(RoundHalfEven(Coaster.HorizonHeight * 100 / h));
}

// A spinner refuses a position at which the view rectangle would leave the view.
void TRideControl::SetStartSpinner(TSpinner& spinner, int32_t value, bool across) {
    const int32_t clamped = std::clamp(value, spinner.Min, spinner.Max);
    if (clamped == spinner.Position) return;
    const bool fits = across ? FitsAcross(Coaster, StartShiftX(Coaster, clamped))
                             : FitsDown(Coaster, StartShiftY(Coaster, clamped));
    if (!fits) return;
    spinner.Position = clamped;
    MoveStartToSpinners();
}

bool TRideControl::MoveStartToSpinners() {
    const float dx = StartShiftX(Coaster, Controls.XFirst.Position);
    const float dy = StartShiftY(Coaster, Controls.YFirst.Position);
    if (!FitsAcross(Coaster, dx) || !FitsDown(Coaster, dy)) return false;
    MoveTrack(Coaster, dx, dy);
    Reset();
    return true;
}
