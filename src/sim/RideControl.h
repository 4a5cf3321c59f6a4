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

// Why a start spinner kept its position: the spinner refused the step to the new one, or the track could
// not be moved onto both spinners.
enum class TStartRefusal { Position, Move };

// What a front end shows of the ride at the controller's moments; a ride without a window does nothing.
class TRideFrontEnd {
  public:
    virtual ~TRideFrontEnd() = default;
    // A reset begins, before it applies the time scale; every reset, the nested ones too.
    virtual void ResetBegins() {}
    // The track path has been sampled.
    virtual void PathSampled() {}
    // The train stands at the start, the ride armed; the cues the start raised.
    virtual void RideStarted(const TCues&) {}
    virtual void StepBegins() {}
    // The train has moved; the cues the step raised and whether the ride goes on.
    virtual void StepEnded(const TCues&, bool) {}
    // A row reported; Before holds the extremes as they were before it, null when the row does not count
    // for them.
    virtual void RowReported(const TRunReport&, const TRideExtremes*) {}
    // The parameter controls have taken the model's values.
    virtual void ControlsShown() {}
    // The placement controls show where the track lies.
    virtual void PlacementShown() {}
    virtual void StartRefused(TStartRefusal) {}
};

// What a controller keeps for itself when its owner keeps none.
struct TOwnRideState {
    TRideControls OwnControls;
    TRideExtremes OwnExtremes;
    TRideRecorder OwnRide;
    TRideFrontEnd NoFrontEnd;
};

class TRideControl : private TOwnRideState {
  public:
    explicit TRideControl(TCoasterModel& coaster)
        : TRideControl(coaster, OwnControls, OwnExtremes, OwnRide, NoFrontEnd) {}
    // The owner's controls, extremes and recorder, which outlive the controller, shown by its front end.
    TRideControl(TCoasterModel& coaster, TRideControls& controls, TRideExtremes& extremes,
                 TRideRecorder& ride, TRideFrontEnd& frontEnd)
        : Coaster(coaster), Controls(controls), Extremes(extremes), Ride(ride), FrontEnd(frontEnd) {}
    TRideControl(const TRideControl&) = delete;
    TRideControl& operator=(const TRideControl&) = delete;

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
    // That row recorded, its extremes taken and shown, as a reset and a step report it.
    void Report();

    // Moves the track and its view rectangle to the start spinners and resets; false, with nothing
    // changed, when the rectangle would then leave the view.
    bool MoveStartToSpinners();
    // Whether a start spinner (across: the horizontal one) takes the position: not when the view rectangle
    // would then leave the view.
    bool StartSpinnerTakes(bool across, int32_t position);
    // The placement controls show where the track lies, without moving it onto their whole percentages.
    void ShowPlacementAsItLies();

    TCoasterModel& Coaster;
    // The model that the next reset starts.
    TPhysics Physics = TPhysics::Specified;
    TRideControls& Controls;
    TRideExtremes& Extremes;
    // Every report since the reset, unless Recording is off (a ride whose rows are only streamed).
    TRideRecorder& Ride;
    bool Recording = true;

  private:
    TRideFrontEnd& FrontEnd;
    // The precise ride since the last reset, when it is one.
    std::optional<TPreciseCoasterRide> Precise;
    void ShowPlacement();
    void SetStartSpinner(TSpinner& spinner, int32_t value, bool across);
};
