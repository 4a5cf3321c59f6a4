#pragma once
// Message boxes, the save prompt and the file dialogs, behind a seam that tests replace.
#include <QString>

enum class TModalResult { Yes, No, Cancel };

struct TFileDialogRequest {
    QString Filter; // "Description (*.ext)|*.ext|..."
    QString InitialDir;
    QString FileName;   // offered name, without folder
    QString DefaultExt; // appended to a typed name without extension; empty for none
    bool ConfirmCreate = false;
};

class TDialogs {
  public:
    virtual ~TDialogs() = default;
    // A modal error message with one OK button.
    virtual void ErrorMessage(const QString& text) = 0;
    // A modal confirmation with Yes, No and Cancel; closing the box is Cancel.
    virtual TModalResult Confirm(const QString& text) = 0;
    // The open dialog; false when cancelled, otherwise the chosen full path.
    virtual bool OpenFile(const TFileDialogRequest& request, QString& path) = 0;
    // The save dialog; false when cancelled.
    virtual bool SaveFile(const TFileDialogRequest& request, QString& path) = 0;
    // The application's default error box for an error a command did not catch.
    virtual void ShowException(const QString& message) = 0;

    static TDialogs& Current();
    // Installs an implementation (not owned); nullptr restores the Qt dialogs.
    static void SetCurrent(TDialogs* dialogs);
};

// The real dialogs of Qt.
class TQtDialogs : public TDialogs {
  public:
    void ErrorMessage(const QString& text) override;
    TModalResult Confirm(const QString& text) override;
    bool OpenFile(const TFileDialogRequest& request, QString& path) override;
    bool SaveFile(const TFileDialogRequest& request, QString& path) override;
    void ShowException(const QString& message) override;
};
