#include "platform/Canvas.h"

namespace {
QRect ToQRect(const TRect& r) {
    return {QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)};
}
} // namespace

TCanvas::TCanvas(QImage& image) : FImage(image) {}

QPainter* TCanvas::Painter() {
    if (FImage.isNull()) return nullptr;
    if (!FPainter.isActive()) FPainter.begin(&FImage);
    return &FPainter;
}

// The painter's pen and brush change only when the canvas's do: every change makes the painter work
// out its drawing state again.
QPainter* TCanvas::PenPainter() {
    QPainter* p = Painter();
    if (p && (p->pen().color() != FPenColor || p->pen().width() != FPenWidth))
        p->setPen(QPen(FPenColor, FPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    return p;
}

QPainter* TCanvas::ShapePainter() {
    QPainter* p = PenPainter();
    if (!p) return p;
    const Qt::BrushStyle style = FBrushStyle == TBrushStyle::Solid ? Qt::SolidPattern : Qt::NoBrush;
    if (p->brush().style() != style || (style == Qt::SolidPattern && p->brush().color() != FBrushColor))
        p->setBrush(QBrush(FBrushColor, style));
    return p;
}

void TCanvas::End() {
    if (FPainter.isActive()) FPainter.end();
}

TRect TCanvas::ClipRect() const {
    const QSize size = FImage.deviceIndependentSize().toSize();
    return {0, 0, size.width(), size.height()};
}

void TCanvas::Clip(const TRect& r) {
    if (QPainter* p = Painter())
        p->setClipRect(QRect(r.Left, r.Top, std::max(r.Width(), 0), std::max(r.Height(), 0)));
}

void TCanvas::Unclip() {
    if (FPainter.isActive()) FPainter.setClipping(false);
}

void TCanvas::FillRect(const TRect& r) {
    if (r.Right <= r.Left || r.Bottom <= r.Top) return;
    if (QPainter* p = Painter()) p->fillRect(ToQRect(r), FBrushColor);
}

void TCanvas::MoveTo(int x, int y) {
    FPenPos = {x, y};
}

void TCanvas::LineTo(int x, int y) {
    if (QPainter* p = PenPainter()) p->drawLine(FPenPos.X, FPenPos.Y, x, y);
    FPenPos = {x, y};
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
    if (points.empty()) return;
    FPenPos = points.back();
    QPainter* p = PenPainter();
    if (!p) return;
    FPoints.clear();
    for (const TPoint q : points)
        FPoints.emplace_back(q.X, q.Y);
    p->drawPolyline(FPoints.data(), static_cast<int>(FPoints.size()));
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (x1 == x2 || y1 == y2) return;
    // The one-pixel outline runs on the box's outer pixels.
    if (QPainter* p = ShapePainter()) p->drawEllipse(QRect(QPoint(x1, y1), QPoint(x2 - 2, y2 - 2)));
}

void TCanvas::Polygon(const TPoint* points, int count) {
    if (count <= 0) return;
    QPainter* p = ShapePainter();
    if (!p) return;
    FPoints.clear();
    for (int i = 0; i < count; ++i)
        FPoints.emplace_back(points[i].X, points[i].Y);
    p->drawPolygon(FPoints.data(), count, Qt::OddEvenFill);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& src) {
    QPainter* p = Painter();
    if (!p || source.FImage.isNull()) return;
    p->drawImage(QRectF(dest.Left, dest.Top, dest.Width(), dest.Height()), source.FImage,
                 DevicePixelsOf(source.FImage, QRect(src.Left, src.Top, src.Width(), src.Height())));
}

void TCanvas::Resize(QSize size, qreal ratio) {
    if (size == FImage.deviceIndependentSize().toSize() && ratio == FImage.devicePixelRatio()) return;
    End();
    FImage = WhiteImage(size, ratio);
}

void TBitmap::SetSize(int width, int height, qreal ratio) {
    FCanvas.Resize({width, height}, ratio);
}

QRectF DevicePixelsOf(const QImage& image, const QRect& logical) {
    const qreal ratio = image.devicePixelRatio();
    return {logical.left() * ratio, logical.top() * ratio, logical.width() * ratio, logical.height() * ratio};
}

QImage WhiteImage(QSize size, qreal ratio) {
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}
