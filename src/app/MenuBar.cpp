// The menu bar above the track view.
#include "app/U_Zephyrant6.h"

#include <QMenuBar>

void TForm1::CreateMenus() {
    FileMenu = menuBar()->addMenu(tr("&File"));
    EditMenu = menuBar()->addMenu(tr("&Edit"));
    ViewMenu = menuBar()->addMenu(tr("&View"));
    RideMenu = menuBar()->addMenu(tr("&Ride"));
    HelpMenu = menuBar()->addMenu(tr("&Help"));
}
