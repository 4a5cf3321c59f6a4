#pragma once
// A drawing surface over an RGB32 QImage that keeps its pen and brush between calls. It rasterises
// by itself, with the classic pixel rules: a thin line leaves out its end pixel, a wide line has
// round ends, shapes fill the pixels whose centres lie inside them, rectangles exclude their right
// and bottom edges.
#include "platform/Types.h"

#include <QColor>
#include <QImage>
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
    // With the brush colour, whatever the brush style.
    void FillRect(const TRect& r);
    void MoveTo(int x, int y);
    // From the pen position to (x, y), where the pen moves. Width 1 leaves out the end pixel; a wider
    // pen covers the pixels within half its width of the segment, so consecutive lines join smoothly.
    void LineTo(int x, int y);
    // The ellipse inscribed in the box (right and bottom excluded): a one-pixel outline with the pen,
    // the inside with the brush unless it is clear.
    void Ellipse(int x1, int y1, int x2, int y2);
    // Filled with the brush (even-odd rule), outlined with the pen through every corner.
    void Polygon(const TPoint* points, int count);
    // Plain copy of another canvas's rectangle onto this canvas's rectangle of the same size.
    void CopyRect(const TRect& dest, TCanvas& source, const TRect& src);

    QImage& Image() { return FImage; }

    // Pixel columns Lo to Hi of a row; Lo > Hi for a row without pixels.
    struct TSpan {
        int64_t Lo = 1, Hi = 0;
    };

  private:
    QImage& FImage;
    QColor FPenColor = clBlack;
    int FPenWidth = 1;
    QColor FBrushColor = clWhite;
    TBrushStyle FBrushStyle = TBrushStyle::Solid;
    TPoint FPenPos;
    // A polygon's edges and where they cross the row being filled; kept to spare allocations.
    struct TEdgeWalk;
    std::vector<TEdgeWalk> FEdges;
    std::vector<int64_t> FCrossings;
    std::vector<TSpan> FEllipseRows;
};

// An off-screen image with a canvas.
class TBitmap {
  public:
    TBitmap() : FCanvas(FImage) {}
    TCanvas& Canvas() { return FCanvas; }
    // New pixels are white; an unchanged size keeps the picture.
    void SetSize(int width, int height);
    int Width() const { return FImage.width(); }
    int Height() const { return FImage.height(); }
    const QImage& Image() const { return FImage; }

  private:
    QImage FImage;
    TCanvas FCanvas;
};
