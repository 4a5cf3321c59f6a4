// The parameter controls: the widgets show the positions the ride controller keeps, and the user's changes
// go into those positions and on to the coaster.
#include "app/U_Zephyrant6.h"

#include "app/Preferences.h"
#include "view/U_CoasterB.h"
#include "files/TrackLimits.h"
#include "sim/RideControl.h"
#include "platform/Dialogs.h"
#include "platform/EditEvents.h"
#include "platform/Numbers.h"
#include "platform/UpDown.h"
#include "ui_U_Zephyrant6.h"

#include <QSignalBlocker>
#include <cmath>

// The controller shows the model's values in Controls, whose handlers give them back to the model.
void TForm1::ShowProperties() {
    Control->ShowProperties();
    ShowGravity();
}

void TForm1::ControlsShown() {
    ShowParameterControls();
}

// A widget already at its control's position is left alone (a spinner's edit keeps a text that is no
// whole number). The friction label and the remembered sound switches follow a change here as they follow
// one of the user's.
void TForm1::ShowParameterControls() {
    const TRideControls& k = Controls;
    if (ui->FrictionBar->value() != k.Friction.Position) {
        const QSignalBlocker quiet(ui->FrictionBar);
        ui->FrictionBar->setValue(k.Friction.Position);
        ShowFriction();
    }
    ui->StepsSecUD->ShowQuietly(k.StepsPerSecond.Position);
    ui->CLengthUD->ShowQuietly(k.CartLength.Position);
    ui->CHeightUD->ShowQuietly(k.CartHeight.Position);
    ui->VZeroUD->ShowQuietly(k.VZero.Position);
    ui->NbrCartsUD->ShowQuietly(k.NbrCarts.Position);
    if (const QString mass = QString::number(k.Mass); ui->MassEdt->text() != mass) {
        const QSignalBlocker quiet(ui->MassEdt);
        ui->MassEdt->setText(mass);
    }
    const QSignalBlocker quietConstrained(ui->Constrainedbox);
    ui->Constrainedbox->setChecked(k.Constrained);
    ui->TimeScaleUD->ShowQuietly(k.TimeScale.Position);
    ui->MaxflyUD->ShowQuietly(k.MaxFly.Position);
    if (ui->RunSoundbox->isChecked() == k.RunSounds && ui->FallSoundBox->isChecked() == k.FallSounds) return;
    const QSignalBlocker quietRun(ui->RunSoundbox), quietFall(ui->FallSoundBox);
    ui->RunSoundbox->setChecked(k.RunSounds);
    ui->FallSoundBox->setChecked(k.FallSounds);
    RememberSoundSwitches();
}

void TForm1::CartXEdtChange() {
    Controls.CartLength.Position = ui->CLengthUD->Position();
    if (Coaster) TakeCartLength(*Coaster, Controls.CartLength);
}

void TForm1::CartYEdtChange() {
    Controls.CartHeight.Position = ui->CHeightUD->Position();
    if (Coaster) TakeCartHeight(*Coaster, Controls.CartHeight);
}

void TForm1::NbrCartsUDClick() {
    Controls.NbrCarts.Position = ui->NbrCartsUD->Position();
    if (Coaster) Coaster->SetNbrCarts(Controls.NbrCarts.Position);
}

void TForm1::VZeroEdtChange() {
    Controls.VZero.Position = ui->VZeroUD->Position();
    if (Coaster) TakeVZero(*Coaster, Controls.VZero);
}

void TForm1::MassEdtChange() {
    bool whole = false;
    Controls.Mass = ui->MassEdt->text().toInt(&whole, 10);
    if (!whole) Controls.Mass = 1000;
    if (Coaster) TakeMass(*Coaster, Controls.Mass);
}

void TForm1::FrictionBarChange() {
    Controls.Friction.Position = ui->FrictionBar->value();
    if (Coaster) TakeFriction(*Coaster, Controls.Friction.Position);
    ShowFriction();
}

void TForm1::ShowFriction() {
    ui->FrictionLbl->setText(" " + FormatN(Controls.Friction.Position / 1000.0, 5, 3) + " ");
}

void TForm1::StepSecEdtChange() {
    Controls.StepsPerSecond.Position = ui->StepsSecUD->Position();
    if (Coaster) TakeStepsPerSecond(*Coaster, Controls.StepsPerSecond.Position);
}

// Sets the coaster's time scale even when it does not change it, as every reset does.
void TForm1::TimeScaleEdtChange() {
    Controls.TimeScale.Position = ui->TimeScaleUD->Position();
    if (Coaster) Coaster->SetTimeScale(Controls.TimeScale.Position);
}

// Each reset reads it.
void TForm1::MaxFlyEdtChange() {
    Controls.MaxFly.Position = ui->MaxflyUD->Position();
}

// The gravity edit shows the gravity rounded to a tenth.
void TForm1::ShowGravity() {
    ui->GravityEdt->setText(FormatF(Coaster->GetGravity(), 5, 1));
}

// Leaving the edit applies its text only when the user changed it: the edit shows the gravity rounded. A
// gravity that the track could not be saved with is refused, and the edit shows the gravity the coaster
// keeps.
void TForm1::GravityEdtExit() {
    if (!Coaster || !ui->GravityEdt->isModified()) return;
    TCoaster& c = *Coaster;
    const QString text = ui->GravityEdt->text();
    const float gravity = c.Gravity;
    const uint8_t modified = c.Modified;
    c.SetGravity(SaturatedSingle(StrToFloat(text)));
    try {
        c.StorableBytes();
    } catch (const ETrackValue& e) {
        c.Gravity = gravity;
        c.Modified = modified;
        ShowGravity();
        TDialogs::Current().ErrorMessage(
            QStringLiteral("'%1' is not a valid gravity: %2 would be out of range.").arg(text, e.What));
        return;
    }
    ui->GravityEdt->setModified(false);
}

// Digits and the decimal separator that the edit shows go in; Enter applies the value.
void TForm1::GravityEdtKeyPress(QChar& key) {
    FilterDecimalKey(key, [this] { GravityEdtExit(); });
}

void TForm1::ConstrainedboxClick() {
    Controls.Constrained = ui->Constrainedbox->isChecked();
    if (Coaster) TakeConstrained(*Coaster, Controls.Constrained);
}

void TForm1::SoundboxClick() {
    Controls.RunSounds = ui->RunSoundbox->isChecked();
    Controls.FallSounds = ui->FallSoundBox->isChecked();
    if (!Coaster) return;
    TakeSoundSwitches(*Coaster, Controls.RunSounds, Controls.FallSounds);
    RememberSoundSwitches();
}

// A choice of the user's rather than of the track: the next coaster and the next session keep it.
void TForm1::RememberSoundSwitches() {
    if (Preferences) Preferences->SetSoundSwitches(Controls.RunSounds, Controls.FallSounds);
}

TPhysics TForm1::PhysicsOfBox() const {
    return ui->PhysicsBox->currentIndex() == 1 ? TPhysics::Precise : TPhysics::Specified;
}

// A choice of the user's rather than of the track: the file stays as it is, the settings keep it.
void TForm1::PhysicsBoxChange() {
    if (Control) Control->Physics = PhysicsOfBox();
    if (Preferences) Preferences->SetPhysics(PhysicsOfBox());
}

void TForm1::DesignBoxClick() {
    if (!Coaster) return;
    if (ui->DesignBox->isChecked())
        Coaster->DesignMode = 1;
    else
        Coaster->LeaveDesignMode();
    Coaster->Redraw();
}

void TForm1::PosLblBoxClick() {
    if (Coaster) Coaster->PosLabel->setVisible(ui->PosLblBox->isChecked());
}
