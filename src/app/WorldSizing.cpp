// The world's size, the track's placement in the view, the horizon and the scaling of the track.
#include "app/U_Zephyrant6.h"
#include "view/U_CoasterB.h"
#include "files/TrackLimits.h"
#include "platform/Dialogs.h"
#include "platform/EditEvents.h"
#include "platform/Numbers.h"
#include "platform/UpDown.h"
#include "ui_U_Zephyrant6.h"
#include "undo/EditHistory.h"

#include <cmath>
#include <tuple>

namespace {

bool IsPositiveFinite(float v) {
    return std::isfinite(v) && v > 0;
}

// The factor by which an extent grows; 0, which rescaling refuses, when the old extent is empty.
float StretchFactor(float newLow, float newHigh, float oldLow, float oldHigh) {
    const double oldExtent = static_cast<double>(oldHigh) - oldLow;
    if (oldExtent == 0) return 0;
    return SaturatedSingle((static_cast<double>(newHigh) - newLow) / oldExtent);
}

// A world coordinate stretched by Factor about the old low edge, which lands on the new low edge.
float Stretch(float v, float oldLow, float factor, float newLow) {
    return SaturatedSingle(newLow + (static_cast<double>(v) - oldLow) * factor);
}

// The other side of a world resized to Typed along one axis with its aspect kept; 0, which rescaling
// refuses, for an empty axis.
float KeepAspect(float typed, double typedExtent, double otherExtent) {
    if (typedExtent == 0) return 0;
    return SaturatedSingle(typed / typedExtent * otherExtent);
}

} // namespace

bool TCoaster::Rescale(float worldLeft, float worldRight, float worldBottom, float worldTop, float screenLeft,
                       float screenRight, float screenTop, float screenBottom) {
    const float fx = StretchFactor(worldLeft, worldRight, WorldLeft, WorldRight);
    const float fy = StretchFactor(worldBottom, worldTop, WorldBottom, WorldTop);
    const float s = FitScale(screenLeft, screenRight, screenTop, screenBottom, worldLeft, worldRight,
                             worldBottom, worldTop);
    if (!IsPositiveFinite(fx) || !IsPositiveFinite(fy) || !IsPositiveFinite(s)) return false;

    // What a rescale changes, put back when its result could not be saved.
    const auto fit = [this] {
        return std::tie(WorldLeft, WorldRight, WorldBottom, WorldTop, ScreenLeft, ScreenRight, ScreenTop,
                        ScreenBottom, Scale);
    };
    const auto fitBefore = std::apply([](auto... field) { return std::tuple(field...); }, fit());
    const TBSpline splineBefore = Spline;

    // Stretching about the bottom-left corner keeps a track in place whenever the scale shrinks by the
    // factor the world grew, wherever that corner lies.
    const TWorldMapping before = Mapping();
    const TWorldMapping after{worldLeft, worldBottom, screenLeft, screenBottom, s};
    for (int32_t i = 1; i <= Spline.PointCount(); ++i) {
        const RealPoint p = Spline.GetPoint(i);
        const RealPoint w = before.ScreenToWorld(p.x, p.y);
        const RealPoint q = after.WorldToScreen(Stretch(w.x, WorldLeft, fx, worldLeft),
                                                Stretch(w.y, WorldBottom, fy, worldBottom));
        Spline.SetPoint(static_cast<uint16_t>(i), q.x, q.y);
    }
    fit() = std::tuple(worldLeft, worldRight, worldBottom, worldTop, screenLeft, screenRight, screenTop,
                       screenBottom, s);
    try {
        StorableBytes();
    } catch (const ETrackValue&) {
        Spline = splineBefore;
        fit() = fitBefore;
        throw;
    }
    return true;
}

// Leaving an edit applies its text only when the user changed it: the edit shows the size rounded.
void TForm1::VredtExit(QLineEdit* sender) {
    if (!Coaster || !sender->isModified()) return;
    const TEditScope edit(*History, tr("Change World Size"));
    TCoaster& c = *Coaster;
    const float typed = SaturatedSingle(StrToFloat(sender->text()));
    if (!IsPositiveFinite(typed)) {
        TDialogs::Current().ErrorMessage(
            QStringLiteral("'%1' is not a valid world size: it must be a number greater than zero.")
                .arg(sender->text()));
        return;
    }
    const bool across = sender == ui->VrXEdt;
    const double width = static_cast<double>(c.WorldRight) - c.WorldLeft;
    const double height = static_cast<double>(c.WorldTop) - c.WorldBottom;
    const double typedExtent = across ? width : height, otherExtent = across ? height : width;
    const float other = ui->AspectBox->isChecked() ? KeepAspect(typed, typedExtent, otherExtent)
                                                   : static_cast<float>(otherExtent);
    const float w = across ? typed : other;
    const float h = across ? other : typed;
    const QString refusal = QStringLiteral("A world of %1 x %2 units cannot be resized to %3 x %4")
                                .arg(width)
                                .arg(height)
                                .arg(w)
                                .arg(h);
    // The world keeps its bottom-left corner and the view rectangle stays.
    try {
        if (!c.Rescale(c.WorldLeft, c.WorldLeft + w, c.WorldBottom, c.WorldBottom + h, c.ScreenLeft,
                       c.ScreenRight, c.ScreenTop, c.ScreenBottom)) {
            TDialogs::Current().ErrorMessage(refusal + '.');
            return;
        }
    } catch (const ETrackValue& e) {
        TDialogs::Current().ErrorMessage(refusal + QStringLiteral(": %1 would be out of range.").arg(e.What));
        return;
    }
    sender->setModified(false);
    (across ? ui->VRYEdt : ui->VrXEdt)->setText(FormatF(other, 5, 2));
}

void TForm1::VredtKeyPress(QChar& key) {
    FilterDecimalKey(key, [this] { VredtExit(ui->VRYEdt); });
}

// The click has taken the focus from a world-size edit, which has applied it; the reset shows it.
void TForm1::Button2Click() {
    ResetBtnClick();
}

bool TForm1::XYFirstUDChangingEx(TUpDown* sender, int newValue) {
    return !Coaster || Control->StartSpinnerTakes(sender == ui->XFirstUD, newValue);
}

// Both spinners apply, whichever edit changed. The view rectangle moves with the track, so the world
// coordinates of its points stay.
void TForm1::XYFirstEdtChange() {
    Controls.XFirst.Position = ui->XFirstUD->Position();
    Controls.YFirst.Position = ui->YFirstUD->Position();
    if (!Coaster) return;
    const TEditScope edit(*History, tr("Move Track Start"));
    Control->MoveStartToSpinners();
}

// Reads the horizon spinner whatever the sender: the track-scale arrows apply the horizon again.
void TForm1::SkylineUDClick() {
    if (!Coaster) return;
    const TEditScope edit(*History, tr("Change Horizon"));
    Coaster->SetHorizonHeight(
        RoundHalfEven(static_cast<double>(ui->SkylineUD->Position() * Coaster->height()) / 100));
    Coaster->RedrawLandscape();
}

// Scales the view rectangle about its top-left corner; the world stays.
void TForm1::trackScaleBtnClick() {
    if (!Coaster) return;
    const TEditScope edit(*History, tr("Scale Track"));
    TCoaster& c = *Coaster;
    const int percent = ui->TrackScaleUD->Position();
    const float f = static_cast<float>(percent / 100.0);
    const float right =
        static_cast<float>(c.ScreenLeft + (static_cast<double>(c.ScreenRight) - c.ScreenLeft) * f);
    const float bottom =
        static_cast<float>(c.ScreenTop + (static_cast<double>(c.ScreenBottom) - c.ScreenTop) * f);
    try {
        if (!c.Rescale(c.WorldLeft, c.WorldRight, c.WorldBottom, c.WorldTop, c.ScreenLeft, right, c.ScreenTop,
                       bottom)) {
            TDialogs::Current().ErrorMessage(
                QStringLiteral("The track cannot be scaled: its world has no width or no height."));
            return;
        }
    } catch (const ETrackValue& e) {
        TDialogs::Current().ErrorMessage(
            QStringLiteral("The track cannot be scaled to %1 %: %2 would be out of range.")
                .arg(percent)
                .arg(e.What));
        return;
    }
    ResetBtnClick();
    // Each use scales the track as it then is.
    ui->TrackScaleUD->SetPosition(100);
}
