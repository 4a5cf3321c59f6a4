#pragma once
// Small tracks with exact numbers, built straight into a coaster's curve or path, and a ride to the end.
#include "view/U_CoasterB.h"

#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

// Replaces the curve's control points (pixels).
inline void SetControlPoints(TCoaster& c, std::initializer_list<RealPoint> points) {
    while (c.Spline.PointCount() > 0)
        c.Spline.DeletePoint(c.Spline.PointCount());
    for (RealPoint p : points)
        c.Spline.AddPoint(p);
}

// Replaces the track path by these points and works out its curvature.
inline void SetPath(TCoaster& c, const std::vector<TPoint>& points) {
    c.PathCount = 0;
    for (TPoint p : points)
        c.AddPathPoint(p.X, p.Y);
    c.ComputeCurvature();
}

// Puts the train on the path at distance s from its first point, off the chain, moving at v along
// the track; the run starts afresh.
inline void PlaceTrain(TCoaster& c, float s, float v) {
    c.CartPos = TrackPosition{.Remaining = c.Path[0].Length};
    c.LocateOnPath(c.CartPos, 0);
    if (s != 0) c.LocateOnPath(c.CartPos, s);
    c.CartX = c.CartPos.X;
    c.CartY = c.CartPos.Y;
    c.Theta = c.CartPos.Angle;
    c.Velocity = v;
    c.Vx = v * c.CartPos.CosAngle;
    c.Vy = v * c.CartPos.SinAngle;
    c.ChainEndIndex = -1;
    c.OnChain = 0;
    c.Flying = 0;
    c.LoopEntry = 2;
    c.RunTime = 0;
    c.Distance = 0;
}

// Steps until the run ends, calling afterEachStep after each step; returns the number of steps, the
// last one included. A run still going after 10000 steps fails the test.
inline int RideToTheEnd(TCoaster& c, const std::function<void()>& afterEachStep = {}) {
    constexpr int MaxSteps = 10000;
    for (int steps = 1; steps <= MaxSteps; ++steps) {
        const bool goesOn = c.MoveCart();
        if (afterEachStep) afterEachStep();
        if (!goesOn) return steps;
    }
    ADD_FAILURE() << "the run did not end";
    return MaxSteps;
}
