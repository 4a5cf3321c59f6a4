// The window for the keyboard and for assistive technology: every label names the control it captions
// and moves the focus to it; every control is named by its caption; Tab leaves every control.
#include "app/U_Zephyrant6.h"

#include "platform/UpDown.h"
#include "ui_U_Zephyrant6.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QToolButton>
#include <tuple>

namespace {

// A caption as a name: without the layout's padding blanks or a mnemonic's ampersand.
QString NameOf(const QString& caption) {
    return QString(caption).remove('&').simplified();
}

void Caption(QLabel* label, QWidget* control) {
    label->setBuddy(control);
    control->setAccessibleName(NameOf(label->text()));
}

// The spinner and its arrows carry the caption of their edit.
void CaptionSpinner(QLabel* label, TUpDown* spinner) {
    const QString name = NameOf(label->text());
    spinner->setAccessibleName(name);
    for (QToolButton* arrow : spinner->findChildren<QToolButton*>())
        arrow->setAccessibleName(name + (arrow->arrowType() == Qt::UpArrow ? " up" : " down"));
}

QLabel* LabelAt(const QGridLayout* grid, int row, int column) {
    const QLayoutItem* item = grid->itemAtPosition(row, column);
    return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
}

// Each report value is named by its row and its column ("Velocity Minimum"), as the grid shows it.
void NameReportValues(const QGridLayout* grid) {
    for (int row = 1; row < grid->rowCount(); ++row)
        for (int column = 1; column < grid->columnCount(); ++column) {
            QLabel* value = LabelAt(grid, row, column);
            const QLabel* caption = LabelAt(grid, row, 0);
            const QLabel* heading = LabelAt(grid, 0, column);
            if (value && caption && heading)
                value->setAccessibleName(NameOf(caption->text()) + ' ' + NameOf(heading->text()));
        }
}

} // namespace

void TForm1::LinkLabelsAndNames() {
    const std::tuple<QLabel*, QWidget*, TUpDown*> captions[] = {
        {ui->HorzWidthLbl, ui->VrXEdt, nullptr},
        {ui->VertHeightLbl, ui->VRYEdt, nullptr},
        {ui->CartLengthLbl, ui->CartXEdt, ui->CLengthUD},
        {ui->CartHeightLbl, ui->CartYEdt, ui->CHeightUD},
        {ui->NbrCartsLbl, ui->Edit1, ui->NbrCartsUD},
        {ui->VZeroLbl, ui->VZeroEdt, ui->VZeroUD},
        {ui->MassLbl, ui->MassEdt, nullptr},
        {ui->MaxflyLbl, ui->Edit3, ui->MaxflyUD},
        {ui->FrictionCaptionLbl, ui->FrictionBar, nullptr},
        {ui->StepsSecLbl, ui->StepSecEdt, ui->StepsSecUD},
        {ui->TimeScaleLbl, ui->TimeScaleEdt, ui->TimeScaleUD},
        {ui->GravityLbl, ui->GravityEdt, nullptr},
        {ui->PhysicsLbl, ui->PhysicsBox, nullptr},
        {ui->XFirstLbl, ui->XFirstEdt, ui->XFirstUD},
        {ui->YFirstLbl, ui->YFirstEdt, ui->YFirstUD},
        {ui->SkylineLbl, ui->SkylineEdt, ui->SkylineUD},
        {ui->TrackScaleLbl, ui->TrackScaleEdt, ui->TrackScaleUD},
    };
    for (const auto& [label, control, spinner] : captions) {
        Caption(label, control);
        if (spinner) CaptionSpinner(label, spinner);
    }
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        if (!button->text().isEmpty()) button->setAccessibleName(NameOf(button->text()));
    // The two "Do it" buttons say what they do.
    ui->Button2->setAccessibleDescription(tr("Applies the virtual world track size"));
    ui->trackScaleBtn->setAccessibleDescription(tr("Applies the track scaling"));
    NameReportValues(ui->ReportGridLayout);
    ui->FrictionLbl->setAccessibleName(tr("Coefficient of rolling friction value"));
    ui->Memo1->setAccessibleName(tr("Usage"));
    ui->Memo1->setTabChangesFocus(true);
    ui->DebugGrid->setAccessibleName(tr("Detail data"));
    if (auto* corner = ui->DebugGrid->findChild<QAbstractButton*>())
        corner->setAccessibleName(tr("Select all detail data"));
    if (auto* more = menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button")))
        more->setAccessibleName(tr("More menus"));
    // Tab leaves the grid; the arrows move between its cells.
    ui->DebugGrid->setTabKeyNavigation(false);
}
