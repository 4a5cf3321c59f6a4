// The program: the main window, maximised, rides the default track, or the one named on the command
// line, at once.
#include "app/CommandLine.h"
#include "app/Preferences.h"
#include "app/U_Zephyrant6.h"
#include "platform/FileStream.h"
#include "platform/QtSoundPlayer.h"

#include <QApplication>
#include <cstdio>
#include <malloc.h>

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    // Every large image in a mapping of its own: once glibc's moving threshold puts images on the heap,
    // a view image just short of the backing store's page offset copies to the screen ten times slower.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    QCoreApplication::setOrganizationName(QStringLiteral("Zephyrant"));
    QCoreApplication::setApplicationName(QStringLiteral("zephyrant"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZEPHYRANT_VERSION));
    // --help and --version answer without a display, before the window's application needs one.
    if (AsksForText(argc, argv)) {
        const QCoreApplication text(argc, argv);
        ParseCommandLine(text);
    }
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("zephyrant"));
    const TCommandLine line = ParseCommandLine(app);
    if (!line.Error.isEmpty()) {
        std::fprintf(stderr, "zephyrant: %s\n", qPrintable(line.Error));
        return 1;
    }
    // The real dialogs, clock and system are the seams' defaults; the sound player is installed here
    // and outlives the window.
    TQtSoundPlayer sound;
    TSoundPlayer::SetCurrent(&sound);
    TForm1 form;
    form.Preferences = std::make_unique<TPreferences>();
    form.StartTrack = line.Track;
    form.RestoreWindowGeometry();
    form.showMaximized();
    return app.exec();
}
