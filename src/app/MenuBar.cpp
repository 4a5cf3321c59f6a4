// The menu bar above the track view: every item runs the handler of its control, with the standard
// shortcuts; a shortcut leaves the key to the focused control wherever that control would use it.
#include "app/U_Zephyrant6.h"

#include "app/Preferences.h"
#include "sim/RideCsv.h"
#include "app/RideReportDialog.h"
#include "app/TrackFolders.h"
#include "app/UserGuide.h"
#include "platform/Commands.h"
#include "platform/Dialogs.h"
#include "files/FileStream.h"
#include "ui_U_Zephyrant6.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

const QString CsvFilter = QStringLiteral("CSV files (*.csv)|*.csv|All files (*)|*");
const QString NoSamples = QStringLiteral("The sample tracks are not installed.");
const QString MissingTrack =
    QStringLiteral("The track file %1 no longer exists; it is removed from the recent tracks.");

// The keys by which an editable line edit changes its text besides typing.
constexpr QKeySequence::StandardKey TextEditingKeys[] = {
    QKeySequence::Delete,
    QKeySequence::Backspace,
    QKeySequence::DeleteStartOfWord,
    QKeySequence::DeleteEndOfWord,
    QKeySequence::DeleteEndOfLine,
    QKeySequence::DeleteCompleteLine,
    QKeySequence::Cut,
    QKeySequence::Paste,
    QKeySequence::Undo,
    QKeySequence::Redo,
};

bool ChangesEditText(const QKeyEvent& key) {
    for (const QKeySequence::StandardKey k : TextEditingKeys)
        if (key.matches(k)) return true;
    return false;
}

// Space presses a button, ticks a box, types a blank or selects a cell; elsewhere it is the window's.
bool UsesSpace(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractItemView*>(w);
}

bool FocusUsesKey(const QKeyEvent& key) {
    const QWidget* focus = QApplication::focusWidget();
    if (!focus) return false;
    if (key.key() == Qt::Key_Space && key.modifiers() == Qt::NoModifier && UsesSpace(focus)) return true;
    const auto* edit = qobject_cast<const QLineEdit*>(focus);
    return edit && !edit->isReadOnly() && ChangesEditText(key);
}

// Accepting the override gives the key to the focused control instead of the shortcut. The override
// travels up from the focused control to the window unless a control takes it on the way.
class TShortcutGuard : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride) return false;
        if (!FocusUsesKey(*static_cast<QKeyEvent*>(event))) return false;
        event->accept();
        return true;
    }
};

// Menu texts show "&" as a mnemonic; a file name shows it as written.
QString MenuText(const QString& text) {
    return QString(text).replace('&', QStringLiteral("&&"));
}

} // namespace

void TForm1::CreateMenus() {
    FileMenu = menuBar()->addMenu(tr("&File"));
    EditMenu = menuBar()->addMenu(tr("&Edit"));
    ViewMenu = menuBar()->addMenu(tr("&View"));
    RideMenu = menuBar()->addMenu(tr("&Ride"));
    HelpMenu = menuBar()->addMenu(tr("&Help"));
    CreateFileMenu();

    QAction* design = EditMenu->addAction(tr("&Design Mode"));
    design->setShortcut(Qt::CTRL | Qt::Key_D);
    design->setCheckable(true);
    // The box runs its own handler; the item follows the box whoever changes it.
    connect(design, &QAction::triggered, ui->DesignBox, &QCheckBox::setChecked);
    connect(ui->DesignBox, &QCheckBox::toggled, design, &QAction::setChecked);

    CreateRideMenu();
    AddItem(HelpMenu, tr("&User guide"), Qt::Key_F1, [this] { ShowUserGuide(*this); });
    AddItem(HelpMenu, tr("&About"), QKeySequence(), [this] { AboutClick(); });
    AddItem(HelpMenu, tr("&Sample tracks…"), QKeySequence(), [this] { SampleTracksClick(); });
    // Of every window: the window's shortcuts work from the charts too.
    qApp->installEventFilter(new TShortcutGuard(this));
}

void TForm1::CreateFileMenu() {
    AddItem(FileMenu, tr("&New track"), QKeySequence::New, [this] { NewTrackBtnClick(); });
    AddItem(FileMenu, tr("&Load a track…"), QKeySequence::Open, [this] { LoadTrackBtnClick(); });
    RecentMenu = FileMenu->addMenu(tr("Open &Recent"));
    connect(RecentMenu, &QMenu::aboutToShow, this, [this] { FillRecentMenu(); });
    AddItem(FileMenu, tr("&Save a track…"), QKeySequence::Save, [this] { SaveTrackBtnClick(); });
    FileMenu->addSeparator();
    AddItem(FileMenu, tr("&Export ride data…"), QKeySequence(), [this] { ExportRideDataClick(); });
    FileMenu->addSeparator();
    // Closing asks the close query, as the window's close button does.
    AddItem(FileMenu, tr("&Quit"), Qt::CTRL | Qt::Key_Q, [this] { close(); });
}

// The ride's keys work from the charts window too.
void TForm1::CreateRideMenu() {
    AddItem(RideMenu, tr("&Start"), Qt::Key_F5, [this] { StartBtnClick(); });
    AddItem(RideMenu, tr("&Pause"), QKeySequence(), [this] { StopBtnClick(); });
    AddItem(RideMenu, tr("Start/Pa&use"), Qt::Key_Space, [this] { StartPauseClick(); });
    AddItem(RideMenu, tr("S&tep"), Qt::Key_F10, [this] { StepBtnClick(); });
    AddItem(RideMenu, tr("&Reset"), Qt::CTRL | Qt::Key_R, [this] { ResetBtnClick(); });
    RideMenu->addSeparator();
    AddItem(RideMenu, tr("Ride rep&ort"), Qt::CTRL | Qt::SHIFT | Qt::Key_R,
            [this] { ShowRideReport(*this); });
    for (QAction* item : RideMenu->actions())
        item->setShortcutContext(Qt::ApplicationShortcut);
}

// Read afresh at every opening: another window of the program may have changed the list.
void TForm1::FillRecentMenu() {
    RecentMenu->clear();
    const QStringList tracks = Preferences ? Preferences->RecentTracks() : QStringList();
    for (int i = 0; i < tracks.size(); ++i) {
        const QString path = tracks[i];
        const QString text =
            QStringLiteral("&%1 %2").arg(i + 1).arg(MenuText(QDir::toNativeSeparators(path)));
        AddItem(RecentMenu, text, QKeySequence(), [this, path] { OpenRecentTrack(path); });
    }
    if (tracks.isEmpty()) RecentMenu->addAction(tr("No recent tracks"))->setEnabled(false);
}

void TForm1::OpenRecentTrack(const QString& path) {
    if (!Coaster) return;
    if (!QFileInfo::exists(path)) {
        if (Preferences) Preferences->RemoveRecentTrack(path);
        TDialogs::Current().ErrorMessage(MissingTrack.arg(QDir::toNativeSeparators(path)));
        return;
    }
    LoadTrackFile(path);
    RememberTrack(path);
}

// Pause while Start's loop runs; otherwise Start, which continues a paused ride.
void TForm1::StartPauseClick() {
    if (RunLoops > 0)
        StopBtnClick();
    else
        StartBtnClick();
}

void TForm1::AboutClick() {
    ui->PageControl->setCurrentWidget(ui->AboutSheet);
}

void TForm1::ExportRideDataClick() {
    if (!Coaster) return;
    const TFileDialogRequest request{CsvFilter, QString(),
                                     QFileInfo(TrackFileName).completeBaseName() + ".csv",
                                     QStringLiteral("csv"), false};
    QString path;
    if (!AskSavePath(request, path)) return;
    const std::string csv = RideCsv(Ride.Rows());
    TFileStream stream(path, TFileMode::Create);
    stream.WriteBuffer(csv.data(), static_cast<int64_t>(csv.size()));
    stream.Commit();
}

void TForm1::SampleTracksClick() {
    const QString samples = SampleTracksDir(QCoreApplication::applicationDirPath());
    if (samples.isEmpty())
        TDialogs::Current().ErrorMessage(NoSamples);
    else
        LoadTrackFrom(samples);
}
