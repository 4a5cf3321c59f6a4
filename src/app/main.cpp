// The program: the main window, maximised, rides the default track, or the one named on the command
// line, at once.
#include "app/CommandLine.h"
#include "app/Preferences.h"
#include "app/U_Zephyrant6.h"
#include "files/FileStream.h"
#include "platform/QtSoundPlayer.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

namespace {

// Qt's messages while the application opens the display, held back: Qt ends the program when it finds
// none, and then one line says so instead; otherwise they go out as usual.
QStringList HeldMessages;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        std::fputs("zephyrant: cannot open the display; zephyrant-ride rides tracks without one\n", stderr);
        std::_Exit(1);
    }
    HeldMessages << qFormatLogMessage(type, context, message);
}

class TDisplayOpening {
  public:
    TDisplayOpening() : FBefore(qInstallMessageHandler(HoldMessage)) {}
    ~TDisplayOpening() {
        qInstallMessageHandler(FBefore);
        for (const QString& message : std::as_const(HeldMessages))
            std::fprintf(stderr, "%s\n", qPrintable(message));
    }
    TDisplayOpening(const TDisplayOpening&) = delete;
    TDisplayOpening& operator=(const TDisplayOpening&) = delete;

  private:
    QtMessageHandler FBefore;
};

// The window's application, which opens the display.
std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv) {
    const TDisplayOpening opening;
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace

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
    const std::unique_ptr<QApplication> app = OpenDisplay(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("zephyrant"));
    const TCommandLine line = ParseCommandLine(*app);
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
    return app->exec();
}
