// The window's layout under resizing, the About page and the notices.
#include "FormFixture.h"

#include <QStatusBar>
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
    EXPECT_EQ(Form.windowTitle(), "Zephyrant V5.0");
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
