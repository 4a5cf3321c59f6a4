#include "platform/Canvas.h"

#include <QStringList>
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
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

struct DrawingCase {
    const char* Name;
    // Test names and failure messages show the row's name, not its bytes.
    friend void PrintTo(const DrawingCase& row, std::ostream* os) { *os << row.Name; }
    std::function<void(TCanvas&)> Draw;
    QStringList Expected;
};

class CanvasDrawing : public ::testing::TestWithParam<DrawingCase> {};

TEST_P(CanvasDrawing, GivesThePixelsOfTheClassicRules) {
    const DrawingCase& c = GetParam();
    QImage image = WhiteImage(int(c.Expected.first().size()), int(c.Expected.size()));
    TCanvas canvas(image);
    canvas.SetBrushColor(clRed);
    c.Draw(canvas);
    EXPECT_EQ(Picture(image).toStdString(), c.Expected.join('\n').toStdString());
}

const DrawingCase DrawingCases[] = {
    {"ThinLinesLeaveOutTheEndPixel",
     [](TCanvas& c) {
         c.MoveTo(1, 1);
         c.LineTo(8, 1);
         c.MoveTo(1, 3);
         c.LineTo(8, 6);
         c.MoveTo(10, 5); // a line to its own start draws nothing
         c.LineTo(10, 5);
     },
     {"............", //
      ".#######....", //
      "............", //
      ".##.........", //
      "...##.......", //
      ".....##.....", //
      ".......#....", //
      "............"}},
    {"WidePenCoversHalfItsWidthAroundTheSegmentWithRoundEnds",
     [](TCanvas& c) {
         c.SetPenWidth(3);
         c.MoveTo(3, 3);
         c.LineTo(10, 3);
     },
     {"..............", //
      "..............", //
      "..##########..", //
      "..##########..", //
      "..##########..", //
      "..............", //
      ".............."}},
    {"WideLinesJoinWithoutNotch",
     [](TCanvas& c) {
         c.SetPenWidth(3);
         c.MoveTo(2, 7);
         c.LineTo(7, 2);
         c.LineTo(12, 7);
     },
     {"................", //
      "......###.......", //
      ".....#####......", //
      "....#######.....", //
      "...#########....", //
      "..#####.#####...", //
      ".#####...#####..", //
      ".####.....####..", //
      ".###.......###..", //
      "................"}},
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
    {"SmallEllipseIsAllOutlineAndClearBrushLeavesItsInside",
     [](TCanvas& c) {
         c.Ellipse(1, 1, 3, 3);
         c.SetBrushStyle(TBrushStyle::Clear);
         c.Ellipse(4, 1, 14, 7);
     },
     {"................", //
      ".##...######....", //
      ".##..#......#...", //
      "....#........#..", //
      "....#........#..", //
      ".....#......#...", //
      "......######....", //
      "................"}},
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
    canvas.CopyRect({0, 0, 3, 3}, source, {0, 0, 3, 3});
    EXPECT_EQ(canvas.ClipRect(), (TRect{0, 0, 0, 0}));
    EXPECT_TRUE(empty.isNull());
}

} // namespace
