// Until the main window stands, the program shows the coaster view alone, reset, with the train at the start.
#include "core/U_CoasterB.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Zephyrant V5.0");
    window.resize(800, 305);
    QWidget placeholder(&window);
    placeholder.setGeometry(0, 0, 800, 305);
    placeholder.hide();
    TCoaster coaster(&placeholder);
    coaster.SetTimeScale(3);
    coaster.ResetRun(5);
    coaster.DrawCarts();
    window.show();
    return app.exec();
}
