// A random sequence of edits through the widgets, with undos and redos among them, undone to the start
// and redone to the end: the track comes back bit for bit both ways, and so does the view.
#include "UndoFixture.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include <random>

namespace {

constexpr int EditCount = 120;

class UndoRandomTest : public UndoTest {
  public:
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(Random); }
    QPoint Somewhere() { return {Uniform(30, 770), Uniform(20, 290)}; }
    QPoint Near(QPoint p) { return p + QPoint(Uniform(-30, 30), Uniform(-30, 30)); }
    bool Locked() { return C().LockTemplatesItem->isChecked(); }

    // A handle of a random template: a circle's centre or rim, either end of a line.
    QPoint TemplateHandle() {
        const TTemplate& t = *C().Templates[Uniform(0, int(C().Templates.size()) - 1)];
        const bool first = Uniform(0, 1) == 0;
        if (const auto* line = dynamic_cast<const TLine*>(&t)) {
            const TPoint p = first ? line->P1 : line->P2;
            return {p.X, p.Y};
        }
        const auto& circle = dynamic_cast<const TCircle&>(t);
        return {circle.Center.X + (first ? 0 : circle.Radius), circle.Center.Y};
    }

    void RandomEdit() {
        const int n = C().Spline.PointCount();
        const bool templates = !C().Templates.empty() && !Locked();
        switch (Uniform(0, 13)) {
        case 0:
        case 1: {
            const QPoint from = Marker(Uniform(1, n));
            Drag(from, Near(from));
            break;
        }
        case 2:
            ChooseAt(Somewhere(), C().AddPointItem);
            break;
        case 3:
            if (n > 4) ChooseAt(Marker(Uniform(1, n)), C().DeletePointItem);
            break;
        case 4:
            if (Uniform(0, 1))
                AddCircleAt(Somewhere());
            else
                AddLineAt(Somewhere());
            break;
        case 5:
            if (templates) Carry(TemplateHandle(), Somewhere());
            break;
        case 6:
            if (!templates) break;
            ClickAt(TemplateHandle());
            if (C().DeleteTemplateItem->isEnabled()) ChooseAt(Somewhere(), C().DeleteTemplateItem);
            break;
        case 7:
            ChooseAt(Somewhere(), C().LockTemplatesItem);
            break;
        case 8:
            Type(ui.TrackScaleEdt, QString::number(Uniform(80, 120)));
            Click(ui.trackScaleBtn);
            break;
        case 9:
            Type(Uniform(0, 1) ? ui.VrXEdt : ui.VRYEdt, QString::number(Uniform(500, 2000)));
            Click(ui.Button2);
            break;
        case 10:
            ClickArrow(Uniform(0, 1) ? ui.XFirstUD : ui.YFirstUD, Uniform(0, 1) ? "up" : "down");
            break;
        case 11:
            ClickArrow(ui.SkylineUD, Uniform(0, 1) ? "up" : "down");
            break;
        // Steps taken back and redone between the edits; an edit after an undo drops what could be redone.
        case 12:
            for (int k = Uniform(1, 3); k > 0; --k)
                Undo();
            break;
        case 13:
            Redo();
            break;
        }
        // A release near a handle may have picked a template up: the next click drops it.
        if (C().TemplateDragMode != tdNone) ClickAt(Somewhere());
        if (!ui.DesignBox->isChecked()) Click(ui.DesignBox);
    }

    std::mt19937 Random{20261222};
};

TEST_F(UndoRandomTest, UndoAllGivesTheStartAndRedoAllTheEnd) {
    const QImage startPicture = Picture();
    const TTrackBits start = Bits();
    for (int i = 0; i < EditCount; ++i)
        RandomEdit();
    const QImage endPicture = Picture();
    const TTrackBits end = Bits();
    const int steps = Stack().index();
    ASSERT_GT(steps, EditCount / 4) << "many edits changed the track";

    for (int i = 0; i < steps; ++i)
        Undo();
    EXPECT_EQ(Stack().index(), 0);
    EXPECT_FALSE(Form.UndoAction->isEnabled());
    EXPECT_EQ(Picture(), startPicture);
    EXPECT_TRUE(Bits() == start);

    for (int i = 0; i < steps; ++i)
        (i % 2 ? Redo() : RedoWithY());
    EXPECT_EQ(Stack().index(), steps);
    EXPECT_EQ(Picture(), endPicture);
    EXPECT_TRUE(Bits() == end);
}

} // namespace
