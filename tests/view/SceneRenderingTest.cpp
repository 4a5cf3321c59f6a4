#include "CoasterHost.h"
#include "ViewPixels.h"

#include <gtest/gtest.h>

namespace {

constexpr int ViewWidth = 800, ViewHeight = 305;

// A level track along row 150 from x = 100 to 700; its path is level too, so the pixels are exact.
const std::vector<RealPoint> LevelTrack{{100, 150}, {250, 150}, {400, 150}, {550, 150}, {700, 150}};

// A guide that fills a yellow square, restoring the brush as templates do.
class TSquareTemplate : public TTemplate {
  public:
    TSquareTemplate(TCoaster* coaster, TRect square) : TTemplate(coaster), Square(square) {}
    char Kind() const override { return 'S'; }
    void Draw() override {
        TCanvas& canvas = Coaster->Canvas();
        const QColor brush = canvas.BrushColor();
        canvas.SetBrushColor(clYellow);
        canvas.FillRect(Square);
        canvas.SetBrushColor(brush);
    }
    TTemplateFields Fields() const override { return {}; }
    void SetFields(const TTemplateFields&) override {}
    QString Name() const override { return QStringLiteral("Square"); }
    TTemplateDragMode PickUp(TPoint) override { return tdNone; }
    bool Carry(TTemplateDragMode, TPoint) override { return false; }
    bool Drop(TTemplateDragMode, TPoint) override { return false; }
    QString Describe() const override { return {}; }
    std::unique_ptr<TTemplate> Clone() const override { return std::make_unique<TSquareTemplate>(*this); }
    bool SameAs(const TTemplate&) const override { return false; }
    TRect Square;
};

class SceneRendering : public ::testing::Test {
  protected:
    QRgb At(int x, int y) { return host->Image().pixel(x, y); }
    // The rows of column x in [top, bottom) that are black.
    std::vector<int> BlackRows(int x, int top, int bottom) {
        std::vector<int> rows;
        for (int y = top; y < bottom; ++y)
            if (At(x, y) == BlackPixel) rows.push_back(y);
        return rows;
    }
    void ResetOnto(const std::vector<RealPoint>& points) {
        SetControlPoints(*host, points);
        host->ResetRun(5);
    }
    CoasterHost host{ViewWidth, ViewHeight};
};

TEST_F(SceneRendering, GroundBandOfHorizonHeightRowsUnderTheSky) {
    for (const int horizon : {100, 0, ViewHeight}) {
        SCOPED_TRACE(::testing::Message() << "HorizonHeight " << horizon);
        host->HorizonHeight = horizon;
        host->DrawLandscape(); // no run reset yet: no track path
        const int mismatches = CountMismatches(
            host->Image(), [](int, int) { return true; },
            [&](int, int y) { return y >= ViewHeight - horizon ? GroundPixel : SkyPixel; });
        EXPECT_EQ(mismatches, 0);
    }
}

TEST_F(SceneRendering, TrackPathIsAThreePixelBlackLine) {
    ResetOnto(LevelTrack);
    EXPECT_EQ(BlackRows(400, 0, ViewHeight), (std::vector<int>{149, 150, 151}));
    EXPECT_EQ(BlackRows(101, 0, ViewHeight), (std::vector<int>{149, 150, 151}));
    EXPECT_EQ(BlackRows(699, 0, ViewHeight), (std::vector<int>{149, 150, 151}));
    // Round ends reach less than the pen's half width past the end points.
    for (int x : {99, 100, 700, 701})
        for (int y : BlackRows(x, 0, ViewHeight))
            EXPECT_TRUE(y >= 149 && y <= 151) << x << "," << y;
    EXPECT_EQ(BlackRows(98, 0, ViewHeight), std::vector<int>{});
    EXPECT_EQ(BlackRows(702, 0, ViewHeight), std::vector<int>{});

    CoasterHost standard(ViewWidth, ViewHeight);
    standard->ResetRun(5);
    for (int i = 0; i < standard->PathCount; ++i) {
        SCOPED_TRACE(::testing::Message() << "path point " << i);
        EXPECT_EQ(standard->Image().pixel(int(standard->Path[i].X), int(standard->Path[i].Y)), BlackPixel);
    }
}

TEST_F(SceneRendering, MovedControlPointMovesOnlyTheThinCurve) {
    ResetOnto(LevelTrack);
    host->Spline.SetPoint(3, 400, 100);
    host->DrawDesign(CurveSteps);
    // The curve peaks at (P2 + 4 P3 + P4) / 6 = (400, 116.67) in one pixel; the path stays on row 150.
    EXPECT_EQ(BlackRows(400, 0, ViewHeight), (std::vector<int>{117, 149, 150, 151}));
    EXPECT_TRUE(PixelsOf(host->Image(), RedPixel).empty()) << "markers outside design mode";
}

struct MarkerCase {
    const char* Name;
    // Test names and failure messages show the row's name, not its bytes.
    friend void PrintTo(const MarkerCase& row, std::ostream* os) { *os << row.Name; }
    std::vector<RealPoint> Points;
    std::vector<QPoint> Markers;
};

class Markers : public SceneRendering, public ::testing::WithParamInterface<MarkerCase> {};

// Every red pixel belongs to one of the expected discs, and each disc is there.
TEST_P(Markers, OneRedDiscPerControlPointOnlyInDesignMode) {
    const MarkerCase& c = GetParam();
    SetControlPoints(*host, c.Points);
    host->DesignMode = 1;
    host->DrawDesign(CurveSteps);
    const auto inDisc = [&](QPoint p) {
        for (const QPoint m : c.Markers)
            if (Inside({m.x() - 3, m.y() - 3, m.x() + 3, m.y() + 3}, p.x(), p.y())) return true;
        return false;
    };
    for (const QPoint p : PixelsOf(host->Image(), RedPixel))
        EXPECT_TRUE(inDisc(p)) << p.x() << "," << p.y();
    for (const QPoint m : c.Markers) {
        // The box (mx - 3, my - 3) to (mx + 3, my + 3), right and bottom edges excluded.
        EXPECT_EQ(At(m.x(), m.y()), RedPixel);
        EXPECT_EQ(At(m.x() - 3, m.y()), RedPixel);
        EXPECT_EQ(At(m.x() + 2, m.y() + 1), RedPixel);
        EXPECT_NE(At(m.x() + 3, m.y()), RedPixel);
        EXPECT_NE(At(m.x() - 3, m.y() - 3), RedPixel) << "a disc, not a square";
    }

    host->DesignMode = 0;
    host->DrawDesign(CurveSteps);
    EXPECT_TRUE(PixelsOf(host->Image(), RedPixel).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Scene, Markers,
    ::testing::Values(MarkerCase{"TwoPointsMarkTheEnds", {{100, 150}, {700, 150}}, {{100, 150}, {700, 150}}},
                      // Knots of the curve: (P1 + 4 P2 + P3) / 6 in between.
                      MarkerCase{"KnotsBetweenTheEnds",
                                 {{100, 150}, {250, 60}, {400, 150}},
                                 {{100, 150}, {250, 90}, {400, 150}}},
                      MarkerCase{"OnePointIsItsOwnMarker", {{300, 120}}, {{300, 120}}},
                      MarkerCase{"NoPointNoMarker", {}, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SceneRendering, WithoutControlPointsThereIsNoCurve) {
    SetControlPoints(*host, {});
    host->DrawDesign(CurveSteps);
    EXPECT_TRUE(PixelsOf(host->Image(), BlackPixel).empty());
}

TEST_F(SceneRendering, TemplatesLieOverTheCurveAndUnderTheMarkersOnlyInDesignMode) {
    ResetOnto({{100, 150}, {700, 150}});
    host->Templates.push_back(std::make_unique<TSquareTemplate>(&*host, TRect{90, 140, 110, 160}));
    const QRgb yellow = clYellow.rgb();
    host->DesignMode = 1;
    host->DrawDesign(CurveSteps);
    EXPECT_EQ(At(100, 150), RedPixel);
    EXPECT_EQ(At(105, 150), yellow);
    EXPECT_EQ(At(120, 150), BlackPixel);

    host->DesignMode = 0;
    host->DrawDesign(CurveSteps);
    EXPECT_EQ(At(105, 150), BlackPixel);
}

TEST_F(SceneRendering, PaintDrawsTheDesignInDesignModeAndTheTrainOtherwise) {
    host.Parent.show();
    host->ResetRun(5);
    host->DesignMode = 1;
    host->DrawDesign(CurveSteps);
    const QImage design = host->Image().copy();
    host->Canvas().FillRect(host->ClientRect());
    host->CoasterPaint();
    EXPECT_EQ(host->Image(), design);

    host->DesignMode = 0;
    host->CoasterPaint();
    EXPECT_EQ(host->Image(), host->FrameBitmap.Image()) << "the landscape with the carts";
    EXPECT_NE(host->FrameBitmap.Image(), host->BackgroundBitmap.Image());
    EXPECT_EQ(host->Running, 1);
}

} // namespace
