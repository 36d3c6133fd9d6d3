// The updater's reads of the firmware file (Browse, Update, the re-check after Yes) against
// every path a user can name.
#include "flash/FlashUi.h"
#include "flash/TColorMemo.h"
#include "flash/TForm1.h"
#include "support/AnyPaths.h"
#include "support/WaitUntil.h"
#include "support/TestFiles.h"
#include "support/flash/SRecLines.h"
#include "support/flash/TFlashFormTest.h"
#include "support/flash/TSimBootLoader.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {
using SRecLines::Image;
using SRecLines::JoinWith;

// Both tests take the window as working again only when all three buttons are enabled; one left
// disabled after a refused file fails the check.
bool ButtonsEnabled(const TForm1& form)
{
    return form.Button1->isEnabled() && form.Button2->isEnabled() && form.Button3->isEnabled();
}

class FlashAnyPath : public TFlashFormTest {};
}

// Whatever Browse is given, the window answers within a second, names the path and why,
// and the file loaded before stays loaded.
TEST_F(FlashAnyPath, AnyPathBrowseNamesPathAndCauseAndKeepsTheFile)
{
    const TAnyPaths paths;
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.mot"));
    TestFiles::Put(good, JoinWith(Image("GOOD", 3, 1), "\r\n"));
    auto form = Make();
    Browse(*form, good);
    // The later checks compare with this path and the text in sum, so the good file has to be
    // loaded first; otherwise "stays loaded" would be tested against nothing.
    ASSERT_EQ(form->StaticText1->text(), good);
    const QString sum = form->Label2->text();
    // An ASSERT in here leaves only the lambda, so one failing path doesn't keep the loop from
    // trying the next. Messages is emptied first, so the count of one covers this Browse alone.
    auto check = [&](const QString& path, const QString& cause) {
        Messages.clear();
        EXPECT_LT(AnyPathMs([&] { Browse(*form, path); }), 1000);
        ASSERT_EQ(Messages.size(), 1);
        EXPECT_TRUE(Messages[0].contains(path)) << Messages[0].toStdString();
        EXPECT_TRUE(Messages[0].contains(cause)) << Messages[0].toStdString();
        EXPECT_TRUE(Messages[0].endsWith(QStringLiteral("Nothing was loaded."))) << Messages[0].toStdString();
        EXPECT_EQ(form->StaticText1->text(), good);
        EXPECT_EQ(form->Label2->text(), sum);
        EXPECT_TRUE(ButtonsEnabled(*form));
    };
    for (const TAnyPath& p : paths.Refused()) {
        SCOPED_TRACE(p.Name.toStdString());
        check(p.Path, TUserFile::CauseText(p.Cause, TSRecFile::MaxFileBytes));
    }
    SCOPED_TRACE("a file with no line end");
    Messages.clear();
    // Unlike the refused paths, this one is expected to fail on its content, so the cause is a
    // line error and not a TUserFile text.
    check(paths.NoLineEnd, QStringLiteral("line 1: line too long"));
}

// The file loaded by Browse is read again at Update and after Yes: put in its place, any
// such path ends the update before a record goes out, named, with the window working.
TEST_F(FlashAnyPath, AnyPathAtUpdateAndAfterYesEndsBeforeAnyRecord)
{
    const TAnyPaths paths;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fw.mot"));
    const QList<QByteArray> image = Image("FW", 3, 1);
    auto form = Make();
    // QFile::link doesn't overwrite an existing file, hence the removal first. The name stays the
    // one Browse loaded and only what it leads to changes, so messages must name path, not target.
    auto replace = [&](const QString& target) {
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(target, path));
    };
    for (const bool afterYes : {false, true}) {
        for (const TAnyPath& p : paths.Refused()) {
            SCOPED_TRACE((p.Name + (afterYes ? QStringLiteral(", after Yes") : QStringLiteral(", at Update"))).toStdString());
            // From the second round on, path is a link left by the round before; writing without
            // removing it would go through to its target.
            QFile::remove(path);
            TestFiles::Put(path, JoinWith(image, "\n"));
            Browse(*form, path);
            ASSERT_EQ(form->StaticText1->text(), path);
            if (!afterYes)
                replace(p.Path);
            // Swaps the file while the question is being put, after Update's first read and before
            // the re-check. It holds p by reference, so it is unset before the round ends.
            OnAsk = [&](const QString& text) {
                if (afterYes && text == QStringLiteral("Update Firmware Now ?"))
                    replace(p.Path);
            };
            Messages.clear();
            Sim.Clear();
            Sim.PlugIn();
            // The limit is 1000 ms at Update and 3000 ms after Yes, where a frame goes out first.
            EXPECT_LT(AnyPathMs([&] { Update(*form); }), 1000 + (afterYes ? 2000 : 0));
            OnAsk = nullptr;
            const QString cause = TUserFile::CauseText(p.Cause, TSRecFile::MaxFileBytes);
            ASSERT_FALSE(Messages.isEmpty());
            EXPECT_TRUE(Messages.back().contains(path) && Messages.back().contains(cause)) << Messages.back().toStdString();
            EXPECT_TRUE(Sim.DataLines().isEmpty());
            // After Yes one frame has gone out by the time the re-check fails, but it carries no
            // data line; at Update nothing is sent at all.
            EXPECT_EQ(Sim.Frames().size(), afterYes ? 1 : 0);
            EXPECT_EQ(form->Updater().State(), TFlashUpdater::Idle);
            EXPECT_TRUE(ButtonsEnabled(*form));
            const QStringList memo = form->ColorMemo1->Lines();
            // The last two lines are read below: the cause, then the closing line.
            ASSERT_GE(memo.size(), 2);
            EXPECT_EQ(memo.back(), QStringLiteral("Nothing was sent."));
            EXPECT_TRUE(memo[memo.size() - 2].contains(cause)) << memo[memo.size() - 2].toStdString();
        }
    }
}
