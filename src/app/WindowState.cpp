// The window as the desktop shows it: its caption with Qt's modified mark, its icon, its version, and what
// it remembers of the last session (geometry, sound switches).
#include "app/U_Zephyrant6.h"

#include "app/Preferences.h"
#include "view/U_CoasterB.h"
#include "ui_U_Zephyrant6.h"

#include <QAbstractEventDispatcher>
#include <QIcon>
#include <QSignalBlocker>

namespace {
const QString ModifiedMark = QStringLiteral("[*]");
} // namespace

void TForm1::SetUpDesktopWindow() {
    setWindowIcon(QIcon(QStringLiteral(":/icons/zephyrant.svg")));
    ui->Version->setText(QStringLiteral("Version " ZEPHYRANT_VERSION));
    ShowCaption(windowTitle());
    LinkLabelsAndNames();
    // Every change of Modified happens in a handler; the mark follows once the handlers are done, when the
    // event loop waits, and during a ride whenever its loop lets the events in.
    QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance();
    connect(events, &QAbstractEventDispatcher::aboutToBlock, this, [this] { ShowModifiedMark(); });
    connect(events, &QAbstractEventDispatcher::awake, this, [this] { ShowModifiedMark(); });
}

// A "[*]" in the caption itself is doubled, which Qt shows as written.
void TForm1::ShowCaption(const QString& caption) {
    setWindowTitle(QString(caption).replace(ModifiedMark, ModifiedMark + ModifiedMark) + ModifiedMark);
}

// Only a change reaches the title bar, so that waiting for events stays free.
void TForm1::ShowModifiedMark() {
    const bool modified = Coaster && Coaster->Modified;
    if (modified != isWindowModified()) setWindowModified(modified);
}

// The boxes show the switches before ShowProperties does, which then finds nothing to change: its
// running-sounds box's handler would copy a stale falling-sounds box into the coaster.
void TForm1::RestoreSoundSwitches() {
    if (!Preferences) return;
    Preferences->RestoreSoundSwitches(Coaster->RunSounds, Coaster->FallSounds);
    Controls.RunSounds = Coaster->RunSounds != 0;
    Controls.FallSounds = Coaster->FallSounds != 0;
    const QSignalBlocker runBox(ui->RunSoundbox), fallBox(ui->FallSoundBox);
    ui->RunSoundbox->setChecked(Controls.RunSounds);
    ui->FallSoundBox->setChecked(Controls.FallSounds);
}

void TForm1::RestorePhysics() {
    if (!Preferences) return;
    const QSignalBlocker box(ui->PhysicsBox);
    ui->PhysicsBox->setCurrentIndex(Preferences->Physics() == TPhysics::Precise ? 1 : 0);
}

void TForm1::RestoreWindowGeometry() {
    if (Preferences) restoreGeometry(Preferences->WindowGeometry());
}
