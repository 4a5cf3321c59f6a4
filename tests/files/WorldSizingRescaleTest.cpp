// Rescaling a bare coaster: an 800 x 305 view with the built-in track, view rectangle 40, 760, 61, 244,
// world 0..1000 by 0..200, Scale 0.72.
#include "CoasterHost.h"
#include "WorldSizingSupport.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr float PixelTolerance = 1e-3f;

struct WorldCase {
    const char* Name;
    float Left, Bottom;  // the world's bottom-left corner
    float Width, Height; // the new world size
    float Kx, Ky;        // how much larger the track becomes on the screen along x and y
    RealPoint Peak;      // where the first peak, world (62.5, 150) from the corner, lands, pixels
    RealPoint PeakWorld; // and its world coordinates from the corner afterwards
};

TEST(WorldSizingRescale, NewWorldSizeKeepsOrStretchesTheTrackAboutTheWorldCorner) {
    const WorldCase cases[] = {
        {"aspect kept, corner at the origin", 0, 0, 2000, 400, 1, 1, {85, 136}, {125, 300}},
        {"aspect kept, corner elsewhere", 100, -50, 2000, 400, 1, 1, {85, 136}, {125, 300}},
        {"width only, corner at the origin", 0, 0, 2000, 200, 1, 0.5f, {85, 190}, {125, 150}},
        {"width only, corner elsewhere", 100, -50, 2000, 200, 1, 0.5f, {85, 190}, {125, 150}},
    };
    for (const WorldCase& c : cases) {
        SCOPED_TRACE(c.Name);
        CoasterHost host(800, 305);
        MoveWorldCorner(*host, c.Left, c.Bottom);
        const std::vector<RealPoint> before = ControlPoints(*host);

        ASSERT_TRUE(host->Rescale(c.Left, c.Left + c.Width, c.Bottom, c.Bottom + c.Height, 40, 760, 61, 244));

        EXPECT_FLOAT_EQ(host->Scale, 0.36f);
        EXPECT_FLOAT_EQ(host->WorldLeft, c.Left);
        EXPECT_FLOAT_EQ(host->WorldRight, c.Left + c.Width);
        EXPECT_FLOAT_EQ(host->WorldBottom, c.Bottom);
        EXPECT_FLOAT_EQ(host->WorldTop, c.Bottom + c.Height);
        const std::vector<RealPoint> after = ControlPoints(*host);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_NEAR(after[i].x, 40 + (before[i].x - 40) * c.Kx, PixelTolerance);
            EXPECT_NEAR(after[i].y, 244 - (244 - before[i].y) * c.Ky, PixelTolerance);
        }
        EXPECT_NEAR(after[1].x, c.Peak.x, PixelTolerance);
        EXPECT_NEAR(after[1].y, c.Peak.y, PixelTolerance);
        const RealPoint world = host->ScreenToWorld(after[1].x, after[1].y);
        EXPECT_NEAR(world.x - c.Left, c.PeakWorld.x, 1e-3);
        EXPECT_NEAR(world.y - c.Bottom, c.PeakWorld.y, 1e-3);
    }
}

TEST(WorldSizingRescale, NewViewRectangleScalesTheTrackAboutItsTopLeftCorner) {
    struct Case {
        const char* Name;
        float Right, Bottom; // the new view rectangle's right and bottom; left 40 and top 61 stay
        float Scale;
        RealPoint First, Peak;
    };
    const Case cases[] = {
        {"half size", 400, 152.5f, 0.36f, {40, 152.5f}, {62.5f, 98.5f}},
        {"double size", 1480, 427, 1.44f, {40, 427}, {130, 211}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CoasterHost host(800, 305);

        ASSERT_TRUE(host->Rescale(0, 1000, 0, 200, 40, c.Right, 61, c.Bottom));

        EXPECT_FLOAT_EQ(host->Scale, c.Scale);
        EXPECT_EQ(host->ScreenLeft, 40);
        EXPECT_EQ(host->ScreenRight, c.Right);
        EXPECT_EQ(host->ScreenTop, 61);
        EXPECT_EQ(host->ScreenBottom, c.Bottom);
        EXPECT_EQ(host->WorldRight, 1000);
        EXPECT_EQ(host->WorldTop, 200);
        EXPECT_NEAR(host->Spline.GetPoint(1).x, c.First.x, PixelTolerance);
        EXPECT_NEAR(host->Spline.GetPoint(1).y, c.First.y, PixelTolerance);
        EXPECT_NEAR(host->Spline.GetPoint(2).x, c.Peak.x, PixelTolerance);
        EXPECT_NEAR(host->Spline.GetPoint(2).y, c.Peak.y, PixelTolerance);
    }
}

TEST(WorldSizingRescale, RecomputesThePhantomPoints) {
    CoasterHost host(800, 305);
    ASSERT_TRUE(host->Rescale(0, 1000, 0, 200, 40, 400, 61, 152.5f));
    const TBSpline& s = host->Spline;
    const int32_t n = s.PointCount();
    EXPECT_NEAR(s.GetPoint(0).x, 2 * s.GetPoint(1).x - s.GetPoint(2).x, PixelTolerance);
    EXPECT_NEAR(s.GetPoint(0).y, 2 * s.GetPoint(1).y - s.GetPoint(2).y, PixelTolerance);
    EXPECT_NEAR(s.GetPoint(n + 1).x, 2 * s.GetPoint(n).x - s.GetPoint(n - 1).x, PixelTolerance);
    EXPECT_NEAR(s.GetPoint(n + 1).y, 2 * s.GetPoint(n).y - s.GetPoint(n - 1).y, PixelTolerance);
}

// Values held in pixels stay, so in world units they change in inverse proportion to Scale.
TEST(WorldSizingRescale, LeavesPixelParametersAndTheModifiedFlagAlone) {
    CoasterHost host(800, 305);
    ASSERT_EQ(host->Modified, 0);

    ASSERT_TRUE(host->Rescale(0, 2000, 0, 400, 40, 760, 61, 244));

    EXPECT_EQ(host->Modified, 0);
    EXPECT_EQ(host->CartLength, 7);
    EXPECT_EQ(host->CartHeight, 3);
    EXPECT_FLOAT_EQ(host->Gravity, 23.04f);
    EXPECT_FLOAT_EQ(host->VZero, 7.2f);
    EXPECT_EQ(host->HorizonHeight, 100);
    EXPECT_EQ(host->PathCount, 0);
    EXPECT_NEAR(host->GetCartLength(), 19.444f, 1e-3);
    EXPECT_NEAR(host->GetGravity(), 64, 1e-3);
}

struct Mapping {
    std::vector<RealPoint> Points;
    std::vector<float> Rectangles; // world, view and Scale
};

Mapping MappingOf(const TCoaster& c) {
    return {ControlPoints(c),
            {c.WorldLeft, c.WorldRight, c.WorldBottom, c.WorldTop, c.ScreenLeft, c.ScreenRight, c.ScreenTop,
             c.ScreenBottom, c.Scale}};
}

TEST(WorldSizingRescale, RefusesWhatWouldDivideByZeroOrLoseTheTrack) {
    struct Case {
        const char* Name;
        std::function<void(TCoaster&)> Prepare;
        std::array<float, 8> Args; // new world left, right, bottom, top, view left, right, top, bottom
    };
    const auto flatWorld = [](TCoaster& c) { c.WorldTop = c.WorldBottom; };
    const auto narrowWorld = [](TCoaster& c) { c.WorldRight = c.WorldLeft; };
    const auto asBuilt = [](TCoaster&) {};
    const Case cases[] = {
        {"the world has no height", flatWorld, {0, 2000, 0, 400, 40, 760, 61, 244}},
        {"the world has no width", narrowWorld, {0, 2000, 0, 400, 40, 760, 61, 244}},
        {"a flat world keeping its size", flatWorld, {0, 1000, 0, 0, 40, 400, 61, 152.5f}},
        {"no new width", asBuilt, {0, 0, 0, 200, 40, 760, 61, 244}},
        {"no new height", asBuilt, {0, 1000, 0, 0, 40, 760, 61, 244}},
        {"a world upside down", asBuilt, {0, 1000, 200, 0, 40, 760, 61, 244}},
        {"a world too small for a finite scale", asBuilt, {0, 1e-38f, 0, 2e-39f, 40, 760, 61, 244}},
        {"a view rectangle inside out", asBuilt, {0, 1000, 0, 200, 760, 40, 61, 244}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CoasterHost host(800, 305);
        c.Prepare(*host);
        const Mapping before = MappingOf(*host);
        const auto& a = c.Args;

        EXPECT_FALSE(host->Rescale(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]));

        const Mapping after = MappingOf(*host);
        EXPECT_EQ(after.Rectangles, before.Rectangles);
        ASSERT_EQ(after.Points.size(), before.Points.size());
        for (size_t i = 0; i < after.Points.size(); ++i) {
            EXPECT_EQ(after.Points[i].x, before.Points[i].x);
            EXPECT_EQ(after.Points[i].y, before.Points[i].y);
        }
    }
}

} // namespace
