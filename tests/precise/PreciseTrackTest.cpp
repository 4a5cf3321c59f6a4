// The precise track: the curve is the program's B-spline of the control points, its derivatives and
// curvature agree with the curve itself, and its arc length and its inverse are accurate.
#include "PreciseFixtures.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
using precise::TPreciseTrack;
using precise::TVec;

// The curve as the drawn track defines it: point j of the padded list is centred at parameter j - 1, its
// weight 2/3 - d^2 + d^3/2 within 1 and (2 - d)^3 / 6 within 2 of it.
TVec DefiningCurve(const std::vector<TVec>& points, double u) {
    const size_t n = points.size();
    std::vector<TVec> padded{2.0 * points[0] - points[1]};
    padded.insert(padded.end(), points.begin(), points.end());
    padded.push_back(2.0 * points[n - 1] - points[n - 2]);
    TVec sum;
    for (size_t j = 0; j < padded.size(); ++j) {
        const double d = std::fabs(u - (static_cast<double>(j) - 1));
        const double w = d < 1   ? 2.0 / 3 - d * d + d * d * d / 2
                         : d < 2 ? (2 - d) * (2 - d) * (2 - d) / 6
                                 : 0;
        sum = sum + w * padded[j];
    }
    return sum;
}

// The length of the curve as a polyline of many short chords.
double ChordLength(const TPreciseTrack& track, double u1, int chords) {
    double length = 0;
    TVec before = track.At(0).P;
    for (int i = 1; i <= chords; ++i) {
        const TVec p = track.At(u1 * i / chords).P;
        length += std::hypot(p.x - before.x, p.y - before.y);
        before = p;
    }
    return length;
}

class PreciseTrackTest : public testing::TestWithParam<TTrackFixture> {};
} // namespace

TEST_P(PreciseTrackTest, TheCurveIsTheProgramsSplineAndItsDerivativesAgree) {
    const std::vector<TVec>& points = GetParam().Points;
    const TPreciseTrack track(points);
    ASSERT_EQ(track.Pieces(), static_cast<int>(points.size()) - 1);
    EXPECT_NEAR(track.At(0).P.x, points.front().x, 1e-9);
    EXPECT_NEAR(track.At(track.EndParam()).P.y, points.back().y, 1e-9);
    constexpr double h = 1e-5;
    for (double u = 0.013; u < track.EndParam() - h; u += 0.173) {
        SCOPED_TRACE(u);
        const precise::TCurvePoint c = track.At(u);
        const TVec expected = DefiningCurve(points, u);
        EXPECT_NEAR(c.P.x, expected.x, 1e-9);
        EXPECT_NEAR(c.P.y, expected.y, 1e-9);
        const TVec ahead = track.At(u + h).P, behind = track.At(u - h).P;
        EXPECT_NEAR(c.D1.x, (ahead.x - behind.x) / (2 * h), 1e-5 * (1 + std::fabs(c.D1.x)));
        EXPECT_NEAR(c.D1.y, (ahead.y - behind.y) / (2 * h), 1e-5 * (1 + std::fabs(c.D1.y)));
        // The curvature is the turn of the tangent per unit of length.
        const TVec ta = track.At(u + h).Tangent(), tb = track.At(u - h).Tangent();
        const double turn = std::atan2(precise::Cross(tb, ta), precise::Dot(tb, ta));
        const double length = track.ArcLength(u + h) - track.ArcLength(u - h);
        EXPECT_NEAR(c.Curvature(), turn / length, 1e-5 * (1 + std::fabs(c.Curvature())));
    }
}

TEST_P(PreciseTrackTest, ArcLengthMatchesFineChordsAndPlacesBackExactly) {
    const TPreciseTrack track(GetParam().Points);
    const double half = track.EndParam() / 2;
    EXPECT_NEAR(track.ArcLength(half), ChordLength(track, half, 400000), 1e-7 * track.Length());
    EXPECT_NEAR(track.Length(), ChordLength(track, track.EndParam(), 400000), 1e-7 * track.Length());
    for (double s = 0; s <= track.Length(); s += track.Length() / 97) {
        SCOPED_TRACE(s);
        EXPECT_NEAR(track.ArcLength(track.ParamAt(s)), s, 1e-9 * track.Length());
    }
}

TEST_P(PreciseTrackTest, TheChainEndsWhereTheTrackFirstFallsSteeply) {
    const TPreciseTrack track(GetParam().Points);
    const double end = track.ChainEnd();
    ASSERT_GT(end, 0);
    const TVec at = track.At(end).D1;
    EXPECT_NEAR(std::atan2(at.y, at.x), -0.2, 1e-9);
    for (double u = 0; u < end; u += end / 1000) {
        const TVec d = track.At(u).D1;
        EXPECT_GE(std::atan2(d.y, d.x), -0.2) << u;
    }
}

INSTANTIATE_TEST_SUITE_P(Tracks, PreciseTrackTest, testing::ValuesIn(AllTracks()),
                         [](const auto& info) { return info.param.Name; });

TEST(PreciseTrackShapes, CollinearPointsGiveAStraightTrackOfTheirLength) {
    const TPreciseTrack track(std::vector<TVec>{{0, 40}, {30, 20}, {60, 0}});
    EXPECT_NEAR(track.Length(), std::hypot(60, 40), 1e-10);
    EXPECT_NEAR(track.At(0.7).Curvature(), 0, 1e-12);
    // Falling more steeply than 0.2 from the start: no chain.
    EXPECT_EQ(track.ChainEnd(), 0);
    EXPECT_EQ(track.RunOutStart(), 1);
}

TEST(PreciseTrackShapes, FewerThanTwoPointsGiveNoTrack) {
    for (const std::vector<TVec>& points : {std::vector<TVec>{}, std::vector<TVec>{{3, 4}}}) {
        const TPreciseTrack track(points);
        EXPECT_FALSE(track.Valid());
        EXPECT_EQ(track.Length(), 0);
        EXPECT_EQ(track.ParamAt(5), 0);
    }
}
