#pragma once
// The sample tracks shipped in tracks/, built from control points in world units on a coaster of the
// designed view size (800 x 305 pixels, world 1000 x 200) and written with the program's own writer.
#include "files/FileStream.h"
#include "files/TrackFile.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <vector>

struct TSampleTrack {
    const char* FileName;
    // Control points in world units, in track order.
    std::vector<RealPoint> Points;
    int32_t NbrCarts;
};

// The chain lift to 180 and the drop back to the ground at x = 300.
inline std::vector<RealPoint> LiftAndDrop() {
    return {{0, 5}, {60, 70}, {120, 140}, {170, 180}, {200, 180}, {240, 100}, {270, 20}, {300, 5}};
}

// A hump from x0 on the ground (y = 5): a circular crest of the given radius down to 45 degrees, then
// 45-degree flanks, sampled every 20 units. Returns the x at which it is back on the ground.
inline double AppendHump(std::vector<RealPoint>& points, double x0, double height, double radius) {
    constexpr double Ground = 5, Step = 20;
    const double capHalfWidth = radius / std::sqrt(2.0), capDrop = radius - capHalfWidth;
    const double halfWidth = capHalfWidth + (height - Ground - capDrop);
    const double centre = x0 + halfWidth;
    for (double x = x0 + Step; x <= centre + halfWidth; x += Step) {
        const double d = std::fabs(x - centre);
        const double y = d <= capHalfWidth ? height - (radius - std::sqrt(radius * radius - d * d))
                                           : height - capDrop - (d - capHalfWidth);
        points.push_back({static_cast<float>(x), static_cast<float>(std::max(y, Ground))});
    }
    return centre + halfWidth;
}

// Two humps whose crests have a radius of about twice the height fallen from the top of the lift: a
// little tighter than the speed that friction leaves over them allows, so the train leaves each crest
// by a pixel or two and lands again.
inline std::vector<RealPoint> Camelback() {
    std::vector<RealPoint> points = LiftAndDrop();
    double x = 310;
    for (const double height : {140.0, 90.0})
        x = AppendHump(points, x, height, 2.05 * (180 - height)) + 10;
    points.push_back({static_cast<float>(x + 60), 5});
    points.push_back({static_cast<float>(x + 200), 5});
    return points;
}

// The lift and drop followed by the rest of a track.
inline std::vector<RealPoint> AfterTheDrop(const std::vector<RealPoint>& rest) {
    std::vector<RealPoint> points = LiftAndDrop();
    points.insert(points.end(), rest.begin(), rest.end());
    return points;
}

// A loop, ridden upside down, then the run-out.
inline const std::vector<RealPoint> LoopAndRunOut{{350, 5},  {440, 5},  {500, 5},  {545, 15}, {560, 45},
                                                  {540, 72}, {510, 75}, {490, 55}, {495, 25}, {525, 8},
                                                  {580, 5},  {700, 5},  {800, 5},  {950, 5}};

// A kicker whose top breaks off, then the ground where the train comes down.
inline const std::vector<RealPoint> KickerAndGround{{350, 40}, {390, 85}, {410, 95}, {420, 30},
                                                    {430, 5},  {490, 5},  {670, 5},  {950, 5}};

inline const std::vector<TSampleTrack>& SampleTracks() {
    static const std::vector<TSampleTrack> tracks{
        {"loop.coaster", AfterTheDrop(LoopAndRunOut), 3},
        // The train hops off the crests of two camel humps and lands.
        {"camelback.coaster", Camelback(), 2},
        // The train is thrown off the track and crashes.
        {"flyoff.coaster", AfterTheDrop(KickerAndGround), 3},
    };
    return tracks;
}

// The sample's control points and cart count on a fresh coaster of the designed view size, written as
// "Save a track" writes it.
inline void WriteSampleTrack(const TSampleTrack& track, const QString& path) {
    TCoasterModel coaster(800, 305);
    while (coaster.Spline.PointCount() > 0)
        coaster.Spline.DeletePoint(coaster.Spline.PointCount());
    for (const RealPoint& p : track.Points)
        coaster.Spline.AddPoint(coaster.WorldToScreen(p.x, p.y));
    coaster.SetNbrCarts(track.NbrCarts);
    TFileStream stream(path, TFileMode::Create);
    WriteTrack(stream, coaster, {});
    stream.Commit();
}
