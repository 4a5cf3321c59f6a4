// The parameter controls: their handlers, the gravity key filter and ShowProperties' write-backs.
#include "FormFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

namespace {

class ParameterControlsTest : public FormTest {
  protected:
    ParameterControlsTest() {
        StartUp();
        Coaster().Modified = 0;
    }
};

TEST_F(ParameterControlsTest, StepsPerSecondSetTheTimeStepAndTheStepDelay) {
    ui.StepsSecUD->SetPosition(10);
    ui.StepsSecUD->ClickArrow(+1);
    EXPECT_EQ(ui.StepSecEdt->text(), "11");
    EXPECT_FLOAT_EQ(Coaster().TimeStep, 1.0f / 11);
    EXPECT_EQ(Coaster().StepDelayMs, 30) << "1/11 s at three times real time";
    EXPECT_TRUE(Coaster().Modified);
}

TEST_F(ParameterControlsTest, AboveThirtyOneStepsPerSecondOneStepCanFallWithinTheTolerance) {
    ui.StepsSecUD->SetPosition(32);
    ASSERT_FLOAT_EQ(Coaster().TimeStep, 1.0f / 32);
    ui.StepsSecUD->ClickArrow(+1);
    EXPECT_FLOAT_EQ(Coaster().TimeStep, 1.0f / 32) << "1/33 lies within 0.001 of 1/32";
    ui.StepsSecUD->ClickArrow(+1);
    EXPECT_FLOAT_EQ(Coaster().TimeStep, 1.0f / 34);
}

TEST_F(ParameterControlsTest, MassTakesDecimalIntegersAndOtherwise1000) {
    Type(ui.MassEdt, "abc");
    EXPECT_EQ(Coaster().Mass, 1000);
    EXPECT_FALSE(Coaster().Modified);

    ui.MassEdt->clear();
    std::vector<float> masses;
    for (const char digit : {'1', '5', '0', '0'}) {
        QTest::keyClick(ui.MassEdt, digit);
        masses.push_back(Coaster().Mass);
    }
    EXPECT_EQ(masses, (std::vector<float>{1, 15, 150, 1500}));
    EXPECT_TRUE(Coaster().Modified);
}

TEST_F(ParameterControlsTest, FrictionBarSetsTheFrictionAndItsLabel) {
    ui.FrictionBar->setValue(20);
    EXPECT_EQ(Coaster().Friction, 0.02f);
    EXPECT_EQ(ui.FrictionLbl->text(), " 0.020 ");
    QTest::keyClick(ui.FrictionBar, Qt::Key_Right);
    EXPECT_EQ(ui.FrictionBar->value(), 21);
    EXPECT_EQ(Coaster().Friction, 0.021f);
    EXPECT_EQ(ui.FrictionLbl->text(), " 0.021 ");
}

TEST_F(ParameterControlsTest, ShowingTheFrictionKeepsItWhereTruncatingWouldLoseAThousandth) {
    ui.FrictionBar->setValue(75);
    Coaster().Friction = 0.02f; // 19.99999955 thousandths
    Form.ShowProperties();
    EXPECT_EQ(ui.FrictionBar->value(), 20);
    EXPECT_EQ(Coaster().Friction, 0.02f);
}

TEST_F(ParameterControlsTest, ShowingTheInitialVelocityTakesTheWholeNumberItStandsFor) {
    struct Case {
        float WorldVelocity;
        int Shown;
        float Kept; // world units afterwards
    };
    // 10 is 7.2 pixels at the scale of 0.72, which reads back as 9.9999993.
    const Case cases[] = {{10, 10, 10}, {10.5f, 10, 10}, {37, 37, 37}, {9.9f, 9, 9}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.WorldVelocity);
        ui.VZeroUD->SetPosition(50);
        Coaster().SetVZero(c.WorldVelocity);
        const float pixels = Coaster().VZero;
        Form.ShowProperties();
        EXPECT_EQ(ui.VZeroEdt->text(), QString::number(c.Shown));
        EXPECT_NEAR(Coaster().GetVZero(), c.Kept, 1e-4);
        if (c.Shown == c.WorldVelocity) {
            EXPECT_EQ(Coaster().VZero, pixels) << "left as it was";
        }
    }
}

TEST_F(ParameterControlsTest, GravityEdtTakesDigitsAndTheDecimalSeparator) {
    struct Case {
        QLocale Locale;
        const char* Typed;
        const char* Text;
        int Beeps;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "12.5", "12.5", 0},
        {QLocale(QLocale::English, QLocale::UnitedStates), "-1,a", "1", 3},
        {QLocale(QLocale::German, QLocale::Germany), "12,5", "12,5", 0},
        {QLocale(QLocale::German, QLocale::Germany), "1.5", "15", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Locale.name().toStdString() + " " + c.Typed);
        QLocale::setDefault(c.Locale);
        ui.GravityEdt->clear();
        System.Beeps.clear();
        QTest::keyClicks(ui.GravityEdt, c.Typed);
        EXPECT_EQ(ui.GravityEdt->text(), c.Text);
        EXPECT_EQ(System.Beeps, std::vector<TBeepKind>(c.Beeps, TBeepKind::Warning));
        QTest::keyClick(ui.GravityEdt, Qt::Key_Return);
        EXPECT_FLOAT_EQ(Coaster().GetGravity(), static_cast<float>(c.Locale.toDouble(c.Text)));
    }
}

TEST_F(ParameterControlsTest, EnterInTheGravityEdtAppliesBackspaceOnlyBeeps) {
    ui.GravityEdt->setText("40");
    ui.GravityEdt->setModified(true);
    QTest::keyClick(ui.GravityEdt, Qt::Key_Backspace);
    EXPECT_EQ(ui.GravityEdt->text(), "40");
    EXPECT_EQ(System.Beeps, std::vector<TBeepKind>{TBeepKind::Warning});
    EXPECT_FLOAT_EQ(Coaster().GetGravity(), 32) << "not applied before Enter";
    QTest::keyClick(ui.GravityEdt, Qt::Key_Return);
    EXPECT_FLOAT_EQ(Coaster().GetGravity(), 40);
    EXPECT_EQ(System.Beeps.size(), 1u);

    // Keys without a character are left to the edit.
    ui.GravityEdt->setCursorPosition(0);
    QTest::keyClick(ui.GravityEdt, Qt::Key_Delete);
    EXPECT_EQ(ui.GravityEdt->text(), "0");
    EXPECT_EQ(System.Beeps.size(), 1u);
}

// A key as X11 gives it: Delete with the text U+007F, a Ctrl shortcut with its control character. QtTest
// gives the shortcuts their letter instead; both reach the edit.
void Key(QWidget* edit, Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::sendKeyEvent(QTest::Click, edit, key, text, modifiers);
}

TEST_F(ParameterControlsTest, TheFilteredEditsKeepTheirEditingKeysAndShortcuts) {
    for (QLineEdit* edit : {ui.GravityEdt, ui.VRYEdt}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        Show(edit);
        edit->setText("40.5");
        System.Beeps.clear();
        Key(edit, Qt::Key_Home, QString());
        EXPECT_EQ(edit->cursorPosition(), 0);
        Key(edit, Qt::Key_Delete, QString(QChar(0x7f)));
        EXPECT_EQ(edit->text(), "0.5");
        Key(edit, Qt::Key_End, QString());
        EXPECT_EQ(edit->cursorPosition(), 3);
        Key(edit, Qt::Key_Left, QString());
        EXPECT_EQ(edit->cursorPosition(), 2);

        Key(edit, Qt::Key_A, QString(QChar(0x01)), Qt::ControlModifier);
        EXPECT_EQ(edit->selectedText(), "0.5") << "select all";
        Key(edit, Qt::Key_C, QString(QChar(0x03)), Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "0.5") << "copy";
        Key(edit, Qt::Key_X, QString(QChar(0x18)), Qt::ControlModifier);
        EXPECT_EQ(edit->text(), "") << "cut";
        Key(edit, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
        EXPECT_EQ(edit->text(), "0.5") << "paste";
        Key(edit, Qt::Key_V, "v", Qt::ControlModifier);
        EXPECT_EQ(edit->text(), "0.50.5") << "paste as QtTest types it";
        Key(edit, Qt::Key_Z, QString(QChar(0x1a)), Qt::ControlModifier);
        EXPECT_EQ(edit->text(), "0.5") << "undo";
        EXPECT_TRUE(System.Beeps.empty());
        // Typed characters are still filtered.
        QTest::keyClicks(edit, "-x");
        EXPECT_EQ(edit->text(), "0.5");
        EXPECT_EQ(System.Beeps.size(), 2u);
    }
}

// Text that comes in by paste is judged like typed text: when the edit is left.
TEST_F(ParameterControlsTest, PastedTextIsJudgedWhenTheEditIsLeft) {
    Form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    struct Case {
        const char* Pasted;
        QStringList Errors;
        float Gravity;
    };
    const Case cases[] = {
        {"abc", {"'abc' is not a valid floating point value"}, 32},
        {"12.5", {}, 12.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Pasted);
        Show(ui.GravityEdt);
        ui.GravityEdt->setFocus();
        QGuiApplication::clipboard()->setText(c.Pasted);
        QTest::keyClick(ui.GravityEdt, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(ui.GravityEdt, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(ui.GravityEdt->text(), c.Pasted);
        EXPECT_TRUE(Dialogs.Errors.isEmpty()) << "not judged before the edit is left";
        ui.TimeScaleEdt->setFocus();
        EXPECT_EQ(Dialogs.Errors, c.Errors);
        EXPECT_FLOAT_EQ(Coaster().GetGravity(), c.Gravity);
        Dialogs.Errors.clear();
    }
    // The world height edit alike.
    Show(ui.VRYEdt);
    ui.VRYEdt->setFocus();
    QGuiApplication::clipboard()->setText("tall");
    QTest::keyClick(ui.VRYEdt, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(ui.VRYEdt, Qt::Key_V, Qt::ControlModifier);
    ui.VrXEdt->setFocus();
    EXPECT_EQ(Dialogs.Errors, QStringList{"'tall' is not a valid floating point value"});
    EXPECT_FLOAT_EQ(Coaster().WorldTop - Coaster().WorldBottom, 200);
}

// Up, Down and the wheel step the spinner of a read-only edit too, running its handlers.
TEST_F(ParameterControlsTest, UpAndDownInASpinnersEditStepIt) {
    Show(ui.StepSecEdt);
    ASSERT_EQ(ui.StepsSecUD->Position(), 14) << "round(1 / 0.07)";
    QTest::keyClick(ui.StepSecEdt, Qt::Key_Up);
    EXPECT_EQ(ui.StepsSecUD->Position(), 15);
    EXPECT_FLOAT_EQ(Coaster().TimeStep, 1.0f / 15);
    QTest::keyClick(ui.Edit1, Qt::Key_Down);
    EXPECT_EQ(Coaster().NbrCarts, 2) << "the cart spinner's click handler ran";
}

TEST_F(ParameterControlsTest, GravityTextThatIsNoNumberIsReportedAndChangesNothing) {
    for (const char* text : {"", "3.2.1"}) {
        SCOPED_TRACE(text);
        Dialogs.Errors.clear();
        ui.GravityEdt->setText(text);
        ui.GravityEdt->setModified(true);
        QTest::keyClick(ui.GravityEdt, Qt::Key_Return);
        EXPECT_EQ(Dialogs.Errors, QStringList{QString("'%1' is not a valid floating point value").arg(text)});
        EXPECT_FLOAT_EQ(Coaster().GetGravity(), 32);
        EXPECT_FALSE(Coaster().Modified);
    }
}

TEST_F(ParameterControlsTest, LeavingTheGravityEdtAppliesIt) {
    Form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    ui.PageControl->setCurrentWidget(ui.SimPage);
    ui.GravityEdt->setFocus();
    ui.GravityEdt->setText("20");
    ui.GravityEdt->setModified(true);
    ui.TimeScaleEdt->setFocus();
    EXPECT_FLOAT_EQ(Coaster().GetGravity(), 20);
}

// The edit shows the gravity to a tenth: leaving it without a change must not round the gravity to that.
TEST_F(ParameterControlsTest, PassingThroughTheGravityEdtChangesNothing) {
    Form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    Coaster().SetGravity(9.81f);
    Coaster().Modified = 0;
    Form.ShowProperties();
    ASSERT_EQ(ui.GravityEdt->text(), "  9.8");
    Show(ui.GravityEdt);
    ui.GravityEdt->setFocus();
    ui.TimeScaleEdt->setFocus();
    EXPECT_FLOAT_EQ(Coaster().GetGravity(), 9.81f);
    EXPECT_EQ(Coaster().Modified, 0);
}

struct GravityRefusalCase {
    const char* Name;
    QString Typed;
};

// Digits alone pass the key filter, and enough of them make no finite number; a finite gravity of a
// million world units per s² is no ride either. Either would give a track that its own file refuses.
TEST_F(ParameterControlsTest, GravityTheTrackCannotBeSavedWithIsRefusedAndChangesNothing) {
    const GravityRefusalCase cases[] = {
        {"45 nines", QString(45, '9')},
        {"a million", "1000000"},
    };
    for (const GravityRefusalCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Coaster().Modified = 0;
        Dialogs.Messages.clear();
        ui.GravityEdt->clear();
        QTest::keyClicks(ui.GravityEdt, c.Typed);
        ASSERT_EQ(ui.GravityEdt->text(), c.Typed);
        QTest::keyClick(ui.GravityEdt, Qt::Key_Return);

        EXPECT_EQ(
            Dialogs.Messages,
            QStringList{"'" + c.Typed + "' is not a valid gravity: its gravity would be out of range."});
        EXPECT_FLOAT_EQ(Coaster().GetGravity(), 32);
        EXPECT_EQ(Coaster().Modified, 0);
        EXPECT_EQ(ui.GravityEdt->text(), " 32.0");
    }
}

TEST_F(ParameterControlsTest, TheCartCountChangesOnlyByTheSpinnersArrows) {
    Type(ui.Edit1, "1");
    EXPECT_EQ(Coaster().NbrCarts, 3);
    EXPECT_FALSE(Coaster().Modified);
    ui.NbrCartsUD->ClickArrow(+1);
    EXPECT_EQ(ui.Edit1->text(), "2");
    EXPECT_EQ(Coaster().NbrCarts, 2);
    EXPECT_TRUE(Coaster().Modified);
}

TEST_F(ParameterControlsTest, CartSizeInWholeWorldUnits) {
    ui.CLengthUD->ClickArrow(+1);
    EXPECT_EQ(Coaster().CartLength, 8) << "11 world units at 0.72";
    ui.CHeightUD->SetPosition(10);
    EXPECT_EQ(Coaster().CartHeight, 7);
    EXPECT_TRUE(Coaster().Modified);
}

TEST_F(ParameterControlsTest, CheckBoxesSetTheirFlags) {
    ui.Constrainedbox->setChecked(true);
    EXPECT_EQ(Coaster().Constrained, 1);
    EXPECT_TRUE(Coaster().Modified);
    Coaster().Modified = 0;
    ui.RunSoundbox->setChecked(true);
    ui.FallSoundBox->setChecked(false);
    EXPECT_EQ(Coaster().RunSounds, 1);
    EXPECT_EQ(Coaster().FallSounds, 0);
    EXPECT_FALSE(Coaster().Modified) << "the sound flags are no part of the track's changes";
    ui.PosLblBox->setChecked(true);
    EXPECT_TRUE(Coaster().PosLabel->isVisible());
}

TEST_F(ParameterControlsTest, ShowingTheSoundsCopiesTheFallingBoxFirstWhenTheRunningFlagDiffers) {
    ASSERT_FALSE(ui.RunSoundbox->isChecked());
    ASSERT_TRUE(ui.FallSoundBox->isChecked());
    Coaster().RunSounds = 1;
    Coaster().FallSounds = 0;
    Form.ShowProperties();
    EXPECT_TRUE(ui.RunSoundbox->isChecked());
    EXPECT_TRUE(ui.FallSoundBox->isChecked());
    EXPECT_EQ(Coaster().FallSounds, 1);
}

TEST_F(ParameterControlsTest, ShowingUnchangedPropertiesChangesNothing) {
    const float vZero = Coaster().VZero;
    Form.ShowProperties();
    EXPECT_FALSE(Coaster().Modified);
    EXPECT_EQ(Coaster().VZero, vZero);
    EXPECT_EQ(Coaster().CartLength, 7);
}

} // namespace
