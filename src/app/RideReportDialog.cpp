#include "app/RideReportDialog.h"

#include "analysis/RideReportFormat.h"
#include "app/U_Zephyrant6.h"
#include "core/U_CoasterB.h"
#include "platform/Commands.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int TimeRole = Qt::UserRole;
} // namespace

TRideReportDialog::TRideReportDialog(QWidget* parent) : QDialog(parent), FLines(new QListWidget(this)) {
    setWindowTitle(tr("Ride report"));
    FLines->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FLines->setToolTip(tr("Double-click a moment or an interval to show the ride there"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* copy = buttons->addButton(tr("Copy"), QDialogButtonBox::ActionRole);
    connect(copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(Text()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(FLines, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const QVariant time = item->data(TimeRole);
        if (time.isValid()) emit runTimeChosen(time.toFloat());
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FLines);
    layout->addWidget(buttons);
    resize(640, 520);
}

void TRideReportDialog::ShowReport(const TRideReport& report) {
    FLines->clear();
    const std::vector<TReportLine> lines = RideReportLines(report);
    for (const TReportLine& line : lines) {
        auto* item = new QListWidgetItem(line.Text, FLines);
        if (line.Time) item->setData(TimeRole, *line.Time);
    }
    FText = RideReportText(lines);
}

TRideReportDialog& RideReportDialogOf(TForm1& form) {
    if (auto* dialog = form.findChild<TRideReportDialog*>()) return *dialog;
    auto* dialog = new TRideReportDialog(&form);
    QObject::connect(dialog, &TRideReportDialog::runTimeChosen, &form,
                     [&form](float runTime) { RunCommand([&] { form.ShowReplayAt(runTime); }); });
    return *dialog;
}

TRideReport RideReportOf(const TForm1& form, const TEnvelope& envelope) {
    const TCoaster& c = *form.Coaster;
    // Precise rows give the height off the track in world units already.
    TRideReport report =
        MakeRideReport(form.Ride.Rows(), {form.Precise ? 1 : c.Scale, c.Constrained != 0}, envelope);
    if (form.Precise) report.Physics = QString::fromLatin1(PhysicsName(TPhysics::Precise));
    return report;
}

void ShowRideReport(TForm1& form) {
    if (!form.Coaster) return;
    // The report is of a ride at rest: a running one pauses, as Pause does.
    if (form.Riding()) form.StopBtnClick();
    TRideReportDialog& dialog = RideReportDialogOf(form);
    dialog.ShowReport(RideReportOf(form, DefaultEnvelope()));
    dialog.show();
    dialog.raise();
}
