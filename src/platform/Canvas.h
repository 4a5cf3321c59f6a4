#pragma once
// A drawing surface over an RGB32 QImage that keeps its pen and brush between calls. It draws with Qt's
// painter, aliased so that every pixel has one of the pure colours, in logical pixels: on an image whose
// device pixel ratio is 2 everything is drawn at twice the resolution.
#include "sim/Geometry.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <vector>

inline const QColor clBlack{0x00, 0x00, 0x00};
inline const QColor clRed{0xFF, 0x00, 0x00};
inline const QColor clGreen{0x00, 0x80, 0x00};
inline const QColor clAqua{0x00, 0xFF, 0xFF};
inline const QColor clYellow{0xFF, 0xFF, 0x00};
inline const QColor clWhite{0xFF, 0xFF, 0xFF};
inline const QColor clLime{0x00, 0xFF, 0x00};

enum class TBrushStyle { Solid, Clear };

class TCanvas {
  public:
    explicit TCanvas(QImage& image);
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    QColor PenColor() const { return FPenColor; }
    void SetPenColor(const QColor& c) { FPenColor = c; }
    int PenWidth() const { return FPenWidth; }
    void SetPenWidth(int w) { FPenWidth = w; }
    QColor BrushColor() const { return FBrushColor; }
    void SetBrushColor(const QColor& c) { FBrushColor = c; }
    TBrushStyle BrushStyle() const { return FBrushStyle; }
    void SetBrushStyle(TBrushStyle s) { FBrushStyle = s; }

    // The drawable area in logical pixels: the whole image, empty while the image has no pixels.
    TRect ClipRect() const;
    // Drawing is confined to the rectangle until Unclip; an empty one clips everything away.
    void Clip(const TRect& r);
    void Unclip();
    // With the brush colour, whatever the brush style; right and bottom edges excluded.
    void FillRect(const TRect& r);
    void MoveTo(int x, int y);
    // From the pen position to (x, y), where the pen moves; the pen has round ends.
    void LineTo(int x, int y);
    // Through the points in turn with round joins; the pen ends at the last.
    void Polyline(const std::vector<TPoint>& points);
    // The ellipse inscribed in the box (right and bottom excluded): outlined with the pen, the inside
    // with the brush unless it is clear.
    void Ellipse(int x1, int y1, int x2, int y2);
    // Filled with the brush (even-odd rule), outlined with the pen through every corner.
    void Polygon(const TPoint* points, int count);
    // Plain copy of another canvas's rectangle onto this canvas's rectangle of the same size; both
    // images have the same device pixel ratio.
    void CopyRect(const TRect& dest, TCanvas& source, const TRect& src);
    // Ends the painting on the image: before the image is replaced.
    void End();
    // The image at a logical size and device pixel ratio: all white when either changes, else as it was.
    void Resize(QSize size, qreal ratio);

    QImage& Image() { return FImage; }

  private:
    // The painter on the image, begun at the first drawing; null while the image has no pixels.
    QPainter* Painter();
    QPainter* PenPainter();
    QPainter* ShapePainter();
    QImage& FImage;
    QPainter FPainter;
    QColor FPenColor = clBlack;
    int FPenWidth = 1;
    QColor FBrushColor = clWhite;
    TBrushStyle FBrushStyle = TBrushStyle::Solid;
    TPoint FPenPos;
    std::vector<QPoint> FPoints;
};

// An off-screen image with a canvas.
class TBitmap {
  public:
    TBitmap() : FCanvas(FImage) {}
    TCanvas& Canvas() { return FCanvas; }
    // In logical pixels at the device pixel ratio; new pixels are white; an unchanged size keeps the
    // picture.
    void SetSize(int width, int height, qreal ratio = 1);
    int Width() const { return FImage.width(); }
    int Height() const { return FImage.height(); }
    const QImage& Image() const { return FImage; }

  private:
    QImage FImage;
    TCanvas FCanvas;
};

// A white RGB32 image of a logical size at a device pixel ratio.
QImage WhiteImage(QSize size, qreal ratio);
// The device pixels of an image behind a rectangle of its logical pixels.
QRectF DevicePixelsOf(const QImage& image, const QRect& logical);
