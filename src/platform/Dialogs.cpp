#include "platform/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {
QWidget* ActiveWindow() {
    return QApplication::activeWindow();
}

// "Text|pattern|Text|pattern" as Qt's ";;"-separated name filters.
QString QtFilter(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString text = parts[i];
        filters << (text.contains('(') ? text : text + " (" + parts[i + 1].trimmed() + ")");
    }
    return filters.join(";;");
}

QString StartPath(const TFileDialogRequest& r) {
    return r.FileName.isEmpty() ? r.InitialDir : QDir(r.InitialDir).filePath(r.FileName);
}
} // namespace

void TQtDialogs::ErrorMessage(const QString& text) {
    QMessageBox::critical(ActiveWindow(), QApplication::applicationName(), text, QMessageBox::Ok);
}

TModalResult TQtDialogs::Confirm(const QString& text) {
    const auto answer = QMessageBox::question(ActiveWindow(), QApplication::applicationName(), text,
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) return TModalResult::Yes;
    if (answer == QMessageBox::No) return TModalResult::No;
    return TModalResult::Cancel;
}

bool TQtDialogs::OpenFile(const TFileDialogRequest& r, QString& path) {
    QString chosen =
        QFileDialog::getOpenFileName(ActiveWindow(), QString(), StartPath(r), QtFilter(r.Filter));
    if (chosen.isEmpty()) return false;
    if (!r.DefaultExt.isEmpty() && QFileInfo(chosen).suffix().isEmpty()) chosen += "." + r.DefaultExt;
    path = chosen;
    return true;
}

bool TQtDialogs::SaveFile(const TFileDialogRequest& r, QString& path) {
    QFileDialog dialog(ActiveWindow(), QString(), StartPath(r), QtFilter(r.Filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Replacing an existing file is not questioned; creating a new one is, when asked for.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!r.DefaultExt.isEmpty()) dialog.setDefaultSuffix(r.DefaultExt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    const QString chosen = dialog.selectedFiles().first();
    if (r.ConfirmCreate && !QFileInfo::exists(chosen)) {
        const auto answer = QMessageBox::question(
            ActiveWindow(), QString(), QStringLiteral("%1 does not exist.\nCreate it?").arg(chosen));
        if (answer != QMessageBox::Yes) return false;
    }
    path = chosen;
    return true;
}

void TQtDialogs::ShowException(const QString& message) {
    QMessageBox::critical(ActiveWindow(), QApplication::applicationName(), message, QMessageBox::Ok);
}
