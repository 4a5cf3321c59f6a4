#include "platform/UpDown.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

// A spinner 0..100 bound to an edit, that records what it asks and what its edit reports.
class UpDownTest : public ::testing::Test {
  protected:
    UpDownTest() {
        UpDown.SetRange(0, 100);
        UpDown.SetAssociate(&Edit);
        UpDown.OnChangingEx = [this](int value) {
            Asked.push_back(value);
            return Consent;
        };
        UpDown.OnClick = [this] { ++Clicks; };
    }

    // Puts the spinner at a position without recording it.
    void Start(int position) {
        Consent = true;
        UpDown.SetPosition(position);
        Asked.clear();
    }

    QLineEdit Edit;
    TUpDown UpDown;
    QSignalSpy EditChanges{&Edit, &QLineEdit::textChanged};
    std::vector<int> Asked;
    bool Consent = true;
    int Clicks = 0;
};

TEST_F(UpDownTest, SettingAPositionAsksFirstAndWritesTheEdit) {
    struct Case {
        const char* Name;
        int Start;
        int Value;
        bool Consent;
        int Position;             // afterwards
        std::optional<int> Asked; // the value OnChangingEx was asked with, if it was asked
        bool Result;
    };
    const Case cases[] = {
        {"a new value", 10, 20, true, 20, 20, true},
        {"the same value", 10, 10, true, 10, std::nullopt, true},
        {"above the maximum", 10, 150, true, 100, 100, true},
        {"below the minimum", 10, -5, true, 0, 0, true},
        {"above the maximum, already there", 100, 150, true, 100, std::nullopt, true},
        {"refused", 10, 20, false, 10, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Start(c.Start);
        EditChanges.clear();
        Consent = c.Consent;

        EXPECT_EQ(UpDown.SetPosition(c.Value), c.Result);

        EXPECT_EQ(UpDown.Position(), c.Position);
        EXPECT_EQ(Edit.text(), QString::number(c.Position));
        EXPECT_EQ(EditChanges.count(), c.Position != c.Start ? 1 : 0);
        EXPECT_EQ(Asked, c.Asked ? std::vector<int>{*c.Asked} : std::vector<int>{});
    }
}

TEST_F(UpDownTest, TheEditChangeHandlerSeesTheNewPosition) {
    Start(10);
    std::optional<int> seen;
    QObject::connect(&Edit, &QLineEdit::textChanged, [&] { seen = UpDown.Position(); });
    UpDown.SetPosition(42);
    EXPECT_EQ(seen, 42);
}

TEST_F(UpDownTest, TypedTextCountsOnlyAsAWholeNumberInRange) {
    const struct {
        const char* Text;
        int Position;
    } cases[] = {{"42", 42}, {"0", 0},    {"100", 100}, {"101", 10},
                 {"-1", 10}, {"abc", 10}, {"", 10},     {"3.5", 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        Start(10);
        Edit.setText(c.Text);
        EXPECT_EQ(UpDown.Position(), c.Position);
    }
}

TEST_F(UpDownTest, AClickOnAnArrowStepsThenRunsOnClick) {
    struct Case {
        const char* Name;
        QString Text; // in the edit before the click
        const char* Arrow;
        bool Consent;
        int Position;
        std::optional<int> Asked;
    };
    const Case cases[] = {
        {"up", "10", "up", true, 11, 11},
        {"down", "10", "down", true, 9, 9},
        {"up at the maximum", "100", "up", true, 100, std::nullopt},
        {"down at the minimum", "0", "down", true, 0, std::nullopt},
        {"refused", "10", "up", false, 10, 11},
        {"from typed text", "3", "up", true, 4, 4},
        {"from the stored value past bad text", "abc", "down", true, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Start(10);
        Edit.setText(c.Text);
        Consent = c.Consent;
        Clicks = 0;

        QTest::mouseClick(UpDown.findChild<QToolButton*>(c.Arrow), Qt::LeftButton);

        EXPECT_EQ(UpDown.Position(), c.Position);
        EXPECT_EQ(Asked, c.Asked ? std::vector<int>{*c.Asked} : std::vector<int>{});
        EXPECT_EQ(Clicks, 1);
    }
}

// A wheel turn over a widget, in eighths of a degree (120 for one notch away from the user).
void Wheel(QWidget* widget, int delta) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// Up and Down in the edit, and the wheel over the edit or the arrows, step the spinner as its arrows do.
TEST_F(UpDownTest, UpDownAndTheWheelStepLikeTheArrows) {
    struct Case {
        const char* Name;
        std::function<void()> Act;
        int Position;
        int Clicks;
    };
    const Case cases[] = {
        {"Up", [this] { QTest::keyClick(&Edit, Qt::Key_Up); }, 11, 1},
        {"Down", [this] { QTest::keyClick(&Edit, Qt::Key_Down); }, 9, 1},
        {"Up at the maximum",
         [this] {
             Start(100);
             QTest::keyClick(&Edit, Qt::Key_Up);
         },
         100, 1},
        {"a notch away over the edit", [this] { Wheel(&Edit, 120); }, 11, 1},
        {"two notches towards over the edit", [this] { Wheel(&Edit, -240); }, 8, 2},
        {"half notches add up", [this] { Wheel(&Edit, 60), Wheel(&Edit, 60); }, 11, 1},
        {"a notch over the arrows", [this] { Wheel(UpDown.findChild<QToolButton*>("up"), 120); }, 11, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Start(10);
        Clicks = 0;
        c.Act();
        EXPECT_EQ(UpDown.Position(), c.Position);
        EXPECT_EQ(Edit.text(), QString::number(c.Position));
        EXPECT_EQ(Clicks, c.Clicks);
    }
    // The other keys are the edit's.
    Start(10);
    Edit.setCursorPosition(0);
    QTest::keyClick(&Edit, Qt::Key_Right);
    EXPECT_EQ(Edit.cursorPosition(), 1);
    EXPECT_EQ(UpDown.Position(), 10);
}

TEST(UpDownRangeTest, TheRangeClampsThePositionAndBindingShowsIt) {
    TUpDown upDown;
    upDown.setMinimum(50);
    upDown.setMaximum(200);
    EXPECT_EQ(upDown.Position(), 50);
    upDown.setPosition(300);
    EXPECT_EQ(upDown.Position(), 200);
    upDown.setMaximum(20); // below the minimum: the range collapses onto it
    EXPECT_EQ(upDown.Max(), 50);
    EXPECT_EQ(upDown.Position(), 50);

    QLineEdit edit;
    upDown.SetAssociate(&edit);
    EXPECT_EQ(edit.text(), "50");
}

} // namespace
