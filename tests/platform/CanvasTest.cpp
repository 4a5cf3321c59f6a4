#include "platform/Canvas.h"
#include "view/ViewPixels.h"

#include <QStringList>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One character a pixel: '.' white, '#' black, 'R' red, '?' anything else.
QString Picture(const QImage& image) {
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            row += p == clWhite.rgb() ? '.' : p == clBlack.rgb() ? '#' : p == clRed.rgb() ? 'R' : '?';
        }
        rows << row;
    }
    return rows.join('\n');
}

QImage WhiteImage(int width, int height) {
    return WhiteImage(QSize(width, height), 1);
}

// The rows of column x that hold the colour, top to bottom.
std::vector<int> RowsOf(const QImage& image, int x, QRgb colour = clBlack.rgb()) {
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixel(x, y) == colour) rows.push_back(y);
    return rows;
}

struct DrawingCase {
    const char* Name;
    // Test names and failure messages show the row's name, not its bytes.
    friend void PrintTo(const DrawingCase& row, std::ostream* os) { *os << row.Name; }
    std::function<void(TCanvas&)> Draw;
    QStringList Expected;
};

class CanvasDrawing : public ::testing::TestWithParam<DrawingCase> {};

TEST_P(CanvasDrawing, GivesTheExpectedPixels) {
    const DrawingCase& c = GetParam();
    QImage image = WhiteImage(int(c.Expected.first().size()), int(c.Expected.size()));
    TCanvas canvas(image);
    canvas.SetBrushColor(clRed);
    c.Draw(canvas);
    EXPECT_EQ(Picture(image).toStdString(), c.Expected.join('\n').toStdString());
}

const DrawingCase DrawingCases[] = {
    {"EllipseFillsItsBoxRightAndBottomExcluded",
     [](TCanvas& c) { c.Ellipse(1, 1, 7, 7); },
     {".........", //
      "..####...", //
      ".#RRRR#..", //
      ".#RRRR#..", //
      ".#RRRR#..", //
      ".#RRRR#..", //
      "..####...", //
      "........."}},
    {"PolygonOutlineRunsThroughEveryCornerAroundTheFill",
     [](TCanvas& c) {
         const TPoint square[] = {{1, 1}, {6, 1}, {6, 4}, {1, 4}};
         c.Polygon(square, 4);
         const TPoint diamond[] = {{11, 4}, {14, 1}, {17, 4}, {14, 7}};
         c.Polygon(diamond, 4);
     },
     {"...................", //
      ".######.......#....", //
      ".#RRRR#......#R#...", //
      ".#RRRR#.....#RRR#..", //
      ".######....#RRRRR#.", //
      "............#RRR#..", //
      ".............#R#...", //
      "..............#....", //
      "..................."}},
    {"FillRectExcludesRightAndBottomAndClipsToTheImage",
     [](TCanvas& c) {
         c.FillRect({1, 1, 4, 3});
         c.FillRect({-5, 4, 2, 99});
         c.FillRect({5, 1, 5, 3}); // empty
     },
     {"......", //
      ".RRR..", //
      ".RRR..", //
      "......", //
      "RR....", //
      "RR...."}},
    {"FarOffEndsAreClippedNotWalked",
     [](TCanvas& c) {
         c.MoveTo(-2000000000, 1);
         c.LineTo(2000000000, 1);
         c.SetPenWidth(3);
         c.MoveTo(3, -2000000000);
         c.LineTo(3, 2000000000);
     },
     {"..###.", //
      "######", //
      "..###.", //
      "..###."}},
};

INSTANTIATE_TEST_SUITE_P(Canvas, CanvasDrawing, ::testing::ValuesIn(DrawingCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Canvas, ThinLinesAreOnePixelWideFromEndToEnd) {
    QImage image = WhiteImage(12, 9);
    TCanvas canvas(image);
    canvas.MoveTo(1, 1);
    canvas.LineTo(8, 1);
    canvas.MoveTo(1, 3);
    canvas.LineTo(8, 7);
    for (int x = 1; x <= 7; ++x) {
        SCOPED_TRACE(x);
        const std::vector<int> rows = RowsOf(image, x);
        ASSERT_EQ(rows.size(), 2u) << "one pixel of each line";
        EXPECT_EQ(rows[0], 1);
        // The slanted line falls 4 rows over 7 columns, one pixel in each column next to the ideal line.
        EXPECT_LT(std::abs(rows[1] - (3 + (x - 1) * 4.0 / 7)), 1);
    }
    for (int x : {0, 9, 10, 11})
        EXPECT_TRUE(RowsOf(image, x).empty()) << x;
}

TEST(Canvas, AWidePenIsAsWideAsItsWidthWithRoundEnds) {
    QImage image = WhiteImage(14, 7);
    TCanvas canvas(image);
    canvas.SetPenWidth(3);
    canvas.MoveTo(3, 3);
    canvas.LineTo(10, 3);
    for (int x = 4; x <= 9; ++x)
        EXPECT_EQ(RowsOf(image, x), (std::vector<int>{2, 3, 4})) << x;
    // The round ends reach less than the pen's half width past the end points.
    for (int x : {2, 3, 10, 11})
        for (int y : RowsOf(image, x))
            EXPECT_TRUE(y >= 2 && y <= 4) << x << "," << y;
    for (int x : {0, 1, 12, 13})
        EXPECT_TRUE(RowsOf(image, x).empty()) << x;
}

TEST(Canvas, WideLinesJoinWithoutNotch) {
    QImage image = WhiteImage(16, 10);
    TCanvas canvas(image);
    canvas.SetPenWidth(3);
    canvas.Polyline({{2, 7}, {7, 2}, {12, 7}});
    // Around the corner every pixel within the pen's half width of it is covered.
    for (int y = 1; y <= 3; ++y)
        for (int x = 6; x <= 8; ++x)
            EXPECT_EQ(image.pixel(x, y), clBlack.rgb()) << x << "," << y;
    EXPECT_TRUE(RowsOf(image, 7, clBlack.rgb()).front() >= 1) << "nothing above the pen";
    EXPECT_EQ(image.pixel(7, 5), clWhite.rgb()) << "the inside of the V stays open";
}

TEST(Canvas, AClearBrushOutlinesTheEllipseWithinItsBox) {
    QImage image = WhiteImage(16, 8);
    TCanvas canvas(image);
    canvas.SetBrushColor(clRed);
    canvas.Ellipse(1, 1, 3, 3);
    EXPECT_EQ(PixelsOf(image, clBlack.rgb()).size(), 4u) << "a box of two by two is all outline";
    canvas.SetBrushStyle(TBrushStyle::Clear);
    canvas.Ellipse(4, 1, 14, 7);
    EXPECT_EQ(PixelsOf(image, clRed.rgb()).size(), 0u);
    int left = 99, right = -1, top = 99, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 4; x < image.width(); ++x)
            if (image.pixel(x, y) == clBlack.rgb()) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    EXPECT_EQ((std::vector<int>{left, top, right, bottom}), (std::vector<int>{4, 1, 13, 6}))
        << "the outline touches every side of the box, right and bottom excluded";
    EXPECT_EQ(image.pixel(9, 3), clWhite.rgb()) << "the inside is left as it was";
    EXPECT_EQ(RowsOf(image, 9), (std::vector<int>{1, 6})) << "a one-pixel outline";
}

// At ratio 2 a logical pixel is two by two device pixels, and shapes are drawn at the device's
// resolution: a slanted edge moves by one device pixel from row to row, not by two every second row.
TEST(Canvas, AtDevicePixelRatioTwoShapesAreDrawnAtTheDevicesResolution) {
    QImage image = WhiteImage(QSize(12, 12), 2);
    TCanvas canvas(image);
    EXPECT_EQ(canvas.ClipRect(), (TRect{0, 0, 12, 12})) << "coordinates stay logical";
    canvas.MoveTo(1, 1);
    canvas.LineTo(10, 10);
    std::vector<int> firstColumns;
    for (int y = 4; y < 18; ++y) {
        int x = 0;
        while (x < image.width() && image.pixel(x, y) != clBlack.rgb())
            ++x;
        firstColumns.push_back(x);
    }
    for (size_t i = 1; i < firstColumns.size(); ++i)
        EXPECT_EQ(firstColumns[i] - firstColumns[i - 1], 1) << "device row " << i + 4;

    QImage wide = WhiteImage(QSize(12, 8), 2);
    TCanvas wideCanvas(wide);
    wideCanvas.SetPenWidth(3);
    wideCanvas.MoveTo(3, 3);
    wideCanvas.LineTo(9, 3);
    EXPECT_EQ(RowsOf(wide, 12).size(), 6u) << "three logical pixels are six device pixels";
}

TEST(Canvas, CopyRectCopiesPixelsPlainlyAndClipsToBothImages) {
    QImage source = WhiteImage(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            source.setPixel(x, y, qRgb(10 * x, 10 * y, 7));
    QImage dest = WhiteImage(5, 4);
    TCanvas from(source), to(dest);
    // The rectangle sticks out of the source on the left and of the destination at the bottom.
    to.CopyRect({-1 + 2, 1 + 2, 3 + 2, 4 + 2}, from, {-1, 1, 3, 4});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            SCOPED_TRACE(::testing::Message() << "pixel " << x << "," << y);
            const bool copied = x >= 2 && x <= 4 && y == 3;
            EXPECT_EQ(dest.pixel(x, y), copied ? source.pixel(x - 2, y - 2) : clWhite.rgb());
        }
}

TEST(Canvas, DrawingOnAnEmptyImageDoesNothing) {
    QImage empty;
    TCanvas canvas(empty);
    QImage other = WhiteImage(3, 3);
    TCanvas source(other);
    canvas.FillRect({0, 0, 5, 5});
    canvas.MoveTo(0, 0);
    canvas.LineTo(4, 4);
    canvas.Ellipse(0, 0, 4, 4);
    canvas.Polyline({{0, 0}, {3, 3}});
    canvas.CopyRect({0, 0, 3, 3}, source, {0, 0, 3, 3});
    EXPECT_EQ(canvas.ClipRect(), (TRect{0, 0, 0, 0}));
    EXPECT_TRUE(empty.isNull());
}

} // namespace
