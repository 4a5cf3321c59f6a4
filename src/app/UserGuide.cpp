#include "app/UserGuide.h"

#include "app/TrackFolders.h"
#include "app/U_Zephyrant6.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

namespace {
const QString GuideName = QStringLiteral("UserGuide");
const QString NoGuide = QStringLiteral("The user guide is not installed.");
} // namespace

QString UserGuideFile(const QString& programDir) {
    const QString dir = ProgramDataDir(programDir, QStringLiteral("guide"));
    const QString file = dir + QStringLiteral("guide.md");
    return !dir.isEmpty() && QFileInfo(file).isFile() ? file : QString();
}

QTextBrowser& UserGuideOf(TForm1& form) {
    if (auto* guide = form.findChild<QTextBrowser*>(GuideName)) return *guide;
    auto* guide = new QTextBrowser(&form);
    guide->setObjectName(GuideName);
    // A window of its own beside the main window, which stays usable.
    guide->setWindowFlag(Qt::Window);
    guide->setWindowTitle(QCoreApplication::translate("UserGuide", "Zephyrant user guide"));
    guide->setOpenExternalLinks(true);
    guide->resize(1100, 800);
    return *guide;
}

void ShowUserGuide(TForm1& form) {
    const QString file = UserGuideFile(QCoreApplication::applicationDirPath());
    if (file.isEmpty()) {
        TDialogs::Current().ErrorMessage(NoGuide);
        return;
    }
    QTextBrowser& guide = UserGuideOf(form);
    guide.setSource(QUrl::fromLocalFile(file), QTextDocument::MarkdownResource);
    guide.show();
    guide.raise();
}
