// The run reports: the "Run  values" labels with their extremes and G colours, and the debug rows.
#include "app/RunReports.h"

#include "app/DebugRows.h"
#include "app/RideReportDialog.h"
#include "app/U_Zephyrant6.h"
#include "charts/Replay.h"
#include "view/U_CoasterB.h"
#include "platform/Canvas.h"
#include "platform/Numbers.h"
#include "sim/RideControl.h"
#include "ui_U_Zephyrant6.h"

#include <QLocale>
#include <algorithm>

namespace {

void SetBackground(QLabel* label, const QColor& colour) {
    if (label->palette().color(QPalette::Window) == colour) return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    label->setPalette(palette);
}

QColor GMinColour(float g) {
    return g < GLowAlarm ? clRed : g < GLowWarning ? clYellow : clAqua;
}
QColor GMaxColour(float g) {
    return g > GHighAlarm ? clRed : g > GHighWarning ? clYellow : clAqua;
}

} // namespace

QString ReportText(const QLocale& locale, double value, int width) {
    return " " + FormatN(locale, value, width, 1) + " ";
}

void TForm1::RowReported(const TRunReport& r, const TRideExtremes* before) {
    const QLocale locale;
    ShowRunValues(locale, r);
    KeepCartInSight();
    if (before) ReportExtremes(locale, *before);
    if (ui->DebugBox->isChecked()) DebugRows->Write(++StepCount, r);
    FollowRideReport(*this);
}

void TForm1::ShowRunValues(const QLocale& locale, const TRunReport& r) {
    ui->Runrptlbl->setText(ReportText(locale, r.RunTime, 5));
    ui->XrptLbl->setText(ReportText(locale, r.X, 4));
    ui->YRptLbl->setText(ReportText(locale, r.Y, 4));
    ui->ThetaCRptLbl->setText(ReportText(locale, r.Angle, 5));
    ui->ACRptLbl->setText(ReportText(locale, r.AccelTang, 5));
    ui->GCRptLbl->setText(ReportText(locale, r.GForce, 5));
    ui->VCRptLbl->setText(ReportText(locale, r.Velocity, 5));
    ui->FlyCRptLbl->setText(ReportText(locale, r.FlyHeight, 5));
}

// An extreme's label is written only when the extreme moves: most steps move none of them.
void TForm1::ReportExtremes(const QLocale& locale, const TRideExtremes& before) {
    struct Extreme {
        float Min, Max, MinBefore, MaxBefore;
        QLabel* MinLbl;
        QLabel* MaxLbl;
    };
    const TRideExtremes& e = Extremes;
    const TRideExtremes& b = before;
    const Extreme extremes[] = {
        {e.ThetaMin, e.ThetaMax, b.ThetaMin, b.ThetaMax, ui->ThetaMinRptLbl, ui->ThetaMaxRptLbl},
        {e.AMin, e.AMax, b.AMin, b.AMax, ui->AMinRptLbl, ui->AMaxRptLbl},
        {e.GMin, e.GMax, b.GMin, b.GMax, ui->GMinRptLbl, ui->GMaxRptLbl},
        {e.VMin, e.VMax, b.VMin, b.VMax, ui->VMinRptLbl, ui->VMaxRptLbl},
        {e.FlyMin, e.FlyMax, b.FlyMin, b.FlyMax, ui->FlyMinRptLbl, ui->FlyMaxRptLbl},
    };
    for (const Extreme& x : extremes) {
        if (x.Max != x.MaxBefore) x.MaxLbl->setText(ReportText(locale, x.Max, 5));
        if (x.Min != x.MinBefore) x.MinLbl->setText(ReportText(locale, x.Min, 5));
    }
    SetBackground(ui->GMinRptLbl, GMinColour(GMin));
    SetBackground(ui->GMaxRptLbl, GMaxColour(GMax));
}

void TForm1::WriteDebugHeadings() {
    DebugRows->WriteHeadings();
}
