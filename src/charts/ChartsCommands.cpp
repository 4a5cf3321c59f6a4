// The main window's side of the ride charts: View > Ride charts, and the replay the charts ask for.
#include "app/Preferences.h"
#include "app/U_Zephyrant6.h"
#include "charts/RideCharts.h"
#include "view/U_CoasterB.h"
#include "platform/Commands.h"
#include "ui_U_Zephyrant6.h"

#include <QAction>
#include <QLocale>
#include <QMenu>
#include <algorithm>

void TForm1::CreateChartsItem() {
    FRideChartsItem =
        AddItem(ViewMenu, tr("&Ride charts"), Qt::CTRL | Qt::Key_G, [this] { RideChartsClick(); });
    FRideChartsItem->setCheckable(true);
    // Ctrl+G works from the charts window too.
    FRideChartsItem->setShortcutContext(Qt::ApplicationShortcut);
}

TRideCharts& TForm1::RideCharts() {
    if (!Charts) {
        Charts = new TRideCharts(
            Ride,
            [this] {
                return Coaster ? Coaster->Mass * static_cast<float>(std::max(Coaster->NbrCarts, 1)) : 0;
            },
            Preferences.get(), this);
        Charts->OnReplay = [this](float runTime) { RunCommand([this, runTime] { ShowReplayAt(runTime); }); };
        Charts->OnClosed = [this] { FRideChartsItem->setChecked(false); };
        Charts->AskSavePath = [this](const TFileDialogRequest& request, QString& path) {
            return AskSavePath(request, path);
        };
    }
    return *Charts;
}

// As a show/hide toggle does: charts behind another window come to the front, and only the active
// charts window closes, giving the keys back to the main window (no window manager may be there to).
void TForm1::RideChartsClick() {
    TRideCharts& charts = RideCharts();
    if (charts.isVisible() && charts.isActiveWindow()) {
        charts.close();
        activateWindow();
        return;
    }
    ShowRideCharts();
    charts.activateWindow();
}

void TForm1::ShowRideCharts() {
    TRideCharts& charts = RideCharts();
    charts.show();
    charts.raise();
    FRideChartsItem->setChecked(true);
}

// Beside the main window, which keeps the keys.
void TForm1::RestoreRideCharts() {
    if (Preferences && Preferences->RideChartsOpen() && !(Charts && Charts->isVisible())) ShowRideCharts();
}

void TForm1::KeepRideChartsPlace() {
    if (Preferences && Charts && Charts->isVisible())
        Preferences->SetRideChartsGeometry(Charts->saveGeometry());
}

void TForm1::ShowReplayAt(float runTime) {
    const std::vector<TRunReport>& rows = Ride.Rows();
    if (!Coaster || Riding() || Coaster->DesignMode || rows.empty()) return;
    const size_t i = Ride.RowNear(runTime);
    Replay.Show(*Coaster, Ride, i);
    ShowRunValues(QLocale(), rows[i]);
    KeepCartInSight();
    if (Charts) Charts->ShowCursor(i);
}

void TForm1::LeaveReplay() {
    if (!Replay.Active() || !Coaster) return;
    Replay.Resume(*Coaster);
    if (!Ride.Rows().empty()) ShowRunValues(QLocale(), Ride.Rows().back());
    KeepCartInSight();
    if (Charts) Charts->ShowCursor(std::nullopt);
}
