#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {
constexpr double Infinity = std::numeric_limits<double>::infinity();

// The pixels of an RGB32 image, written with clipping to its bounds. Coordinates are 64-bit so that
// wild ones cannot overflow on their way to the clipping.
class TRaster {
  public:
    explicit TRaster(QImage& image)
        : FBits(reinterpret_cast<uint32_t*>(image.bits())), FStride(image.bytesPerLine() / 4),
          FWidth(image.width()), FHeight(image.height()) {}
    int64_t Width() const { return FWidth; }
    int64_t Height() const { return FHeight; }
    uint32_t* Row(int64_t y) { return FBits + y * FStride; }

    void Pixel(int64_t x, int64_t y, uint32_t colour) {
        if (x >= 0 && x < FWidth && y >= 0 && y < FHeight) Row(y)[x] = colour;
    }
    // Pixels x0 to x1 of row y, both included.
    void Span(int64_t y, int64_t x0, int64_t x1, uint32_t colour) {
        if (y < 0 || y >= FHeight) return;
        x0 = std::max<int64_t>(x0, 0);
        x1 = std::min<int64_t>(x1, FWidth - 1);
        if (x0 <= x1) std::fill(Row(y) + x0, Row(y) + x1 + 1, colour);
    }
    // A whole column number for a coordinate already rounded, held just outside the image if beyond it.
    int64_t Column(double x) const { return static_cast<int64_t>(std::clamp(x, -1.0, double(FWidth))); }

  private:
    uint32_t* FBits;
    int64_t FStride, FWidth, FHeight;
};

// Steps 0 to n - 1 of the line from a towards b, n being the larger of |dx| and |dy|, so the end
// pixel is left out. Only the steps whose coordinate along the longer axis lies in the image are
// walked, which keeps a line with far-off ends as cheap as one across the image.
void ThinLine(TRaster& r, TPoint a, TPoint b, uint32_t colour) {
    const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    const bool alongX = std::fabs(dx) >= std::fabs(dy);
    const double n = std::max(std::fabs(dx), std::fabs(dy));
    if (n == 0) return;
    const double start = alongX ? a.X : a.Y;
    const double extent = double(alongX ? r.Width() : r.Height());
    const bool forward = (alongX ? dx : dy) > 0;
    const double kLo = forward ? -start : start - (extent - 1);
    const double kHi = forward ? extent - 1 - start : start;
    const int64_t first = static_cast<int64_t>(std::max(0.0, kLo));
    const int64_t last = static_cast<int64_t>(std::min(n - 1, kHi));
    for (int64_t k = first; k <= last; ++k) {
        r.Pixel(a.X + static_cast<int64_t>(std::floor(k * dx / n + 0.5)),
                a.Y + static_cast<int64_t>(std::floor(k * dy / n + 0.5)), colour);
    }
}

// An interval of x, empty while Lo > Hi.
struct TInterval {
    double Lo = Infinity, Hi = -Infinity;
    bool Empty() const { return Lo > Hi; }
    void Join(const TInterval& other) {
        if (other.Empty()) return;
        Lo = std::min(Lo, other.Lo);
        Hi = std::max(Hi, other.Hi);
    }
    // Keeps the x with low <= slope * x + offset <= high.
    void Restrict(double slope, double offset, double low, double high) {
        if (slope == 0) {
            if (offset < low || offset > high) *this = {};
            return;
        }
        const double x1 = (low - offset) / slope, x2 = (high - offset) / slope;
        Lo = std::max(Lo, std::min(x1, x2));
        Hi = std::min(Hi, std::max(x1, x2));
    }
};

// The points of row y within radius of the segment a-b (pixel centres at whole coordinates): a band
// with round ends, convex, so one interval.
TInterval CapsuleRow(TPoint a, TPoint b, double radius, double y) {
    TInterval row;
    for (const TPoint p : {a, b}) {
        const double v = y - p.Y;
        if (std::fabs(v) > radius) continue;
        const double h = std::sqrt(radius * radius - v * v);
        row.Join({p.X - h, p.X + h});
    }
    const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y, length2 = dx * dx + dy * dy;
    if (length2 > 0) {
        TInterval band{-Infinity, Infinity};
        // Along the segment: 0 <= (x - ax) dx + (y - ay) dy <= length2.
        band.Restrict(dx, (y - a.Y) * dy - a.X * dx, 0, length2);
        // Across it: |(x - ax) dy - (y - ay) dx| <= radius * length.
        const double reach = radius * std::sqrt(length2);
        band.Restrict(dy, -(y - a.Y) * dx - a.X * dy, -reach, reach);
        row.Join(band);
    }
    return row;
}

void WideLine(TRaster& r, TPoint a, TPoint b, int width, uint32_t colour) {
    const double radius = width / 2.0;
    const double top = std::max(0.0, std::ceil(std::min(a.Y, b.Y) - radius));
    const double bottom = std::min(double(r.Height() - 1), std::floor(std::max(a.Y, b.Y) + radius));
    for (int64_t y = static_cast<int64_t>(top); y <= static_cast<int64_t>(bottom); ++y) {
        const TInterval row = CapsuleRow(a, b, radius, double(y));
        if (!row.Empty()) r.Span(y, r.Column(std::ceil(row.Lo)), r.Column(std::floor(row.Hi)), colour);
    }
}

// The pixel columns of row j whose centres lie inside the ellipse inscribed in the box; lo > hi if none.
struct TEllipseRows {
    int x1, y1, x2, y2;
    void Span(int64_t j, int64_t& lo, int64_t& hi) const {
        lo = 1;
        hi = 0;
        if (j < y1 || j >= y2) return;
        const double cx = (double(x1) + x2) / 2, cy = (double(y1) + y2) / 2;
        const double a = (double(x2) - x1) / 2, b = (double(y2) - y1) / 2;
        const double v = (j + 0.5 - cy) / b;
        const double h = a * std::sqrt(std::max(0.0, 1 - v * v));
        lo = static_cast<int64_t>(std::ceil(cx - h - 0.5));
        hi = static_cast<int64_t>(std::floor(cx + h - 0.5));
    }
};
} // namespace

TRect TCanvas::ClipRect() const {
    return {0, 0, FImage.width(), FImage.height()};
}

void TCanvas::FillRect(const TRect& r) {
    TRaster raster(FImage);
    const uint32_t colour = FBrushColor.rgb();
    for (int64_t y = std::max(r.Top, 0); y < std::min<int64_t>(r.Bottom, raster.Height()); ++y)
        raster.Span(y, r.Left, int64_t(r.Right) - 1, colour);
}

void TCanvas::MoveTo(int x, int y) {
    FPenPos = {x, y};
}

void TCanvas::Segment(TPoint from, TPoint to) {
    TRaster raster(FImage);
    if (FPenWidth > 1)
        WideLine(raster, from, to, FPenWidth, FPenColor.rgb());
    else
        ThinLine(raster, from, to, FPenColor.rgb());
}

void TCanvas::LineTo(int x, int y) {
    Segment(FPenPos, {x, y});
    FPenPos = {x, y};
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    const TEllipseRows rows{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    if (rows.x2 == rows.x1 || rows.y2 == rows.y1) return;
    TRaster raster(FImage);
    const uint32_t pen = FPenColor.rgb(), brush = FBrushColor.rgb();
    const int64_t top = std::max<int64_t>(rows.y1, 0), bottom = std::min<int64_t>(rows.y2, raster.Height());
    for (int64_t j = top; j < bottom; ++j) {
        int64_t lo, hi, aboveLo, aboveHi, belowLo, belowHi;
        rows.Span(j, lo, hi);
        rows.Span(j - 1, aboveLo, aboveHi);
        rows.Span(j + 1, belowLo, belowHi);
        if (lo > hi) continue;
        // Inside are the pixels whose four neighbours all belong to the ellipse; the rest is outline.
        const int64_t innerLo = std::max({lo + 1, aboveLo, belowLo});
        const int64_t innerHi = std::min({hi - 1, aboveHi, belowHi});
        if (innerLo > innerHi) {
            raster.Span(j, lo, hi, pen);
            continue;
        }
        if (FBrushStyle == TBrushStyle::Solid) raster.Span(j, innerLo, innerHi, brush);
        raster.Span(j, lo, innerLo - 1, pen);
        raster.Span(j, innerHi + 1, hi, pen);
    }
}

void TCanvas::Polygon(const TPoint* points, int count) {
    if (count <= 0) return;
    if (FBrushStyle == TBrushStyle::Solid) {
        TRaster raster(FImage);
        const uint32_t brush = FBrushColor.rgb();
        const auto [minY, maxY] =
            std::minmax_element(points, points + count, [](TPoint a, TPoint b) { return a.Y < b.Y; });
        std::vector<double> crossings;
        crossings.reserve(count);
        const int64_t top = std::max<int64_t>(minY->Y, 0),
                      bottom = std::min<int64_t>(maxY->Y, raster.Height());
        // Sampled where the outline runs, at whole coordinates; half-open in both directions, so that an
        // upright rectangle fills just like FillRect.
        for (int64_t j = top; j < bottom; ++j) {
            crossings.clear();
            for (int i = 0; i < count; ++i) {
                const TPoint p = points[i], q = points[(i + 1) % count];
                if ((p.Y <= j) != (q.Y <= j))
                    crossings.push_back(p.X + (j - p.Y) * (double(q.X) - p.X) / (double(q.Y) - p.Y));
            }
            std::sort(crossings.begin(), crossings.end());
            for (size_t i = 0; i + 1 < crossings.size(); i += 2)
                raster.Span(j, raster.Column(std::ceil(crossings[i])),
                            raster.Column(std::ceil(crossings[i + 1])) - 1, brush);
        }
    }
    for (int i = 0; i < count; ++i)
        Segment(points[i], points[(i + 1) % count]);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& src) {
    TRaster to(FImage);
    const QImage& from = source.FImage;
    const int64_t dx = int64_t(src.Left) - dest.Left, dy = int64_t(src.Top) - dest.Top;
    // The destination rectangle, cut to both images and to the source rectangle.
    const int64_t left = std::max<int64_t>({dest.Left, 0, -dx});
    const int64_t right = std::min<int64_t>({dest.Right, to.Width(), from.width() - dx, src.Right - dx});
    const int64_t top = std::max<int64_t>({dest.Top, 0, -dy});
    const int64_t bottom = std::min<int64_t>({dest.Bottom, to.Height(), from.height() - dy, src.Bottom - dy});
    if (left >= right) return;
    for (int64_t y = top; y < bottom; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(from.constScanLine(int(y + dy)));
        std::memcpy(to.Row(y) + left, line + left + dx, size_t(right - left) * sizeof(uint32_t));
    }
}

void TBitmap::SetSize(int width, int height) {
    if (width == FImage.width() && height == FImage.height()) return;
    FImage = QImage(width, height, QImage::Format_RGB32);
    FImage.fill(Qt::white);
}
