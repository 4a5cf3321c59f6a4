// The real open dialog: what its filters list, and where the default extension goes.
#include "platform/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString OpenFilter = "Coaster files (*.coaster)|*.coaster|All files (*.*)|*.*";

class OpenDialogTest : public ::testing::Test {
  protected:
    OpenDialogTest() {
        for (const char* name : {"mytrack", "loop.coaster", "notes.txt"}) {
            QFile file(Dir.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    // Shows the open dialog, lets Act work in it as the user does, and gives the chosen path, empty
    // when the dialog was cancelled.
    QString Open(const std::function<void(QFileDialog&)>& act) {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return ADD_FAILURE() << "no open dialog";
            act(*dialog);
            // Whatever Act left open ends here, so that a failing check cannot hang the test.
            if (dialog->isVisible()) dialog->reject();
        });
        TQtDialogs dialogs;
        QString path;
        return dialogs.OpenFile({OpenFilter, Dir.path(), QString(), "coaster", false}, path) ? path
                                                                                             : QString();
    }

    // The names listed under the current filter, once the folder has been read.
    static QStringList Listed(QFileDialog& dialog, int expected) {
        auto* list = dialog.findChild<QListView*>("listView");
        const auto names = [list] {
            QStringList n;
            for (int r = 0; r < list->model()->rowCount(list->rootIndex()); ++r)
                n << list->model()->index(r, 0, list->rootIndex()).data().toString();
            n.sort();
            return n;
        };
        // The folder is read in the background; the caller checks what came of it.
        static_cast<void>(QTest::qWaitFor([&] { return names().size() == expected; }, 5000));
        return names();
    }

    static void ChooseFilter(QFileDialog& dialog, int index) {
        auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
        while (types->currentIndex() < index)
            QTest::keyClick(types, Qt::Key_Down);
    }

    static void Choose(QFileDialog& dialog, const QString& name) {
        auto* list = dialog.findChild<QListView*>("listView");
        const QModelIndexList found =
            list->model()->match(list->model()->index(0, 0, list->rootIndex()), Qt::DisplayRole, name);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(found[0]).center());
    }

    static void ClickOpen(QFileDialog& dialog) {
        dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Open)->click();
    }

    QTemporaryDir Dir;
};

TEST_F(OpenDialogTest, TheFiltersKeepTheirCaptionsAndAllFilesListsEveryFile) {
    const QString path = Open([](QFileDialog& dialog) {
        auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
        ASSERT_EQ(types->count(), 2);
        EXPECT_EQ(types->itemText(0), "Coaster files (*.coaster)");
        EXPECT_EQ(types->itemText(1), "All files (*.*)");
        EXPECT_EQ(Listed(dialog, 1), QStringList{"loop.coaster"});
        ChooseFilter(dialog, 1);
        EXPECT_EQ(Listed(dialog, 3), (QStringList{"loop.coaster", "mytrack", "notes.txt"}))
            << "a name without a dot is a file too";
    });
    EXPECT_EQ(path, QString()) << "cancelled";
}

TEST_F(OpenDialogTest, AChosenFileOpensAsItIsNamed) {
    const QString path = Open([](QFileDialog& dialog) {
        ChooseFilter(dialog, 1);
        Listed(dialog, 3);
        Choose(dialog, "mytrack");
        ClickOpen(dialog);
    });
    EXPECT_EQ(path, Dir.filePath("mytrack"));
}

TEST_F(OpenDialogTest, ATypedNameWithoutExtensionTakesTheDefaultOne) {
    struct Case {
        const char* Typed;
        const char* Opened;
    };
    for (const Case& c : {Case{"loop", "loop.coaster"}, Case{"notes.txt", "notes.txt"}}) {
        SCOPED_TRACE(c.Typed);
        const QString path = Open([&c](QFileDialog& dialog) {
            ChooseFilter(dialog, 1);
            Listed(dialog, 3);
            auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
            name->clear();
            QTest::keyClicks(name, c.Typed);
            ClickOpen(dialog);
        });
        EXPECT_EQ(path, Dir.filePath(c.Opened));
    }
}

} // namespace
