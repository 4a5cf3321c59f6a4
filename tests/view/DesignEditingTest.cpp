// Dragging control points by their markers, entering design mode and the position readout.
#include "DesignViewFixture.h"
#include "view/ViewPixels.h"

#include <QLocale>

namespace {
const QPoint Marker2{85, 172};
const QPoint Point2{85, 136};
const QPoint EmptySky{400, 20};

std::vector<RealPoint> ControlPoints(const TBSpline& s) {
    std::vector<RealPoint> points;
    for (int32_t i = 0; i <= s.PointCount() + 1; ++i)
        points.push_back(s.GetPoint(i));
    return points;
}

bool SamePoints(const std::vector<RealPoint>& a, const std::vector<RealPoint>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](RealPoint p, RealPoint q) { return p.x == q.x && p.y == q.y; });
}
} // namespace

using DesignEditing = DesignView;

TEST_F(DesignEditing, FixtureMarkerLiesWhereTheCommentSays) {
    EXPECT_EQ(Marker(2), Marker2);
    EXPECT_EQ(PointAt(2), Point2);
    EXPECT_TRUE(IsRed(PixelAt(Marker2)));
}

TEST_F(DesignEditing, DragMovesControlPointAndMarkersButNotTheThickPath) {
    const std::vector<PathSegment> pathBefore(C.Path.begin(), C.Path.begin() + C.PathCount);
    const RealPoint point3 = C.Spline.GetPoint(3);

    Press(Marker2);
    EXPECT_EQ(C.DragIndex, 2);
    EXPECT_EQ(C.DragOffset, (TPoint{0, -36}));
    MoveTo({85, 132});

    // The point keeps its offset from the mouse; the marker follows: (244 + 4 * 96 + 244) / 6 = 145.3.
    EXPECT_FLOAT_EQ(C.Spline.GetPoint(2).x, 85);
    EXPECT_FLOAT_EQ(C.Spline.GetPoint(2).y, 96);
    EXPECT_FLOAT_EQ(C.Spline.GetPoint(3).y, point3.y);
    EXPECT_EQ(Marker(2), QPoint(85, 145));
    // Drawn at once, before any repaint: the new marker, and the thick path still under the old one.
    EXPECT_TRUE(IsRed(PixelAt({85, 145})));
    EXPECT_TRUE(IsBlack(PixelAt(Marker2)));

    Release({85, 132});
    Repaint();
    EXPECT_EQ(C.DragIndex, -1);
    EXPECT_TRUE(IsRed(PixelAt({85, 145})));
    EXPECT_TRUE(IsBlack(PixelAt(Marker2)));
    ASSERT_EQ(C.PathCount, static_cast<int32_t>(pathBefore.size()));
    for (int32_t i = 0; i < C.PathCount; ++i) {
        EXPECT_EQ(C.Path[i].X, pathBefore[i].X);
        EXPECT_EQ(C.Path[i].Y, pathBefore[i].Y);
    }
}

// Point 2 at (85.3, 136.3) puts marker 2 at (85.2, 172.2), 35.9 pixels below it: the point keeps the offset
// rounded, so a press on the marker's pixel and a move that goes nowhere leave it within half a pixel.
TEST_F(DesignEditing, APressAndAStillMoveNeverMakeAPointJump) {
    C.Spline.SetPoint(2, 85.3f, 136.3f);
    C.DrawDesign(CurveSteps);
    Press(Marker2);
    ASSERT_EQ(C.DragIndex, 2);
    MoveTo(Marker2);
    const RealPoint moved = C.Spline.GetPoint(2);
    EXPECT_LT(std::abs(moved.x - 85.3f), 0.5);
    EXPECT_LT(std::abs(moved.y - 136.3f), 0.5);
    Release(Marker2);
}

TEST_F(DesignEditing, EveryMoveOfADragRedrawsWithTheMarkerUnderTheMouse) {
    Press(Marker2);
    for (int y = 170; y >= 150; y -= 5) {
        SCOPED_TRACE(y);
        MoveTo({85, y});
        // Offset -36 from the mouse, the marker at (488 + 4 (y - 36)) / 6 pixels.
        const int markerY = RoundHalfEven((488.0 + 4.0 * (y - 36)) / 6);
        EXPECT_TRUE(IsRed(PixelAt({85, markerY})));
    }
    Release({85, 150});
}

// A move redraws the band the curve changed in, with its markers and the templates crossing it: the
// view then looks as a full drawing of the coarse curve does, and nothing outside the band is touched.
TEST_F(DesignEditing, AMoveRedrawsOnlyTheBandWhereTheCurveChanged) {
    auto* line = new TLine(&C);
    line->P1 = line->P2 = line->NewP2 = {20, 150};
    line->NewP2 = {700, 150};
    C.Templates.emplace_back(line);
    C.DrawDesign(50);
    const QPoint farAway(790, 5);
    C.Canvas().SetBrushColor(clYellow);
    C.Canvas().FillRect({farAway.x(), farAway.y(), farAway.x() + 1, farAway.y() + 1});
    Press(Marker2);
    MoveTo({85, 150});
    const QImage moved = C.Image().copy();
    EXPECT_EQ(moved.pixelColor(farAway), clYellow) << "outside the band";
    C.DrawDesign(50);
    const QImage full = C.Image().copy();
    EXPECT_EQ(CountMismatches(
                  moved, [&](int x, int y) { return QPoint(x, y) != farAway; },
                  [&](int x, int y) { return full.pixel(x, y); }),
              0);
    Release({85, 150});
}

TEST_F(DesignEditing, MarkersWithinReachDragTheLowerIndex) {
    // Markers 1 and 2 lie at x = 100 and x = (100 + 4 * 102 + 104) / 6 = 102.
    SetTrack({{100, 200}, {102, 200}, {104, 200}, {300, 200}});
    Press({102, 200});
    EXPECT_EQ(C.DragIndex, 1);
    MoveTo({102, 180});
    Release({102, 180});
    EXPECT_FLOAT_EQ(C.Spline.GetPoint(1).y, 180);
    EXPECT_FLOAT_EQ(C.Spline.GetPoint(2).y, 200);
}

TEST_F(DesignEditing, MarkerReachIsBelowFivePixelsOnEachAxis) {
    struct Row {
        const char* Name;
        QPoint Offset;
        int32_t Expected;
    };
    const Row rows[] = {
        {"OnTheMarker", {0, 0}, 2}, {"FourBothWays", {4, -4}, 2}, {"FiveRight", {5, 0}, 0},
        {"FiveUp", {0, -5}, 0},     {"SixDown", {0, 6}, 0},
    };
    // A two-point track whose markers sit on exact pixels.
    SetTrack({{100, 200}, {300, 200}});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(C.MarkerAt(300.0f + row.Offset.x(), 200.0f + row.Offset.y()), row.Expected);
    }
}

TEST_F(DesignEditing, ALoneControlPointIsItsOwnMarkerAndAnEmptyTrackHasNone) {
    SetTrack({{200, 150}});
    EXPECT_EQ(C.MarkerAt(203, 147), 1);
    Drag({203, 147}, {253, 137});
    // The marker is the point itself, so the point jumps to the mouse.
    EXPECT_FLOAT_EQ(C.Spline.GetPoint(1).x, 253);
    EXPECT_FLOAT_EQ(C.Spline.GetPoint(1).y, 137);
    EXPECT_TRUE(IsRed(PixelAt({253, 137})));

    SetTrack({});
    EXPECT_EQ(C.MarkerAt(0, 0), 0);
    Drag({0, 0}, {20, 20});
    EXPECT_EQ(C.Spline.PointCount(), 0);
    EXPECT_EQ(C.DragIndex, -1);
}

TEST_F(DesignEditing, EveryPressMarksTheTrackChangedEvenOnEmptyGround) {
    const auto before = ControlPoints(C.Spline);
    Press(EmptySky);
    EXPECT_EQ(C.Modified, 1);
    EXPECT_EQ(C.DragIndex, -1);
    MoveTo({410, 30});
    Release({410, 30});
    EXPECT_TRUE(SamePoints(ControlPoints(C.Spline), before));
}

TEST_F(DesignEditing, DraggingPastTheViewRectangleGrowsIt) {
    struct Row {
        const char* Name;
        int32_t Index;
        QPoint Mouse;
        float Left, Right, Top, Bottom;
    };
    // The end points sit on their markers: point 1 at (40, 244), point 16 at (715, 236.8).
    const Row rows[] = {
        {"LeftAndDown", 1, {20, 250}, 20, 760, 61, 250},
        {"InsideStays", 1, {60, 200}, 40, 760, 61, 244},
        {"RightAndUp", 16, {780, 50}, 40, 780, 50, 244},
    };
    const TBSpline track = C.Spline;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        C.Spline = track;
        C.ScreenLeft = 40, C.ScreenRight = 760, C.ScreenTop = 61, C.ScreenBottom = 244;
        Press(Marker(row.Index));
        ASSERT_EQ(C.DragIndex, row.Index);
        MoveTo(row.Mouse);
        Release(row.Mouse);
        EXPECT_EQ(C.ScreenLeft, row.Left);
        EXPECT_EQ(C.ScreenRight, row.Right);
        EXPECT_EQ(C.ScreenTop, row.Top);
        EXPECT_EQ(C.ScreenBottom, row.Bottom);
        EXPECT_EQ(C.Scale, 0.72f);
    }
}

TEST_F(DesignEditing, GrowingTheLeftEdgeShiftsTheWorldOfEveryPoint) {
    const RealPoint point2Before = C.ScreenToWorld(C.Spline.GetPoint(2).x, C.Spline.GetPoint(2).y);
    Drag({40, 244}, {22, 244});
    const RealPoint point2After = C.ScreenToWorld(C.Spline.GetPoint(2).x, C.Spline.GetPoint(2).y);
    EXPECT_NEAR(point2After.x - point2Before.x, 18 / 0.72, 1e-3);
    EXPECT_FLOAT_EQ(point2After.y, point2Before.y);
    C.ShowMousePos(22, 244);
    EXPECT_EQ(C.PosLabel->text(), "X:   0.0\nY:   0.0");
}

TEST_F(DesignEditing, APressOutsideDesignModeEntersItAndDoesNothingElse) {
    C.DesignMode = 0;
    C.Running = 1;
    C.PosLabel->hide();
    C.TemplateDragMode = tdMoveCircle;
    const auto before = ControlPoints(C.Spline);
    Press(Marker2);
    EXPECT_EQ(C.DesignMode, 1);
    EXPECT_EQ(C.Running, 0);
    EXPECT_FALSE(C.PosLabel->isHidden());
    EXPECT_EQ(C.TemplateDragMode, tdNone);
    EXPECT_EQ(C.DragIndex, -1);
    EXPECT_EQ(C.Modified, 0);
    MoveTo({85, 100});
    Release({85, 100});
    EXPECT_TRUE(SamePoints(ControlPoints(C.Spline), before));
}

TEST_F(DesignEditing, ARightPressOutsideDesignModeEntersItAndOpensTheMenu) {
    C.DesignMode = 0;
    bool aboutToShow = false;
    QObject::connect(C.TrackMenu, &QMenu::aboutToShow, [&] { aboutToShow = true; });
    OpenMenuAt(Marker2);
    EXPECT_EQ(C.DesignMode, 1);
    EXPECT_TRUE(aboutToShow);
    EXPECT_TRUE(C.TrackMenu->isVisible());
    EXPECT_TRUE(C.DeletePointItem->isEnabled());
    EXPECT_EQ(C.PopupPointIndex, 2);
}

TEST_F(DesignEditing, MovesOutsideDesignModeChangeNothing) {
    C.DesignMode = 0;
    C.DragIndex = 2;
    auto circle = std::make_unique<TCircle>(&C);
    circle->Center = circle->NewCenter = {300, 100};
    C.ActiveTemplate = circle.get();
    C.Templates.push_back(std::move(circle));
    C.PosLabel->setText("unchanged");
    const auto before = ControlPoints(C.Spline);
    Repaint();
    const QImage image = C.Image().copy();

    for (const TTemplateDragMode mode : {tdNone, tdMoveCircle}) {
        SCOPED_TRACE(int(mode));
        C.TemplateDragMode = mode;
        MoveTo({200, 50});
        C.CoasterMouseMove(200, 60);
        Repaint();
    }
    EXPECT_TRUE(SamePoints(ControlPoints(C.Spline), before));
    EXPECT_EQ(static_cast<TCircle*>(C.ActiveTemplate)->NewCenter, (TPoint{300, 100}));
    EXPECT_EQ(C.PosLabel->text(), "unchanged");
    EXPECT_EQ(C.ScreenTop, 61);
    EXPECT_TRUE(C.Image() == image);
}

TEST_F(DesignEditing, TheReadoutShowsTheMouseInWorldUnits) {
    // Scale 0.72: 72 pixels are 100 world units, from the corner (40, 244).
    MoveTo({112, 208});
    EXPECT_EQ(C.PosLabel->text(), "X: 100.0\nY:  50.0");
    Press({148, 244});
    EXPECT_EQ(C.PosLabel->text(), "X: 150.0\nY:   0.0");
    MoveTo({-32, 280});
    EXPECT_EQ(C.PosLabel->text(), "X:-100.0\nY: -50.0");
    Release({-32, 280});
}

TEST_F(DesignEditing, TheReadoutFollowsThePlatformsDecimalSeparatorAndOnlyWhileShown) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    C.ShowMousePos(113, 208);
    QLocale::setDefault(previous);
    EXPECT_EQ(C.PosLabel->text(), "X: 101,4\nY:  50,0");

    C.PosLabel->hide();
    C.ShowMousePos(40, 244);
    EXPECT_EQ(C.PosLabel->text(), "X: 101,4\nY:  50,0");
}

TEST_F(DesignEditing, TheReadoutOfATemplateUsesItsDrawnGeometry) {
    TLine line(&C);
    line.P1 = {40, 244};
    line.P2 = {112, 208};
    line.NewP2 = {400, 100};
    C.ShowTemplateInfo(&line);
    EXPECT_EQ(C.PosLabel->text(), "P1:(   0.0,   0.0)\nP2:( 100.0,  50.0)\nLen:  111.8");

    TCircle circle(&C);
    circle.Center = {112, 208};
    circle.Radius = 36;
    circle.NewRadius = 72;
    C.ShowTemplateInfo(&circle);
    EXPECT_EQ(C.PosLabel->text(), "Center:( 100.0,  50.0)\nRadius:   50.0");
}

TEST(PointDistance, RoundsTheDistanceHalvesToEven) {
    struct Row {
        TPoint A, B;
        int32_t Expected;
    };
    const Row rows[] = {
        {{0, 0}, {3, 4}, 5},           {{10, 10}, {11, 11}, 1}, // 1.41
        {{0, 0}, {1, 2}, 2},                                    // 2.24
        {{5, 5}, {5, 5}, 0},           {{-2, 0}, {0, 2}, 3},    // 2.83
        {{0, 0}, {100000, 0}, 100000},                          // the squares exceed 32 bits
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Expected);
        EXPECT_EQ(TCoaster::PointDistance(row.A, row.B), row.Expected);
        EXPECT_EQ(TCoaster::PointDistance(row.B, row.A), row.Expected);
    }
}
