// The track menu: its items, adding and deleting control points, adding, deleting and locking templates.
#include "DesignViewFixture.h"

#include <QMouseEvent>

namespace {
std::vector<QPointF> Points(const TBSpline& s) {
    std::vector<QPointF> points;
    for (int32_t i = 1; i <= s.PointCount(); ++i)
        points.emplace_back(s.GetPoint(i).x, s.GetPoint(i).y);
    return points;
}

// The track with Point inserted before 1-based Index.
std::vector<QPointF> Inserted(std::vector<QPointF> points, int32_t index, QPointF point) {
    points.insert(points.begin() + (index - 1), point);
    return points;
}

std::vector<QPointF> Removed(std::vector<QPointF> points, int32_t index) {
    points.erase(points.begin() + (index - 1));
    return points;
}

// Ten points on a straight line, 100 pixels apart: the curve is x = 100 + 900 t on y = 200.
const std::initializer_list<QPoint> StraightTrack = {{100, 200}, {200, 200}, {300, 200}, {400, 200},
                                                     {500, 200}, {600, 200}, {700, 200}, {800, 200},
                                                     {900, 200}, {1000, 200}};
} // namespace

using TrackMenu = DesignView;

TEST_F(TrackMenu, HasSixItemsInScreenOrderOwnedByTheView) {
    ASSERT_EQ(C.PopupMenu, C.TrackMenu);
    EXPECT_EQ(C.TrackMenu->parent(), &C);
    const QList<QAction*> expected = {C.AddPointItem, C.DeletePointItem,    C.AddCircleItem,
                                      C.AddLineItem,  C.DeleteTemplateItem, C.LockTemplatesItem};
    EXPECT_EQ(C.TrackMenu->actions(), expected);
    const QStringList captions = {"Add Control Point", "Delete Control Point", "Add Circle template",
                                  "Add Line template", "Delete this template", "Lock templates"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i]->text(), captions[i]);
        EXPECT_EQ(expected[i]->parent(), &C);
    }
    EXPECT_TRUE(C.AddPointItem->isEnabled());
    EXPECT_TRUE(C.AddCircleItem->isEnabled());
    EXPECT_TRUE(C.AddLineItem->isEnabled());
    EXPECT_FALSE(C.DeleteTemplateItem->isEnabled());
    EXPECT_TRUE(C.LockTemplatesItem->isEnabled());
    EXPECT_TRUE(C.LockTemplatesItem->isCheckable());
    EXPECT_FALSE(C.LockTemplatesItem->isChecked());
}

TEST_F(TrackMenu, OpensOnARightClickInDesignModeToo) {
    OpenMenuAt({400, 20});
    EXPECT_TRUE(C.TrackMenu->isVisible());
    EXPECT_EQ(C.DesignMode, 1);
}

TEST_F(TrackMenu, DeletePointIsEnabledOnlyWithTheCursorOnAMarker) {
    struct Row {
        const char* Name;
        QPoint Offset;
        bool Enabled;
    };
    const Row rows[] = {
        {"OnTheMarker", {0, 0}, true}, {"FourBothWays", {-4, 4}, true}, {"FiveLeft", {-5, 0}, false},
        {"FiveDown", {0, 5}, false},   {"FarAway", {200, -150}, false},
    };
    // Marker 2 of this track is the exact point (300, 200).
    SetTrack({{100, 200}, {300, 200}});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        C.PopupPointIndex = 7;
        OpenMenuAt(QPoint(300, 200) + row.Offset);
        ASSERT_TRUE(C.TrackMenu->isVisible());
        EXPECT_EQ(C.DeletePointItem->isEnabled(), row.Enabled);
        // Off a marker the index keeps its old value, which the disabled item cannot use.
        EXPECT_EQ(C.PopupPointIndex, row.Enabled ? 2 : 7);
        C.TrackMenu->hide();
    }
}

TEST_F(TrackMenu, ThePopupLooksUnderTheCursorNotWhereTheViewWasClicked) {
    PutCursor(Marker(3));
    Click({400, 20}, Qt::RightButton);
    EXPECT_TRUE(C.DeletePointItem->isEnabled());
    EXPECT_EQ(C.PopupPointIndex, 3);
}

TEST_F(TrackMenu, DeletePointRemovesTheMarkersPointAtStartMiddleAndEnd) {
    const TBSpline track = C.Spline;
    for (const int32_t index : {1, 8, 16}) {
        SCOPED_TRACE(index);
        C.Spline = track;
        C.DrawDesign(CurveSteps);
        const QPoint marker = Marker(index);
        OpenMenuAt(marker);
        ASSERT_TRUE(C.DeletePointItem->isEnabled());
        C.Modified = 0;
        Choose(C.DeletePointItem, marker);
        EXPECT_EQ(Points(C.Spline), Removed(Points(track), index));
        EXPECT_EQ(C.Modified, 1);
        // Redrawn at once: no marker where the deleted one was, and the curve ends at the new last point.
        EXPECT_FALSE(IsRed(PixelAt(marker)));
        const RealPoint end = C.Spline.Evaluate(1);
        EXPECT_NEAR(end.x, C.Spline.GetPoint(15).x, 1e-3);
        EXPECT_NEAR(end.y, C.Spline.GetPoint(15).y, 1e-3);
    }
}

TEST_F(TrackMenu, DeletePointWithoutAMarkerIndexDoesNothing) {
    ASSERT_EQ(C.PopupPointIndex, 0);
    C.DeletePointClick();
    EXPECT_EQ(C.Spline.PointCount(), 16);
    EXPECT_EQ(C.Modified, 0);
}

TEST_F(TrackMenu, AddPointInsertsWhereTheMenuOpenedAtStartMiddleAndEnd) {
    const RealPoint middle = C.Spline.Evaluate(0.5f);
    struct Row {
        const char* Name;
        QPoint MenuAt;
        int32_t Index;
    };
    const Row rows[] = {
        {"FarFromEverySampleGoesFirst", {-1000, -1000}, 1},
        {"NearTheStartGoesFirst", {36, 248}, 1},
        // t = 0.5 gives round(16 * 500 / 1000) + 1: between control points 8 and 9.
        {"NearTheMiddleGoesBetween8And9", {RoundHalfEven(middle.x), RoundHalfEven(middle.y) + 3}, 9},
        {"NearTheEndGoesLast", {719, 240}, 17},
    };
    const TBSpline track = C.Spline;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        C.Spline = track;
        OpenMenuAt(row.MenuAt);
        C.Modified = 0;
        Choose(C.AddPointItem, row.MenuAt + QPoint(80, 10));
        EXPECT_EQ(Points(C.Spline), Inserted(Points(track), row.Index, row.MenuAt));
        EXPECT_EQ(C.Modified, 1);
        const QPoint marker = Marker(row.Index);
        EXPECT_TRUE(!C.rect().contains(marker) || IsRed(PixelAt(marker))) << "drawn at once";
    }
}

TEST_F(TrackMenu, AddPointRoundsTheInsertionIndexHalvesToEven) {
    struct Row {
        int32_t CursorX;
        int32_t Index; // round(10 k / 1000) + 1 with the sample k = (x - 100) / 0.9 under the cursor
    };
    const Row rows[] = {{145, 1}, {235, 3}, {325, 3}, {415, 5}, {955, 11}, {1005, 11}, {101, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.CursorX);
        SetTrack(StraightTrack);
        ChooseFromMenuAt(C.AddPointItem, {row.CursorX, 200});
        EXPECT_EQ(C.Spline.GetPoint(row.Index).x, row.CursorX);
        EXPECT_EQ(C.Spline.PointCount(), 11);
    }
}

TEST_F(TrackMenu, TheHundredAndFirstPointIsRefusedWithAMessage) {
    C.Spline = TBSpline();
    for (int32_t i = 0; i < 100; ++i)
        C.Spline.AddPoint({float(10 + 7 * i), float(200 - i)});
    const auto before = Points(C.Spline);
    OpenMenuAt({300, 100});
    C.Modified = 0;
    Choose(C.AddPointItem, {380, 110});
    EXPECT_EQ(Dialogs.Messages, QStringList{"Maximum number of vertices reached."});
    EXPECT_EQ(Points(C.Spline), before);
    EXPECT_EQ(C.Modified, 1);
}

TEST_F(TrackMenu, TheTrackCanBeDeletedToNothingAndBuiltUpAgain) {
    while (C.Spline.PointCount() > 0) {
        SCOPED_TRACE(C.Spline.PointCount());
        const QPoint first = Marker(1);
        OpenMenuAt(first);
        ASSERT_TRUE(C.DeletePointItem->isEnabled());
        Choose(C.DeletePointItem, first);
    }
    OpenMenuAt({300, 150});
    EXPECT_FALSE(C.DeletePointItem->isEnabled());
    Press({300, 150});
    EXPECT_EQ(C.DragIndex, -1);
    Release({300, 150});

    // The first point lands at the cursor; with one point every sample ties and the next goes before it.
    ChooseFromMenuAt(C.AddPointItem, {300, 150});
    EXPECT_EQ(Points(C.Spline), (std::vector<QPointF>{{300, 150}}));
    EXPECT_TRUE(IsRed(PixelAt({300, 150})));
    ChooseFromMenuAt(C.AddPointItem, {500, 180});
    EXPECT_EQ(Points(C.Spline), (std::vector<QPointF>{{500, 180}, {300, 150}}));
    ChooseFromMenuAt(C.AddPointItem, {420, 160});
    EXPECT_EQ(C.Spline.PointCount(), 3);
    EXPECT_EQ(C.Spline.GetPoint(2).x, 420);
}

TEST_F(TrackMenu, AddCircleLeavesANewCircleAtTheCursorUntilTheMouseMoves) {
    Choose(C.AddCircleItem, {300, 100});
    ASSERT_EQ(C.Templates.size(), 1u);
    auto* circle = dynamic_cast<TCircle*>(C.Templates[0].get());
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(C.ActiveTemplate, circle);
    EXPECT_EQ(C.TemplateDragMode, tdMoveCircle);
    EXPECT_EQ(C.cursor().shape(), Qt::CrossCursor);
    EXPECT_FALSE(C.DeleteTemplateItem->isEnabled());
    EXPECT_EQ(circle->NewCenter, (TPoint{300, 100}));
    EXPECT_EQ(circle->NewRadius, 50);
    MoveTo({320, 110});
    EXPECT_EQ(circle->NewCenter, (TPoint{320, 110}));
    Repaint();
    EXPECT_TRUE(RedNear({370, 110}));
}

TEST_F(TrackMenu, AddLineShowsUpWithItsFirstEndAtTheMouse) {
    Choose(C.AddLineItem, {300, 100});
    ASSERT_EQ(C.Templates.size(), 1u);
    auto* line = dynamic_cast<TLine*>(C.Templates[0].get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(C.ActiveTemplate, line);
    EXPECT_EQ(C.TemplateDragMode, tdMoveLine);
    EXPECT_EQ(C.cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(line->P1, (TPoint{0, 0}));

    MoveTo({300, 40});
    EXPECT_EQ(line->P1, (TPoint{300, 40}));
    EXPECT_EQ(line->NewP2, (TPoint{350, 90}));
    // Moves that arrive before the repaint keep the line whole.
    QMouseEvent move(QEvent::MouseMove, QPointF(305, 35), C.mapToGlobal(QPointF(305, 35)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&C, &move);
    C.CoasterMouseMove(310, 30);
    EXPECT_EQ(line->NewP2, (TPoint{360, 80}));
    Repaint();
    EXPECT_TRUE(IsRed(PixelAt({335, 55})));

    Click({320, 20});
    EXPECT_EQ(line->P1, (TPoint{320, 20}));
    EXPECT_EQ(line->NewP2, (TPoint{370, 70}));
    EXPECT_EQ(C.TemplateDragMode, tdNone);
    EXPECT_EQ(C.ActiveTemplate, nullptr);
    EXPECT_EQ(C.cursor().shape(), Qt::ArrowCursor);
    // The readout of the drop shows the second end as last drawn: (360, 80) is world (444.4, 227.8).
    EXPECT_EQ(C.PosLabel->text(), "P1:( 388.9, 311.1)\nP2:( 444.4, 227.8)\nLen:  100.2");
}

TEST_F(TrackMenu, AFreshTemplateCanOnlyBeDeletedOnceDroppedAndPickedUpAgain) {
    Choose(C.AddCircleItem, {300, 100});
    EXPECT_FALSE(C.DeleteTemplateItem->isEnabled());
    Click({300, 100}); // drops it
    Repaint();
    EXPECT_FALSE(C.DeleteTemplateItem->isEnabled());
    Click({300, 100}); // picks it up by its centre
    EXPECT_TRUE(C.DeleteTemplateItem->isEnabled());
}

TEST_F(TrackMenu, DeleteTemplateRemovesThePickedUpOneOnly) {
    for (const int x : {200, 400, 600})
        Choose(C.AddCircleItem, {x, 60});
    Click({600, 60});
    Repaint();
    TTemplate* first = C.Templates[0].get();
    TTemplate* last = C.Templates[2].get();
    Click({400, 60}); // the second circle's centre
    ASSERT_EQ(C.ActiveTemplate, C.Templates[1].get());

    OpenMenuAt({400, 60});
    ASSERT_TRUE(C.DeleteTemplateItem->isEnabled());
    Choose(C.DeleteTemplateItem, {400, 60});
    ASSERT_EQ(C.Templates.size(), 2u);
    EXPECT_EQ(C.Templates[0].get(), first);
    EXPECT_EQ(C.Templates[1].get(), last);
    EXPECT_EQ(C.ActiveTemplate, nullptr);
    EXPECT_EQ(C.TemplateDragMode, tdNone);
    EXPECT_EQ(C.cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(C.DeleteTemplateItem->isEnabled());
    Repaint();
    EXPECT_FALSE(RedNear({450, 60}));
    EXPECT_TRUE(RedNear({250, 60}));

    C.DeleteTemplateClick();
    EXPECT_EQ(C.Templates.size(), 2u);
}

TEST_F(TrackMenu, LockTogglesItsCheckMarkAndCaption) {
    C.LockTemplatesItem->trigger();
    EXPECT_TRUE(C.LockTemplatesItem->isChecked());
    EXPECT_EQ(C.LockTemplatesItem->text(), "Templates locked, click to unlock");
    C.LockTemplatesItem->trigger();
    EXPECT_FALSE(C.LockTemplatesItem->isChecked());
    EXPECT_EQ(C.LockTemplatesItem->text(), "Lock templates");
    C.LockTemplatesClick();
    EXPECT_TRUE(C.LockTemplatesItem->isChecked());
    EXPECT_EQ(C.LockTemplatesItem->text(), "Templates locked, click to unlock");
}

TEST_F(TrackMenu, DroppingATemplateForATrackLoadLeavesItInTheList) {
    Choose(C.AddLineItem, {300, 100});
    C.DropActiveTemplate();
    EXPECT_EQ(C.Templates.size(), 1u);
    EXPECT_EQ(C.ActiveTemplate, nullptr);
    EXPECT_EQ(C.TemplateDragMode, tdNone);
    EXPECT_EQ(C.cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(C.DeleteTemplateItem->isEnabled());
}
