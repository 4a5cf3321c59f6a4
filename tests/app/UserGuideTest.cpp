// Help > User guide on the real window: F1 and the menu item open the guide that comes with the program in
// a window of its own, with its text and every picture it shows, and the keys the guide lists are the
// menus' own.
#include "FormFixture.h"
#include "app/TrackFolders.h"
#include "app/UserGuide.h"
#include "files/TrackFiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

namespace {

class UserGuideTest : public FormTest {
  protected:
    UserGuideTest() { StartUpForKeys(); }

    QTextBrowser* Guide() const { return Form.findChild<QTextBrowser*>(); }

    QAction* HelpItem(const QString& text) {
        for (QAction* action : Form.HelpMenu->actions())
            if (action->text().remove('&') == text) return action;
        ADD_FAILURE() << "no Help item " << text.toStdString();
        return nullptr;
    }
};

// The names of the pictures the document shows, in their order.
QStringList PicturesOf(const QTextDocument& document) {
    QStringList pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                pictures << it.fragment().charFormat().toImageFormat().name();
    return pictures;
}

TEST_F(UserGuideTest, F1ShowsTheGuideWithItsPicturesInAWindowOfItsOwn) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QTextBrowser* guide = Guide();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isWindow());
    EXPECT_TRUE(guide->isVisible());
    const QString file = UserGuideFile(QCoreApplication::applicationDirPath());
    EXPECT_EQ(guide->source(), QUrl::fromLocalFile(file));

    // Rendered from its Markdown: the title a heading, the tables of keys tables, no markup left.
    const QTextDocument& document = *guide->document();
    EXPECT_EQ(document.firstBlock().text(), "Zephyrant user guide");
    EXPECT_EQ(document.firstBlock().blockFormat().headingLevel(), 1);
    EXPECT_FALSE(document.toPlainText().contains("**"));
    EXPECT_FALSE(document.toPlainText().contains("|---"));

    const QStringList pictures = PicturesOf(document);
    EXPECT_EQ(pictures, QStringList({"images/first-ride.png", "images/design-mode.png",
                                     "images/ride-charts.png", "images/ride-report.png"}));
    for (const QString& picture : pictures) {
        SCOPED_TRACE(picture.toStdString());
        const QVariant data =
            guide->loadResource(QTextDocument::ImageResource, guide->source().resolved(QUrl(picture)));
        const QImage image = QImage::fromData(data.toByteArray());
        EXPECT_GE(image.width(), 600);
        EXPECT_GE(image.height(), 400);
    }
}

// The menu item shows the one window again, closed or not, where the reader left it.
TEST_F(UserGuideTest, TheMenuItemShowsTheOneGuideWhereTheReaderLeftIt) {
    QAction* item = HelpItem("User guide");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F1));
    item->trigger();
    QTextBrowser* guide = Guide();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->textCursor().position(), 0) << "a first opening starts at the top";
    guide->moveCursor(QTextCursor::End);
    const int end = guide->textCursor().position();
    guide->close();
    EXPECT_FALSE(guide->isVisible());
    item->trigger();
    EXPECT_EQ(Guide(), guide);
    EXPECT_EQ(Form.findChildren<QTextBrowser*>().size(), 1);
    EXPECT_TRUE(guide->isVisible());
    EXPECT_EQ(guide->textCursor().position(), end);
}

// Each row "| keys | Menu ▸ Item |" of the guide's table of keys names a main-window menu item with
// exactly those shortcuts; the one row about another window says so.
TEST_F(UserGuideTest, TheGuidesKeysAreTheMenusShortcuts) {
    const QString text = QString::fromUtf8(ReadWholeFile(UserGuideFile(QCoreApplication::applicationDirPath())));
    const QString table = text.mid(text.indexOf("## All the keys"));
    const QRegularExpression row(R"(^\| ([^|]+) \| (\w+) ▸ ([^|]+?) \|$)", QRegularExpression::MultilineOption);
    int rows = 0;
    for (const QRegularExpressionMatch& m : row.globalMatch(table)) {
        const QString keys = m.captured(1), menuName = m.captured(2), itemText = m.captured(3);
        SCOPED_TRACE((keys + " " + menuName + " > " + itemText).toStdString());
        if (itemText.endsWith(", in the ride charts")) continue;
        ++rows;
        const QAction* item = nullptr;
        for (const QAction* menu : Form.menuBar()->actions())
            if (menu->text().remove('&') == menuName && menu->menu())
                for (const QAction* action : menu->menu()->actions()) {
                    const QString shown = action->text().remove('&').remove(QChar(0x2026));
                    if (shown == itemText || shown.startsWith(itemText + ' ')) item = action;
                }
        ASSERT_NE(item, nullptr);
        QStringList shortcuts;
        for (const QKeySequence& key : item->shortcuts()) shortcuts << key.toString(QKeySequence::PortableText);
        EXPECT_EQ(shortcuts.join(", "), keys);
    }
    EXPECT_GE(rows, 14);
}

TEST(UserGuideFileTest, InstalledUnderTheDataFolderOrBesideTheProgram) {
    const QTemporaryDir root;
    QDir dir(root.path());
    for (const char* folder : {"prefix/bin", "prefix/share/zephyrant/guide", "build/guide", "empty/guide"})
        dir.mkpath(folder);
    for (const char* file : {"prefix/share/zephyrant/guide/guide.md", "build/guide/guide.md"}) {
        QFile guide(dir.filePath(file));
        ASSERT_TRUE(guide.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(UserGuideFile(dir.filePath("prefix/bin")), dir.filePath("prefix/share/zephyrant/guide/guide.md"));
    EXPECT_EQ(UserGuideFile(dir.filePath("build")), dir.filePath("build/guide/guide.md"));
    EXPECT_EQ(UserGuideFile(dir.filePath("empty")), QString()) << "a guide folder without the guide";
    EXPECT_EQ(UserGuideFile(dir.filePath("prefix")), QString());
}

} // namespace
