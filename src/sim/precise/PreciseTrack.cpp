/*
 * Builds a cubic B-spline through padded control points and converts between its parameter and arc
 * length. The constructor adds the phantom points first, since every evaluation reads them, then
 * sums speed over small spans into a cumulative table, and last scans for the chain's end. Lookups
 * in both directions pick a span from the table and refine within it using the same quadrature, so
 * they agree with each other.
 */
#include "sim/precise/PreciseTrack.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace precise {
namespace {
// Quadrature nodes per piece: the arc length table's resolution, and the span each Gauss-Legendre sum
// covers; five points on an eighth of a piece are exact to far below a float's resolution.
constexpr int NodesPerPiece = 8;
constexpr double NodeSpan = 1.0 / NodesPerPiece;
// Five-point Gauss-Legendre on [-1, 1].
constexpr std::array<double, 5> GaussX{-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831,
                                       0.9061798459386640};
constexpr std::array<double, 5> GaussW{0.2369268850561891, 0.4786286704993665, 0.5688888888888889,
                                       0.4786286704993665, 0.2369268850561891};
// A piece is scanned at this many places for the chain's end, which bisection then pins down.
constexpr int ChainScanSamples = 32;
constexpr int BisectionSteps = 60;
constexpr int NewtonSteps = 12;
// A segment falling to the right more steeply than this ends the chain lift.
constexpr double ChainEndAngle = 0.2;

// The angle is measured from the rightward direction: (5, -1.1) is at about -0.217 and counts, (5,
// -1) at about -0.197 does not.
bool FallsSteeply(TVec d1) {
    return std::atan2(d1.y, d1.x) < -ChainEndAngle;
}
} // namespace

double TCurvePoint::Speed() const {
    return std::hypot(D1.x, D1.y);
}

TVec TCurvePoint::Tangent() const {
    const double speed = Speed();
    return speed > 0 ? TVec{D1.x / speed, D1.y / speed} : TVec{1, 0};
}

double TCurvePoint::Curvature() const {
    const double speed = Speed();
    return speed > 0 ? Cross(D1, D2) / (speed * speed * speed) : 0;
}

TPreciseTrack::TPreciseTrack(std::span<const TVec> points) {
    // The lone point or nothing is stored without phantoms, so Pieces() is 0 and the table stays
    // empty.
    if (points.size() < 2) {
        Points.assign(points.begin(), points.end());
        return;
    }
    const size_t n = points.size();
    Points.reserve(n + 2);
    // Mirroring the second point in the first makes the curve start exactly there: for 0 and 6 the
    // phantom is -6 and (-6 + 4 * 0 + 6) / 6 = 0. The second derivative vanishes there too, so the
    // ends have no curvature.
    Points.push_back(2.0 * points[0] - points[1]);
    Points.insert(Points.end(), points.begin(), points.end());
    Points.push_back(2.0 * points[n - 1] - points[n - 2]);

    Box = {points[0].x, points[0].x, points[0].y, points[0].y};
    for (const TVec p : points)
        Box = {std::min(Box.Left, p.x), std::max(Box.Right, p.x), std::min(Box.Bottom, p.y),
               std::max(Box.Top, p.y)};

    const int nodes = Pieces() * NodesPerPiece;
    Cumulative.assign(nodes + 1, 0.0);
    for (int k = 0; k < nodes; ++k)
        Cumulative[k + 1] = Cumulative[k] + ArcLengthFromNode(k, (k + 1) * NodeSpan);
    ChainEndParam = FindChainEnd();
}

TCurvePoint TPreciseTrack::At(double u) const {
    if (!Valid()) return {Points.empty() ? TVec{} : Points.front(), {}, {}};
    u = std::clamp(u, 0.0, EndParam());
    // The end parameter belongs to the last piece at t = 1; a piece of its own would read past the
    // points. With 3 pieces, u = 3 gives k = 2.
    const int k = std::min(static_cast<int>(u), Pieces() - 1);
    const double t = u - k, t2 = t * t, t3 = t2 * t, r = 1 - t;
    const std::array<double, 4> b{r * r * r / 6, (3 * t3 - 6 * t2 + 4) / 6,
                                  (-3 * t3 + 3 * t2 + 3 * t + 1) / 6, t3 / 6};
    // The derivatives of b by t; since a piece is one unit of u long, they are derivatives by u as
    // well.
    const std::array<double, 4> b1{-r * r / 2, 1.5 * t2 - 2 * t, -1.5 * t2 + t + 0.5, t2 / 2};
    const std::array<double, 4> b2{r, 3 * t - 2, 1 - 3 * t, t};
    TCurvePoint c;
    for (int j = 0; j < 4; ++j) {
        const TVec q = Points[k + j];
        c.P = c.P + b[j] * q;
        c.D1 = c.D1 + b1[j] * q;
        c.D2 = c.D2 + b2[j] * q;
    }
    return c;
}

// Expects u within the span that starts at node: a longer reach would lose accuracy and could
// cross a joint between pieces.
double TPreciseTrack::ArcLengthFromNode(int node, double u) const {
    const double a = node * NodeSpan, half = (u - a) / 2, mid = a + half;
    double sum = 0;
    for (size_t i = 0; i < GaussX.size(); ++i)
        sum += GaussW[i] * At(mid + half * GaussX[i]).Speed();
    return sum * half;
}

double TPreciseTrack::ArcLength(double u) const {
    if (!Valid()) return 0;
    u = std::clamp(u, 0.0, EndParam());
    // u = 2.3 falls in node 18, which starts at 2.25. The minimum keeps the end of the track in
    // the last span.
    const int node = std::min(static_cast<int>(u * NodesPerPiece), static_cast<int>(Cumulative.size()) - 2);
    return Cumulative[node] + ArcLengthFromNode(node, u);
}

// Inverts ArcLength: the table gives the span, a straight line through it the first guess, and
// Newton the rest, with the speed as the derivative of arc length.
double TPreciseTrack::ParamAt(double s) const {
    if (!Valid()) return 0;
    s = std::clamp(s, 0.0, Length());
    const auto above = std::upper_bound(Cumulative.begin(), Cumulative.end(), s);
    // upper_bound finds the first entry beyond s, so the one before it starts the span. For s
    // equal to the length there is none beyond, and the clamp chooses the last span.
    const int node = std::clamp(static_cast<int>(above - Cumulative.begin()) - 1, 0,
                                static_cast<int>(Cumulative.size()) - 2);
    const double lo = node * NodeSpan, hi = lo + NodeSpan;
    const double span = Cumulative[node + 1] - Cumulative[node];
    double u = span > 0 ? lo + NodeSpan * (s - Cumulative[node]) / span : lo;
    // Newton on the arc length, kept within the node's span where it is monotonic.
    for (int i = 0; i < NewtonSteps; ++i) {
        const double speed = At(u).Speed();
        // Where the curve stands still, as with coinciding points, the current guess is kept
        // instead of dividing by zero.
        if (!(speed > 0)) break;
        const double step = (Cumulative[node] + ArcLengthFromNode(node, u) - s) / speed;
        u = std::clamp(u - step, lo, hi);
        if (std::fabs(step) < 1e-15 * (1 + u)) break;
    }
    return u;
}

// Keeps the last sample that was not steep, so the bisection starts with the change bracketed
// between it and the first steep one.
double TPreciseTrack::FindChainEnd() const {
    const int samples = Pieces() * ChainScanSamples;
    double before = 0;
    if (FallsSteeply(At(0).D1)) return 0;
    for (int i = 1; i <= samples; ++i) {
        const double u = static_cast<double>(i) / ChainScanSamples;
        if (!FallsSteeply(At(u).D1)) {
            before = u;
            continue;
        }
        double lo = before, hi = u;
        for (int j = 0; j < BisectionSteps; ++j) {
            const double mid = (lo + hi) / 2;
            (FallsSteeply(At(mid).D1) ? hi : lo) = mid;
        }
        // hi is a place already found to fall steeply, so the chain lets go on the falling side of
        // the limit.
        return hi;
    }
    // Zero serves both for a track that starts steep and for one that never gets steep; the ride
    // takes either as having no chain.
    return 0;
}

} // namespace precise
