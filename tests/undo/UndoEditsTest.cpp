// Every track edit through the real widgets, undone with Ctrl+Z and redone with Ctrl+Shift+Z and
// Ctrl+Y: the track and the view come back bit for bit, and the menu names the edit.
#include "UndoFixture.h"

#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QPoint Circle{400, 100};    // a circle of radius 50 placed here
const QPoint LineStart{400, 100}; // a line placed here ends at (450, 150)

struct EditCase {
    const char* Name;
    std::function<void(UndoTest&)> Setup; // edits that make the starting point
    std::function<void(UndoTest&)> Edit;
    const char* Text;
};

void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.Name;
}

void None(UndoTest&) {}
void PlaceCircle(UndoTest& t) {
    t.AddCircleAt(Circle);
}
void PlaceLine(UndoTest& t) {
    t.AddLineAt(LineStart);
}
// Adds a control point where the track menu is opened.
std::function<void(UndoTest&)> AddPointAt(QPoint p) {
    return [p](UndoTest& t) { t.ChooseAt(p, t.C().AddPointItem); };
}

const EditCase Cases[] = {
    {"DragControlPoint", None,
     [](UndoTest& t) {
         t.Drag({85, 172}, {95, 150});
     },
     "Move Control Point 2"},
    {"DragPastTheViewRectangle", None,
     [](UndoTest& t) {
         t.Drag(t.Marker(1), {20, 262});
     },
     "Move Control Point 1"},
    {"AddControlPoint", None, AddPointAt({310, 120}), "Add Control Point 7"},
    // Right of the track's end and left of its start: the new point becomes the last, or the first.
    {"AddControlPointAfterTheLast", None, AddPointAt({785, 240}), "Add Control Point 17"},
    {"AddControlPointBeforeTheFirst", None, AddPointAt({15, 250}), "Add Control Point 1"},
    {"DeleteControlPoint", None, [](UndoTest& t) { t.ChooseAt(t.Marker(3), t.C().DeletePointItem); },
     "Delete Control Point 3"},
    {"AddCircleTemplate", None, PlaceCircle, "Add Circle template"},
    {"AddLineTemplate", None, PlaceLine, "Add Line template"},
    {"MoveCircleTemplate", PlaceCircle,
     [](UndoTest& t) {
         t.Carry(Circle, {450, 80});
     },
     "Move Circle template"},
    {"ResizeCircleTemplate", PlaceCircle,
     [](UndoTest& t) {
         t.Carry(Circle + QPoint(50, 0), {470, 100});
     },
     "Resize Circle template"},
    {"MoveLineTemplateSecondEnd", PlaceLine,
     [](UndoTest& t) {
         t.Carry({450, 150}, {480, 170});
     },
     "Move Line template end"},
    // Picking a line up by its first end swaps its ends: undo puts them back in their order.
    {"MoveLineTemplateFirstEnd", PlaceLine,
     [](UndoTest& t) {
         t.Carry(LineStart, {380, 90});
     },
     "Move Line template end"},
    {"DeleteTemplate", PlaceCircle,
     [](UndoTest& t) {
         t.ClickAt(Circle);
         t.ChooseAt({600, 40}, t.C().DeleteTemplateItem);
     },
     "Delete Circle template"},
    {"LockTemplates", None,
     [](UndoTest& t) {
         t.ChooseAt({600, 40}, t.C().LockTemplatesItem);
     },
     "Lock templates"},
    {"UnlockTemplates",
     [](UndoTest& t) {
         t.ChooseAt({600, 40}, t.C().LockTemplatesItem);
     },
     [](UndoTest& t) {
         t.ChooseAt({600, 40}, t.C().LockTemplatesItem);
     },
     "Unlock templates"},
    {"ScaleTrack", None,
     [](UndoTest& t) {
         t.Type(t.ui.TrackScaleEdt, "50");
         t.Click(t.ui.trackScaleBtn);
     },
     "Scale Track"},
    {"ChangeWorldSize", PlaceCircle,
     [](UndoTest& t) {
         t.Type(t.ui.VrXEdt, "2000");
         t.Click(t.ui.Button2);
     },
     "Change World Size"},
    {"StretchWorld",
     [](UndoTest& t) {
         t.Click(t.ui.AspectBox);
         t.Click(t.ui.DesignBox);
     },
     [](UndoTest& t) {
         t.Type(t.ui.VRYEdt, "100");
         t.Click(t.ui.Button2);
     },
     "Change World Size"},
    {"MoveTrackStartAcross", None, [](UndoTest& t) { t.ClickArrow(t.ui.XFirstUD, "up"); },
     "Move Track Start"},
    {"MoveTrackStartUp", None, [](UndoTest& t) { t.ClickArrow(t.ui.YFirstUD, "up"); }, "Move Track Start"},
    {"ChangeHorizon", None, [](UndoTest& t) { t.ClickArrow(t.ui.SkylineUD, "up"); }, "Change Horizon"},
};

class UndoEditTest : public UndoTest, public ::testing::WithParamInterface<EditCase> {
  public:
    // What the placement controls show.
    QStringList Placement() {
        return {ui.XFirstEdt->text(), ui.YFirstEdt->text(), ui.SkylineEdt->text(), ui.VrXEdt->text(),
                ui.VRYEdt->text()};
    }
    // Edits that reset leave design mode; the user enters it again to see the design.
    void ShowDesign() {
        if (!ui.DesignBox->isChecked()) Click(ui.DesignBox);
    }
};

TEST_P(UndoEditTest, UndoRestoresAndRedoReappliesExactly) {
    const EditCase& c = GetParam();
    c.Setup(*this);
    ShowDesign();
    const TTrackBits before = Bits();
    const QImage beforePicture = Picture();
    const QStringList beforePlacement = Placement();
    const int index = Stack().index();

    c.Edit(*this);
    ShowDesign();
    const TTrackBits after = Bits();
    const QImage afterPicture = Picture();
    ASSERT_FALSE(after == before) << "the edit changed the track";
    EXPECT_EQ(Stack().index(), index + 1) << "one step";
    EXPECT_EQ(Form.UndoAction->text(), QStringLiteral("Undo ") + c.Text);
    EXPECT_TRUE(Form.UndoAction->isEnabled());
    EXPECT_FALSE(Form.RedoAction->isEnabled());

    Undo();
    EXPECT_TRUE(Bits() == before);
    EXPECT_EQ(Picture(), beforePicture);
    EXPECT_EQ(Placement(), beforePlacement);
    EXPECT_EQ(Stack().index(), index);
    EXPECT_EQ(Form.RedoAction->text(), QStringLiteral("Redo ") + c.Text);

    Redo();
    EXPECT_TRUE(Bits() == after);
    EXPECT_EQ(Picture(), afterPicture);
    EXPECT_EQ(C().Modified, 1);

    Undo();
    RedoWithY();
    EXPECT_TRUE(Bits() == after);
    EXPECT_EQ(Stack().index(), index + 1);
    EXPECT_TRUE(System.Beeps.empty());
}

INSTANTIATE_TEST_SUITE_P(Edits, UndoEditTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return info.param.Name; });

} // namespace
