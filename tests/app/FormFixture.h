#pragma once
// The main window at its designed track-view size (800 x 305), shown on the offscreen platform, with
// every seam replaced, no default track file (the built-in track and parameters) and settings of its own.
#include "DefaultRide.h"
#include "TestSeams.h"
#include "app/Preferences.h"
#include "app/U_Zephyrant6.h"
#include "view/U_CoasterB.h"
#include "platform/Numbers.h"
#include "platform/UpDown.h"
#include "ui_U_Zephyrant6.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

// The built-in default ride in that view: it ends by itself after this many steps of 0.07 s at three
// times real time.
constexpr int RideSteps = DefaultRide::Steps;
constexpr int StepDelay = DefaultRide::StepDelayMs;
constexpr int ResetWait = 100;
using DefaultRide::StepsSleep;
// A loop processes its events once 50 ms have passed: after its third step of 23.33 ms.
constexpr int StepsBeforeEvents = 3;

// Runs Action in the next run loop's message processing, after the loop's third step.
inline void DuringNextLoop(std::function<void()> action) {
    QTimer::singleShot(0, std::move(action));
}

// The item of that text in a menu bar's or a menu's items, or in their menus.
inline QAction* ItemNamed(const QList<QAction*>& items, const QString& text) {
    for (QAction* item : items) {
        if (item->text() == text) return item;
        if (item->menu())
            if (QAction* inner = ItemNamed(item->menu()->actions(), text)) return inner;
    }
    return nullptr;
}

// The debug grid as the user sees it: the rows written so far reach it in a batch 40 ms later.
inline const QAbstractItemModel& ShownGrid(const QTableView* grid) {
    QTest::qWait(50);
    return *grid->model();
}
inline QString CellText(const QAbstractItemModel& grid, int row, int column) {
    return grid.index(row, column).data().toString();
}
inline QString HeadingText(const QAbstractItemModel& grid, int column) {
    return grid.headerData(column, Qt::Horizontal).toString();
}

class FormTest : public SeamsTest {
  protected:
    FormTest() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Form.TrackDir = EmptyDir.path() + '/';
        Form.UserDataDir = DataDir.path() + '/';
        Form.Preferences = std::make_unique<TPreferences>(SettingsFile());
        Form.show();
        // The track area is the client area less the pages below it.
        Form.resize(QSize(800, 305) + (Form.size() - ui.Image1->size()));
    }

    ~FormTest() override { QLocale::setDefault(QLocale::system()); }

    // Start-up: the coaster over Image1, the properties shown, and the first ride to its end.
    void StartUp() { Form.FormActivate(); }
    // Start-up, then the window active as the user's keys find it, with the focus on the page tabs, which
    // use no key of the window's shortcuts.
    void StartUpForKeys() {
        StartUp();
        // The start-up ride's placement write-back is no change to offer for saving.
        Coaster().Modified = 0;
        Form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Form));
        ui.PageControl->tabBar()->setFocus(Qt::TabFocusReason);
    }
    TCoaster& Coaster() { return *Form.Coaster; }
    // The caption without Qt's modified mark, as the title bar shows it while the track is unchanged.
    QString Caption() const { return Form.windowTitle().remove(QStringLiteral("[*]")); }

    // The track view as the screen shows it, the whole view lying in sight.
    QImage ViewOnScreen() {
        const QPoint at = Coaster().mapTo(&Form, QPoint(0, 0));
        const QPixmap shot =
            Form.screen()->grabWindow(Form.winId(), at.x(), at.y(), Coaster().width(), Coaster().height());
        return shot.toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Clicks the control on the page that holds it, as the user does.
    void Click(QWidget* control) {
        Show(control);
        QTest::mouseClick(control, Qt::LeftButton);
    }
    // Replaces the edit's text as the user does, on the page that holds it: focus, select all, type.
    void Type(QLineEdit* edit, const QString& text) {
        Show(edit);
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Opens the page that holds the control.
    void Show(QWidget* control) {
        if (QWidget* page = PageOf(control)) ui.PageControl->setCurrentWidget(page);
    }
    // The page that holds the control, or none: pages sit in the page control's stack.
    QWidget* PageOf(QWidget* control) {
        for (QWidget* w = control; w; w = w->parentWidget())
            if (w->parentWidget() && w->parentWidget()->parentWidget() == ui.PageControl) return w;
        return nullptr;
    }

    // Remembered choices of a user of the test's own, fresh for every test.
    QString SettingsFile() const { return SettingsDir.filePath(QStringLiteral("zephyrant.conf")); }
    // The window of the same user's next session, not yet started up: the same remembered choices and
    // no default track file.
    std::unique_ptr<TForm1> NextSession() const {
        auto next = std::make_unique<TForm1>(TStartMode::Manual);
        next->Preferences = std::make_unique<TPreferences>(SettingsFile());
        next->TrackDir = EmptyDir.path() + '/';
        next->UserDataDir = DataDir.path() + '/';
        return next;
    }
    // Where marker I is drawn.
    QPoint Marker(int32_t i) {
        const RealPoint m = Coaster().MarkerPoint(i);
        return {RoundHalfEven(m.x), RoundHalfEven(m.y)};
    }

    QTemporaryDir EmptyDir;
    QTemporaryDir SettingsDir;
    // The user's data folder.
    QTemporaryDir DataDir;
    TForm1 Form{TStartMode::Manual};
    Ui::TForm1& ui = *Form.ui;
};
