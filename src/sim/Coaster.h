#pragma once
// The coaster's model: track curve, world mapping, parameters, track path and the ride's state, and the
// motion step. Positions, lengths, speeds and accelerations are view pixels (y down), times virtual
// seconds, angles radians of screen directions (0 right, growing clockwise). It never draws, sleeps or
// plays: a step and a reset return the sound cues they raised, and the caller plays and paces them.
#include "sim/Geometry.h"
#include "sim/Spline.h"
#include "sim/TrackFileValues.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The number of segments in which the curve is sampled for the track path and the design drawing.
constexpr int32_t CurveSteps = 100;
// The radius that stands for a straight stretch.
constexpr float StraightRadius = 1000000.0f;

// One entry of the track path: path point i and the segment from it to point i + 1.
struct PathSegment {
    float X = 0, Y = 0;
    float Angle = 0;
    float SinAngle = 0, CosAngle = 0;
    int32_t Quadrant = 0;
    float Length = 0;
    float CurveRadius = 0;
};

// A point located on the track path.
struct TrackPosition {
    float X = 0, Y = 0;
    int32_t Index = 0;
    // Distance to the end of segment Index; above its Length before the first point, negative past the last.
    float Remaining = 0;
    int32_t Quadrant = 0;
    float CurveRadius = 0;
    float Angle = 0, SinAngle = 0, CosAngle = 0;
};

struct CartShape {
    // Rear bottom, front bottom, front top, rear top; the wheels are centred on the bottom two.
    std::array<TPoint, 4> Corners{};
    int32_t WheelRadius = 0;
};

// World units onto view pixels with one Scale (pixels per world unit), anchored at the bottom-left corners
// of the world and of the view rectangle.
struct TWorldMapping {
    float WorldLeft = 0, WorldBottom = 0;
    float ScreenLeft = 0, ScreenBottom = 0;
    float Scale = 1;
    RealPoint WorldToScreen(float x, float y) const;
    RealPoint ScreenToWorld(float px, float py) const;
};

// A sound the ride asks for: the four loops, a crash sound once (the player picks which) and silence.
enum class TCue : uint8_t { Chain, Rolling, SteepDrop, Fall, Crash, Stop };

// The cues of one step or reset, in the order they were raised.
class TCues {
  public:
    void Raise(TCue cue) {
        if (FCount < FCues.size()) FCues[FCount++] = cue;
    }
    void Clear() { FCount = 0; }
    const TCue* begin() const { return FCues.data(); }
    const TCue* end() const { return FCues.data() + FCount; }
    bool empty() const { return FCount == 0; }
    size_t size() const { return FCount; }

  private:
    // A step raises at most a drop's scream, the end of the chain, a fall and the crash or the stop.
    std::array<TCue, 4> FCues{};
    uint8_t FCount = 0;
};

struct TStepResult {
    bool GoesOn = false;
    TCues Cues;
};

class TCoasterModel {
  public:
    // The built-in default track in a view of the given size, which stays the view's size.
    TCoasterModel(int32_t viewWidth, int32_t viewHeight);

    // World mapping, anchored at the bottom-left corners of the world and of the view rectangle.
    RealPoint WorldToScreen(float x, float y) const;
    RealPoint ScreenToWorld(float px, float py) const;
    TWorldMapping Mapping() const;

    // Parameters in world units; setters track changes in Modified.
    float GetCartWorldX() const;
    float GetCartWorldY() const;
    float GetVelocity() const;
    void SetVelocity(float v);
    float GetDistance() const;
    float GetAccelTang() const;
    void SetAccelTang(float a);
    float GetCartLength() const;
    void SetCartLength(float length);
    float GetCartHeight() const;
    void SetCartHeight(float height);
    void SetNbrCarts(int32_t n);
    float GetVZero() const;
    void SetVZero(float v);
    float GetGravity() const;
    void SetGravity(float g);
    void SetTimeStep(float dt);
    void SetFriction(float f);
    void SetMass(float m);
    // Also sets StepDelayMs = TimeStep * 1000 / TimeScale, truncated.
    void SetTimeScale(float scale);
    void SetConstrained(uint8_t constrained);
    void SetHorizonHeight(int32_t h);
    void SetScreenLeft(float v);
    void SetScreenRight(float v);
    void SetScreenTop(float v);
    void SetScreenBottom(float v);

    // The tighter of the two fits of a world into a view rectangle; 1 for an empty world. A view
    // rectangle without width (or height) leaves the fit to the other direction.
    static float FitScale(float sl, float sr, float st, float sb, float wl, float wr, float wb, float wt);

    // The track path: the curve sampled into CurveSteps segments, within the view.
    void SamplePath();
    void AddPathPoint(int32_t x, int32_t y);
    void ComputeCurvature();
    static float CircleRadius(const PathSegment& p1, const PathSegment& p2, const PathSegment& p3);
    // Moves Pos by D pixels along the path (negative backwards); false when Pos names no segment.
    bool LocateOnPath(TrackPosition& pos, float d) const;

    // The train at the start of the sampled path, as a run begins; the cues of the start.
    TCues StartRide(int32_t maxFly);
    // One motion step: whether the run goes on, and the cues it raised.
    TStepResult Step();
    // Places every cart along the path (in the air, the trailing carts follow the lead cart), arms the run,
    // and gives the box of the carts with a margin for the pen. Without a sampled path, nothing.
    std::optional<TRect> PlaceTrain();

    // The view's size in pixels: the path keeps within it.
    const int32_t ViewWidth, ViewHeight;

    float CartX = 0, CartY = 0;
    int32_t CartLength = 0;
    int32_t CartHeight = 0;
    int32_t NbrCarts = 0;
    float VZero = 0;
    float Gravity = 0;
    float Velocity = 0;
    float Distance = 0;
    float AccelTang = 0;
    int32_t HorizonHeight = 0;
    float ScreenLeft = 0, ScreenRight = 0, ScreenTop = 0, ScreenBottom = 0;
    uint8_t LoopEntry = 0;
    TBSpline Spline;
    float WorldLeft = 0, WorldRight = 0, WorldBottom = 0, WorldTop = 0;
    std::vector<PathSegment> Path;
    int32_t PathCount = 0;
    int32_t ChainEndIndex = -1;
    float Scale = 1;
    float RunTime = 0;
    uint8_t Modified = 0;
    uint8_t Running = 0;
    float Mass = 0;
    float Friction = 0;
    float Theta = 0;
    float Vx = 0, Vy = 0;
    float AccelNorm = 0;
    float TimeScale = 0;
    float TimeStep = 0;
    TrackPosition CartPos;
    // Stored in the track file; the steps are paced to TimeStep / TimeScale exactly.
    int32_t StepDelayMs = 0;
    uint8_t Flying = 0;
    uint8_t Constrained = 0;
    float FlyHeight = 0;
    uint8_t OnChain = 0;
    float TrackEndX = 0;
    int32_t MaxFly = 0;
    float GForce = 0;
    uint8_t RunSounds = 0;
    uint8_t FallSounds = 0;
    // The carts as last placed, 1-based.
    std::vector<CartShape> CartShapes;
    // What the last track file read gave, which a save writes back where nothing changed it.
    TTrackFileValues FileValues;

  private:
    void FitScaleToWorld();
    void ChangeSingle(float& field, float value);
    void ChangeInteger(int32_t& field, int32_t value);
    // Stores the value and marks the coaster changed, even when the value is the same.
    template <typename T> void AssignAndMark(T& field, T value) {
        field = value;
        Modified = 1;
    }
};

// The track's start placed by percentages of the view, as the start spinners place it: how far the first
// control point lies from X percent across (Y percent up), and whether the view rectangle moved that far
// stays inside the view.
float StartShiftX(const TCoasterModel& coaster, int32_t x);
float StartShiftY(const TCoasterModel& coaster, int32_t y);
bool FitsAcross(const TCoasterModel& coaster, float dx);
bool FitsDown(const TCoasterModel& coaster, float dy);
// Moves the track and its view rectangle, so that the world coordinates of its points stay.
void MoveTrack(TCoasterModel& coaster, float dx, float dy);
