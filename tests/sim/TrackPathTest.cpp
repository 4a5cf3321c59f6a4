// The track path: sampling, directions and quadrants, curvature, the chain end, the walk along the
// path and the preparation of a run.
#include "TrackFixtures.h"

#include <cmath>

namespace {
PathSegment At(float x, float y) {
    return PathSegment{.X = x, .Y = y};
}

void ExpectOnSegment(const TCoasterModel& c, const TrackPosition& pos) {
    // The position's index must name an existing path entry. The comparisons are exact: a position
    // carries its segment's values, not ones worked out again.
    const PathSegment& s = c.Path[pos.Index];
    EXPECT_EQ(pos.Angle, s.Angle);
    EXPECT_EQ(pos.SinAngle, s.SinAngle);
    EXPECT_EQ(pos.CosAngle, s.CosAngle);
    EXPECT_EQ(pos.Quadrant, s.Quadrant);
    EXPECT_EQ(pos.CurveRadius, s.CurveRadius);
}
} // namespace

TEST(TrackPathTest, TheDefaultTrackGivesOneHundredAndOnePointsAndTheChainEndsAtEight) {
    TCoasterModel c(800, 305);
    StartRun(c, 5);
    // The sampling takes both ends of the curve, hence one point more than there are steps.
    ASSERT_EQ(c.PathCount, CurveSteps + 1);
    // The first and last control points, (40, 244) and (715, 236.8), truncated.
    EXPECT_EQ(c.Path[0].X, 40);
    EXPECT_EQ(c.Path[0].Y, 244);
    EXPECT_EQ(c.Path[100].X, 715);
    EXPECT_EQ(c.Path[100].Y, 236);
    for (int i = 0; i < c.PathCount; ++i) {
        EXPECT_EQ(c.Path[i].X, std::trunc(c.Path[i].X)) << i;
        EXPECT_EQ(c.Path[i].Y, std::trunc(c.Path[i].Y)) << i;
    }
    // The chain end is one past the first segment whose angle exceeds 0.2. Angles are positive
    // downwards, so the climb at the start never ends the lift; segment 7 does.
    EXPECT_EQ(c.ChainEndIndex, 8);
    EXPECT_GT(c.Path[7].Angle, 0.2f);
    for (int i = 0; i < 7; ++i)
        EXPECT_LE(c.Path[i].Angle, 0.2f) << i;
    // The last point has no segment; the two points at either end get no radius.
    EXPECT_EQ(c.Path[100].Angle, 0);
    EXPECT_EQ(c.Path[100].Length, 0);
    EXPECT_EQ(c.Path[100].Quadrant, 0);
    // A radius needs a point two places away on both sides, so it exists from index 2 to PathCount
    // - 3, here 98.
    for (int i : {0, 1, 99, 100})
        EXPECT_EQ(c.Path[i].CurveRadius, 0) << i;
    EXPECT_NE(c.Path[2].CurveRadius, 0);
    EXPECT_NE(c.Path[98].CurveRadius, 0);
}

TEST(TrackPathTest, EachSegmentGetsItsDirectionLengthAndQuadrant) {
    // Sides of 6, 8 and 10: sine and cosine are 0.8 and 0.6, the angle atan(4/3) = 0.9272952 from the x axis.
    constexpr double Pi = 3.14159265358979, Slant = 0.9272952;
    // Y grows downwards, so a falling segment has a positive angle and sine. The four axis
    // directions settle the borders: right belongs to quadrant 2, straight down and left to 3,
    // straight up to 1, and quadrant 4 holds only slanting directions.
    const struct {
        const char* Name;
        int Dx, Dy;
        double Angle, Sin, Cos;
        int32_t Quadrant;
    } directions[] = {
        {"right", 10, 0, 0, 0, 1, 2},
        {"down right", 6, 8, Slant, 0.8, 0.6, 2},
        {"straight down", 0, 10, Pi / 2, 1, 0, 3},
        {"down left", -6, 8, Pi - Slant, 0.8, -0.6, 3},
        {"left", -10, 0, Pi, 0, -1, 3},
        {"up left", -6, -8, Slant - Pi, -0.8, -0.6, 4},
        {"straight up", 0, -10, -Pi / 2, -1, 0, 1},
        {"up right", 6, -8, -Slant, -0.8, 0.6, 1},
    };
    TCoasterModel c(800, 305);
    for (const auto& d : directions) {
        SCOPED_TRACE(d.Name);
        // With two points only entry 0 has a segment, so no neighbour can affect the result.
        SetPath(c, {{100, 100}, {100 + d.Dx, 100 + d.Dy}});
        const PathSegment& s = c.Path[0];
        EXPECT_NEAR(s.Angle, d.Angle, 1e-6);
        EXPECT_NEAR(s.SinAngle, d.Sin, 1e-6);
        EXPECT_NEAR(s.CosAngle, d.Cos, 1e-6);
        // The length is compared exactly, because 36 + 64 = 100 has an exact root.
        EXPECT_EQ(s.Length, 10);
        EXPECT_EQ(s.Quadrant, d.Quadrant);
    }
}

TEST(TrackPathTest, PointsBeyondTheRightOrBottomEdgeArePulledInside) {
    TCoasterModel c(800, 305);
    SetPath(c, {{900, 400}, {800, 305}, {801, 306}, {-20, -5}});
    // Only a coordinate strictly beyond the right or bottom edge is moved, to 10 pixels inside it:
    // 801 becomes 790 while 800 stays. Negative coordinates are kept as they are.
    const TPoint expected[] = {{790, 295}, {800, 305}, {790, 295}, {-20, -5}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c.Path[i].X, expected[i].X) << i;
        EXPECT_EQ(c.Path[i].Y, expected[i].Y) << i;
    }
}

TEST(TrackPathTest, PointsOnALineHaveTheStraightRadius) {
    const struct {
        // These triangles have no area, and the radius is the product of the sides over four times
        // the area, so the straight radius stands in for a division by zero. Equal and folded-back
        // points must take the same way out.
        const char* Name;
        PathSegment P1, P2, P3;
    } lines[] = {
        {"level", At(0, 5), At(7, 5), At(20, 5)},    {"vertical", At(3, 0), At(3, 9), At(3, 30)},
        {"diagonal", At(0, 0), At(3, 4), At(6, 8)},  {"folded back", At(0, 0), At(10, 0), At(4, 0)},
        {"all equal", At(8, 8), At(8, 8), At(8, 8)},
    };
    for (const auto& l : lines)
        EXPECT_EQ(TCoasterModel::CircleRadius(l.P1, l.P2, l.P3), StraightRadius) << l.Name;
}

TEST(TrackPathTest, PointsOnACircleGiveItsRadius) {
    for (double r : {5.0, 40.0, 250.0, 2000.0}) {
        for (double step : {0.02, 0.3}) {
            SCOPED_TRACE(r);
            SCOPED_TRACE(step);
            const auto onCircle = [r](double a) {
                return At(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)));
            };
            // Three points at equal angular steps fix the circle. With r = 5 and a step of 0.02
            // they lie only about 0.1 apart, where single precision loses digits, so the allowed
            // error is relative: 0.2 % of the radius.
            const float radius =
                TCoasterModel::CircleRadius(onCircle(1), onCircle(1 + step), onCircle(1 + 2 * step));
            EXPECT_NEAR(radius, r, r * 2e-3);
        }
    }
}

TEST(TrackPathTest, ValleysHavePositiveAndCrestsNegativeRadii) {
    // An arc of radius 300 around (400, 150), sampled every 10 degrees from left to right.
    for (int side : {+1, -1}) {
        SCOPED_TRACE(side > 0 ? "valley" : "crest");
        TCoasterModel c(800, 600);
        // AddPathPoint appends, so the path has to be emptied first.
        c.PathCount = 0;
        // The angles run down from 150 to 30 so that x rises, from about 140 to 659, and give 13
        // points. The arc's centre is at (400, 300): the valley's lowest point is y = 600, exactly
        // on the bottom edge and so not pulled inside, and the crest's highest is y = 0.
        for (int deg = 150; deg >= 30; deg -= 10) {
            const double a = deg * M_PI / 180;
            c.AddPathPoint(static_cast<int32_t>(400 + 300 * std::cos(a)),
                           static_cast<int32_t>(300 + side * 300 * std::sin(a)));
        }
        c.ComputeCurvature();
        // The last point has no direction of its own, so the sign at PathCount - 3 is not the arc's.
        for (int i = 2; i <= c.PathCount - 4; ++i)
            EXPECT_NEAR(c.Path[i].CurveRadius, side * 300, 30) << i;
    }
}

TEST(TrackPathTest, TheSignOfARadiusComparesTheDirectionsTwoPointsEitherSide) {
    // Directions 0, 0.29, 0.20, 0.10, 0.46: at point 2 the direction two on (0.46) exceeds the one two
    // back (0), although the neighbours' directions fall.
    TCoasterModel c(800, 305);
    // Six points are the fewest that give two radii, at points 2 and 3. The slopes of the segments
    // are 0, 0.3, 0.2, 0.1 and 0.5, so comparing only adjacent directions would give point 2 the
    // opposite sign.
    SetPath(c, {{100, 100}, {110, 100}, {120, 103}, {130, 105}, {140, 106}, {150, 111}});
    // Points 0, 2 and 4 lie on one line: the straight radius, turned negative.
    EXPECT_EQ(c.Path[2].CurveRadius, -StraightRadius);
    // At point 3 the direction two on is the last point's 0, below 0.29. Points 1, 3 and 5 span sides of
    // sqrt(425), sqrt(436) and sqrt(1721) around an area of 10: the radius abc / 40 = 446.445, less what the
    // single-precision semi-perimeter of so flat a triangle loses.
    EXPECT_NEAR(c.Path[3].CurveRadius, 446.445, 0.1);
}

TEST(TrackPathTest, TheChainEndsOnePastTheFirstSteepSegment) {
    // A chain end of -1 means that no segment falls steeply enough, and the run then starts off
    // the chain. In the last case the 45-degree fall (0.785) is segment 0, so the chain ends at
    // index 1 and the train still starts on it.
    const struct {
        const char* Name;
        std::initializer_list<RealPoint> Track;
        int32_t ChainEnd;
        uint8_t OnChain;
    } tracks[] = {
        {"gentle climb", {{100, 200}, {600, 150}}, -1, 0},
        {"level", {{100, 200}, {600, 200}}, -1, 0},
        {"steep fall from the start", {{100, 100}, {200, 200}}, 1, 1},
    };
    for (const auto& t : tracks) {
        SCOPED_TRACE(t.Name);
        TCoasterModel c(800, 305);
        SetControlPoints(c, t.Track);
        StartRun(c, 5);
        EXPECT_EQ(c.ChainEndIndex, t.ChainEnd);
        EXPECT_EQ(c.OnChain, t.OnChain);
    }
}

TEST(TrackPathTest, LocateOnPathWalksBothWaysAndContinuesBeyondTheEnds) {
    // Segments: 40 to the right, 30 straight down, 60 to the right.
    TCoasterModel c(800, 305);
    SetPath(c, {{10, 10}, {50, 10}, {50, 40}, {110, 40}});
    // Remaining is the distance left to the end of the current segment. Going 100 forward from the
    // start uses 40 and 30 on the first two segments and 30 on the third, leaving 30 there at x =
    // 80. Beyond the last point Remaining turns negative, and before the first it exceeds the
    // segment's length: 40 + 15 = 55. The position then continues along the end segment's
    // direction.
    const struct {
        const char* Name;
        int32_t Index;
        float Remaining, D;
        bool Located;
        int32_t ExpectedIndex;
        float ExpectedRemaining, X, Y;
    } moves[] = {
        {"forward within a segment", 0, 40, 25, true, 0, 15, 35, 10},
        {"forward exactly to a segment end", 0, 40, 40, true, 0, 0, 50, 10},
        {"forward into the next segment", 0, 40, 55, true, 1, 15, 50, 25},
        {"forward across two segment ends", 0, 40, 100, true, 2, 30, 80, 40},
        {"forward past the last point", 0, 40, 150, true, 2, -20, 130, 40},
        {"backward within a segment", 2, 30, -10, true, 2, 40, 70, 40},
        {"backward exactly to a segment start", 2, 30, -30, true, 2, 60, 50, 40},
        {"backward across a segment end", 2, 30, -50, true, 1, 20, 50, 20},
        {"backward from the start", 0, 40, -15, true, 0, 55, -5, 10},
        {"backward past the first point", 1, 10, -100, true, 0, 80, -30, 10},
        {"distance 0 returns to the start", 2, 7, 0, true, 0, 7, 10, 10},
        {"no segment at the last point", 3, 0, 5, false, 3, 0, 999, 999},
        {"no segment before the first", -1, 0, -5, false, -1, 0, 999, 999},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.Name);
        // The 999 marks show that a failed call leaves the coordinates alone. A distance of 0 is a
        // special request: it goes to the first point but keeps Remaining at 7, so whoever places
        // a train there must set Remaining as well.
        TrackPosition pos{.X = 999, .Y = 999, .Index = m.Index, .Remaining = m.Remaining};
        EXPECT_EQ(c.LocateOnPath(pos, m.D), m.Located);
        EXPECT_EQ(pos.Index, m.ExpectedIndex);
        EXPECT_FLOAT_EQ(pos.Remaining, m.ExpectedRemaining);
        EXPECT_FLOAT_EQ(pos.X, m.X);
        EXPECT_FLOAT_EQ(pos.Y, m.Y);
        // After a move the direction, quadrant and radius must belong to the segment reached, not
        // to the one left.
        if (m.Located) ExpectOnSegment(c, pos);
    }
}

TEST(TrackPathTest, LocateOnPathPassesOverSegmentsOfLengthZero) {
    TCoasterModel c(800, 305);
    // Points 1 and 2 coincide, so segment 1 has no length and no direction of its own; the walk
    // must not stop on it.
    SetPath(c, {{0, 0}, {10, 0}, {10, 0}, {20, 0}});
    TrackPosition pos{.Index = 0, .Remaining = 10};
    // Of the 15, segment 0 takes 10 and segment 1 nothing, so the train is 5 into segment 2.
    ASSERT_TRUE(c.LocateOnPath(pos, 15));
    EXPECT_EQ(pos.Index, 2);
    EXPECT_FLOAT_EQ(pos.X, 15);
    // Going back 10 uses those 5 and then 5 of segment 0, which leaves x = 5 with 5 remaining.
    ASSERT_TRUE(c.LocateOnPath(pos, -10));
    EXPECT_EQ(pos.Index, 0);
    EXPECT_FLOAT_EQ(pos.X, 5);
    EXPECT_FLOAT_EQ(pos.Remaining, 5);
}

TEST(TrackPathTest, StartingARunPutsTheTrainAtTheStart) {
    TCoasterModel c(800, 305);
    // Everything is first set to values a fresh run would not have, so that a field the start
    // forgets to reset, or one it should leave alone, shows up below.
    c.RunTime = 5;
    c.Distance = 9;
    c.Flying = 1;
    c.Velocity = -3;
    c.LoopEntry = 0;
    c.CartPos.Index = 57;
    c.GForce = 2.5f;
    c.AccelTang = 1.5f;
    c.AccelNorm = -4;
    c.FlyHeight = 0.75f;
    StartRun(c, 3);

    EXPECT_EQ(c.RunTime, 0);
    EXPECT_EQ(c.Distance, 0);
    EXPECT_EQ(c.Flying, 0);
    EXPECT_EQ(c.MaxFly, 3);
    EXPECT_EQ(c.Velocity, c.VZero);
    EXPECT_EQ(c.LoopEntry, 2);
    EXPECT_EQ(c.CartPos.Index, 0);
    // The whole first segment lies ahead. Later walks count down from this value, so a wrong start
    // would shift the train for the entire run.
    EXPECT_EQ(c.CartPos.Remaining, c.Path[0].Length);
    ExpectOnSegment(c, c.CartPos);
    EXPECT_EQ(c.CartX, 40);
    EXPECT_EQ(c.CartY, 244);
    EXPECT_EQ(c.Theta, c.Path[0].Angle);
    // The first segment climbs: both components start non-negative.
    EXPECT_FLOAT_EQ(c.Vx, std::fabs(c.Path[0].CosAngle) * c.VZero);
    // The segment's sine is negative because it climbs, yet the start takes its magnitude; the
    // check below confirms that the result is above zero.
    EXPECT_FLOAT_EQ(c.Vy, std::fabs(c.Path[0].SinAngle) * c.VZero);
    EXPECT_GT(c.Vy, 0);
    EXPECT_EQ(c.OnChain, 1);
    // The next-to-last control point, 875 world units in.
    EXPECT_EQ(c.TrackEndX, 40 + 875 * 0.72f);
    // Left as they were.
    EXPECT_EQ(c.GForce, 2.5f);
    EXPECT_EQ(c.AccelTang, 1.5f);
    EXPECT_EQ(c.AccelNorm, -4);
    EXPECT_EQ(c.FlyHeight, 0.75f);
}

TEST(TrackPathTest, ATrackOfFewerThanTwoPointsHasNoSegment) {
    for (int n : {0, 1}) {
        SCOPED_TRACE(n);
        TCoasterModel c(800, 305);
        // An empty list only clears the curve, removing the default track.
        SetControlPoints(c, {});
        if (n == 1) c.Spline.AddPoint({120, 200});
        StartRun(c, 5);
        EXPECT_EQ(c.PathCount, n);
        EXPECT_EQ(c.ChainEndIndex, -1);
        EXPECT_EQ(c.OnChain, 0);
        EXPECT_EQ(c.CartX, n == 1 ? 120 : 0);
        // The walks are tried on a copy, so the model's own position stays as the start left it.
        TrackPosition pos = c.CartPos;
        EXPECT_FALSE(c.LocateOnPath(pos, 5));
        EXPECT_FALSE(c.LocateOnPath(pos, -5));
        // A distance of 0 needs only a first point, not a segment, so it succeeds with one point
        // and fails with none.
        EXPECT_EQ(c.LocateOnPath(pos, 0), n == 1);
    }
}
