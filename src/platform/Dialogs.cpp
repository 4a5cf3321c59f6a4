#include "platform/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {
QWidget* ActiveWindow() {
    return QApplication::activeWindow();
}

// "Text|pattern|Text|pattern" as the dialog's name filters. Each text is shown as it is, its pattern
// apart from it: a text may say "(*.*)" while the pattern "*" also matches the names without a dot.
void SetFilters(QFileDialog& dialog, const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString pattern = parts[i + 1].trimmed();
        filters << parts[i] + " (" + (pattern == "*.*" ? QStringLiteral("*") : pattern) + ")";
    }
    // Shows each filter without its last parenthesis, the pattern added above.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilters(filters);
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
    QFileDialog dialog(ActiveWindow(), QString(), StartPath(r));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Qt's own dialog gives the default suffix to a typed name only; a native one would add it to a
    // chosen file without an extension too.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    SetFilters(dialog, r.Filter);
    dialog.setDefaultSuffix(r.DefaultExt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    path = dialog.selectedFiles().first();
    return true;
}

bool TQtDialogs::SaveFile(const TFileDialogRequest& r, QString& path) {
    QFileDialog dialog(ActiveWindow(), QString(), StartPath(r));
    SetFilters(dialog, r.Filter);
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
