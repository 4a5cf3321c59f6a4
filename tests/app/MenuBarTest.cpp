// The menu bar and its shortcuts, pressed as keys on the real window: each runs its control's handler,
// and none takes a key from a focused control that would use it.
#include "FormFixture.h"
#include "ProcessRun.h"
#include "app/RideReportDialog.h"
#include "sim/RideCsv.h"
#include "app/TrackFolders.h"
#include "charts/RideCharts.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTabBar>
#include <QUndoStack>
#include <cmath>

namespace {

class MenuBarTest : public FormTest {
  protected:
    MenuBarTest() { StartUpForKeys(); }

    void Press(QKeyCombination key) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &Form, key.key(), key.keyboardModifiers());
    }

    // The item of Menu with Text, as the menu shows it.
    QAction* Item(QMenu* menu, const QString& text) {
        for (QAction* action : menu->actions())
            if (action->text() == text) return action;
        ADD_FAILURE() << "no item " << text.toStdString();
        return nullptr;
    }
};

struct TShortcutCase {
    const char* Name;
    QKeyCombination Key;
    std::function<bool(const TForm1&, const TScriptedDialogs&)> Done;
};

class ShortcutTest : public MenuBarTest, public ::testing::WithParamInterface<TShortcutCase> {};

// From one step into a fresh ride, on the "Track properties" page.
TEST_P(ShortcutTest, RunsItsCommand) {
    Form.ResetBtnClick();
    Form.StepBtnClick();
    ui.PageControl->setCurrentWidget(ui.TrackPage);
    Press(GetParam().Key);
    EXPECT_TRUE(GetParam().Done(Form, Dialogs));
}

// Start, and Space while no ride runs, reset the stepped ride and ride it to its end on the run values.
bool RodeToTheEnd(const TForm1& form, const TScriptedDialogs&) {
    return form.ui->PageControl->currentWidget() == form.ui->Runpage && !form.Coaster->Running &&
           form.Coaster->RunTime > 45;
}

// F10 after the one step.
bool SteppedOnceMore(const TForm1& form, const TScriptedDialogs&) {
    return std::abs(form.Coaster->RunTime - 0.14f) < 1e-6f;
}

bool ResetToTheStart(const TForm1& form, const TScriptedDialogs&) {
    return form.Coaster->RunTime == 0 && form.Coaster->Running;
}

const TShortcutCase ShortcutCases[] = {
    {"NewTrack", Qt::CTRL | Qt::Key_N,
     [](const TForm1& form, const TScriptedDialogs&) { return form.TrackFileName == "New.Coaster"; }},
    {"LoadATrack", Qt::CTRL | Qt::Key_O,
     [](const TForm1&, const TScriptedDialogs& dialogs) { return dialogs.OpenRequests.size() == 1; }},
    {"SaveATrack", Qt::CTRL | Qt::Key_S,
     [](const TForm1&, const TScriptedDialogs& dialogs) { return dialogs.SaveRequests.size() == 1; }},
    {"Start", Qt::Key_F5, RodeToTheEnd},
    {"StartPause", Qt::Key_Space, RodeToTheEnd},
    {"Step", Qt::Key_F10, SteppedOnceMore},
    {"Reset", Qt::CTRL | Qt::Key_R, ResetToTheStart},
    {"DesignMode", Qt::CTRL | Qt::Key_D,
     [](const TForm1& form, const TScriptedDialogs&) {
         return form.ui->DesignBox->isChecked() && form.Coaster->DesignMode == 1;
     }},
    {"RideCharts", Qt::CTRL | Qt::Key_G,
     [](const TForm1& form, const TScriptedDialogs&) { return form.Charts && form.Charts->isVisible(); }},
    {"Quit", Qt::CTRL | Qt::Key_Q,
     [](const TForm1& form, const TScriptedDialogs&) { return !form.isVisible(); }},
};

INSTANTIATE_TEST_SUITE_P(Keys, ShortcutTest, ::testing::ValuesIn(ShortcutCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The ride's keys pressed in the charts window, the active window, do what they do in the main window.
class ChartsShortcutTest : public ShortcutTest {
  protected:
    void PressInCharts(QKeyCombination key) {
        Form.RideChartsClick();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == Form.Charts; }));
        Form.Charts->findChild<QAbstractScrollArea*>()->setFocus(Qt::OtherFocusReason);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_EQ(focus ? focus->window() : nullptr, Form.Charts);
        QTest::keyClick(focus, key.key(), key.keyboardModifiers());
    }
};

TEST_P(ChartsShortcutTest, RunsItsCommandFromTheChartsWindow) {
    Form.ResetBtnClick();
    Form.StepBtnClick();
    ui.PageControl->setCurrentWidget(ui.TrackPage);
    PressInCharts(GetParam().Key);
    EXPECT_TRUE(GetParam().Done(Form, Dialogs));
}

bool ReportShown(const TForm1& form, const TScriptedDialogs&) {
    const auto* report = form.findChild<TRideReportDialog*>();
    return report && report->isVisible();
}

const TShortcutCase ChartsShortcutCases[] = {
    {"Start", Qt::Key_F5, RodeToTheEnd},
    {"StartPause", Qt::Key_Space, RodeToTheEnd},
    {"Step", Qt::Key_F10, SteppedOnceMore},
    {"Reset", Qt::CTRL | Qt::Key_R, ResetToTheStart},
    {"RideReport", Qt::CTRL | Qt::SHIFT | Qt::Key_R, ReportShown},
    {"RideChartsClosesTheActiveCharts", Qt::CTRL | Qt::Key_G,
     [](const TForm1& form, const TScriptedDialogs&) { return form.Charts && !form.Charts->isVisible(); }},
};

INSTANTIATE_TEST_SUITE_P(Keys, ChartsShortcutTest, ::testing::ValuesIn(ChartsShortcutCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Undo and Redo from the charts window undo and redo the track's edits.
TEST_F(MenuBarTest, UndoAndRedoWorkFromTheChartsWindow) {
    Form.UndoStack->push(new QUndoCommand(QStringLiteral("an edit")));
    Form.RideChartsClick();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == Form.Charts; }));
    QTest::keyClick(Form.Charts, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Form.UndoStack->index(), 0);
    QTest::keyClick(Form.Charts, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Form.UndoStack->index(), 1);
}

TEST_F(MenuBarTest, EveryItemShowsItsStandardShortcut) {
    const std::pair<QMenu*, std::vector<std::pair<QString, QKeySequence>>> menus[] = {
        {Form.FileMenu,
         {{"&New track", QKeySequence::New},
          {"&Load a track…", QKeySequence::Open},
          {"&Save a track…", QKeySequence::Save},
          {"&Export ride data…", QKeySequence()},
          {"&Quit", Qt::CTRL | Qt::Key_Q}}},
        {Form.EditMenu, {{"&Design Mode", Qt::CTRL | Qt::Key_D}}},
        {Form.RideMenu,
         {{"&Start", Qt::Key_F5},
          {"&Pause", QKeySequence()},
          {"Start/Pa&use", Qt::Key_Space},
          {"S&tep", Qt::Key_F10},
          {"&Reset", Qt::CTRL | Qt::Key_R}}},
        {Form.ViewMenu, {{"&Ride charts", Qt::CTRL | Qt::Key_G}}},
        {Form.HelpMenu, {{"&About", QKeySequence()}, {"&Sample tracks…", QKeySequence()}}},
    };
    for (const auto& [menu, items] : menus)
        for (const auto& [text, shortcut] : items)
            if (QAction* item = Item(menu, text)) {
                EXPECT_EQ(item->shortcut(), shortcut) << text.toStdString();
            }
}

TEST_F(MenuBarTest, PauseItemPausesARideAndSpaceGoesOnWithIt) {
    Press(Qt::CTRL | Qt::Key_R);
    QAction* pause = Item(Form.RideMenu, "&Pause");
    DuringNextLoop([pause] { pause->trigger(); });
    Press(Qt::Key_Space);
    EXPECT_EQ(Form.Paused, 1);
    EXPECT_TRUE(Coaster().Running);
    const float pausedAt = Coaster().RunTime;
    EXPECT_GT(pausedAt, 0);
    Press(Qt::Key_Space);
    EXPECT_GT(Coaster().RunTime, pausedAt) << "the ride went on from where it stood";
    EXPECT_FALSE(Coaster().Running);
}

TEST_F(MenuBarTest, SpaceDuringARidePausesIt) {
    Press(Qt::CTRL | Qt::Key_R);
    DuringNextLoop([this] { Press(Qt::Key_Space); });
    Press(Qt::Key_Space);
    EXPECT_EQ(Form.Paused, 1);
    EXPECT_TRUE(Coaster().Running);
    EXPECT_EQ(Form.RunLoops, 0);
}

// A focused control that would use the key gets it; the window's shortcut does not run.
TEST_F(MenuBarTest, SpaceIsTheFocusedControlsWhereItUsesIt) {
    Press(Qt::CTRL | Qt::Key_R);
    const struct {
        const char* Name;
        QWidget* Control;
    } controls[] = {
        {"an edit", ui.MassEdt},
        {"a read-only edit", ui.VZeroEdt},
        {"a check box", ui.Constrainedbox},
        {"the detail grid", ui.DebugGrid},
        {"the usage memo", ui.Memo1},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.Name);
        Show(c.Control);
        c.Control->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), c.Control);
        Press(Qt::Key_Space);
        EXPECT_EQ(Coaster().RunTime, 0) << "no ride started";
    }
    EXPECT_EQ(ui.MassEdt->text(), " ") << "the edit took the blank in place of its selected text";
    EXPECT_TRUE(ui.Constrainedbox->isChecked()) << "the box was ticked";
}

TEST_F(MenuBarTest, AFocusedButtonIsPressedBySpace) {
    Press(Qt::CTRL | Qt::Key_R);
    ui.StepBtn->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Space);
    EXPECT_NEAR(Coaster().RunTime, 0.07, 1e-6) << "one step, not a ride";
}

// Where the platform binds a shortcut's key to an editing command of line edits (Ctrl+D deletes on X11),
// an editable edit keeps it; elsewhere the shortcut runs from an edit as from anywhere.
TEST_F(MenuBarTest, DesignModeKeyDeletesInAnEditWhereThePlatformSaysSo) {
    Show(ui.MassEdt);
    ui.MassEdt->setFocus(Qt::TabFocusReason);
    ui.MassEdt->setCursorPosition(0);
    Press(Qt::CTRL | Qt::Key_D);
    if (QKeySequence::keyBindings(QKeySequence::Delete).contains(QKeySequence(Qt::CTRL | Qt::Key_D))) {
        EXPECT_EQ(ui.MassEdt->text(), "000");
        EXPECT_FALSE(ui.DesignBox->isChecked());
    } else {
        EXPECT_EQ(ui.MassEdt->text(), "1000");
        EXPECT_TRUE(ui.DesignBox->isChecked());
    }
    // A read-only edit changes no text: the shortcut runs.
    const bool design = ui.DesignBox->isChecked();
    Show(ui.VZeroEdt);
    ui.VZeroEdt->setFocus(Qt::TabFocusReason);
    Press(Qt::CTRL | Qt::Key_D);
    EXPECT_EQ(ui.DesignBox->isChecked(), !design);
}

TEST_F(MenuBarTest, DesignModeItemAndBoxGoTogether) {
    QAction* design = Item(Form.EditMenu, "&Design Mode");
    ASSERT_TRUE(design->isCheckable());
    design->trigger();
    EXPECT_TRUE(ui.DesignBox->isChecked());
    EXPECT_EQ(Coaster().DesignMode, 1);
    ui.DesignBox->setChecked(false);
    EXPECT_FALSE(design->isChecked());
    EXPECT_EQ(Coaster().DesignMode, 0);
    Click(ui.NewTrackBtn);
    EXPECT_TRUE(design->isChecked()) << "New track enters design mode";
    Press(Qt::Key_F5);
    EXPECT_FALSE(design->isChecked()) << "Start leaves it";
}

TEST_F(MenuBarTest, QuitWithChangesAsksFirst) {
    ui.MassEdt->setText("5");
    Dialogs.Answers = {TModalResult::No};
    Press(Qt::CTRL | Qt::Key_Q);
    EXPECT_EQ(Dialogs.Questions, QStringList{"Save current coaster?"});
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(Sound.Calls.back(), "stop");
}

TEST_F(MenuBarTest, AboutShowsTheAboutPage) {
    Item(Form.HelpMenu, "&About")->trigger();
    EXPECT_EQ(ui.PageControl->currentWidget(), ui.AboutSheet);
    EXPECT_EQ(ui.Version->text(), "Version " ZEPHYRANT_VERSION);
    EXPECT_EQ(ui.Version->text(), "Version 6.0");
}

TEST_F(MenuBarTest, SampleTracksOpensTheLoadDialogInTheSamplesFolder) {
    const QString samples = SampleTracksDir(QCoreApplication::applicationDirPath());
    ASSERT_FALSE(samples.isEmpty()) << "the build tree holds the sample tracks";
    Dialogs.Answers = {TModalResult::No};
    Dialogs.OpenAnswers = {samples + "loop.coaster"};
    Item(Form.HelpMenu, "&Sample tracks…")->trigger();
    ASSERT_EQ(Dialogs.OpenRequests.size(), 1u);
    EXPECT_EQ(Dialogs.OpenRequests[0].InitialDir, samples);
    EXPECT_EQ(Caption(), "Curent Coaster: loop.coaster");
}

// The export is the runner's own output for the same ride: its heading and its numbers, byte for byte.
TEST_F(MenuBarTest, ExportWritesTheRideAsTheRunnerPrintsIt) {
    const QString csv = EmptyDir.filePath("ride.csv");
    Dialogs.SaveAnswers = {csv};
    Item(Form.FileMenu, "&Export ride data…")->trigger();
    ASSERT_EQ(Dialogs.SaveRequests.size(), 1u);
    EXPECT_EQ(Dialogs.SaveRequests[0].FileName, "default.csv");
    EXPECT_EQ(Dialogs.SaveRequests[0].DefaultExt, "csv");
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray exported = file.readAll();
    EXPECT_EQ(exported.toStdString(), RideCsv(Form.Ride.Rows()));
    EXPECT_EQ(Form.Ride.Rows().size(), size_t(RideSteps) + 1);

    const TProcessRun runner =
        RunProcess(ZEPHYRANT_RIDE, {}, QProcessEnvironment::systemEnvironment(), 120000);
    ASSERT_NE(runner.ExitCode, -1) << "the runner ended";
    EXPECT_EQ(exported, runner.Out.toUtf8());
}

TEST_F(MenuBarTest, ExportThatCannotWriteSaysSoAndLeavesNoFile) {
    const QString csv = EmptyDir.filePath("no such folder/ride.csv");
    Dialogs.SaveAnswers = {csv};
    Item(Form.FileMenu, "&Export ride data…")->trigger();
    ASSERT_EQ(Dialogs.Errors.size(), 1);
    EXPECT_TRUE(Dialogs.Errors[0].startsWith("Cannot create file")) << Dialogs.Errors[0].toStdString();
    EXPECT_FALSE(QFile::exists(csv));
}

} // namespace
