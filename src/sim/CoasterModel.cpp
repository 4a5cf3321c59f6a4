// Construction of the coaster's model, the world mapping and the parameters in world units.
#include "sim/Coaster.h"

#include "sim/Rounding.h"
#include "sim/RunReport.h"

#include <cmath>

namespace {
// Compared in double: 0.001f itself lies just above the tolerance and so counts as a change from 0.
constexpr double ChangeTolerance = 0.001;
} // namespace

// Order matters throughout: the view rectangle and the world's extent give Scale, Scale turns the
// track into pixels, and the setters further down multiply by it. Percentages use integer
// division, so a 640 by 480 view gets 32 to 608 across, 96 to 384 down and a horizon of 158.
TCoasterModel::TCoasterModel(int32_t viewWidth, int32_t viewHeight) : ViewWidth(viewWidth), ViewHeight(viewHeight) {
    Path.resize(CurveSteps);
    const int32_t w = ViewWidth, h = ViewHeight;
    ScreenLeft = static_cast<float>(w * 5 / 100);
    ScreenRight = static_cast<float>(w * 95 / 100);
    ScreenTop = static_cast<float>(h * 20 / 100);
    ScreenBottom = static_cast<float>(h * 80 / 100);
    HorizonHeight = h * 33 / 100;

    NbrCarts = 2;
    WorldLeft = 0;
    WorldRight = 1000;
    WorldBottom = 0;
    WorldTop = 200;
    // The default track: sixteen points alternating between the ground and falling peaks.
    for (int32_t i = 0; i <= 15; ++i) {
        // Points lie 62.5 world units apart, so the last one, at i = 15, stands at 937.5, short of
        // WorldRight. Odd points get heights 150, 130 and so on down to 10.
        const float x = static_cast<float>((static_cast<double>(WorldRight) - WorldLeft) * i / 16);
        const float y = (i % 2 == 1) ? static_cast<float>(160 - 10 * i) : 0.0f;
        Spline.AddPoint({x, y});
    }
    // The spline still holds world units here. The scale must be known before the loop below
    // overwrites each point with its pixel position, the form in which the model keeps its track
    // from then on.
    FitScaleToWorld();
    for (int32_t i = 1; i <= Spline.PointCount(); ++i) {
        const RealPoint p = WorldToScreen(Spline.GetPoint(i).x, Spline.GetPoint(i).y);
        Spline.SetPoint(static_cast<uint16_t>(i), p.x, p.y);
    }
    TimeStep = 0.07f;
    TimeScale = 3;
    SetCartLength(10);
    SetCartHeight(4);
    SetNbrCarts(3);
    SetVZero(10);
    SetGravity(32);
    Mass = 1000;
    Friction = 0.05f;
    // Cleared after the setters above, which mark the model as changed, so that a new model starts
    // unmodified.
    Modified = 0;
    LoopEntry = 2;
    RunSounds = 0;
    FallSounds = 1;
}

// The tighter of the two fits, so that the whole world fits the view rectangle. Whole percentages give a
// nearly straight track a view rectangle without width or height, which then does not bind.
float TCoasterModel::FitScale(float sl, float sr, float st, float sb, float wl, float wr, float wb, float wt) {
    // A world without width or height would divide by zero below.
    if (wr == wl || wt == wb) return 1;
    const float sx = SaturatedSingle((static_cast<double>(sr) - sl) / (static_cast<double>(wr) - wl));
    const float sy = SaturatedSingle((static_cast<double>(sb) - st) / (static_cast<double>(wt) - wb));
    // The flat direction has a factor of 0, which would win the minimum and leave ScreenToWorld
    // dividing by zero.
    if (sr == sl) return sy;
    if (sb == st) return sx;
    return std::min(sx, sy);
}

void TCoasterModel::FitScaleToWorld() {
    Scale = FitScale(ScreenLeft, ScreenRight, ScreenTop, ScreenBottom, WorldLeft, WorldRight, WorldBottom,
                     WorldTop);
}

// World y grows upwards and screen y downwards, hence the subtraction from ScreenBottom. In a 640
// by 480 view with the default world, Scale is min(576/1000, 288/200) = 0.576, and (500, 100) maps
// to (320, 326.4).
RealPoint TWorldMapping::WorldToScreen(float x, float y) const {
    return {static_cast<float>(ScreenLeft + (static_cast<double>(x) - WorldLeft) * Scale),
            static_cast<float>(ScreenBottom - (static_cast<double>(y) - WorldBottom) * Scale)};
}

RealPoint TWorldMapping::ScreenToWorld(float px, float py) const {
    return {static_cast<float>(WorldLeft + (static_cast<double>(px) - ScreenLeft) / Scale),
            static_cast<float>(WorldBottom + (static_cast<double>(ScreenBottom) - py) / Scale)};
}

// Built anew for each conversion, so a change of the edges or of Scale takes effect at the next
// call.
TWorldMapping TCoasterModel::Mapping() const {
    return {WorldLeft, WorldBottom, ScreenLeft, ScreenBottom, Scale};
}

RealPoint TCoasterModel::WorldToScreen(float x, float y) const {
    return Mapping().WorldToScreen(x, y);
}

RealPoint TCoasterModel::ScreenToWorld(float px, float py) const {
    return Mapping().ScreenToWorld(px, py);
}

// A difference within the tolerance is dropped entirely: the field keeps its old value and
// Modified stays as it was. For VZero and Gravity the comparison is in pixels, since their setters
// convert first.
void TCoasterModel::ChangeSingle(float& field, float value) {
    if (std::fabs(static_cast<double>(field) - value) <= ChangeTolerance) return;
    field = value;
    Modified = 1;
}

void TCoasterModel::ChangeInteger(int32_t& field, int32_t value) {
    if (field == value) return;
    field = value;
    Modified = 1;
}

// The cart's position is kept in pixels and converted on demand; x depends on CartX alone.
float TCoasterModel::GetCartWorldX() const {
    return ScreenToWorld(CartX, CartY).x;
}
float TCoasterModel::GetCartWorldY() const {
    return ScreenToWorld(CartX, CartY).y;
}


float TCoasterModel::GetVelocity() const {
    return ToWorld(Velocity, Scale);
}
// Velocity is run state rather than a parameter, so unlike SetVZero this leaves Modified alone.
void TCoasterModel::SetVelocity(float v) {
    Velocity = ToPixels(v, Scale);
}
float TCoasterModel::GetDistance() const {
    return ToWorld(Distance, Scale);
}
float TCoasterModel::GetAccelTang() const {
    return ToWorld(AccelTang, Scale);
}
void TCoasterModel::SetAccelTang(float a) {
    AccelTang = ToPixels(a, Scale);
}
float TCoasterModel::GetCartLength() const {
    return ToWorld(static_cast<float>(CartLength), Scale);
}
// Kept as whole pixels, so the getter need not return the length given: at a scale of 0.576 a
// length of 10 becomes 5.76, is stored as 6 and reads back as about 10.42.
void TCoasterModel::SetCartLength(float length) {
    ChangeInteger(CartLength, RoundHalfEven(static_cast<double>(length) * Scale));
}
float TCoasterModel::GetCartHeight() const {
    return ToWorld(static_cast<float>(CartHeight), Scale);
}
void TCoasterModel::SetCartHeight(float height) {
    ChangeInteger(CartHeight, RoundHalfEven(static_cast<double>(height) * Scale));
}
void TCoasterModel::SetNbrCarts(int32_t n) {
    AssignAndMark(NbrCarts, n);
}
float TCoasterModel::GetVZero() const {
    return ToWorld(VZero, Scale);
}
void TCoasterModel::SetVZero(float v) {
    ChangeSingle(VZero, ToPixels(v, Scale));
}
float TCoasterModel::GetGravity() const {
    return ToWorld(Gravity, Scale);
}
void TCoasterModel::SetGravity(float g) {
    ChangeSingle(Gravity, ToPixels(g, Scale));
}
// StepDelayMs also depends on the time step but is not updated here; call SetTimeScale afterwards.
void TCoasterModel::SetTimeStep(float dt) {
    ChangeSingle(TimeStep, dt);
}
void TCoasterModel::SetFriction(float f) {
    ChangeSingle(Friction, f);
}
void TCoasterModel::SetMass(float m) {
    ChangeSingle(Mass, m);
}
void TCoasterModel::SetTimeScale(float scale) {
    ChangeSingle(TimeScale, scale);
    // Recomputed even when the scale itself did not change, so that a new TimeStep is picked up. A
    // step of 0.07 at scale 3 gives 23.33, cut to 23 ms. TimeScale must not be 0.
    StepDelayMs = Trunc(static_cast<double>(TimeStep) * 1000 / TimeScale);
}
void TCoasterModel::SetConstrained(uint8_t constrained) {
    if (Constrained == constrained) return;
    Constrained = constrained;
    Modified = 1;
}
void TCoasterModel::SetHorizonHeight(int32_t h) {
    AssignAndMark(HorizonHeight, h);
}
// The edge setters neither refit Scale nor move the spline's points. A caller that shifts the view
// rectangle has to move opposite edges and the track together, as MoveTrack does.
void TCoasterModel::SetScreenLeft(float v) {
    AssignAndMark(ScreenLeft, v);
}
void TCoasterModel::SetScreenRight(float v) {
    AssignAndMark(ScreenRight, v);
}
void TCoasterModel::SetScreenTop(float v) {
    AssignAndMark(ScreenTop, v);
}
void TCoasterModel::SetScreenBottom(float v) {
    AssignAndMark(ScreenBottom, v);
}
