// The parameter controls: the coaster's parameters shown in them, and their changes passed on to it.
// Setting a control from here runs its handler, so every value comes back as the control shows it.
#include "app/U_Zephyrant6.h"

#include "app/Preferences.h"
#include "core/U_CoasterB.h"
#include "files/TrackLimits.h"
#include "platform/Dialogs.h"
#include "platform/EditEvents.h"
#include "platform/Numbers.h"
#include "platform/UpDown.h"
#include "ui_U_Zephyrant6.h"

#include <cmath>

namespace {

// How close to a whole number the initial velocity in world units must lie to be shown as it: its
// pixel value divided by the scale rarely gives the whole number back exactly.
constexpr double WholeTolerance = 0.001;

// The whole number a value stands for: the nearest one when it lies within the tolerance, else the
// value truncated, as the spinner can show only whole numbers below it.
int32_t WholePart(double value) {
    const int32_t nearest = RoundHalfEven(value);
    return std::fabs(value - nearest) <= WholeTolerance ? nearest : Trunc(value);
}

// A value beyond a spinner's range shows as the end of the range: the spinner standing there is no change
// of the user's, and the coaster keeps its value (a world a million units wide has carts of thousands).
bool ShowsBeyondRange(TUpDown& spinner, int32_t shown) {
    const int position = spinner.Position();
    return (shown > spinner.Max() && position == spinner.Max()) ||
           (shown < spinner.Min() && position == spinner.Min());
}

} // namespace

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

void TForm1::CartXEdtChange() {
    if (!Coaster) return;
    const int v = ui->CLengthUD->Position();
    if (Coaster->GetCartLength() != v &&
        !ShowsBeyondRange(*ui->CLengthUD, RoundHalfEven(Coaster->GetCartLength())))
        Coaster->SetCartLength(v);
}

void TForm1::CartYEdtChange() {
    if (!Coaster) return;
    const int v = ui->CHeightUD->Position();
    if (Coaster->GetCartHeight() != v &&
        !ShowsBeyondRange(*ui->CHeightUD, RoundHalfEven(Coaster->GetCartHeight())))
        Coaster->SetCartHeight(v);
}

void TForm1::NbrCartsUDClick() {
    if (Coaster) Coaster->SetNbrCarts(ui->NbrCartsUD->Position());
}

void TForm1::VZeroEdtChange() {
    if (!Coaster) return;
    const int v = ui->VZeroUD->Position();
    if (Coaster->GetVZero() != v && !ShowsBeyondRange(*ui->VZeroUD, WholePart(Coaster->GetVZero())))
        Coaster->SetVZero(v);
}

void TForm1::MassEdtChange() {
    if (!Coaster) return;
    bool whole = false;
    int32_t mass = ui->MassEdt->text().toInt(&whole, 10);
    if (!whole) mass = 1000;
    if (Coaster->Mass != mass) Coaster->SetMass(mass);
}

void TForm1::FrictionBarChange() {
    const int p = ui->FrictionBar->value();
    const float f = static_cast<float>(p / 1000.0);
    if (Coaster && f != Coaster->Friction) Coaster->SetFriction(f);
    ui->FrictionLbl->setText(" " + FormatN(p / 1000.0, 5, 3) + " ");
}

void TForm1::StepSecEdtChange() {
    if (!Coaster) return;
    const int n = ui->StepsSecUD->Position();
    if (RoundHalfEven(1 / static_cast<double>(Coaster->TimeStep)) == n) return;
    Coaster->SetTimeStep(static_cast<float>(1.0 / n));
    // StepDelayMs follows the new step.
    Coaster->SetTimeScale(Coaster->TimeScale);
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
        StorableTrackBytes(c);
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
    const uint8_t state = ui->Constrainedbox->isChecked() ? 1 : 0;
    if (Coaster && state != Coaster->Constrained) Coaster->SetConstrained(state);
}

void TForm1::SoundboxClick() {
    if (!Coaster) return;
    Coaster->RunSounds = ui->RunSoundbox->isChecked() ? 1 : 0;
    Coaster->FallSounds = ui->FallSoundBox->isChecked() ? 1 : 0;
    // A choice of the user's rather than of the track: the next coaster and the next session keep it.
    if (Preferences) Preferences->SetSoundSwitches(Coaster->RunSounds, Coaster->FallSounds);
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
