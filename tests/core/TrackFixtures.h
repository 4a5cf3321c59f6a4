#pragma once
// Small tracks with exact numbers, built straight into a coaster's curve or path.
#include "core/U_CoasterB.h"

#include <initializer_list>

// Replaces the curve's control points (pixels).
inline void SetControlPoints(TCoaster& c, std::initializer_list<RealPoint> points) {
    while (c.Spline.PointCount() > 0)
        c.Spline.DeletePoint(c.Spline.PointCount());
    for (RealPoint p : points)
        c.Spline.AddPoint(p);
}

// Replaces the track path by these points and works out its curvature.
inline void SetPath(TCoaster& c, std::initializer_list<TPoint> points) {
    c.PathCount = 0;
    for (TPoint p : points)
        c.AddPathPoint(p.X, p.Y);
    c.ComputeCurvature();
}
