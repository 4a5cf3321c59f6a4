// The window's layout under resizing, the About page and the notices.
#include "FormFixture.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>

namespace {

TEST_F(FormTest, ResizingPlacesThePagesOnTheStatusBarAndTheButtonsAtTheRight) {
    StartUp();
    const QSize trackView = Coaster().size();
    for (const QSize size : {QSize(808, 608), QSize(1280, 960), QSize(800, 600)}) {
        SCOPED_TRACE(size.width());
        Form.resize(size);
        const QWidget* client = ui.ClientArea;
        const QRect pages = ui.PageControl->geometry();
        EXPECT_EQ(pages.bottom() + 1, client->height());
        EXPECT_EQ(client->geometry().bottom() + 1, ui.StatusBar2->geometry().top());
        EXPECT_EQ(ui.Panel2->geometry().right() + 1, client->width());
        EXPECT_EQ(ui.Panel2->y(), pages.top());
        EXPECT_EQ(ui.Image1->geometry(), QRect(0, 0, client->width(), pages.top() - 10));
        EXPECT_EQ(Coaster().size(), trackView) << "the track view keeps its size until New track";
    }
}

// Whether the user reaches W (or a part of it) at its centre: nothing else lies over it.
bool Reachable(TForm1& form, QWidget* w) {
    const QWidget* reached = form.childAt(w->mapTo(&form, w->rect().center()));
    return reached == w || w->isAncestorOf(reached);
}

// At every window size the pages, the run buttons and the status bar stay in sight and usable; the view
// keeps its size and scrolls in the space left above them.
TEST_F(FormTest, TheControlsStayInSightAtEverySizeAndTheViewScrolls) {
    struct Case {
        const char* Name;
        QSize StartUpSize; // the window when the view is built
        bool NewTrackAtLargerSize;
        QSize Shrunk;
    };
    const Case cases[] = {
        {"ShrunkFromTheDefault", {808, 608}, false, {808, 520}},
        {"NewTrackInALargerWindowThenShrunk", {808, 608}, true, {808, 608}},
        {"BuiltMaximisedThenRestored", {1280, 960}, false, {808, 608}},
        {"ShrunkToTheLeast", {808, 608}, false, {100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm1 form(TStartMode::Manual);
        form.TrackDir = EmptyDir.path() + '/';
        form.show();
        form.resize(c.StartUpSize);
        form.FormActivate();
        if (c.NewTrackAtLargerSize) {
            form.resize(1280, 960);
            form.ui->NewTrackBtn->click();
        }
        const QSize view = form.Coaster->size();
        form.resize(c.Shrunk);
        QCoreApplication::processEvents();

        Ui::TForm1& w = *form.ui;
        EXPECT_EQ(form.Coaster->size(), view) << "the view keeps its size until New track";
        EXPECT_LE(w.TrackArea->geometry().bottom(), w.PageControl->geometry().top());
        EXPECT_EQ(w.PageControl->geometry().bottom() + 1, w.ClientArea->height());
        EXPECT_TRUE(w.ClientArea->rect().contains(w.PageControl->geometry()));
        EXPECT_TRUE(w.ClientArea->rect().contains(w.Panel2->geometry()));
        for (QWidget* control : {static_cast<QWidget*>(w.StartBtn), static_cast<QWidget*>(w.StopBtn),
                                 static_cast<QWidget*>(w.StepBtn), static_cast<QWidget*>(w.ResetBtn),
                                 static_cast<QWidget*>(w.StatusBar2)})
            EXPECT_TRUE(Reachable(form, control)) << control->objectName().toStdString();
        // Every tab can be clicked beside the buttons.
        QTabBar* tabs = w.PageControl->tabBar();
        for (int i = 0; i < tabs->count(); ++i)
            EXPECT_EQ(form.childAt(tabs->mapTo(&form, tabs->tabRect(i).center())), tabs) << i;
        // The track area scrolls over the whole view.
        const QSize shown = w.TrackArea->viewport()->size();
        EXPECT_EQ(w.TrackArea->verticalScrollBar()->maximum(), std::max(0, view.height() - shown.height()));
        EXPECT_EQ(w.TrackArea->horizontalScrollBar()->maximum(), std::max(0, view.width() - shown.width()));
        EXPECT_GE(shown.height(), 100) << "a strip of the view is always shown";

        // The buttons work: Step moves the train.
        QTest::mouseClick(w.ResetBtn, Qt::LeftButton);
        const float before = form.Coaster->RunTime;
        QTest::mouseClick(w.StepBtn, Qt::LeftButton);
        EXPECT_GT(form.Coaster->RunTime, before);
    }
}

// The lines Text takes in Label, wrapped at its width.
int LinesIn(const QLabel* label, const QString& text) {
    const QFontMetrics metrics(label->font());
    const QRect wrapped =
        metrics.boundingRect(label->contentsRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    return wrapped.height() / metrics.lineSpacing();
}

// In a window too small for the view, the view keeps its size and scrolls to the lead cart at every
// step of the ride and at a replayed moment.
TEST_F(FormTest, TheTrackAreaKeepsTheLeadCartInSight) {
    StartUp();
    const QSize view = Coaster().size();
    Form.resize(Form.size() - view / 2);
    QCoreApplication::processEvents();
    ASSERT_LT(ui.TrackArea->viewport()->height(), view.height() * 2 / 3);
    const auto cartInSight = [this] {
        const QPoint cart(static_cast<int>(Coaster().CartX), static_cast<int>(Coaster().CartY));
        return ui.TrackArea->viewport()->rect().contains(Coaster().mapTo(ui.TrackArea->viewport(), cart));
    };
    const auto scrolled = [this] { return Coaster().mapTo(ui.TrackArea->viewport(), QPoint(0, 0)); };
    Form.ResetBtnClick();
    int scrolls = 0;
    QPoint previous = scrolled();
    for (int i = 0; i < RideSteps && Coaster().Running; ++i) {
        Form.StepBtnClick();
        ASSERT_TRUE(cartInSight()) << "at step " << i;
        scrolls += std::exchange(previous, scrolled()) != previous;
    }
    EXPECT_GT(scrolls, 0) << "the ride went out of the first sight";
    EXPECT_EQ(Coaster().size(), view);
    const QPoint atTheEnd = scrolled();
    Form.ShowReplayAt(Form.Ride.Rows()[Form.Ride.Rows().size() / 4].RunTime);
    EXPECT_TRUE(cartInSight());
    Form.ShowReplayAt(Form.Ride.Rows()[1].RunTime);
    EXPECT_TRUE(cartInSight());
    EXPECT_NE(scrolled(), atTheEnd);
}

TEST_F(FormTest, TheLongestReadoutsFitAtTheDefaultSize) {
    StartUp();
    Form.resize(808, 608);
    QCoreApplication::processEvents();

    // The template readout: every line whole, none wrapped, below the run buttons in the window.
    QLabel* readout = Coaster().PosLabel;
    readout->show();
    TCircle circle(&Coaster());
    circle.Center = {799, 0};
    circle.Radius = 10000;
    TLine line(&Coaster());
    line.P1 = {0, 304};
    line.P2 = {799, 0};
    for (const TTemplate* t :
         {static_cast<const TTemplate*>(&circle), static_cast<const TTemplate*>(&line)}) {
        Coaster().ShowTemplateInfo(t);
        SCOPED_TRACE(readout->text().toStdString());
        const int lines = static_cast<int>(readout->text().count('\n')) + 1;
        EXPECT_EQ(LinesIn(readout, readout->text()), lines);
        EXPECT_GE(readout->contentsRect().height(), lines * readout->fontMetrics().lineSpacing());
    }
    EXPECT_TRUE(readout->alignment() & Qt::AlignTop);
    EXPECT_TRUE(ui.ClientArea->rect().contains(readout->geometry()));
    EXPECT_FALSE(readout->geometry().intersects(ui.Panel2->geometry()));
    EXPECT_FALSE(readout->geometry().intersects(ui.TrackArea->geometry()));

    // The Debug page's boxes and the loop time, each at its full width inside the page.
    ui.LoopTimeLbl->setText(" Avg loop time: 1,234.50 milliseconds");
    ui.PageControl->setCurrentWidget(ui.DebugPage);
    QCoreApplication::processEvents();
    for (QWidget* w : {static_cast<QWidget*>(ui.TimeloopBox), static_cast<QWidget*>(ui.LoopTimeLbl),
                       static_cast<QWidget*>(ui.DebugBox), static_cast<QWidget*>(ui.PosLblBox)}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_GE(w->width(), w->sizeHint().width());
        EXPECT_TRUE(ui.DebugPage->rect().contains(w->geometry()));
    }

    // Long values leave the Run values grid as it is.
    ui.PageControl->setCurrentWidget(ui.Runpage);
    QCoreApplication::processEvents();
    QList<QLabel*> reports;
    for (QLabel* label : ui.Runpage->findChildren<QLabel*>())
        if (label->autoFillBackground()) reports << label;
    ASSERT_EQ(reports.size(), 18);
    std::vector<QRect> before;
    for (const QLabel* report : reports)
        before.push_back(report->geometry());
    for (QLabel* report : reports)
        report->setText(" -1,234,567.8 ");
    QCoreApplication::processEvents();
    for (int i = 0; i < reports.size(); ++i) {
        SCOPED_TRACE(reports[i]->objectName().toStdString());
        EXPECT_EQ(reports[i]->geometry(), before[i]);
        EXPECT_GE(reports[i]->width(), reports[i]->sizeHint().width());
    }
}

TEST_F(FormTest, ResizingShowsThePropertiesAgain) {
    StartUp();
    ui.MassEdt->setText("5");
    Form.resize(1000, 700);
    EXPECT_EQ(ui.MassEdt->text(), "5") << "the mass edit's handler took 5 in";
    Coaster().Mass = 1200;
    Form.resize(1000, 800);
    EXPECT_EQ(ui.MassEdt->text(), "1200");
}

TEST_F(FormTest, TheAboutPageShowsThePictureAndTheNotice) {
    StartUp();
    const QPixmap picture = ui.ProgramIcon->pixmap();
    ASSERT_FALSE(picture.isNull()) << "the JPEG picture is decoded";
    EXPECT_EQ(ui.ProgramIcon->size(), QSize(65, 81));
    EXPECT_TRUE(ui.ProgramIcon->hasScaledContents());
    EXPECT_FALSE(ui.Copyright->text().isEmpty());
    const auto notices = ui.StatusBar2->findChildren<QLabel*>();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0]->text(), ui.Copyright->text());
    for (const int width : {808, 1280}) {
        SCOPED_TRACE(width);
        Form.resize(width, 608);
        // One panel across the bar, beside the size grip at its right end.
        const QRect panel = notices[0]->geometry();
        EXPECT_LE(panel.left(), 10);
        EXPECT_GE(panel.right(), ui.StatusBar2->width() - 30);
        EXPECT_TRUE(notices[0]->alignment() & Qt::AlignHCenter);
    }
    EXPECT_EQ(Caption(), "Zephyrant V5.0");
}

TEST_F(FormTest, CreationRemembersTheProgramsFolderAndTheDefaultTrackName) {
    TForm1 form(TStartMode::Manual);
    EXPECT_EQ(form.TrackDir, QCoreApplication::applicationDirPath() + '/');
    EXPECT_EQ(form.TrackFileName, "default.coaster");
    EXPECT_EQ(form.Coaster, nullptr);
    // Before start-up the controls have no coaster to change.
    form.ui->StepBtn->click();
    form.ui->FrictionBar->setValue(10);
    form.ui->GravityEdt->setText("1");
    QTest::keyClick(form.ui->GravityEdt, Qt::Key_Return);
    form.ui->NbrCartsUD->ClickArrow(+1);
    EXPECT_EQ(form.ui->FrictionLbl->text(), " 0.010 ");
}

} // namespace
