#pragma once
// The precise ride: the train on the track of world units integrated in many small Runge-Kutta steps
// within each reported step, leaving the track when the track would have to pull it, flying the exact
// parabola and landing where it meets the track again. Nothing in it depends on a view: lengths are
// world units, times seconds, y points up.
#include "sim/Coaster.h"
#include "sim/RunReport.h"
#include "sim/precise/PreciseTrack.h"

#include <array>
#include <cstdint>

namespace precise {

// The report's Index: the segment of the track divided into this many of equal parameter, as the drawn
// track path is.
constexpr int32_t PathSegments = 100;

struct TPreciseParams {
    double Gravity = 32;      // world units per second squared, downwards
    double Friction = 0.05;   // rolling friction coefficient: the drag is Friction times the normal force
    double StartSpeed = 10;   // world units per second: the chain's speed, or the start speed without one
    double TimeStep = 0.07;   // seconds between reports
    bool Constrained = false; // the track holds the train on both sides: it never leaves
    // World units: a hop that rises further than this above the track flies off for good.
    double MaxFly = 5;
    bool RunSounds = false; // chain, rolling and steep-drop sounds
    bool FallSounds = true; // the falling scream and the crash
};

// The cues of the window's model: what the front end plays.
using TSoundCue = ::TCue;
using TSoundCues = ::TCues;

enum class TSituation : uint8_t {
    Chain,   // pulled at the chain's speed
    Track,   // rolling under gravity and friction
    RunOut,  // braked to a stop at the track's end
    Hop,     // off the track, on a parabola that can land on it again
    Flying,  // off for good, on its parabola until it leaves the track's box and crashes
    Resting, // held still by friction
};

// The extremes of the ride over every sub-step, not only at the reports.
struct TRideExtremes {
    double TopSpeed = 0;
    double GMax = 0, GMin = 0;
};

class TPreciseRide {
  public:
    // The train at the start of the track, ready to ride; Cues() holds the start's cues. The track must
    // outlive the ride.
    TPreciseRide(const TPreciseTrack& track, const TPreciseParams& params);

    // Advances the ride by one TimeStep; true while it goes on. A ride that has ended stays as it is.
    bool Step();
    bool GoesOn() const { return !Ended; }

    // The ride now, in the units of the reports (world units, seconds; Theta radians clockwise on the
    // screen, Vy downwards as on the screen). FlyHeight is world units along the track's normal.
    TRunReport Report() const;
    const TSoundCues& Cues() const { return StepCues; }
    TSituation Situation() const { return State; }
    // The arc length from the track's start to the train, or in the air to the track point below it.
    double TrackPlace() const;
    const TRideExtremes& Extremes() const { return Peaks; }

  private:
    struct TOnTrack {
        double U = 0, S = 0, V = 0;
    };
    struct TRates {
        double Du = 0, Ds = 0, Dv = 0;
    };

    TRates Rates(const TOnTrack& y, double sigma) const;
    TOnTrack RungeKutta(const TOnTrack& y, double h, double sigma) const;
    // The track's push on the train per unit of mass along the riders' up; negative would be a pull.
    double NormalPerMass(const TOnTrack& y) const;
    double GravityAlong(const TOnTrack& y) const;
    bool HeldByFriction(const TOnTrack& y) const;
    double GForceOnTrack() const;
    double TangentialAcceleration() const;
    bool OnTheTrack() const;

    double AdvanceOnChain(double remaining);
    double AdvanceOnTrack(double remaining);
    double AdvanceInRunOut(double remaining);
    double AdvanceInHop(double remaining);
    double AdvanceFlying(double remaining);

    void EnterTrack(const TOnTrack& y);
    void TakeOff(const TOnTrack& y);
    void FlyOff(double flyHeight);
    void EndRide();

    TVec FlightPosition(double t) const;
    TVec FlightVelocity(double t) const;
    double FlightLength(double t0, double t1) const;
    // The flight's time at which it leaves the track's box to the right or below.
    double BoxExit() const;
    // The parameter of the track point nearest P, by Newton from Guess.
    double Foot(TVec p, double guess) const;
    double HeightAbove(TVec p, double& foot) const;

    void NoteExtremes();
    // Ends a ride that has come to rest, or whose flight has left the track's box.
    void CheckEnd();
    double CurrentTheta() const;

    const TPreciseTrack& Track;
    TPreciseParams Params;
    TSituation State = TSituation::Track;
    bool Ended = false;
    // Within the step: the chain let the train go; the train flew off for good.
    bool Released = false, FlewOff = false;
    // A hop landed as soon as it took off (where the track bends away more than the nearest point on it
    // shows, as at a cusp): the next sub-step keeps the train on the track, so that time goes on.
    bool HeldOnTrack = false;
    int64_t Steps = 0;
    double SubStep = 0;
    TOnTrack Y;
    double ChainEndS = 0;
    // The run-out's brake: where it began, at what speed, and how long ago.
    double RunOutS = 0, RunOutV = 0, RunOutClock = 0;
    // The flight: where and how fast it began, the time since, and which way the train faces (+1 when it
    // moved in the track's direction).
    TVec FlightP0, FlightW0;
    double FlightClock = 0, Facing = 1;
    double FootU = 0;
    double FlyHeight = 0;
    double Distance = 0;
    double Theta = 0;
    TSoundCues StepCues;
    TRideExtremes Peaks;
};

} // namespace precise
