// The parameter controls: the coaster's parameters shown in them, and their changes passed on to it.
// Setting a control from here runs its handler, so every value comes back as the control shows it.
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

#include <cmath>

void TForm1::ShowProperties() {
    TCoaster& c = *Coaster;
    // The nearest position: a friction of 0.02 is 19.99999955 thousandths in single precision.
    ui->FrictionBar->setValue(RoundHalfEven(static_cast<double>(c.Friction) * 1000));
    ShowGravity();
    if (c.TimeStep == 0) c.TimeStep = 0.1f;
    ui->StepsSecUD->SetPosition(RoundHalfEven(1 / static_cast<double>(c.TimeStep)));
    ui->CLengthUD->SetPosition(RoundHalfEven(c.GetCartLength()));
    ui->CHeightUD->SetPosition(RoundHalfEven(c.GetCartHeight()));
    ui->VZeroUD->SetPosition(WholePart(c.GetVZero()));
    ui->NbrCartsUD->SetPosition(c.NbrCarts);
    ui->MassEdt->setText(QString::number(Trunc(c.Mass)));
    ui->Constrainedbox->setChecked(c.Constrained != 0);
    ui->TimeScaleUD->SetPosition(RoundHalfEven(c.TimeScale));
    ui->RunSoundbox->setChecked(c.RunSounds != 0);
    // Read only now: the running-sounds box's handler may have copied this box into the coaster.
    ui->FallSoundBox->setChecked(c.FallSounds != 0);
}

namespace {
TSpinner SpinnerOf(TUpDown& upDown) {
    return {upDown.Min(), upDown.Max(), upDown.Position()};
}
} // namespace

void TForm1::CartXEdtChange() {
    if (Coaster) TakeCartLength(*Coaster, SpinnerOf(*ui->CLengthUD));
}

void TForm1::CartYEdtChange() {
    if (Coaster) TakeCartHeight(*Coaster, SpinnerOf(*ui->CHeightUD));
}

void TForm1::NbrCartsUDClick() {
    if (Coaster) Coaster->SetNbrCarts(ui->NbrCartsUD->Position());
}

void TForm1::VZeroEdtChange() {
    if (Coaster) TakeVZero(*Coaster, SpinnerOf(*ui->VZeroUD));
}

void TForm1::MassEdtChange() {
    if (!Coaster) return;
    bool whole = false;
    int32_t mass = ui->MassEdt->text().toInt(&whole, 10);
    if (!whole) mass = 1000;
    TakeMass(*Coaster, mass);
}

void TForm1::FrictionBarChange() {
    const int p = ui->FrictionBar->value();
    if (Coaster) TakeFriction(*Coaster, p);
    ui->FrictionLbl->setText(" " + FormatN(p / 1000.0, 5, 3) + " ");
}

void TForm1::StepSecEdtChange() {
    if (Coaster) TakeStepsPerSecond(*Coaster, ui->StepsSecUD->Position());
}

void TForm1::TimeScaleEdtChange() {
    if (Coaster) Coaster->SetTimeScale(ui->TimeScaleUD->Position());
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
    if (Coaster) TakeConstrained(*Coaster, ui->Constrainedbox->isChecked());
}

void TForm1::SoundboxClick() {
    if (!Coaster) return;
    TakeSoundSwitches(*Coaster, ui->RunSoundbox->isChecked(), ui->FallSoundBox->isChecked());
    // A choice of the user's rather than of the track: the next coaster and the next session keep it.
    if (Preferences) Preferences->SetSoundSwitches(Coaster->RunSounds, Coaster->FallSounds);
}

// A choice of the user's rather than of the track: the file stays as it is, the settings keep it.
void TForm1::PhysicsBoxChange() {
    Physics = ui->PhysicsBox->currentIndex() == 1 ? TPhysics::Precise : TPhysics::Specified;
    if (Preferences) Preferences->SetPhysics(Physics);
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
