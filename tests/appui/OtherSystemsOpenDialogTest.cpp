// Qt's own open dialog takes a project name typed without its extension, as the save
// dialog does: "Kve0" and Enter open Kve0.kve instead of "File not found".
#include "platform/ui/UiSeams.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

TEST(OtherSystemsOpenDialog, ANameTypedWithoutItsExtensionOpensTheProjectFile)
{
    QTemporaryDir dir;
    {
        QFile f(dir.filePath(QStringLiteral("Kve0.kve")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    bool typed = false;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(edit);
        edit->setText(QStringLiteral("Kve0"));
        typed = true;
        static_cast<QDialog*>(dlg)->accept();  // as Enter in the name field does
        // Where the dialog refused the name it stays up: closed here so the test ends. Once
        // it took the name it is gone, and whatever is modal then belongs to a later test.
        QTimer::singleShot(0, [dlg = QPointer<QFileDialog>(dlg)] {
            if (!dlg)
                return;
            if (auto* box = QApplication::activeModalWidget(); box && box != dlg)
                box->close();
            if (dlg->isVisible())
                dlg->reject();
        });
    });
    const QString chosen = UiSeams::GetOpenFileName(nullptr, QStringLiteral("Open"), dir.path(),
                                                    QStringLiteral("Kve file (*.kve)"), QStringLiteral("kve"));
    EXPECT_TRUE(typed);
    EXPECT_EQ(chosen, dir.filePath(QStringLiteral("Kve0.kve")));
}
