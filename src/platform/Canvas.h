#pragma once
// A drawing surface over a QImage that keeps its pen and brush between calls.
#include "platform/Types.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <memory>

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
    ~TCanvas();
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

    // The drawable area: the whole image, empty while the image has no pixels.
    TRect ClipRect() const;
    void FillRect(const TRect& r);
    void MoveTo(int x, int y);
    // A line from the pen position to (x, y), the end pixel excluded; the pen moves there.
    void LineTo(int x, int y);
    // Ellipse inside the bounding box (right and bottom excluded): outline with the pen, inside with the brush.
    void Ellipse(int x1, int y1, int x2, int y2);
    void Polygon(const TPoint* points, int count);
    // Plain copy of Source's rectangle onto this canvas's rectangle of the same size.
    void CopyRect(const TRect& dest, TCanvas& source, const TRect& src);

    // Ends the painter so that the image may be resized or read while nothing paints on it.
    void Release();
    QImage& Image() { return FImage; }

private:
    QPainter& Painter();
    void UsePen(QPainter& p);
    void UseBrush(QPainter& p);

    QImage& FImage;
    std::unique_ptr<QPainter> FPainter;
    QColor FPenColor = clBlack;
    int FPenWidth = 1;
    QColor FBrushColor = clWhite;
    TBrushStyle FBrushStyle = TBrushStyle::Solid;
    QPoint FPenPos;
};

// An off-screen image with a canvas.
class TBitmap {
public:
    TBitmap();
    TCanvas& Canvas() { return FCanvas; }
    void SetSize(int width, int height);
    int Width() const { return FImage.width(); }
    int Height() const { return FImage.height(); }
    const QImage& Image() const { return FImage; }

private:
    QImage FImage;
    TCanvas FCanvas;
};
