// The program: the main window, maximised, rides the default track at once.
#include "app/U_Zephyrant6.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TForm1 form;
    form.showMaximized();
    return app.exec();
}
