#pragma once
// One report row of a ride, in the units of the reports: what the run values, the debug grid, the ride
// data, the charts and the ride report are made of.
#include <array>
#include <cstdint>

struct TRunReport {
    float RunTime = 0;  // virtual seconds
    float X = 0, Y = 0; // world units
    float Angle = 0;    // degrees above the horizon
    float Theta = 0;    // the coaster's own angle: radians, clockwise on the screen
    float Velocity = 0; // world units per second
    float Vx = 0, Vy = 0;
    float AccelTang = 0; // world units per second squared
    float AccelNorm = 0;
    float GForce = 0;   // multiples of gravity
    float Distance = 0; // world units
    // Height off the track, never below 0, in the unit of the max-fly setting: screen pixels in the
    // window's model, world units in the precise one.
    float FlyHeight = 0;
    int32_t Index = 0; // the lead cart's path segment
    uint8_t OnChain = 0, Flying = 0;
};

class TCoasterModel;
// The row of the model's present state.
TRunReport MakeRunReport(const TCoasterModel& coaster);

// The values of a report row that the debug grid and the ride data show first, in their order: time,
// place, angle, speed, accelerations, G-force and distance.
using TRowValues = std::array<float, 11>;
inline TRowValues RowValues(const TRunReport& r) {
    return {r.RunTime, r.X,         r.Y,         r.Theta,  r.Velocity, r.Vx,
            r.Vy,      r.AccelTang, r.AccelNorm, r.GForce, r.Distance};
}

// A length, speed or acceleration in screen pixels in world units, and back.
inline float ToWorld(float pixels, float scale) {
    return static_cast<float>(static_cast<double>(pixels) / scale);
}
inline float ToPixels(float world, float scale) {
    return static_cast<float>(static_cast<double>(world) * scale);
}

// The G-forces past which the reports warn (yellow) and alarm (red): strong negative G's hurt small
// blood vessels, strong positive ones black the rider out.
constexpr float GLowWarning = -2, GLowAlarm = -3;
constexpr float GHighWarning = 4.5f, GHighAlarm = 6;
