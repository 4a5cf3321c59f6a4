#pragma once
// Small tracks with exact numbers, built straight into a coaster's curve or path, and a ride to the end.
#include "sim/Coaster.h"

#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <ostream>
#include <vector>

// Cues by name in the messages of failed checks.
inline void PrintTo(TCue cue, std::ostream* os) {
    static constexpr const char* Names[] = {"Chain", "Rolling", "SteepDrop", "Fall", "Crash", "Stop"};
    *os << Names[static_cast<int>(cue)];
}

// The cues in the order they were raised, to compare as a whole.
inline std::vector<TCue> CueList(const TCues& cues) {
    return {cues.begin(), cues.end()};
}

// Adds a step's cues to those of the ride so far.
inline void AppendCues(std::vector<TCue>& ride, const TCues& cues) {
    ride.insert(ride.end(), cues.begin(), cues.end());
}

// Replaces the curve's control points (pixels).
inline void SetControlPoints(TCoasterModel& c, std::initializer_list<RealPoint> points) {
    while (c.Spline.PointCount() > 0)
        c.Spline.DeletePoint(c.Spline.PointCount());
    for (RealPoint p : points)
        c.Spline.AddPoint(p);
}

// Replaces the track path by these points and works out its curvature.
inline void SetPath(TCoasterModel& c, const std::vector<TPoint>& points) {
    c.PathCount = 0;
    for (TPoint p : points)
        c.AddPathPoint(p.X, p.Y);
    c.ComputeCurvature();
}

// Level to x = 400, then falling to the right at 3 in 4 (sin 0.6): a crest the train may leave.
inline const std::vector<TPoint> Crest = {{100, 200}, {200, 200}, {300, 200}, {400, 200}, {440, 230},
                                          {480, 260}, {520, 290}, {560, 320}, {600, 350}, {640, 380},
                                          {680, 410}, {720, 440}, {760, 470}, {800, 500}};
// Level, a drop at 45 degrees, level again to beyond the right edge of an 800-pixel view.
inline const std::vector<TPoint> SteepDrop = {{100, 100}, {200, 100}, {300, 100}, {350, 150}, {400, 200},
                                              {450, 250}, {550, 250}, {650, 250}, {750, 250}, {790, 250}};

// A run prepared as the view prepares one, without drawing: the path sampled, the train at the start.
inline TCues StartRun(TCoasterModel& c, int32_t maxFly) {
    c.SamplePath();
    return c.StartRide(maxFly);
}

// Puts the train on the path at distance s from its first point, off the chain, moving at v along
// the track; the run starts afresh.
inline void PutTrainAt(TCoasterModel& c, float s, float v) {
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

// The train at s along a path of these points, moving at v, with no run-out braking.
inline void RideOn(TCoasterModel& c, const std::vector<TPoint>& path, float s, float v) {
    SetPath(c, path);
    PutTrainAt(c, s, v);
    c.TrackEndX = 1e6f;
}

// Calls step until it tells that the run has ended; returns the number of steps, the last one included.
// A run still going after 10000 steps fails the test.
inline int StepToTheEnd(const std::function<bool()>& step) {
    constexpr int MaxSteps = 10000;
    for (int steps = 1; steps <= MaxSteps; ++steps)
        if (!step()) return steps;
    ADD_FAILURE() << "the run did not end";
    return MaxSteps;
}

// Steps the model until the run ends, passing each step's result to afterEachStep; returns the number
// of steps, the last one included.
inline int RideToTheEnd(TCoasterModel& c, const std::function<void(const TStepResult&)>& afterEachStep) {
    return StepToTheEnd([&] {
        const TStepResult step = c.Step();
        afterEachStep(step);
        return step.GoesOn;
    });
}

// The same, calling afterEachStep (if any) after each step.
inline int RideToTheEnd(TCoasterModel& c, const std::function<void()>& afterEachStep = {}) {
    return RideToTheEnd(c, [&](const TStepResult&) {
        if (afterEachStep) afterEachStep();
    });
}
