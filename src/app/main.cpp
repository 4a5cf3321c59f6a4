// The program: the main window, maximised, rides the default track at once.
#include "app/U_Zephyrant6.h"
#include "platform/QtSoundPlayer.h"

#include <QApplication>
#include <malloc.h>

int main(int argc, char** argv) {
    // Every large image in a mapping of its own: once glibc's moving threshold puts images on the heap,
    // a view image just short of the backing store's page offset copies to the screen ten times slower.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    QApplication app(argc, argv);
    // The real dialogs, clock and system are the seams' defaults; the sound player is installed here
    // and outlives the window.
    TQtSoundPlayer sound;
    TSoundPlayer::SetCurrent(&sound);
    TForm1 form;
    form.showMaximized();
    return app.exec();
}
