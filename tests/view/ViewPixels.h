#pragma once
// Pixel checks on the images of the track view and its bitmaps.
#include "view/U_CoasterB.h"

#include <QImage>
#include <functional>
#include <ostream>
#include <vector>

inline const QRgb SkyPixel = qRgb(0x60, 0x80, 0xFF);
inline const QRgb GroundPixel = qRgb(0x00, 0x80, 0x00);
inline const QRgb BlackPixel = qRgb(0, 0, 0);
inline const QRgb RedPixel = qRgb(0xFF, 0, 0);

inline bool Inside(const TRect& r, int x, int y) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

// The pixels of the image for which keep(x, y) holds and whose colour differs from expected(x, y).
inline int CountMismatches(const QImage& image, const std::function<bool(int, int)>& keep,
                           const std::function<QRgb(int, int)>& expected) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (keep(x, y) && image.pixel(x, y) != expected(x, y)) ++count;
    return count;
}

// Pixels of a's outside r that differ from b's.
inline int DifferencesOutside(const QImage& a, const QImage& b, const TRect& r) {
    return CountMismatches(
        a, [&](int x, int y) { return !Inside(r, x, y); }, [&](int x, int y) { return b.pixel(x, y); });
}

inline int DifferencesInside(const QImage& a, const QImage& b, const TRect& r) {
    return CountMismatches(
        a, [&](int x, int y) { return Inside(r, x, y); }, [&](int x, int y) { return b.pixel(x, y); });
}

inline int CountOf(const QImage& image, QRgb colour, const TRect& r) {
    int count = 0;
    for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, image.height()); ++y)
        for (int x = std::max(r.Left, 0); x < std::min(r.Right, image.width()); ++x)
            if (image.pixel(x, y) == colour) ++count;
    return count;
}

inline std::vector<QPoint> PixelsOf(const QImage& image, QRgb colour) {
    std::vector<QPoint> found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour) found.emplace_back(x, y);
    return found;
}

// Replaces the track's control points (view pixels).
inline void SetControlPoints(TCoaster& coaster, const std::vector<RealPoint>& points) {
    while (coaster.Spline.PointCount() > 0)
        coaster.Spline.DeletePoint(1);
    for (const RealPoint p : points)
        coaster.Spline.AddPoint(p);
}

inline void PrintTo(const TRect& r, std::ostream* os) {
    *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}
