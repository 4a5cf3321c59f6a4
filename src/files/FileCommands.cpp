// The track commands of the main window: New, Save and Load, the prompt that offers to save unsaved
// changes, the load routine that every read of a track goes through, and the prompt when the window
// closes. Errors are not caught here: the default error handling shows them and ends the command.
#include "app/U_Zephyrant6.h"

#include "core/U_CoasterB.h"
#include "platform/Dialogs.h"
#include "platform/FileStream.h"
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

// The file replaces one of the same name only once it is complete, so a failed save leaves the old file;
// the coaster keeps its pixels and its Modified flag.
void WriteTrackFile(TCoaster& coaster, const QString& path) {
    const uint8_t modified = coaster.Modified;
    TFileStream stream(path, TFileMode::Create);
    try {
        coaster.SaveToStream(stream);
        stream.Commit();
    } catch (...) {
        coaster.Modified = modified;
        throw;
    }
}
} // namespace

// Cancel does not cancel the command that asked: it goes on with the changes unsaved.
void TForm1::AskToSave() {
    switch (TDialogs::Current().Confirm(SavePrompt)) {
    case TModalResult::Yes:
        SaveTrackBtnClick();
        break;
    case TModalResult::No:
        Coaster->Modified = 0;
        break;
    case TModalResult::Cancel:
        break;
    }
}

void TForm1::NewTrackBtnClick() {
    if (!Coaster) return;
    if (Coaster->Modified) AskToSave();
    CreateCoaster();
    ShowProperties();
    TrackFileName = NewTrackName;
    ui->DesignBox->setChecked(true);
    Coaster->DesignMode = 1;
    Coaster->Modified = 1;
    History->Restart();
}

// The track just written is read back: that brings the control points from the file's world units to
// pixels, fits the track to the view, resets the run and names the file in the caption.
void TForm1::SaveTrackBtnClick() {
    if (!Coaster) return;
    const TFileDialogRequest request{SaveFilter, TrackDir, TrackFileName, QString(), true};
    QString path;
    if (!TDialogs::Current().SaveFile(request, path)) return;
    WriteTrackFile(*Coaster, path);
    TrackFileName = NameOf(path);
    TrackDir = FolderOf(path);
    History->ReadBackSaved([&] { LoadTrackFile(path); });
    RememberTrack(path);
}

void TForm1::LoadTrackBtnClick() {
    LoadTrackFrom(OpenDialogFolder());
}

void TForm1::LoadTrackFrom(const QString& folder) {
    if (!Coaster) return;
    const TFileDialogRequest request{OpenFilter, folder, QString(), OpenDefaultExt, false};
    if (Coaster->Modified) AskToSave();
    QString path;
    if (!TDialogs::Current().OpenFile(request, path)) return;
    LoadTrackFile(path);
    RememberTrack(path);
}

// A file that cannot be opened or read changes nothing: the coaster takes a track over only when the whole
// file was read, and the name, the folder, the caption and the run follow only then.
void TForm1::LoadTrackFile(const QString& fileName) {
    if (Coaster->Modified) AskToSave();
    {
        TFileStream stream(fileName, TFileMode::OpenRead);
        Coaster->LoadFromStream(stream);
        TrackDir = FolderOf(fileName);
        TrackFileName = NameOf(fileName);
        ShowProperties();
    }
    ResetBtnClick();
    // The controls' change handling during the two steps above may have set it.
    Coaster->Modified = 0;
    ShowCaption(CaptionPrefix + TrackFileName);
    Paused = 1;
    History->Restart();
}

// The window closes whatever the answer, Cancel included; only a save that was asked for and failed keeps
// it open, with the error shown, so that the track is not lost with it.
void TForm1::FormCloseQuery(bool& canClose) {
    Tag = 1;
    canClose = false;
    if (Coaster && Coaster->Modified) AskToSave();
    canClose = true;
    TSoundPlayer::Current().Stop();
}
