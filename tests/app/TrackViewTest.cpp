// The track view in the window: what the screen shows after the design box, a horizon change, and the
// end of a template's carry.
#include "FormFixture.h"
#include "view/ViewPixels.h"

#include <QMenu>
#include <QToolButton>
#include <cstdlib>

namespace {

class TrackViewTest : public FormTest {
  protected:
    TrackViewTest() { StartUp(); }

    bool NearAMarker(int x, int y) {
        for (int32_t i = 1; i <= Coaster().Spline.PointCount(); ++i)
            if (std::abs(Marker(i).x() - x) <= 4 && std::abs(Marker(i).y() - y) <= 4) return true;
        return false;
    }
    // Markers shown in red away from the carts' box.
    int MarkersShown(const QImage& shown) {
        int n = 0;
        for (int32_t i = 1; i <= Coaster().Spline.PointCount(); ++i) {
            const QPoint m = Marker(i);
            if (!Inside(Coaster().CartRect, m.x(), m.y()) && shown.pixel(m) == RedPixel) ++n;
        }
        return n;
    }
    // Red pixels in the carts' box that no marker accounts for: the carts.
    int CartPixels(const QImage& shown) {
        const TRect box = Coaster().CartRect;
        int n = 0;
        for (int y = std::max(box.Top, 0); y < std::min(box.Bottom, shown.height()); ++y)
            for (int x = std::max(box.Left, 0); x < std::min(box.Right, shown.width()); ++x)
                if (shown.pixel(x, y) == RedPixel && !NearAMarker(x, y)) ++n;
        return n;
    }
    // Checks that the screen shows the design drawing: markers, no carts, as drawn on the view.
    void ExpectDesignShown() {
        const QImage shown = ViewOnScreen();
        EXPECT_EQ(shown, Coaster().Image().convertToFormat(QImage::Format_RGB32)) << "shown as drawn";
        EXPECT_EQ(MarkersShown(shown), Coaster().Spline.PointCount() - MarkersUnderTheCarts());
        EXPECT_EQ(CartPixels(shown), 0);
    }
    void ExpectRideShown() {
        const QImage shown = ViewOnScreen();
        EXPECT_EQ(shown, Coaster().Image().convertToFormat(QImage::Format_RGB32)) << "shown as drawn";
        EXPECT_EQ(MarkersShown(shown), 0);
        EXPECT_GT(CartPixels(shown), 0);
    }
    int MarkersUnderTheCarts() {
        int n = 0;
        for (int32_t i = 1; i <= Coaster().Spline.PointCount(); ++i)
            if (Inside(Coaster().CartRect, Marker(i).x(), Marker(i).y())) ++n;
        return n;
    }
};

TEST_F(TrackViewTest, TheDesignBoxShowsTheDesignAtOnceAndUntickingItTheRide) {
    ASSERT_FALSE(Coaster().Running) << "the first ride has ended";
    Click(ui.DesignBox);
    ExpectDesignShown();
    Click(ui.DesignBox);
    ExpectRideShown();
}

TEST_F(TrackViewTest, DuringARideTheDesignBoxShowsTheDesignUntilItIsUnticked) {
    Click(ui.ResetBtn);
    float tickedAt = 0;
    DuringNextLoop([&] {
        Click(ui.DesignBox);
        tickedAt = Coaster().RunTime;
        ExpectDesignShown();
    });
    Click(ui.StartBtn);
    EXPECT_GT(Coaster().RunTime, tickedAt + 1) << "the ride went on";
    ExpectDesignShown();
    Click(ui.DesignBox);
    ExpectRideShown();
}

// The carts are composed over the background bitmap: after the horizon moved, it must show the new
// landscape, or erasing the carts leaves a patch of the old one.
TEST_F(TrackViewTest, AHorizonChangeLeavesNoPatchOfTheOldLandscape) {
    Click(ui.ResetBtn);
    const int32_t oldHorizon = Coaster().HorizonHeight;
    QToolButton* down = ui.SkylineUD->findChild<QToolButton*>("down");
    for (int i = 0; i < 16; ++i)
        Click(down);
    const int32_t horizon = Coaster().HorizonHeight;
    ASSERT_EQ(horizon, 52);
    for (int i = 0; i < 5; ++i)
        Click(ui.StepBtn);

    // Between the old and the new horizon there is sky now, and no ground anywhere.
    const int h = Coaster().height();
    const auto inBand = [&](int, int y) { return y >= h - oldHorizon && y < h - horizon; };
    const auto noGround = [](const QImage& image, const std::function<bool(int, int)>& keep) {
        return CountMismatches(image, keep, [&image](int x, int y) {
            return image.pixel(x, y) == GroundPixel ? 0u : image.pixel(x, y);
        });
    };
    for (const auto& [name, image] :
         {std::pair{"screen", ViewOnScreen()}, std::pair{"background", Coaster().BackgroundBitmap.Image()},
          std::pair{"frame", Coaster().FrameBitmap.Image()}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(noGround(image, inBand), 0);
        EXPECT_EQ(image.pixel(0, h - horizon - 1), SkyPixel);
        EXPECT_EQ(image.pixel(0, h - horizon), GroundPixel);
    }
}

TEST_F(TrackViewTest, EveryEndOfACarryGivesTheArrowBack) {
    const std::pair<const char*, std::function<void()>> ends[] = {
        {"Reset", [this] { Click(ui.ResetBtn); }},
        {"Start", [this] { Click(ui.StartBtn); }},
        {"unticking the design box", [this] { Click(ui.DesignBox); }},
    };
    for (const auto& [name, end] : ends) {
        SCOPED_TRACE(name);
        // In design mode a right click on the view opens the menu, where a circle is added.
        Click(ui.DesignBox);
        System.Cursor = Coaster().mapToGlobal(QPoint(300, 40));
        QTest::mouseClick(&Coaster(), Qt::RightButton, {}, QPoint(300, 40));
        ASSERT_TRUE(Coaster().TrackMenu->isVisible());
        Coaster().TrackMenu->hide();
        Coaster().AddCircleItem->trigger();
        ASSERT_EQ(Coaster().cursor().shape(), Qt::CrossCursor);
        end();
        EXPECT_EQ(Coaster().DesignMode, 0);
        EXPECT_EQ(Coaster().TemplateDragMode, tdNone);
        EXPECT_EQ(Coaster().ActiveTemplate, nullptr);
        EXPECT_FALSE(Coaster().DeleteTemplateItem->isEnabled());
        EXPECT_EQ(Coaster().cursor().shape(), Qt::ArrowCursor);
    }
    EXPECT_EQ(Coaster().Templates.size(), 3u) << "dropped, not deleted";
}

} // namespace
