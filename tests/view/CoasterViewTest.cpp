// The view around the coaster's model: its size and defaults, its position label and the reset of a run.
#include "CoasterHost.h"
#include "TestSeams.h"

#include <QLabel>
#include <QPointer>

namespace {
class CoasterViewTest : public SeamsTest {};
} // namespace

TEST_F(CoasterViewTest, TheModelTakesThePlaceholdersSizeAndTheViewHasItsOwnDefaults) {
    CoasterHost host(800, 305);
    EXPECT_EQ(host->ViewWidth, 800);
    EXPECT_EQ(host->ViewHeight, 305);
    EXPECT_EQ(host->ScreenRight, 760);
    EXPECT_EQ(host->ScreenBottom, 244);
    EXPECT_EQ(host->DragIndex, -1);
    EXPECT_EQ(host->OuchSoundCount, 6);
    EXPECT_EQ(host->FileVersion, "V6.0");
    EXPECT_EQ(host->OuchSounds[0], "OUCH0");
    EXPECT_EQ(host->OuchSounds[5], "OUCH5");
}

TEST_F(CoasterViewTest, DestroyingTheCoasterTakesItsPositionLabelAlong) {
    CoasterHost host(800, 305);
    ASSERT_EQ(host.Parent.findChildren<QLabel*>().size(), 1);
    host.Coaster.reset();
    EXPECT_TRUE(host.Parent.findChildren<QLabel*>().isEmpty());
}

TEST_F(CoasterViewTest, AParentThatDeletesThePositionLabelFirstLeavesNothingToDeleteTwice) {
    auto parent = std::make_unique<QWidget>();
    QWidget* placeholder = new QWidget(parent.get());
    placeholder->setGeometry(0, 0, 800, 305);
    auto* coaster = new TCoaster(placeholder);
    // Raising the view puts it after its label among the parent's children.
    coaster->raise();
    // When the label goes, the view still stands and has forgotten it: its destructor has nothing to delete.
    const QPointer<TCoaster> view(coaster);
    bool labelGone = false;
    QObject::connect(coaster->PosLabel, &QObject::destroyed, [&] {
        labelGone = true;
        ASSERT_FALSE(view.isNull());
        EXPECT_EQ(view->PosLabel, nullptr);
    });
    parent.reset();
    EXPECT_TRUE(labelGone);
    EXPECT_TRUE(view.isNull());
}

TEST_F(CoasterViewTest, ResetRunLeavesDesignModeAndCapturesTheLandscapeWithTheTrainAtTheStart) {
    CoasterHost host(800, 305);
    TCoaster& c = *host;
    c.DesignMode = 1;
    c.PosLabel->show();
    c.RunTime = 5;
    c.HasCartRect = true;
    c.CartRect = {1, 2, 3, 4};
    c.CartPos.Index = 57;
    c.ResetRun(3);

    EXPECT_EQ(c.DesignMode, 0);
    EXPECT_TRUE(c.PosLabel->isHidden());
    EXPECT_FALSE(c.HasCartRect);
    EXPECT_EQ(c.CartRect.Left, -1);
    // The ride itself starts as the model starts it.
    EXPECT_EQ(c.RunTime, 0);
    EXPECT_EQ(c.MaxFly, 3);
    EXPECT_EQ(c.CartPos.Index, 0);
    EXPECT_EQ(c.CartX, 40);
    EXPECT_EQ(c.CartY, 244);

    for (const TBitmap* b : {&c.BackgroundBitmap, &c.FrameBitmap}) {
        EXPECT_EQ(b->Width(), 800);
        EXPECT_EQ(b->Height(), 305);
        EXPECT_EQ(b->Image().convertToFormat(QImage::Format_RGB32),
                  c.Image().convertToFormat(QImage::Format_RGB32));
    }
}
