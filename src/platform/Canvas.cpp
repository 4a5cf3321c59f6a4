#include "platform/Canvas.h"

#include <QPolygon>

TCanvas::TCanvas(QImage& image) : FImage(image) {}

TCanvas::~TCanvas() { Release(); }

void TCanvas::Release() { FPainter.reset(); }

QPainter& TCanvas::Painter() {
    // One painter stays open between calls: opening one per primitive would dominate a cart redraw.
    if (!FPainter) {
        FPainter = std::make_unique<QPainter>(&FImage);
        FPainter->setRenderHint(QPainter::Antialiasing, false);
    }
    return *FPainter;
}

void TCanvas::UsePen(QPainter& p) {
    QPen pen(FPenColor);
    pen.setWidth(FPenWidth);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
}

void TCanvas::UseBrush(QPainter& p) {
    p.setBrush(FBrushStyle == TBrushStyle::Solid ? QBrush(FBrushColor) : QBrush(Qt::NoBrush));
}

TRect TCanvas::ClipRect() const { return {0, 0, FImage.width(), FImage.height()}; }

void TCanvas::FillRect(const TRect& r) {
    if (FImage.isNull() || r.Right <= r.Left || r.Bottom <= r.Top) return;
    Painter().fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), FBrushColor);
}

void TCanvas::MoveTo(int x, int y) { FPenPos = {x, y}; }

void TCanvas::LineTo(int x, int y) {
    if (!FImage.isNull()) {
        QPainter& p = Painter();
        UsePen(p);
        p.drawLine(FPenPos, QPoint(x, y));
    }
    FPenPos = {x, y};
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (FImage.isNull()) return;
    QPainter& p = Painter();
    UsePen(p);
    UseBrush(p);
    p.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void TCanvas::Polygon(const TPoint* points, int count) {
    if (FImage.isNull() || count <= 0) return;
    QPolygon polygon(count);
    for (int i = 0; i < count; ++i) polygon.setPoint(i, points[i].X, points[i].Y);
    QPainter& p = Painter();
    UsePen(p);
    UseBrush(p);
    p.drawPolygon(polygon);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& src) {
    if (FImage.isNull() || source.FImage.isNull()) return;
    QPainter& p = Painter();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QRect(dest.Left, dest.Top, dest.Width(), dest.Height()), source.FImage,
                QRect(src.Left, src.Top, src.Width(), src.Height()));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

TBitmap::TBitmap() : FCanvas(FImage) {}

void TBitmap::SetSize(int width, int height) {
    if (width == FImage.width() && height == FImage.height()) return;
    FCanvas.Release();
    FImage = QImage(width, height, QImage::Format_RGB32);
    FImage.fill(Qt::white);
}
