// The track commands of the main window: New, Save and Load, the prompt that offers to save unsaved
// changes, the load routine that every read of a track goes through, and the prompt when the window
// closes. Errors are not caught here: the default error handling shows them and ends the command.
#include "app/U_Zephyrant6.h"

#include "files/TrackFile.h"
#include "view/U_CoasterB.h"
#include "files/TrackLimits.h"
#include "platform/Dialogs.h"
#include "files/FileStream.h"
#include "platform/SoundPlayer.h"
#include "ui_U_Zephyrant6.h"
#include "undo/EditHistory.h"

#include <QFileInfo>

namespace {
const QString OpenFilter = QStringLiteral("Coaster files (*.coaster)|*.coaster|All files (*.*)|*.*");
const QString SaveFilter = QStringLiteral("Coaster files (*.coaster)| *.coaster|All files (*.*)|*.*");
const QString OpenDefaultExt = QStringLiteral("coaster");
const QString SavePrompt = QStringLiteral("Save current coaster?");
const QString NewTrackName = QStringLiteral("New.Coaster");
const QString CaptionPrefix = QStringLiteral("Curent Coaster: ");

// The folder part of a path, with its trailing separator.
QString FolderOf(const QString& path) {
    return QFileInfo(path).absolutePath() + '/';
}

QString NameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

// A failed save leaves the old file, and the coaster keeps its pixels and its Modified flag.
void WriteTrackFile(TCoaster& coaster, const QString& path) {
    SaveTrackFile(path, coaster, coaster.TemplateRecords());
    coaster.Modified = 0;
}

// The track just written is read back: that brings the control points from the file's world units to
// pixels, fits the track to the view, resets the run and names the file in the caption. False when the
// dialog was cancelled; a failed save throws.
bool SaveWithDialog(TForm1& form) {
    const TFileDialogRequest request{SaveFilter, QString(), form.TrackFileName, QString(), true};
    QString path;
    if (!form.AskSavePath(request, path)) return false;
    WriteTrackFile(*form.Coaster, path);
    form.TrackFileName = NameOf(path);
    form.TrackDir = FolderOf(path);
    form.History->ReadBackSaved([&] { form.LoadTrackFile(path); });
    form.RememberTrack(path);
    return true;
}

// A file that cannot be opened or read changes nothing: the coaster takes a track over only when the whole
// file was read, and the name, the folder, the caption and the run follow only then.
void ReadTrackFile(TForm1& form, const QString& fileName) {
    {
        TFileStream stream(fileName, TFileMode::OpenRead);
        form.Coaster->LoadFromStream(stream);
        form.TrackDir = FolderOf(fileName);
        form.TrackFileName = NameOf(fileName);
        form.ShowProperties();
    }
    form.ResetBtnClick();
    // The controls' change handling during the two steps above may have set it, and changed values that
    // the user did not.
    form.Coaster->Modified = 0;
    HoldLoadedValues(*form.Coaster);
    form.ShowCaption(CaptionPrefix + form.TrackFileName);
    form.Paused = 1;
    form.History->Restart();
}
} // namespace

// Whether the command that asked goes on. Yes saves the changes and goes on only once they are saved;
// No goes on without saving, the changes still marked until the track is replaced, so that a command
// that then replaces nothing keeps them offered; Cancel stops the command.
bool TForm1::AskToSave() {
    switch (TDialogs::Current().Confirm(SavePrompt)) {
    case TModalResult::Yes:
        return SaveWithDialog(*this);
    case TModalResult::No:
        return true;
    case TModalResult::Cancel:
        break;
    }
    return false;
}

void TForm1::NewTrackBtnClick() {
    if (!Coaster) return;
    if (Coaster->Modified && !AskToSave()) return;
    CreateCoaster();
    ShowProperties();
    TrackFileName = NewTrackName;
    ui->DesignBox->setChecked(true);
    Coaster->DesignMode = 1;
    Coaster->Modified = 1;
    History->Restart();
}

void TForm1::SaveTrackBtnClick() {
    if (Coaster) SaveWithDialog(*this);
}

void TForm1::LoadTrackBtnClick() {
    LoadTrackFrom(OpenDialogFolder());
}

void TForm1::LoadTrackFrom(const QString& folder) {
    if (!Coaster) return;
    const TFileDialogRequest request{OpenFilter, folder, QString(), OpenDefaultExt, false};
    if (Coaster->Modified && !AskToSave()) return;
    QString path;
    if (!TDialogs::Current().OpenFile(request, path)) return;
    ReadTrackFile(*this, path);
    RememberTrack(path);
}

void TForm1::LoadTrackFile(const QString& fileName) {
    if (Coaster->Modified && !AskToSave()) return;
    ReadTrackFile(*this, fileName);
}

// The window stays open when the prompt is cancelled, or a save that was asked for is cancelled or fails
// (the error shown), so that the track is not lost with it.
void TForm1::FormCloseQuery(bool& canClose) {
    Tag = 1;
    canClose = false;
    if (Coaster && Coaster->Modified && !AskToSave()) return;
    canClose = true;
    TSoundPlayer::Current().Stop();
}
