// The window's reset, step, reports and parameter controls on plain values. Each handler is the one the
// window's control runs, in the window's order, so that a ride comes out row for row as the window's.
#include "sim/RideControl.h"

#include "sim/Rounding.h"

#include <algorithm>
#include <cmath>

namespace {
// Slack for a whole number that comes back from pixels slightly off.
constexpr double WholeTolerance = 0.001;
} // namespace

// True only when the position really moved, which tells the caller whether to run the control's
// handler. A value beyond the range counts as the limit, so it is no change for a spinner already
// there.
bool TSpinner::Set(int32_t value) {
    const int32_t clamped = std::clamp(value, Min, Max);
    if (clamped == Position) return false;
    Position = clamped;
    return true;
}

// Minima start high and maxima low, so that the first row taken sets both.
void TRideExtremes::Restart() {
    for (float* min : {&VMin, &AMin, &GMin, &ThetaMin, &FlyMin})
        *min = ExtremeStart;
    for (float* max : {&VMax, &AMax, &GMax, &ThetaMax, &FlyMax})
        *max = -ExtremeStart;
}

void TRideExtremes::Take(const TRunReport& r) {
    // The references point at the members, so the loop below updates the extremes in place.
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

// The start row counts even on the chain. Later rows are left out while the chain pulls and once
// the train's place on the path reaches the run-out at TrackEndX.
bool CountsForExtremes(const TCoasterModel& c, const TRunReport& row) {
    return row.RunTime == 0 || (!c.OnChain && c.CartPos.X < c.TrackEndX);
}

int32_t WholePart(double value) {
    const int32_t nearest = RoundHalfEven(value);
    return std::fabs(value - nearest) <= WholeTolerance ? nearest : Trunc(value);
}

void TakeFriction(TCoasterModel& c, int32_t thousandths) {
    const float f = static_cast<float>(thousandths / 1000.0);
    if (f != c.Friction) c.SetFriction(f);
}

void TakeStepsPerSecond(TCoasterModel& c, int32_t n) {
    // Compared as a rounded rate, so that showing a step does not alter it: 0.07 is 14.29 steps
    // per second, shown as 14, and taking 14 keeps 0.07 instead of storing 1/14.
    if (RoundHalfEven(1 / static_cast<double>(c.TimeStep)) == n) return;
    c.SetTimeStep(static_cast<float>(1.0 / n));
    // The scale is unchanged; the call recomputes the delay from the new step.
    c.SetTimeScale(c.TimeScale);
}

namespace {
// True when the spinner rests at a limit only because the model's value lies beyond it. The
// handlers then leave the model alone: with a maximum of 50, a length of 80 shows as 50 but stays
// 80.
bool ShowsBeyondRange(const TSpinner& spinner, int32_t shown) {
    return (shown > spinner.Max && spinner.Position == spinner.Max) ||
           (shown < spinner.Min && spinner.Position == spinner.Min);
}
} // namespace

// A length that reads back as 10.42 shows as 10 and differs from it, so 10 is set again; at that
// scale it rounds to the same 6 pixels and changes nothing.
void TakeCartLength(TCoasterModel& c, const TSpinner& length) {
    const int32_t v = length.Position;
    if (c.GetCartLength() != v && !ShowsBeyondRange(length, RoundHalfEven(c.GetCartLength()))) c.SetCartLength(v);
}

void TakeCartHeight(TCoasterModel& c, const TSpinner& height) {
    const int32_t v = height.Position;
    if (c.GetCartHeight() != v && !ShowsBeyondRange(height, RoundHalfEven(c.GetCartHeight()))) c.SetCartHeight(v);
}

// Uses WholePart, as ShowProperties does for this spinner, so both judge the range by the same
// number.
void TakeVZero(TCoasterModel& c, const TSpinner& speed) {
    const int32_t v = speed.Position;
    if (c.GetVZero() != v && !ShowsBeyondRange(speed, WholePart(c.GetVZero()))) c.SetVZero(v);
}

void TakeMass(TCoasterModel& c, int32_t mass) {
    if (c.Mass != mass) c.SetMass(mass);
}

void TakeConstrained(TCoasterModel& c, bool constrained) {
    const uint8_t state = constrained ? 1 : 0;
    if (state != c.Constrained) c.SetConstrained(state);
}

// Written directly, so switching sounds does not mark the model as modified.
void TakeSoundSwitches(TCoasterModel& c, bool runSounds, bool fallSounds) {
    c.RunSounds = runSounds ? 1 : 0;
    c.FallSounds = fallSounds ? 1 : 0;
}

// The inverse of StartShiftX and StartShiftY, rounded to whole percentages. The default track in a
// 640 by 480 view gives 5, 20 and a skyline of 33 from 158 * 100 / 480 = 32.9.
TStartPlacement StartPlacementOf(const TCoasterModel& c) {
    const RealPoint first = c.Spline.GetPoint(1);
    const double w = c.ViewWidth, h = c.ViewHeight;
    return {RoundHalfEven(first.x / w * 100), RoundHalfEven((h - first.y) * 100 / h),
            RoundHalfEven(c.HorizonHeight * 100 / h)};
}

// Each control shows the model's value; its handler runs only when that changes the control. The slider
// takes the nearest position: a friction of 0.02 is 19.99999955 thousandths in single precision.
void TRideControl::ShowProperties() {
    TCoasterModel& c = Coaster;
    TRideControls& k = Controls;
    if (k.Friction.Set(RoundHalfEven(static_cast<double>(c.Friction) * 1000))) TakeFriction(c, k.Friction.Position);
    // Must precede the division on the next line; a zero step becomes ten steps per second.
    if (c.TimeStep == 0) c.TimeStep = 0.1f;
    if (k.StepsPerSecond.Set(RoundHalfEven(1 / static_cast<double>(c.TimeStep))))
        TakeStepsPerSecond(c, k.StepsPerSecond.Position);
    if (k.CartLength.Set(RoundHalfEven(c.GetCartLength()))) TakeCartLength(c, k.CartLength);
    if (k.CartHeight.Set(RoundHalfEven(c.GetCartHeight()))) TakeCartHeight(c, k.CartHeight);
    if (k.VZero.Set(WholePart(c.GetVZero()))) TakeVZero(c, k.VZero);
    k.NbrCarts.Set(c.NbrCarts);
    // The mass box holds whole numbers: when the cut value differs from the box, the handler
    // writes it back and the model loses its fraction.
    if (const int32_t mass = Trunc(c.Mass); mass != k.Mass) {
        k.Mass = mass;
        TakeMass(c, mass);
    }
    if (k.Constrained != (c.Constrained != 0)) {
        k.Constrained = c.Constrained != 0;
        TakeConstrained(c, k.Constrained);
    }
    if (k.TimeScale.Set(RoundHalfEven(c.TimeScale))) c.SetTimeScale(k.TimeScale.Position);
    // Each sound box's handler copies both boxes into the model: the falling box is read after the running
    // box's handler may have changed it.
    if (k.RunSounds != (c.RunSounds != 0)) {
        k.RunSounds = c.RunSounds != 0;
        TakeSoundSwitches(c, k.RunSounds, k.FallSounds);
    }
    if (k.FallSounds != (c.FallSounds != 0)) {
        k.FallSounds = c.FallSounds != 0;
        TakeSoundSwitches(c, k.RunSounds, k.FallSounds);
    }
    FrontEnd.ControlsShown();
}

void TRideControl::SetTimeScale(int32_t position) {
    if (Controls.TimeScale.Set(position)) Coaster.SetTimeScale(Controls.TimeScale.Position);
}

// A precise ride starts once the specified model has put the train at the start, and shows its state on
// the model.
void TRideControl::Reset() {
    FrontEnd.ResetBegins();
    Coaster.SetTimeScale(Controls.TimeScale.Position);
    // The path comes before the ride: a precise ride, too, looks up the train's place on it as
    // soon as it is constructed.
    Coaster.SamplePath();
    FrontEnd.PathSampled();
    const TCues cues = Coaster.StartRide(Controls.MaxFly.Position);
    // Whether Precise holds a ride decides which model Row and Step use, so an old one must go
    // even when the specified model rides next.
    Precise.reset();
    if (Physics == TPhysics::Precise) Precise.emplace(Coaster, Controls.MaxFly.Position);
    Coaster.PlaceTrain();
    FrontEnd.RideStarted(cues);
    Extremes.Restart();
    // Extremes and recorded rows are emptied before Report adds the start row.
    Ride.Clear(RideFrameOf(Coaster, Precise.has_value()));
    Report();
    // Keep this last: it may move the track and run a whole Reset from within, after which nothing
    // of the outer one may follow.
    ShowPlacement();
}

TRunReport TRideControl::Row() const {
    return Precise ? Precise->Report() : MakeRunReport(Coaster);
}

bool TRideControl::Step() {
    TCoasterModel& c = Coaster;
    if (!c.Running) return false;
    FrontEnd.StepBegins();
    // Braced initialisers are evaluated left to right, so the cues are read after the step that
    // raised them.
    const TStepResult step = Precise ? TStepResult{Precise->Step(), Precise->Cues()} : c.Step();
    FrontEnd.StepEnded(step.Cues, step.GoesOn);
    c.Running = step.GoesOn ? 1 : 0;
    // Zeroed before Report, so the last row of a specified ride is built from a standing train. A
    // precise ride's row comes from the ride itself.
    if (!c.Running) {
        c.SetAccelTang(0);
        c.SetVelocity(0);
    }
    Report();
    return true;
}

// Every row reaches the front end. One that does not count for the extremes comes with a null
// pointer, the others with the extremes as they stood before the row, so that a new extreme can be
// told by comparison.
void TRideControl::Report() {
    const TRunReport r = Row();
    if (Recording) Ride.Append(r, ReplayStepOf(Coaster));
    if (!CountsForExtremes(Coaster, r)) {
        FrontEnd.RowReported(r, nullptr);
        return;
    }
    const TRideExtremes before = Extremes;
    Extremes.Take(r);
    FrontEnd.RowReported(r, &before);
}

// The start spinners take the start's whole percentages: each one that changes moves the track onto them
// and resets from within, before the next spinner is set.
void TRideControl::ShowPlacement() {
    // Read once, before either spinner moves the track. A change of X also moves the track to the
    // Y spinner's old position; the saved start.Y then brings it back to its height.
    const TStartPlacement start = StartPlacementOf(Coaster);
    SetStartSpinner(Controls.XFirst, start.X, true);
    SetStartSpinner(Controls.YFirst, start.Y, false);
    Controls.Skyline.Set(start.Skyline);
    FrontEnd.PlacementShown();
}

// Sets the spinners directly, so the track stays between whole percentages if it lies there, and
// no reset follows.
void TRideControl::ShowPlacementAsItLies() {
    const TStartPlacement start = StartPlacementOf(Coaster);
    Controls.XFirst.Set(start.X);
    Controls.YFirst.Set(start.Y);
    Controls.Skyline.Set(start.Skyline);
    FrontEnd.PlacementShown();
}

// Tests only the direction of the spinner concerned; MoveStartToSpinners tests both.
bool TRideControl::StartSpinnerTakes(bool across, int32_t position) {
    const bool fits = across ? FitsAcross(Coaster, StartShiftX(Coaster, position))
                             : FitsDown(Coaster, StartShiftY(Coaster, position));
    if (!fits) FrontEnd.StartRefused(TStartRefusal::Position);
    return fits;
}

void TRideControl::SetStartSpinner(TSpinner& spinner, int32_t value, bool across) {
    const int32_t clamped = std::clamp(value, spinner.Min, spinner.Max);
    if (clamped == spinner.Position || !StartSpinnerTakes(across, clamped)) return;
    // Stored before the move, which reads both spinners' positions.
    spinner.Position = clamped;
    MoveStartToSpinners();
}

bool TRideControl::MoveStartToSpinners() {
    const float dx = StartShiftX(Coaster, Controls.XFirst.Position);
    const float dy = StartShiftY(Coaster, Controls.YFirst.Position);
    // Both directions are checked before anything moves, so a refusal leaves the track and the
    // current ride as they were.
    if (!FitsAcross(Coaster, dx) || !FitsDown(Coaster, dy)) {
        FrontEnd.StartRefused(TStartRefusal::Move);
        return false;
    }
    MoveTrack(Coaster, dx, dy);
    // The sampled path and the ride still belong to the old place, so both are made anew.
    Reset();
    return true;
}
