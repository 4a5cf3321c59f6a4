#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>

namespace {
constexpr double Infinity = std::numeric_limits<double>::infinity();

// Rounding down and up without a library call, for the moderate values of pixel coordinates.
int64_t FloorOf(double x) {
    const auto i = static_cast<int64_t>(x);
    return i - (x < double(i));
}
int64_t CeilOf(double x) {
    const auto i = static_cast<int64_t>(x);
    return i + (x > double(i));
}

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
    // The first column at or right of x, and the last one at or left of it; held just outside the
    // image when x lies beyond it.
    int64_t ColumnFrom(double x) const { return CeilOf(std::clamp(x, -1.0, double(FWidth))); }
    int64_t ColumnTo(double x) const { return FloorOf(std::clamp(x, -1.0, double(FWidth))); }

  private:
    uint32_t* FBits;
    int64_t FStride, FWidth, FHeight;
};

// floor((a k + c) / d) for k = k0, k0 + 1, ... with d > 0, exactly and without a division per step.
// Its first product needs more than 64 bits only for coordinates billions of pixels apart.
class TFloorWalk {
  public:
    TFloorWalk(int64_t a, int64_t c, int64_t d, int64_t k0) : FDivisor(d) {
        DivMod(a, k0, c, FValue, FRest);
        DivMod(a, 1, 0, FStep, FStepRest);
    }
    int64_t Value() const { return FValue; }
    // Without a branch: whether the rest carries changes from step to step, which defeats prediction.
    void Next() {
        FRest += FStepRest;
        const bool carry = FRest >= FDivisor;
        FValue += FStep + carry;
        FRest -= carry ? FDivisor : 0;
    }

  private:
    void DivMod(int64_t a, int64_t k, int64_t c, int64_t& quotient, int64_t& rest) const {
        constexpr int64_t Narrow = int64_t(1) << 31;
        if (std::abs(a) < Narrow && std::abs(k) < Narrow) {
            const int64_t n = a * k + c;
            quotient = n / FDivisor;
            rest = n % FDivisor;
        } else {
            const __int128 n = __int128(a) * k + c;
            quotient = int64_t(n / FDivisor);
            rest = int64_t(n % FDivisor);
        }
        if (rest < 0) {
            rest += FDivisor;
            --quotient;
        }
    }
    int64_t FDivisor, FValue = 0, FRest = 0, FStep = 0, FStepRest = 0;
};

// Steps 0 to n - 1 of the line from a towards b, n being the larger of |dx| and |dy|, so the end
// pixel is left out: step k lies k pixels along the longer axis and round(k * minor / n) =
// floor((2 k minor + n) / 2n) across it, halves rounded up. Only the steps whose coordinate along the longer
// axis lies in the image are walked, which keeps a line with far-off ends as cheap as one across the image.
void ThinLine(TRaster& r, TPoint a, TPoint b, uint32_t colour) {
    const int64_t dx = int64_t(b.X) - a.X, dy = int64_t(b.Y) - a.Y;
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const int64_t major = alongX ? dx : dy, minor = alongX ? dy : dx, n = std::abs(major);
    if (n == 0) return;
    const int64_t start = alongX ? a.X : a.Y, extent = alongX ? r.Width() : r.Height();
    const int64_t step = major > 0 ? 1 : -1;
    const int64_t first = std::max<int64_t>(0, major > 0 ? -start : start - (extent - 1));
    const int64_t last = std::min<int64_t>(n - 1, major > 0 ? extent - 1 - start : start);
    if (first > last) return;
    TFloorWalk across(2 * minor, n, 2 * n, first);
    for (int64_t k = first; k <= last; ++k, across.Next()) {
        const int64_t along = start + step * k;
        if (alongX)
            r.Pixel(along, a.Y + across.Value(), colour);
        else
            r.Pixel(a.X + across.Value(), along, colour);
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
    const int64_t top = std::max<int64_t>(0, CeilOf(std::min(a.Y, b.Y) - radius));
    const int64_t bottom = std::min<int64_t>(r.Height() - 1, FloorOf(std::max(a.Y, b.Y) + radius));
    for (int64_t y = top; y <= bottom; ++y) {
        const TInterval row = CapsuleRow(a, b, radius, double(y));
        if (!row.Empty()) r.Span(y, r.ColumnFrom(row.Lo), r.ColumnTo(row.Hi), colour);
    }
}

// The pixel columns of each row whose centres lie inside the ellipse inscribed in a box.
class TEllipseSpans {
  public:
    TEllipseSpans(int x1, int y1, int x2, int y2)
        : FTop(y1), FBottom(y2), FCentreX((double(x1) + x2) / 2), FCentreY((double(y1) + y2) / 2),
          FHalfWidth((double(x2) - x1) / 2), FInverseHalfHeight(2 / (double(y2) - y1)) {}
    using TSpan = TCanvas::TSpan;
    TSpan Row(int64_t j) const {
        if (j < FTop || j >= FBottom) return {};
        const double v = (j + 0.5 - FCentreY) * FInverseHalfHeight;
        const double h = FHalfWidth * std::sqrt(std::max(0.0, 1 - v * v));
        return {CeilOf(FCentreX - h - 0.5), FloorOf(FCentreX + h - 0.5)};
    }

  private:
    int64_t FTop, FBottom;
    double FCentreX, FCentreY, FHalfWidth, FInverseHalfHeight;
};
// A row crosses a handful of edges, in an order that flips from shape to shape: exchanging every pair
// without a branch beats any sort that guesses whether to swap.
void SortFew(std::vector<int64_t>& values) {
    for (size_t i = 1; i < values.size(); ++i)
        for (size_t k = i; k > 0; --k) {
            const int64_t a = values[k - 1], b = values[k];
            values[k - 1] = std::min(a, b);
            values[k] = std::max(a, b);
        }
}

void Line(TRaster& r, TPoint from, TPoint to, int width, uint32_t colour) {
    if (width > 1)
        WideLine(r, from, to, width, colour);
    else
        ThinLine(r, from, to, colour);
}
} // namespace

// A polygon edge over rows Top to Bottom - 1, walked down from row j0: the first pixel column at or
// right of its crossing with the row, p.X + ceil((j - p.Y) dx / height).
struct TCanvas::TEdgeWalk {
    static TEdgeWalk Of(TPoint p, TPoint q, int64_t j0) {
        if (p.Y > q.Y) std::swap(p, q);
        const int64_t height = int64_t(q.Y) - p.Y;
        return {p.Y, q.Y, p.X,
                TFloorWalk(int64_t(q.X) - p.X, height - 1, height, std::max<int64_t>(j0, p.Y) - p.Y)};
    }
    int64_t Top, Bottom, X;
    TFloorWalk Column;
};

TCanvas::TCanvas(QImage& image) : FImage(image) {}

TCanvas::~TCanvas() = default;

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

void TCanvas::LineTo(int x, int y) {
    TRaster raster(FImage);
    Line(raster, FPenPos, {x, y}, FPenWidth, FPenColor.rgb());
    FPenPos = {x, y};
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (x1 == x2 || y1 == y2) return;
    const TEllipseSpans spans(x1, y1, x2, y2);
    TRaster raster(FImage);
    const uint32_t pen = FPenColor.rgb(), brush = FBrushColor.rgb();
    const int64_t top = std::max<int64_t>(y1, 0), bottom = std::min<int64_t>(y2, raster.Height());
    const bool filled = FBrushStyle == TBrushStyle::Solid;
    // All rows first, so that their square roots overlap instead of waiting on the filling.
    FEllipseRows.clear();
    for (int64_t j = top - 1; j <= bottom; ++j)
        FEllipseRows.push_back(spans.Row(j));
    for (int64_t j = top; j < bottom; ++j) {
        const auto [above, row, below] =
            std::tie(FEllipseRows[size_t(j - top)], FEllipseRows[size_t(j - top + 1)],
                     FEllipseRows[size_t(j - top + 2)]);
        // Inside are the pixels whose four neighbours all belong to the ellipse; the rest is outline.
        const int64_t innerLo = std::max({row.Lo + 1, above.Lo, below.Lo});
        const int64_t innerHi = std::min({row.Hi - 1, above.Hi, below.Hi});
        if (innerLo > innerHi) {
            raster.Span(j, row.Lo, row.Hi, pen);
        } else {
            if (filled) raster.Span(j, innerLo, innerHi, brush);
            raster.Span(j, row.Lo, innerLo - 1, pen);
            raster.Span(j, innerHi + 1, row.Hi, pen);
        }
    }
}

void TCanvas::Polygon(const TPoint* points, int count) {
    if (count <= 0) return;
    TRaster raster(FImage);
    if (FBrushStyle == TBrushStyle::Solid) {
        const uint32_t brush = FBrushColor.rgb();
        const auto [minY, maxY] =
            std::minmax_element(points, points + count, [](TPoint a, TPoint b) { return a.Y < b.Y; });
        const int64_t top = std::max<int64_t>(minY->Y, 0);
        const int64_t bottom = std::min<int64_t>(maxY->Y, raster.Height());
        FEdges.clear();
        for (int i = 0; i < count; ++i) {
            const TPoint p = points[i], q = points[(i + 1) % count];
            if (p.Y != q.Y) FEdges.push_back(TEdgeWalk::Of(p, q, top));
        }
        // Sampled where the outline runs, at whole coordinates; half-open in both directions, so that an
        // upright rectangle fills just like FillRect.
        for (int64_t j = top; j < bottom; ++j) {
            FCrossings.clear();
            for (TEdgeWalk& e : FEdges) {
                if (j < e.Top || j >= e.Bottom) continue;
                FCrossings.push_back(e.X + e.Column.Value());
                e.Column.Next();
            }
            SortFew(FCrossings);
            for (size_t i = 0; i + 1 < FCrossings.size(); i += 2)
                raster.Span(j, FCrossings[i], FCrossings[i + 1] - 1, brush);
        }
    }
    const uint32_t pen = FPenColor.rgb();
    for (int i = 0; i < count; ++i)
        Line(raster, points[i], points[(i + 1) % count], FPenWidth, pen);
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
    const uchar* bits = from.constBits();
    const int64_t stride = from.bytesPerLine();
    for (int64_t y = top; y < bottom; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(bits + (y + dy) * stride);
        std::memcpy(to.Row(y) + left, line + left + dx, size_t(right - left) * sizeof(uint32_t));
    }
}

void TBitmap::SetSize(int width, int height) {
    if (width == FImage.width() && height == FImage.height()) return;
    FImage = QImage(width, height, QImage::Format_RGB32);
    FImage.fill(Qt::white);
}
