// Line and circle templates: drawing, picking up with a release, carrying with the mouse, dropping.
#include "DesignViewFixture.h"

namespace {
// A template of the pick-up table: a line from A to B, or a circle around A with radius R.
struct TemplateRow {
    char Kind;
    TPoint A, B;
    int32_t R;
};

TemplateRow Line(TPoint p1, TPoint p2) {
    return {'L', p1, p2, 0};
}
TemplateRow Circle(TPoint centre, int32_t radius) {
    return {'C', centre, {}, radius};
}

std::unique_ptr<TTemplate> Make(TCoaster* c, const TemplateRow& shape) {
    if (shape.Kind == 'L') {
        auto line = std::make_unique<TLine>(c);
        line->P1 = shape.A;
        line->P2 = line->NewP2 = shape.B;
        return line;
    }
    auto circle = std::make_unique<TCircle>(c);
    circle->Center = circle->NewCenter = shape.A;
    circle->Radius = circle->NewRadius = shape.R;
    return circle;
}

// Away from the track's markers, in the sky.
constexpr TPoint L1{300, 30}, L2{400, 80};
constexpr TPoint O{500, 60};

struct PickUpRow {
    const char* Name;
    std::vector<TemplateRow> Templates;
    QPoint Release;
    bool Locked;
    int32_t Picked; // index in the list, -1 for none
    uint8_t Mode;
    TPoint P1, P2; // a picked line's ends afterwards
};

void PrintTo(const PickUpRow& row, std::ostream* os) {
    *os << row.Name;
}

const PickUpRow PickUpRows[] = {
    {"LineSecondEnd", {Line(L1, L2)}, {403, 84}, false, 0, tdLineEnd, L1, L2},
    {"LineSecondEndOutOfReach", {Line(L1, L2)}, {406, 80}, false, -1, tdNone, L1, L2},
    {"LineFirstEndSwaps", {Line(L1, L2)}, {297, 26}, false, 0, tdLineEnd, L2, L1},
    {"LineFirstEndOutOfReach", {Line(L1, L2)}, {300, 36}, false, -1, tdNone, L1, L2},
    {"LineEqualDistances", {Line({300, 30}, {304, 30})}, {302, 32}, false, -1, tdNone, {300, 30}, {304, 30}},
    {"LineMiddleIsNoHandle", {Line(L1, L2)}, {350, 55}, false, -1, tdNone, L1, L2},
    {"CircleCentre", {Circle(O, 40)}, {503, 64}, false, 0, tdMoveCircle, {}, {}},
    {"SmallCircleCentreBeforeRim", {Circle(O, 4)}, {502, 60}, false, 0, tdMoveCircle, {}, {}},
    {"CircleRimInside", {Circle(O, 40)}, {535, 60}, false, 0, tdResizeCircle, {}, {}},
    {"CircleRimOutside", {Circle(O, 40)}, {500, 105}, false, 0, tdResizeCircle, {}, {}},
    {"CircleRimOutOfReachOutside", {Circle(O, 40)}, {546, 60}, false, -1, tdNone, {}, {}},
    {"CircleRimOutOfReachInside", {Circle(O, 40)}, {534, 60}, false, -1, tdNone, {}, {}},
    {"ConcentricCentreTakesTheFirst",
     {Circle(O, 40), Circle(O, 20)},
     {501, 61},
     false,
     0,
     tdMoveCircle,
     {},
     {}},
    {"ConcentricRimOfTheSecond", {Circle(O, 20), Circle(O, 40)}, {540, 60}, false, 1, tdResizeCircle, {}, {}},
    {"LineBeforeCircleInTheList", {Line(L1, O), Circle(O, 40)}, {501, 60}, false, 0, tdLineEnd, L1, O},
    {"CircleBeforeLineInTheList", {Circle(O, 40), Line(L1, O)}, {501, 60}, false, 0, tdMoveCircle, {}, {}},
    {"LockedPicksNothing", {Line(L1, L2), Circle(O, 40)}, {501, 60}, true, -1, tdNone, L1, L2},
};
} // namespace

class TemplatePickUp : public DesignView, public ::testing::WithParamInterface<PickUpRow> {};

TEST_P(TemplatePickUp, AReleaseTakesTheFirstTemplateWithAHandleThere) {
    const PickUpRow& row = GetParam();
    for (const TemplateRow& shape : row.Templates)
        C.Templates.push_back(Make(&C, shape));
    if (row.Locked) C.LockTemplatesItem->trigger();

    Click(row.Release);

    const bool picked = row.Picked >= 0;
    EXPECT_EQ(C.ActiveTemplate, picked ? C.Templates[row.Picked].get() : nullptr);
    EXPECT_EQ(C.TemplateDragMode, row.Mode);
    EXPECT_EQ(C.cursor().shape(), picked ? Qt::CrossCursor : Qt::ArrowCursor);
    EXPECT_EQ(C.DeleteTemplateItem->isEnabled(), picked);
    if (auto* line = dynamic_cast<TLine*>(C.Templates[0].get())) {
        EXPECT_EQ(line->P1, row.P1);
        EXPECT_EQ(line->P2, row.P2);
        EXPECT_EQ(line->NewP2, row.P2);
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, TemplatePickUp, ::testing::ValuesIn(PickUpRows),
                         [](const auto& info) { return std::string(info.param.Name); });

using Templates = DesignView;

TEST_F(Templates, ANewLineStartsAtTheOriginWithItsSecondEndDiagonal) {
    const TLine line(&C);
    EXPECT_EQ(line.P1, (TPoint{0, 0}));
    EXPECT_EQ(line.P2, (TPoint{50, 50}));
    EXPECT_EQ(line.NewP2, (TPoint{50, 50}));
    EXPECT_EQ(line.Coaster, &C);
}

TEST_F(Templates, ANewCircleStandsAtTheCursorInViewPixels) {
    Host.Parent.move(100, 50);
    PutCursor({321, 123});
    const TCircle circle(&C);
    EXPECT_EQ(circle.Center, (TPoint{321, 123}));
    EXPECT_EQ(circle.NewCenter, (TPoint{321, 123}));
    EXPECT_EQ(circle.Radius, 50);
    EXPECT_EQ(circle.NewRadius, 50);
}

TEST_F(Templates, ALineDrawsItsEditedSecondEndInRedAndRestoresThePen) {
    TLine line(&C);
    line.P1 = {300, 30};
    line.NewP2 = {400, 30};
    TCanvas& canvas = C.Canvas();
    canvas.SetPenColor(clBlack);
    canvas.SetPenWidth(3);
    line.Draw();
    EXPECT_EQ(line.P2, (TPoint{400, 30}));
    EXPECT_EQ(canvas.PenColor(), clBlack);
    EXPECT_EQ(canvas.PenWidth(), 3);
    EXPECT_TRUE(IsRed(PixelAt({350, 30})));
    // Width 1: the rows beside the line keep the sky.
    EXPECT_FALSE(IsRed(PixelAt({350, 29})));
    EXPECT_FALSE(IsRed(PixelAt({350, 31})));
}

TEST_F(Templates, ACircleDrawsOutlinesOnlyAndRestoresPenAndBrush) {
    TCircle circle(&C);
    circle.NewCenter = {500, 60};
    circle.NewRadius = 30;
    TCanvas& canvas = C.Canvas();
    canvas.SetPenColor(clBlack);
    canvas.SetBrushColor(clYellow);
    canvas.SetBrushStyle(TBrushStyle::Solid);
    const QColor sky = PixelAt({510, 60});
    circle.Draw();
    EXPECT_EQ(circle.Center, (TPoint{500, 60}));
    EXPECT_EQ(circle.Radius, 30);
    EXPECT_EQ(canvas.PenColor(), clBlack);
    EXPECT_EQ(canvas.BrushColor(), clYellow);
    EXPECT_EQ(canvas.BrushStyle(), TBrushStyle::Solid);
    // The rim and the ring round the centre are red; inside them the sky shows.
    EXPECT_TRUE(RedNear({500, 30}));
    EXPECT_TRUE(RedNear({470, 60}));
    EXPECT_TRUE(RedNear({529, 60}));
    EXPECT_TRUE(RedNear({498, 60}));
    EXPECT_EQ(PixelAt({510, 60}), sky);
    EXPECT_EQ(PixelAt({500, 80}), sky);
}

// Without control points there is neither curve nor marker, but the templates, which still take
// clicks, are drawn.
TEST_F(Templates, TemplatesAreDrawnWhenNoControlPointIsLeft) {
    C.Spline = TBSpline();
    C.Templates.push_back(Make(&C, Circle(O, 40)));
    C.Templates.push_back(Make(&C, Line(L1, L2)));
    C.DrawDesign(CurveSteps);
    EXPECT_TRUE(RedNear({500, 20}));
    EXPECT_TRUE(RedNear({540, 60}));
    EXPECT_TRUE(RedNear({350, 55}));
    Click({500, 60});
    EXPECT_EQ(C.TemplateDragMode, tdMoveCircle);
}

TEST_F(Templates, ADraggedPointReleasedOnAHandlePicksTheTemplateUp) {
    // Marker 2 is dragged to the centre of a circle; the release takes the circle.
    C.Templates.push_back(Make(&C, Circle({85, 100}, 40)));
    Press({85, 172});
    MoveTo({85, 102});
    Release({85, 102});
    EXPECT_EQ(C.DragIndex, -1);
    EXPECT_EQ(C.ActiveTemplate, C.Templates[0].get());
    EXPECT_EQ(C.TemplateDragMode, tdMoveCircle);
}

TEST_F(Templates, APickedUpCircleFollowsTheMouseUntilTheNextReleaseDropsIt) {
    C.Templates.push_back(Make(&C, Circle(O, 40)));
    Click({500, 60});
    ASSERT_EQ(C.TemplateDragMode, tdMoveCircle);
    C.Modified = 0;

    MoveTo({520, 70});
    auto* circle = static_cast<TCircle*>(C.Templates[0].get());
    EXPECT_EQ(circle->NewCenter, (TPoint{520, 70}));
    EXPECT_EQ(circle->Center, O); // until the repaint draws it
    Repaint();
    EXPECT_EQ(circle->Center, (TPoint{520, 70}));
    EXPECT_TRUE(RedNear({560, 70}));
    EXPECT_FALSE(RedNear({540, 60}));
    EXPECT_EQ(C.Modified, 0);

    // The press of the dropping click marks the track changed and touches nothing else.
    Press({530, 75});
    EXPECT_EQ(C.Modified, 1);
    EXPECT_EQ(C.TemplateDragMode, tdMoveCircle);
    Release({530, 75});
    EXPECT_EQ(circle->NewCenter, (TPoint{530, 75}));
    EXPECT_EQ(C.TemplateDragMode, tdNone);
    EXPECT_EQ(C.ActiveTemplate, nullptr);
    EXPECT_EQ(C.cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(C.DeleteTemplateItem->isEnabled());
    MoveTo({600, 90});
    EXPECT_EQ(circle->NewCenter, (TPoint{530, 75}));
}

TEST_F(Templates, ARimFollowsTheMouseAndTheReleaseKeepsTheLastRadius) {
    C.Templates.push_back(Make(&C, Circle(O, 40)));
    Click({540, 60});
    ASSERT_EQ(C.TemplateDragMode, tdResizeCircle);
    MoveTo({560, 140}); // 60 right, 80 down: 100 pixels
    auto* circle = static_cast<TCircle*>(C.Templates[0].get());
    EXPECT_EQ(circle->NewRadius, 100);
    // The readout shows the circle as last drawn: 40 pixels are 55.6 world units.
    EXPECT_EQ(C.PosLabel->text(), "Center:( 638.9, 255.6)\nRadius:   55.6");
    Repaint();
    MoveTo({500, 160});
    EXPECT_EQ(C.PosLabel->text(), "Center:( 638.9, 255.6)\nRadius:  138.9");
    EXPECT_TRUE(RedNear({500, 160}));
    Click({600, 60});
    EXPECT_EQ(circle->NewRadius, 100);
    EXPECT_EQ(circle->NewCenter, O);
    EXPECT_EQ(C.TemplateDragMode, tdNone);
}

TEST_F(Templates, AGrabbedLineEndFollowsTheMouseWhileTheOtherStays) {
    C.Templates.push_back(Make(&C, Line(L1, L2)));
    Click({298, 31}); // the first end: the ends swap
    auto* line = static_cast<TLine*>(C.Templates[0].get());
    ASSERT_EQ(C.TemplateDragMode, tdLineEnd);
    MoveTo({250, 100});
    EXPECT_EQ(line->P1, L2);
    EXPECT_EQ(line->NewP2, (TPoint{250, 100}));
    Repaint();
    EXPECT_TRUE(IsRed(PixelAt({325, 90})));
    Click({200, 100});
    EXPECT_EQ(line->NewP2, (TPoint{200, 100}));
    EXPECT_EQ(line->P1, L2);
    EXPECT_EQ(C.TemplateDragMode, tdNone);
}

TEST_F(Templates, ARightClickNeitherDropsNorPicksUp) {
    C.Templates.push_back(Make(&C, Circle(O, 40)));
    Click({500, 60}, Qt::RightButton);
    EXPECT_EQ(C.TemplateDragMode, tdNone);
    C.TrackMenu->hide();
    Click({500, 60});
    ASSERT_EQ(C.TemplateDragMode, tdMoveCircle);
    Click({520, 60}, Qt::RightButton);
    EXPECT_EQ(C.TemplateDragMode, tdMoveCircle);
    EXPECT_EQ(C.ActiveTemplate, C.Templates[0].get());
}

TEST_F(Templates, LockingLeavesAPickedUpTemplateToBeCarriedAndDropped) {
    C.Templates.push_back(Make(&C, Circle(O, 40)));
    Click({500, 60});
    C.LockTemplatesItem->trigger();
    MoveTo({450, 50});
    Click({450, 50});
    Repaint();
    auto* circle = static_cast<TCircle*>(C.Templates[0].get());
    EXPECT_EQ(circle->NewCenter, (TPoint{450, 50}));
    EXPECT_EQ(C.TemplateDragMode, tdNone);
    Click({450, 50});
    EXPECT_EQ(C.TemplateDragMode, tdNone);
}

TEST_F(Templates, CirclesOfAnyInt32GeometryAreDrawnPickedAndShownWithoutOverflow) {
    // A track file may hold any int32 for a centre or a radius.
    C.Templates.push_back(Make(&C, Circle(O, INT32_MIN)));
    C.Templates.push_back(Make(&C, Circle({100, 100}, INT32_MAX)));
    C.Templates.push_back(Make(&C, Circle({INT32_MAX, 60}, INT32_MAX)));
    C.DrawDesign(CurveSteps);
    Click({510, 60});
    EXPECT_EQ(C.TemplateDragMode, tdNone);

    C.ShowTemplateInfo(C.Templates[2].get());
    bool ok = false;
    const double radius = QLocale().toDouble(C.PosLabel->text().section("Radius:", 1).trimmed(), &ok);
    ASSERT_TRUE(ok) << C.PosLabel->text().toStdString();
    EXPECT_NEAR(radius, INT32_MAX / double(C.Scale), 1e4);
}
