// The history as a whole: the menu and its keys, the modified state that follows the saved step, Load
// and New starting over, an edit in progress, and undo during a ride.
#include "UndoFixture.h"
#include "sim/RideCsv.h"

#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QPoint Marker2{85, 172};
const QPoint Circle{400, 100};

class UndoHistoryTest : public UndoTest {
  public:
    // The rows of a whole ride of the track as it is. Not the first ride: a reset keeps the normal
    // acceleration of the ride before, which the chain lift reports until it ends.
    // The edited track rides to and fro for good: should the history fail to bring the old one back,
    // Pause ends the test's rides after a few seconds instead of never.
    void PauseRidesLater() {
        QTimer::singleShot(5000, &Form, [this] { Click(ui.StopBtn); });
    }
    std::string RideOfTheTrack() {
        Click(ui.StartBtn);
        Click(ui.DesignBox);
        return RideCsv(Form.Ride.Rows());
    }
    void SaveAs(const QString& name) {
        Dialogs.SaveAnswers = {EmptyDir.filePath(name)};
        Click(ui.SaveTrackBtn);
        if (!ui.DesignBox->isChecked()) Click(ui.DesignBox);
    }
};

TEST_F(UndoHistoryTest, EditMenuHoldsUndoAndRedoWithTheirKeys) {
    const QList<QAction*> items = Form.EditMenu->actions();
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items[0], Form.UndoAction);
    EXPECT_EQ(items[1], Form.RedoAction);
    EXPECT_EQ(Form.UndoAction->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Z")});
    EXPECT_EQ(Form.RedoAction->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
    EXPECT_EQ(Form.UndoAction->text(), "Undo");
    EXPECT_EQ(Form.RedoAction->text(), "Redo");
    EXPECT_FALSE(Form.UndoAction->isEnabled()) << "nothing edited since start-up";
    EXPECT_FALSE(Form.RedoAction->isEnabled());

    // Undo with nothing to undo changes nothing.
    const TTrackBits start = Bits();
    Undo();
    EXPECT_TRUE(Bits() == start);
}

TEST_F(UndoHistoryTest, ModifiedFollowsTheSavedStep) {
    Drag(Marker2, {85, 150});
    SaveAs("saved.coaster");
    EXPECT_EQ(C().Modified, 0);
    EXPECT_TRUE(Stack().isClean());
    ASSERT_TRUE(Stack().canUndo()) << "saving keeps the history";
    const TTrackBits saved = Bits();

    Drag({85, 150}, {85, 120});
    EXPECT_EQ(C().Modified, 1);
    Undo();
    EXPECT_EQ(C().Modified, 0) << "back at the saved step";
    EXPECT_TRUE(Bits() == saved);
    Undo();
    EXPECT_EQ(C().Modified, 1) << "before the saved step";
    Redo();
    EXPECT_EQ(C().Modified, 0);
    EXPECT_TRUE(Bits() == saved);
    Redo();
    EXPECT_EQ(C().Modified, 1);
}

// A change that is no step (a parameter) keeps the track modified even at the saved step.
TEST_F(UndoHistoryTest, ParameterChangeKeepsTheTrackModifiedAtTheSavedStep) {
    SaveAs("saved.coaster");
    Drag(Marker2, {85, 150});
    Type(ui.GravityEdt, "40");
    QTest::keyClick(ui.GravityEdt, Qt::Key_Return);
    // While the edit has the focus, Ctrl+Z is its own: the focus moves on first.
    ui.DesignBox->setFocus(Qt::TabFocusReason);
    Undo();
    EXPECT_TRUE(Stack().isClean());
    EXPECT_EQ(C().Modified, 1);
}

TEST_F(UndoHistoryTest, LoadAndNewTrackStartTheHistoryOver) {
    SaveAs("other.coaster");
    Drag(Marker2, {85, 150});
    ASSERT_TRUE(Stack().canUndo());
    Dialogs.Answers = {TModalResult::No};
    Dialogs.OpenAnswers = {EmptyDir.filePath("other.coaster")};
    Click(ui.LoadTrackBtn);
    EXPECT_EQ(Stack().count(), 0);
    EXPECT_FALSE(Form.UndoAction->isEnabled());
    EXPECT_EQ(Form.UndoAction->text(), "Undo");
    EXPECT_EQ(C().Modified, 0);

    Drag(Marker2, {85, 150});
    Dialogs.Answers = {TModalResult::No};
    Click(ui.NewTrackBtn);
    EXPECT_EQ(Stack().count(), 0);
    EXPECT_FALSE(Form.UndoAction->isEnabled());
    const TTrackBits fresh = Bits();

    // A new track is marked modified, and undoing back to it keeps the mark.
    Drag(Marker2, {85, 150});
    Undo();
    EXPECT_TRUE(Bits() == fresh);
    EXPECT_EQ(C().Modified, 1);
}

// An edit in progress is recorded as it stands and undone at once; Redo puts it back.
TEST_F(UndoHistoryTest, UndoDuringAnEditTakesItBack) {
    AddCircleAt(Circle);
    const TTrackBits placed = Bits();
    const QImage placedPicture = Picture();
    ClickAt(Circle);
    MoveTo({300, 60});
    Repaint();
    EXPECT_EQ(Form.UndoAction->text(), "Undo Move Circle template");
    EXPECT_FALSE(Form.RedoAction->isEnabled());

    Undo();
    EXPECT_TRUE(Bits() == placed);
    EXPECT_EQ(Picture(), placedPicture);
    EXPECT_EQ(C().ActiveTemplate, nullptr);
    EXPECT_EQ(C().TemplateDragMode, tdNone);
    EXPECT_FALSE(C().DeleteTemplateItem->isEnabled());
    Redo();
    const auto& circle = dynamic_cast<const TCircle&>(*C().Templates.at(0));
    EXPECT_EQ(circle.NewCenter, (TPoint{300, 60}));
    EXPECT_EQ(C().ActiveTemplate, nullptr) << "redone as dropped";
}

// A point drag and a template picked up by its release are two steps.
TEST_F(UndoHistoryTest, ReleaseThatEndsADragAndPicksUpATemplateMakesTwoSteps) {
    AddCircleAt(Circle);
    const TTrackBits placed = Bits();
    Drag(Marker(6), Circle);
    ASSERT_EQ(C().TemplateDragMode, tdMoveCircle) << "the release picked the circle up";
    ClickAt({450, 50});
    ASSERT_EQ(Stack().index(), 3);
    EXPECT_EQ(Stack().text(1), "Move Control Point 6");
    EXPECT_EQ(Stack().text(2), "Move Circle template");
    Undo();
    Undo();
    EXPECT_TRUE(Bits() == placed);
}

TEST_F(UndoHistoryTest, UndoDuringARideStopsItAndStartRidesTheRestoredTrack) {
    const std::string startRide = RideOfTheTrack();
    const TTrackBits start = Bits();
    Drag(Marker(4), {175, 150});
    PauseRidesLater();
    if (!ui.RunSoundbox->isChecked()) Click(ui.RunSoundbox);
    QString playing;
    DuringNextLoop([&] {
        playing = Sound.Calls.value(Sound.Calls.size() - 1);
        Undo();
    });
    Click(ui.StartBtn);
    EXPECT_EQ(playing, "loop CHAIN");
    EXPECT_FALSE(C().Running) << "the ride stopped";
    EXPECT_EQ(Sound.Calls.back(), "stop");
    EXPECT_LT(Form.Ride.Rows().size(), 20u);
    EXPECT_TRUE(Bits() == start);
    EXPECT_TRUE(C().DesignMode);
    EXPECT_TRUE(ui.DesignBox->isChecked());

    Click(ui.StartBtn);
    EXPECT_TRUE(RideCsv(Form.Ride.Rows()) == startRide);
}

// Undo and Redo pause for Pause: the next Start resets and rides the track as it now is.
TEST_F(UndoHistoryTest, StartAfterPauseAndUndoRidesTheRestoredTrack) {
    const std::string startRide = RideOfTheTrack();
    Drag(Marker(4), {175, 150});
    PauseRidesLater();
    DuringNextLoop([&] { Click(ui.StopBtn); });
    Click(ui.StartBtn);
    ASSERT_EQ(Form.Paused, 1);
    Undo();
    Click(ui.StartBtn);
    EXPECT_TRUE(RideCsv(Form.Ride.Rows()) == startRide);
}

// After an undo or a redo the track shown is where the next edit starts: undoing that edit returns to
// it, and redoing it gives the edit again.
struct ShownCase {
    const char* Name;
    std::function<void(UndoHistoryTest&)> Steps; // edits, undos and redos that lead to the track shown
    std::function<void(UndoHistoryTest&)> Edit;
};

void PrintTo(const ShownCase& c, std::ostream* os) {
    *os << c.Name;
}

void DragMarker2(UndoHistoryTest& t) {
    t.Drag(Marker2, {85, 150});
}
void DragMarker4(UndoHistoryTest& t) {
    t.Drag(t.Marker(4), {175, 140});
}

const ShownCase ShownCases[] = {
    {"PointEditAfterAnUndo",
     [](UndoHistoryTest& t) {
         DragMarker2(t);
         t.Undo();
     },
     DragMarker4},
    {"PointEditAfterARedo",
     [](UndoHistoryTest& t) {
         DragMarker2(t);
         DragMarker4(t);
         t.Undo();
         t.Undo();
         t.Redo();
     },
     [](UndoHistoryTest& t) {
         t.Drag(t.Marker(6), {265, 120});
     }},
    {"TemplateEditAfterAnUndo",
     [](UndoHistoryTest& t) {
         t.AddCircleAt(Circle);
         t.Undo();
     },
     [](UndoHistoryTest& t) {
         t.AddLineAt({500, 80});
     }},
    {"TemplateEditAfterARedo",
     [](UndoHistoryTest& t) {
         t.AddCircleAt(Circle);
         t.Carry(Circle, {450, 80});
         t.Undo();
         t.Undo();
         t.Redo();
     },
     [](UndoHistoryTest& t) {
         t.Carry(Circle, {300, 60});
     }},
};

class ShownTrackTest : public UndoHistoryTest, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(ShownTrackTest, TheNextEditStartsFromTheTrackShown) {
    GetParam().Steps(*this);
    const TTrackBits shown = Bits();
    const int index = Stack().index();
    GetParam().Edit(*this);
    const TTrackBits edited = Bits();
    ASSERT_FALSE(edited == shown) << "the edit changed the track";
    ASSERT_EQ(Stack().index(), index + 1);
    Undo();
    EXPECT_TRUE(Bits() == shown);
    EXPECT_EQ(Stack().index(), index);
    Redo();
    EXPECT_TRUE(Bits() == edited);
}

INSTANTIATE_TEST_SUITE_P(Steps, ShownTrackTest, ::testing::ValuesIn(ShownCases),
                         [](const ::testing::TestParamInfo<ShownCase>& info) { return info.param.Name; });

} // namespace
