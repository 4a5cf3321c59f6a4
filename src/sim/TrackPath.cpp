// The track path: the curve sampled into a polyline whose points carry direction, length and
// curvature, the walk along it, and the start of a ride.
#include "sim/Coaster.h"

#include "sim/Rounding.h"

#include <cmath>

namespace {
constexpr int32_t PathGrowth = 50;
// A segment falling to the right more steeply than this ends the chain lift.
constexpr double ChainEndAngle = 0.2;
// Points beyond the right or bottom edge of the view are pulled back this far inside it.
constexpr int32_t EdgeInset = 10;

// The bounds are compared as floats with the stored angle, so straight up (-pi/2) is quadrant 1
// and straight down (pi/2) quadrant 3.
int32_t QuadrantOf(float angle) {
    constexpr float HalfPi = static_cast<float>(M_PI / 2);
    if (angle >= HalfPi) return 3;
    if (angle >= 0) return 2;
    if (angle >= -HalfPi) return 1;
    return 4;
}

float SpanLength(const PathSegment& a, const PathSegment& b) {
    const double dx = static_cast<double>(b.X) - a.X, dy = static_cast<double>(b.Y) - a.Y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

// Copies the direction and curvature of path entry s into pos.
void TakeSegment(TrackPosition& pos, const PathSegment& s) {
    pos.Quadrant = s.Quadrant;
    pos.CurveRadius = s.CurveRadius;
    pos.Angle = s.Angle;
    pos.SinAngle = s.SinAngle;
    pos.CosAngle = s.CosAngle;
}

} // namespace

void TCoasterModel::AddPathPoint(int32_t x, int32_t y) {
    if (static_cast<int32_t>(Path.size()) - 1 <= PathCount) Path.resize(Path.size() + PathGrowth);
    if (x > ViewWidth) x = ViewWidth - EdgeInset;
    if (y > ViewHeight) y = ViewHeight - EdgeInset;
    // A fresh entry: the last point of a path has no segment, so its direction stays 0.
    Path[PathCount] = PathSegment{.X = static_cast<float>(x), .Y = static_cast<float>(y)};
    if (PathCount > 0) {
        PathSegment& p = Path[PathCount - 1];
        p.Angle = static_cast<float>(std::atan2(static_cast<double>(y) - p.Y, static_cast<double>(x) - p.X));
        p.SinAngle = static_cast<float>(std::sin(static_cast<double>(p.Angle)));
        p.CosAngle = static_cast<float>(std::cos(static_cast<double>(p.Angle)));
        p.Quadrant = QuadrantOf(p.Angle);
        p.Length = SpanLength(p, Path[PathCount]);
    }
    ++PathCount;
}

float TCoasterModel::CircleRadius(const PathSegment& p1, const PathSegment& p2, const PathSegment& p3) {
    const float a = SpanLength(p1, p2), b = SpanLength(p2, p3), c = SpanLength(p3, p1);
    const float s = static_cast<float>((static_cast<double>(a) + b + c) / 2);
    const float q = static_cast<float>(static_cast<double>(s) * (static_cast<double>(s) - a) *
                                       (static_cast<double>(s) - b) * (static_cast<double>(s) - c));
    // Collinear points; rounded side lengths can then also make q slightly negative.
    if (!(q > 0)) return StraightRadius;
    const float k4 = static_cast<float>(4 * std::sqrt(static_cast<double>(q)));
    return static_cast<float>(static_cast<double>(a) * b * c / k4);
}

void TCoasterModel::ComputeCurvature() {
    ChainEndIndex = -1;
    for (int32_t i = 0; i < PathCount; ++i) {
        if (Path[i].Angle > ChainEndAngle && ChainEndIndex < 0) ChainEndIndex = i + 1;
        if (i >= 2 && i <= PathCount - 3) {
            Path[i].CurveRadius = CircleRadius(Path[i - 2], Path[i], Path[i + 2]);
            // Clockwise turns (crests on rightward travel) get a negative radius.
            if (Path[i + 2].Angle > Path[i - 2].Angle) Path[i].CurveRadius = -Path[i].CurveRadius;
        } else {
            Path[i].CurveRadius = 0;
        }
    }
}

bool TCoasterModel::LocateOnPath(TrackPosition& pos, float d) const {
    if (d == 0) {
        if (PathCount < 1) return false;
        pos.Index = 0;
        pos.X = Path[0].X;
        pos.Y = Path[0].Y;
        TakeSegment(pos, Path[0]);
        return true;
    }
    int32_t i = pos.Index;
    if (i < 0 || i > PathCount - 2) return false;
    float o;
    if (d > 0) {
        float r = pos.Remaining;
        while (i < PathCount - 2 && d > r) {
            d = static_cast<float>(static_cast<double>(d) - r);
            r = Path[++i].Length;
        }
        pos.Remaining = static_cast<float>(static_cast<double>(r) - d);
        o = static_cast<float>(static_cast<double>(Path[i].Length) - pos.Remaining);
    } else {
        float e = -d;
        float r = static_cast<float>(static_cast<double>(Path[i].Length) - pos.Remaining);
        while (i > 0 && e > r) {
            e = static_cast<float>(static_cast<double>(e) - r);
            r = Path[--i].Length;
        }
        o = static_cast<float>(static_cast<double>(r) - e);
        pos.Remaining = static_cast<float>(static_cast<double>(Path[i].Length) - o);
    }
    // A leftover distance on the first or last segment continues it straight beyond the path's end.
    pos.Index = i;
    pos.X = static_cast<float>(Path[i].X + static_cast<double>(o) * Path[i].CosAngle);
    pos.Y = static_cast<float>(Path[i].Y + static_cast<double>(o) * Path[i].SinAngle);
    TakeSegment(pos, Path[i]);
    return true;
}

void TCoasterModel::SamplePath() {
    PathCount = 0;
    // A curve of fewer than two control points has no length: its path is that point, or empty.
    const int32_t n = Spline.PointCount();
    const int32_t lastStep = n >= 2 ? CurveSteps : n - 1;
    for (int32_t k = 0; k <= lastStep; ++k) {
        const RealPoint p = Spline.Evaluate(static_cast<float>(static_cast<double>(k) / CurveSteps));
        AddPathPoint(Trunc(p.x), Trunc(p.y));
    }
    ComputeCurvature();
}

TCues TCoasterModel::StartRide(int32_t maxFly) {
    RunTime = 0;
    MaxFly = maxFly;
    Flying = 0;
    Velocity = VZero;
    Distance = 0;
    LoopEntry = 2;
    CartPos = TrackPosition{};
    CartPos.Remaining = PathCount >= 2 ? Path[0].Length : 0;
    LocateOnPath(CartPos, 0);
    Theta = CartPos.Angle;
    Vx = static_cast<float>(std::fabs(static_cast<double>(CartPos.CosAngle)) * Velocity);
    Vy = static_cast<float>(std::fabs(static_cast<double>(CartPos.SinAngle)) * Velocity);
    CartX = CartPos.X;
    CartY = CartPos.Y;

    TCues cues;
    OnChain = CartPos.Index < ChainEndIndex;
    if (!OnChain)
        cues.Raise(TCue::Stop);
    else if (RunSounds)
        cues.Raise(TCue::Chain);
    // Braking begins at the next-to-last control point; without one, at once.
    const uint16_t n = Spline.PointCount();
    TrackEndX = n >= 2 ? Spline.GetPoint(n - 1).x : CartPos.X;
    return cues;
}
