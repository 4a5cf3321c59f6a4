// The track curve: its ends, its straight case, the point limit and the phantom points.
#include "sim/Spline.h"

#include <gtest/gtest.h>

namespace {

// A tolerance of 0 asks for exact equality, which the tests use for points that must be stored
// unchanged.
void ExpectNear(RealPoint actual, RealPoint expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// n points at irregular places over a view-sized area.
TBSpline IrregularCurve(int n) {
    // Point 1 is (8, 77) and point 2 is (18, 114). The remainders make x step back at times, as
    // from 68 at point 8 to 66 at point 9, so no test leans on an ordered curve.
    TBSpline curve;
    for (int i = 1; i <= n; ++i)
        curve.AddPoint({static_cast<float>(7 * i + (i * i) % 13), static_cast<float>(40 + (i * 37) % 200)});
    return curve;
}

// Entries 0 to Last, the phantoms included, exactly as they were.
void ExpectEntriesAsBefore(const TBSpline& c, const decltype(TBSpline::Points)& before, int last) {
    for (int i = 0; i <= last; ++i) {
        EXPECT_EQ(c.Points[i].x, before[i].x) << i;
        EXPECT_EQ(c.Points[i].y, before[i].y) << i;
    }
}

void ExpectPhantomsReflect(const TBSpline& c) {
    // Each phantom is its inner neighbour reflected through the end point. The check needs at
    // least two control points, since with one the inner neighbour would itself be a phantom.
    const int n = c.NbrPoints;
    for (auto [phantom, end, inner] : {std::array{0, 1, 2}, std::array{n + 1, n, n - 1}}) {
        SCOPED_TRACE(phantom);
        EXPECT_FLOAT_EQ(c.GetPoint(phantom).x, 2 * c.GetPoint(end).x - c.GetPoint(inner).x);
        EXPECT_FLOAT_EQ(c.GetPoint(phantom).y, 2 * c.GetPoint(end).y - c.GetPoint(inner).y);
    }
}
} // namespace

TEST(SplineTest, TwoPointsGiveTheStraightSegmentAtUniformSpeed) {
    TBSpline curve;
    curve.AddPoint({10, 20});
    curve.AddPoint({110, 70});
    // At t = 0.25 the point must be (35, 32.5). Equal steps of t have to give equal distances,
    // which holds only if the phantoms continue the line with the same spacing.
    for (float t : {0.0f, 0.125f, 0.25f, 0.5f, 0.7f, 0.875f, 1.0f}) {
        SCOPED_TRACE(t);
        ExpectNear(curve.Evaluate(t), {10 + 100 * t, 20 + 50 * t}, 1e-4f);
    }
}

TEST(SplineTest, StartsAtTheFirstAndEndsAtTheLastControlPoint) {
    // Every permitted count is tried, so the search for the last span at t = 1 is checked up to a
    // full array.
    for (int n = 2; n <= MaxSplinePoints; ++n) {
        SCOPED_TRACE(n);
        const TBSpline curve = IrregularCurve(n);
        ExpectNear(curve.Evaluate(0), curve.GetPoint(1), 1e-3f);
        ExpectNear(curve.Evaluate(1), curve.GetPoint(n), 1e-3f);
    }
}

TEST(SplineTest, PassesNearEachControlPointAtItsParameter) {
    // Three collinear, evenly spaced points: the curve is the line, and point k is met at (k - 1) / (n - 1).
    TBSpline curve;
    for (float x : {0.0f, 60.0f, 120.0f})
        curve.AddPoint({x, 2 * x});
    // Point 2 of 3 is met at (2 - 1) / (3 - 1) = 0.5, and 0.25 is halfway along the first span.
    ExpectNear(curve.Evaluate(0.5f), {60, 120}, 1e-4f);
    ExpectNear(curve.Evaluate(0.25f), {30, 60}, 1e-4f);
}

TEST(SplineTest, FewerThanTwoPointsEvaluateToThePointOrTheOrigin) {
    TBSpline curve;
    ExpectNear(curve.Evaluate(0.5f), {0, 0}, 0);
    curve.AddPoint({33, 44});
    for (float t : {0.0f, 0.5f, 1.0f})
        ExpectNear(curve.Evaluate(t), {33, 44}, 0);
}

TEST(SplineTest, TheHundredAndFirstPointIsRefused) {
    TBSpline curve = IrregularCurve(MaxSplinePoints);
    // This copies the whole array, so a refused call that shifted points or moved a phantom before
    // giving up would show.
    const auto before = curve.Points;
    EXPECT_FALSE(curve.AddPoint({1, 1}));
    EXPECT_FALSE(curve.InsertPoint(1, {2, 2}));
    EXPECT_EQ(curve.PointCount(), MaxSplinePoints);
    // The last entry compared is one past the last control point, where the phantom stands.
    ExpectEntriesAsBefore(curve, before, MaxSplinePoints + 1);
}

TEST(SplineTest, InsertPointShiftsTheLaterPointsUp) {
    TBSpline curve = IrregularCurve(4);
    const RealPoint third = curve.GetPoint(3);
    curve.InsertPoint(3, {500, 5});
    EXPECT_EQ(curve.PointCount(), 5);
    ExpectNear(curve.GetPoint(3), {500, 5}, 0);
    ExpectNear(curve.GetPoint(4), third, 0);
    ExpectPhantomsReflect(curve);
}

TEST(SplineTest, SetPointOutsideTheControlPointsChangesNothing) {
    TBSpline curve = IrregularCurve(5);
    const auto before = curve.Points;
    // With five points, entries 0 and 6 hold the phantoms: they exist in the array but must not be
    // set or deleted as control points.
    for (uint16_t index : {uint16_t{0}, uint16_t{6}}) {
        SCOPED_TRACE(index);
        curve.SetPoint(index, 999, 999);
        curve.DeletePoint(index);
        EXPECT_EQ(curve.PointCount(), 5);
        ExpectEntriesAsBefore(curve, before, 6);
    }
}

TEST(SplineTest, AfterDeletingTheLastPointTheCurveEndsAtTheNewLastPoint) {
    TBSpline curve = IrregularCurve(6);
    // The phantom after the end has to move from entry 7 to entry 6 and be reflected anew from
    // points 5 and 4, or the curve would no longer end at point 5.
    curve.DeletePoint(6);
    EXPECT_EQ(curve.PointCount(), 5);
    ExpectPhantomsReflect(curve);
    ExpectNear(curve.Evaluate(1), curve.GetPoint(5), 1e-3f);
}

TEST(SplineTest, MovingTheFirstPointMovesThePhantomBeforeIt) {
    TBSpline curve = IrregularCurve(6);
    // Point 2 is (18, 114), so the phantom becomes (2 * -30 - 18, 2 * 300 - 114) = (-78, 486).
    curve.SetPoint(1, -30, 300);
    ExpectPhantomsReflect(curve);
    ExpectNear(curve.Evaluate(0), {-30, 300}, 1e-3f);
}

TEST(SplineTest, DeletingDownToOnePointKeepsEvaluationInsideTheArray) {
    TBSpline curve = IrregularCurve(3);
    // Deleting entry 1 twice removes two different points, because the later ones move down each
    // time.
    curve.DeletePoint(1);
    curve.DeletePoint(1);
    EXPECT_EQ(curve.PointCount(), 1);
    ExpectNear(curve.Evaluate(1), curve.GetPoint(1), 0);
    curve.DeletePoint(1);
    EXPECT_EQ(curve.PointCount(), 0);
    ExpectNear(curve.Evaluate(1), {0, 0}, 0);
}
