#pragma once
// The track of the precise ride: the uniform cubic B-spline of the control points in world units (y up),
// evaluated with its derivatives, with its arc length. Parameter u runs from 0 at the first control point
// to n - 1 at the last, one unit per piece; a phantom point beyond each end makes the curve start and end
// at the end points, as the drawn track does.
#include <algorithm>
#include <span>
#include <vector>

namespace precise {

struct TVec {
    double x = 0, y = 0;
};

inline TVec operator+(TVec a, TVec b) {
    return {a.x + b.x, a.y + b.y};
}
inline TVec operator-(TVec a, TVec b) {
    return {a.x - b.x, a.y - b.y};
}
inline TVec operator*(double k, TVec a) {
    return {k * a.x, k * a.y};
}
inline double Dot(TVec a, TVec b) {
    return a.x * b.x + a.y * b.y;
}
inline double Cross(TVec a, TVec b) {
    return a.x * b.y - a.y * b.x;
}

// The curve at one parameter: the point and its first two derivatives by u.
struct TCurvePoint {
    TVec P, D1, D2;
    double Speed() const;     // |dP/du|, world units per unit of u
    TVec Tangent() const;     // unit, in the direction of growing u
    double Curvature() const; // signed: positive turning counterclockwise (to the left of the tangent)
};

struct TBox {
    double Left = 0, Right = 0, Bottom = 0, Top = 0;
};

class TPreciseTrack {
  public:
    // At least two control points, in track order; fewer give a track without length (Valid false).
    explicit TPreciseTrack(std::span<const TVec> points);

    bool Valid() const { return Pieces() > 0; }
    int Pieces() const { return std::max(static_cast<int>(Points.size()) - 3, 0); }
    double EndParam() const { return Pieces(); }
    double Length() const { return Cumulative.empty() ? 0 : Cumulative.back(); }

    // u is clamped to 0..EndParam(); a track without length is its lone point, or the origin.
    TCurvePoint At(double u) const;
    // The arc length from the start to u.
    double ArcLength(double u) const;
    // The u at arc length s, clamped to the track.
    double ParamAt(double s) const;

    // Where the chain lift ends: the first u at which the track falls more steeply than 0.2 rad to the
    // right (or points downwards to the left), 0 for a track without such a place (no chain).
    double ChainEnd() const { return ChainEndParam; }
    // Where the run-out brake takes over: the next-to-last control point's piece boundary.
    double RunOutStart() const { return Pieces() - 1.0; }
    // The control points' bounding box.
    const TBox& Bounds() const { return Box; }

  private:
    double ArcLengthFromNode(int node, double u) const;
    double FindChainEnd() const;

    std::vector<TVec> Points;       // phantom, the control points, phantom; or the lone point
    std::vector<double> Cumulative; // arc length at every quadrature node
    double ChainEndParam = 0;
    TBox Box;
};

} // namespace precise
