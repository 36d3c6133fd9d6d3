// Qt's own file dialog in Simplified Chinese: the size, type and date columns of its list
// show their texts whole, and a project file's type is the kind the filter names, not
// the system's "unknown".
#include "platform/ui/UiSeams.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Runs the event loop until done() holds or five seconds have passed. A timeout is not reported,
// so callers check the condition again afterwards.
void WaitFor(const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

}

TEST(FileDialogFit, ColumnsShowTheirTextsAndProjectFilesTheirKind)
{
    QTranslator qt;
    const bool chinese = qt.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Without Qt's Chinese translation installed, the test still runs, with untranslated headings.
    if (chinese)
        QCoreApplication::installTranslator(&qt);
    UiSeams::SetFilterNames([](const QString& ext) {
        return ext == QLatin1String("kve") ? QString::fromUtf8("工程文件") : QString();
    });
    QTemporaryDir dir;
    {
        // The inner block closes the file, so its 648 bytes are written out before the dialog
        // lists the folder.
        QFile f(dir.filePath(QStringLiteral("Demo.kve")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(648, 'x'));
    }

    bool looked = false;
    // Queued before the dialog opens, because GetOpenFileName below does not return until the
    // dialog closes; the checks run inside its event loop, while the captured locals are still
    // alive.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        auto* tree = dlg->findChild<QTreeView*>(QStringLiteral("treeView"));
        auto* model = dlg->findChild<QFileSystemModel*>();
        ASSERT_TRUE(tree && model);
        // sizeHintForColumn is public in QAbstractItemView but protected in QTreeView; the virtual
        // call still reaches the tree's own version.
        const QAbstractItemView* list = tree;  // the rows' widths as the list draws them
        QModelIndex root;
        // QFileSystemModel lists folders in the background, so the index and row count are asked
        // for afresh on each pass until Demo.kve appears.
        WaitFor([&] {
            root = model->index(dir.path());
            return model->rowCount(root) == 1;
        });
        ASSERT_EQ(model->rowCount(root), 1);
        EXPECT_EQ(model->index(0, 2, root).data().toString(), QString::fromUtf8("工程文件"));
        // The dialog fits itself once the folder is listed.
        auto fits = [&] {
            // Columns 1 to 3 are size, type and date; column 0, the name, is left out.
            for (int c = 1; c < 4; ++c)
                if (tree->columnWidth(c) < std::max(list->sizeHintForColumn(c), tree->header()->sectionSizeHint(c)))
                    return false;
            return true;
        };
        // If this times out, the expectations below name the column that is too narrow.
        WaitFor(fits);
        for (int c = 1; c < 4; ++c) {
            const QString heading = model->headerData(c, Qt::Horizontal).toString();
            EXPECT_GE(tree->columnWidth(c), list->sizeHintForColumn(c)) << heading.toStdString();
            EXPECT_GE(tree->columnWidth(c), tree->header()->sectionSizeHint(c)) << heading.toStdString();
        }
        EXPECT_LE(dlg->frameGeometry().width(), dlg->screen()->availableGeometry().width());
        // Set last, so a failed ASSERT above, which leaves only this lambda, also fails the check
        // on looked.
        looked = true;
        dlg->reject();
    });
    const QString chosen = UiSeams::GetOpenFileName(nullptr, QStringLiteral("Open"), dir.path(),
                                                    QStringLiteral("Kve file (*.kve)"));
    EXPECT_TRUE(looked);
    EXPECT_TRUE(chosen.isEmpty());
    // The name function and the translator outlast this test unless removed here.
    UiSeams::SetFilterNames(nullptr);
    QCoreApplication::removeTranslator(&qt);
}
