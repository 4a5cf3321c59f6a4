#pragma once
// The ride controller: a ride of the model reset, stepped and reported exactly as the main window does it,
// with the positions of the window's parameter controls held as plain values. Setting a control's value
// runs the control's handler, as in the window, only when the value changes; the handlers give the value
// back to the model, so the model takes the rounding of the controls.
#include "sim/Coaster.h"
#include "sim/Physics.h"
#include "sim/RideRecorder.h"
#include "sim/RunReport.h"

#include <cstdint>
#include <optional>

// A spinner's position within its range.
struct TSpinner {
    int32_t Min, Max, Position;
    // Clamps the value to the range; true when the position changed.
    bool Set(int32_t value);
};

// The controls of the parameter pages, at the positions a fresh window gives them.
struct TRideControls {
    TSpinner CartLength{5, 50, 10};
    TSpinner CartHeight{2, 20, 4};
    TSpinner NbrCarts{1, 4, 2};
    TSpinner VZero{0, 100, 10};
    TSpinner MaxFly{0, 50, 5};
    TSpinner StepsPerSecond{1, 100, 10};
    TSpinner TimeScale{1, 10, 3};
    TSpinner XFirst{0, 100, 0};
    TSpinner YFirst{0, 100, 0};
    TSpinner Skyline{0, 100, 0};
    // Thousandths of the friction.
    TSpinner Friction{0, 500, 75};
    int32_t Mass = 1000;
    bool Constrained = false;
    bool RunSounds = false, FallSounds = true;
};

// Every minimum starts above and every maximum below anything a ride reports.
constexpr float ExtremeStart = 1000000;

// The least and greatest of each reported quantity, over the reset's values and the ride from the end of
// the chain lift to the start of the end-of-track braking.
struct TRideExtremes {
    float VMin, AMin, GMin, ThetaMin, FlyMin;
    float VMax, AMax, GMax, ThetaMax, FlyMax;
    TRideExtremes() { Restart(); }
    void Restart();
    void Take(const TRunReport& row);
};
// Whether the model's present row counts for the extremes.
bool CountsForExtremes(const TCoasterModel& coaster, const TRunReport& row);

// What each parameter control's handler gives the model from the control's position, in the window and in
// the ride controller alike: the model takes the control's rounding where the value differs from it.
void TakeFriction(TCoasterModel& coaster, int32_t thousandths);
// A new step also sets StepDelayMs anew.
void TakeStepsPerSecond(TCoasterModel& coaster, int32_t steps);
// A value beyond the spinner's range shows as the end of the range: the spinner standing there is no change
// of the user's, and the coaster keeps its value (a world a million units wide has carts of thousands).
void TakeCartLength(TCoasterModel& coaster, const TSpinner& length);
void TakeCartHeight(TCoasterModel& coaster, const TSpinner& height);
void TakeVZero(TCoasterModel& coaster, const TSpinner& v);
void TakeMass(TCoasterModel& coaster, int32_t mass);
void TakeConstrained(TCoasterModel& coaster, bool constrained);
void TakeSoundSwitches(TCoasterModel& coaster, bool runSounds, bool fallSounds);

// The start spinners' and the horizon spinner's positions for the track as it lies: whole percentages of
// the view.
struct TStartPlacement {
    int32_t X, Y, Skyline;
};
TStartPlacement StartPlacementOf(const TCoasterModel& coaster);

// A whole number shown for a value in world units: the nearest one when it lies within a thousandth, else
// the value truncated, as a spinner shows only whole numbers below it.
int32_t WholePart(double value);

class TRideControl {
  public:
    explicit TRideControl(TCoasterModel& coaster) : Coaster(coaster) {}

    // The model's parameters shown in the controls, whose handlers give them back.
    void ShowProperties();
    // The time-scale spinner set from outside, as a user sets it.
    void SetTimeScale(int32_t position);
    // Reset: the time scale applied, the path sampled, the train at the start and reported, the extremes
    // restarted, and the placement written back into the start spinners, which may move the track onto
    // whole percentages and reset once more from within.
    void Reset();
    // One step and its report; false, with nothing done, when the ride has ended.
    bool Step();
    bool Running() const { return Coaster.Running != 0; }
    // The report row of the ride's present state, of whichever model rides.
    TRunReport Row() const;

    // Moves the track and its view rectangle to the start spinners and resets; false, with nothing
    // changed, when the rectangle would then leave the view.
    bool MoveStartToSpinners();

    TCoasterModel& Coaster;
    // The model that the next reset starts.
    TPhysics Physics = TPhysics::Specified;
    TRideControls Controls;
    TRideExtremes Extremes;
    // Every report since the reset, unless Recording is off (a ride whose rows are only streamed).
    TRideRecorder Ride;
    bool Recording = true;

  private:
    void Report();
    // The precise ride since the last reset, when it is one.
    std::optional<TPreciseCoasterRide> Precise;
    void ShowPlacement();
    void SetStartSpinner(TSpinner& spinner, int32_t value, bool across);
};
