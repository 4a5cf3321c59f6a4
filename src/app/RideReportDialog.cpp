#include "app/RideReportDialog.h"

#include "analysis/RideReportFormat.h"
#include "app/U_Zephyrant6.h"
#include "view/U_CoasterB.h"
#include "platform/Commands.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

constexpr int TimeRole = Qt::UserRole;
constexpr int CopiedShownMs = 3000;

// How the window's ride stands; none while a run loop goes. A ride not running that did not end by
// itself was stopped by a click on the track or an undo.
std::optional<TRideEnd> RideEndOf(const TForm1& form) {
    if (form.RideEnded) return TRideEnd::Ended;
    if (form.Riding()) return std::nullopt;
    return form.Coaster->Running ? TRideEnd::Paused : TRideEnd::Stopped;
}

} // namespace

TRideReportDialog::TRideReportDialog(QWidget* parent)
    : QDialog(parent), FLines(new QListWidget(this)), FStatus(new QStatusBar(this)) {
    setWindowTitle(tr("Ride report"));
    FLines->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FLines->setWordWrap(true);
    FLines->setTextElideMode(Qt::ElideNone);
    FLines->setResizeMode(QListView::Adjust);
    FLines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FLines->setToolTip(tr("Double-click a line marked %1to show the ride there").arg(ChoosableMark));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* copy = buttons->addButton(tr("Copy"), QDialogButtonBox::ActionRole);
    connect(copy, &QPushButton::clicked, this, [this] {
        QApplication::clipboard()->setText(Text());
        FStatus->showMessage(tr("Copied"), CopiedShownMs);
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(FLines, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const QVariant time = item->data(TimeRole);
        if (time.isValid()) emit runTimeChosen(time.toFloat());
    });
    FStatus->setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FLines);
    layout->addWidget(buttons);
    layout->addWidget(FStatus);
    resize(640, 520);
}

void TRideReportDialog::ShowReport(const TRideReport& report) {
    FLines->clear();
    const std::vector<TReportLine> lines = RideReportLines(report);
    for (const TReportLine& line : lines) {
        auto* item = new QListWidgetItem(line.Time ? ChoosableMark + line.Text : line.Text, FLines);
        if (line.Time) item->setData(TimeRole, *line.Time);
    }
    FText = RideReportText(lines);
}

void TRideReportDialog::ShowRideInProgress() {
    FLines->clear();
    FText = tr("Ride in progress: the report follows when the ride ends or is paused") + '\n';
    FLines->addItem(FText.trimmed());
}

// While the ride runs its rows grow at every step, and the window waits for the end.
TRideReportDialog::TShownRide TRideReportDialog::RideOf(const TForm1& form) {
    const std::optional<TRideEnd> end = RideEndOf(form);
    return {form.Ride.Serial(), end ? form.Ride.Rows().size() : 0, end};
}

void TRideReportDialog::ShowRide(const TForm1& form) {
    FShown = RideOf(form);
    if (FShown.End)
        ShowReport(RideReportOf(form, DefaultEnvelope(), *FShown.End));
    else
        ShowRideInProgress();
}

void TRideReportDialog::Follow(const TForm1& form) {
    if (RideOf(form) != FShown) ShowRide(form);
}

TRideReportDialog& RideReportDialogOf(TForm1& form) {
    if (form.ReportDialog) return *form.ReportDialog;
    form.ReportDialog = new TRideReportDialog(&form);
    QObject::connect(form.ReportDialog, &TRideReportDialog::runTimeChosen, &form,
                     [&form](float runTime) { RunCommand([&] { form.ShowReplayAt(runTime); }); });
    return *form.ReportDialog;
}

TRideReport RideReportOf(const TForm1& form, const TEnvelope& envelope, TRideEnd end) {
    return RideReportOf(*form.Coaster, form.Ride, envelope, end);
}

void ShowRideReport(TForm1& form) {
    if (!form.Coaster) return;
    // The report is of a ride at rest: a running one pauses, as Pause does.
    if (form.Riding()) form.StopBtnClick();
    TRideReportDialog& dialog = RideReportDialogOf(form);
    dialog.ShowRide(form);
    dialog.show();
    dialog.raise();
}

void FollowRideReport(TForm1& form) {
    if (form.ReportDialog && form.ReportDialog->isVisible() && form.Coaster) form.ReportDialog->Follow(form);
}
