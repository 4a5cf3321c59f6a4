// The run reports: the "Run  values" labels with their extremes and G colours, and the debug rows.
#include "app/RunReports.h"

#include "app/U_Zephyrant6.h"
#include "charts/Replay.h"
#include "core/U_CoasterB.h"
#include "platform/Canvas.h"
#include "platform/Numbers.h"
#include "ui_U_Zephyrant6.h"

#include <QTableWidget>
#include <algorithm>

namespace {

constexpr double DegreesPerRadian = 57.29577951308232;

float ToWorld(float pixels, float scale) {
    return static_cast<float>(static_cast<double>(pixels) / scale);
}

// " %W.1n ".
QString ReportText(float value, int width) {
    return " " + FormatN(value, width, 1) + " ";
}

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

const QStringList DebugHeadings = {"Time", "Xval",     "Yval",     "Theta", "V",    "Vx",
                                   "Vy",   "a(tang.)", "a(norm.)", "g",     "Dist", "Index"};

} // namespace

TRunReport MakeRunReport(const TCoaster& c) {
    TRunReport r;
    r.RunTime = c.RunTime;
    r.X = c.GetCartWorldX();
    r.Y = c.GetCartWorldY();
    r.Angle = static_cast<float>(-static_cast<double>(c.Theta) * DegreesPerRadian);
    r.Theta = c.Theta;
    r.Velocity = c.GetVelocity();
    r.Vx = ToWorld(c.Vx, c.Scale);
    r.Vy = ToWorld(c.Vy, c.Scale);
    r.AccelTang = c.GetAccelTang();
    r.AccelNorm = ToWorld(c.AccelNorm, c.Scale);
    r.GForce = c.GForce;
    r.Distance = c.GetDistance();
    r.FlyHeight = std::max(c.FlyHeight, 0.0f);
    r.Index = c.CartPos.Index;
    r.OnChain = c.OnChain != 0;
    r.Flying = c.Flying != 0;
    return r;
}

void TForm1::ReportValues() {
    const TRunReport r = MakeRunReport(*Coaster);
    Ride.Append(r, ReplayStepOf(*Coaster));
    ShowRunValues(r);
    // The extremes cover the start values and the ride from the end of the chain lift to the start of
    // the end-of-track braking.
    if (r.RunTime == 0 || (!Coaster->OnChain && Coaster->CartPos.X < Coaster->TrackEndX)) ReportExtremes(r);
    if (ui->DebugBox->isChecked()) AddDebugRow(r);
}

void TForm1::ShowRunValues(const TRunReport& r) {
    ui->Runrptlbl->setText(ReportText(r.RunTime, 5));
    ui->XrptLbl->setText(ReportText(r.X, 4));
    ui->YRptLbl->setText(ReportText(r.Y, 4));
    ui->ThetaCRptLbl->setText(ReportText(r.Angle, 5));
    ui->ACRptLbl->setText(ReportText(r.AccelTang, 5));
    ui->GCRptLbl->setText(ReportText(r.GForce, 5));
    ui->VCRptLbl->setText(ReportText(r.Velocity, 5));
    ui->FlyCRptLbl->setText(ReportText(r.FlyHeight, 5));
}

void TForm1::ReportExtremes(const TRunReport& r) {
    struct Extreme {
        float Value;
        float& Min;
        float& Max;
        QLabel* MinLbl;
        QLabel* MaxLbl;
    };
    const Extreme extremes[] = {
        {r.Angle, ThetaMin, ThetaMax, ui->ThetaMinRptLbl, ui->ThetaMaxRptLbl},
        {r.AccelTang, AMin, AMax, ui->AMinRptLbl, ui->AMaxRptLbl},
        {r.GForce, GMin, GMax, ui->GMinRptLbl, ui->GMaxRptLbl},
        {r.Velocity, VMin, VMax, ui->VMinRptLbl, ui->VMaxRptLbl},
        {r.FlyHeight, FlyMin, FlyMax, ui->FlyMinRptLbl, ui->FlyMaxRptLbl},
    };
    for (const Extreme& e : extremes) {
        if (e.Value > e.Max) e.Max = e.Value;
        if (e.Value < e.Min) e.Min = e.Value;
        e.MinLbl->setText(ReportText(e.Min, 5));
        e.MaxLbl->setText(ReportText(e.Max, 5));
    }
    SetBackground(ui->GMinRptLbl, GMinColour(GMin));
    SetBackground(ui->GMaxRptLbl, GMaxColour(GMax));
}

// Data row r of the grid is the table's row r - 1: the heading row is the table's header.
void TForm1::AddDebugRow(const TRunReport& r) {
    QTableWidget* grid = ui->DebugGrid;
    const int row = ++StepCount - 1;
    if (row >= grid->rowCount()) grid->setRowCount(grid->rowCount() + 1);
    const float values[] = {r.RunTime, r.X,         r.Y,         r.Theta,  r.Velocity, r.Vx,
                            r.Vy,      r.AccelTang, r.AccelNorm, r.GForce, r.Distance};
    int column = 0;
    for (const float v : values)
        grid->setItem(row, column++, new QTableWidgetItem(FormatF(v, 5, 2)));
    grid->setItem(row, column, new QTableWidgetItem(FormatD(r.Index, 5)));
    grid->setCurrentCell(grid->rowCount() - 1, 0);
}

void TForm1::WriteDebugHeadings() {
    for (int column = 0; column < DebugHeadings.size(); ++column)
        ui->DebugGrid->horizontalHeaderItem(column)->setText(DebugHeadings[column]);
}
