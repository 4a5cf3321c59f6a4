// The folders the file dialogs open in, and the recent tracks.
#include "app/TrackFolders.h"

#include "app/Preferences.h"
#include "app/U_Zephyrant6.h"
#include "platform/Dialogs.h"
#include "files/FileStream.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString ProgramDataDir(const QString& programDir, const QString& name) {
    const QDir dir(programDir);
    // The first candidate that is a folder wins, so installed data goes before a folder beside the
    // program.
    for (const QString& candidate : {QStringLiteral(ZEPHYRANT_DATA_FROM_BIN "/") + name, name}) {
        const QFileInfo folder(dir.filePath(candidate));
        // cleanPath drops any trailing separator, so one is added back for callers that append a
        // file name directly.
        if (folder.isDir()) return QDir::cleanPath(folder.absoluteFilePath()) + '/';
    }
    return QString();
}

QString SampleTracksDir(const QString& programDir) {
    return ProgramDataDir(programDir, QStringLiteral("tracks"));
}

// The current track is a file once it was loaded or saved; New track names one that does not exist.
QString TForm1::WorkingFolder() const {
    // Plain concatenation relies on TrackDir ending in a separator.
    if (QFileInfo::exists(TrackDir + TrackFileName)) return TrackDir;
    const QString last = Preferences ? Preferences->LastFolder() : QString();
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last + '/';
    return QString();
}

// TrackDir is the last resort, even when its current track does not exist.
QString TForm1::OpenDialogFolder() const {
    QString folder = WorkingFolder();
    if (folder.isEmpty()) folder = SampleTracksDir(QCoreApplication::applicationDirPath());
    return folder.isEmpty() ? TrackDir : folder;
}

QString TForm1::WritableFolder() const {
    const QString last = Preferences ? Preferences->LastWritableFolder() : QString();
    // The remembered folder is tested again here because it may have become read-only or vanished
    // since it was stored.
    for (const QString& folder : {last, TrackDir})
        if (TDisk::Current().CanWriteIn(folder)) return QDir(folder).absolutePath() + '/';
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + '/';
}

// The request is taken by value, so the caller's InitialDir stays unchanged. A cancelled dialog
// remembers nothing.
bool TForm1::AskSavePath(TFileDialogRequest request, QString& path) {
    request.InitialDir = WritableFolder();
    if (!TDialogs::Current().SaveFile(request, path)) return false;
    RememberFolderOf(path);
    return true;
}

// A folder that cannot be written in leaves the earlier choice in place.
void TForm1::RememberFolderOf(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    if (Preferences && TDisk::Current().CanWriteIn(folder)) Preferences->SetLastWritableFolder(folder);
}

QString TForm1::StartUpTrack() const {
    const QString beside = TrackDir + TrackFileName, own = UserDataDir + TrackFileName;
    // The user's own track is chosen only when it exists and the one beside the program does not.
    // With neither, the result is still the path beside the program, so callers must expect a
    // missing file.
    return QFileInfo::exists(beside) || UserDataDir.isEmpty() || !QFileInfo::exists(own) ? beside : own;
}

// A track opened from a read-only folder joins the recent list without changing the folder that
// saves propose.
void TForm1::RememberTrack(const QString& path) {
    if (Preferences) Preferences->AddRecentTrack(path);
    RememberFolderOf(path);
}
