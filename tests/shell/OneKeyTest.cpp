// In each language every menu bar entry and every item of a menu the user can open (the
// main window's and the macro editor's, and the pop-up menus of a page, the start-up
// screen, the page tree and the message window) has an access key of its own caption,
// unique among its siblings: the key leads to the item it underlines.
#include "macros/TDlgMarco.h"
#include "pages/THmPage.h"
#include "pages/TImagePage.h"
#include "platform/ui/UiSeams.h"
#include "shell/TFrameTreeView.h"
#include "shell/TFrmMsgShow.h"
#include "shell/TVhm.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace {

// The access key of a caption: the character after its single "&", when that is a letter
// or digit of the caption itself ("&File", "Kiv-31(&1)", "文件(&F)").
QChar AccessKey(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption[i + 1].isLetterOrNumber() ? caption[i + 1].toUpper() : QChar();
    }
    return {};
}

// The shown items of one menu (or menu bar), then of each shown submenu: each has a key, no
// two siblings the same.
void CheckSiblings(const QList<QAction*>& actions, const QString& path, QStringList& faults)
{
    std::map<QChar, QString> taken;
    for (QAction* a : actions) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        if (QMenu* sub = a->menu())
            emit sub->aboutToShow();  // the menu's own handler decides what it shows
        const QString where = path + u'/' + a->text();
        const QChar key = AccessKey(a->text());
        if (key.isNull())
            faults << where + QStringLiteral(": no access key");
        else if (const auto [it, fresh] = taken.try_emplace(key, a->text()); !fresh)
            faults << where + QStringLiteral(": key %1 also in \"%2\"").arg(key, it->second);
        if (QMenu* sub = a->menu())
            CheckSiblings(sub->actions(), where, faults);
    }
}

class OneKey : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        UiSeams::SetMsgBoxHook([](const UiSeams::TMsgBoxCall&) { return QMessageBox::No; });
        ASSERT_TRUE(TestEnv::CopyDemo(Dir.path()));
        V = std::make_unique<TVhm>();
        V->show();
        V->AutoSave = false;
        V->SaveTimeInterval = -1;
        // A project opened before, so that the file menu lists it.
        V->RecentFiles = {Dir.filePath(QStringLiteral("Demo.kve"))};
        V->OpenDlg.FileName = Dir.filePath(QStringLiteral("Demo.kve"));
        ASSERT_TRUE(V->LoadPrjFile());
        V->FormActivate(V.get());
        // The language chosen as the user chooses it.
        V->MmLangSetClick(V->MmLangSet);
        const QList<QAction*> langs = V->MmLangSet->menu()->actions();
        ASSERT_GT(langs.size(), GetParam());
        langs[GetParam()]->trigger();
        ASSERT_EQ(V->LangIndex, GetParam());
    }
    void TearDown() override
    {
        V.reset();
        UiSeams::ResetHooks();
    }

    QTemporaryDir Dir;
    std::unique_ptr<TVhm> V;
};

}

TEST_P(OneKey, EveryMenuItemHasAKeyOfItsOwn)
{
    QStringList faults;
    CheckSiblings(V->VhmPopMenu->actions(), QStringLiteral("menu bar"), faults);

    // A page's pop-up menu, as a right click on the page opens it.
    auto* page = new THmPage(V->MdiArea);
    page->PageNo = 0;
    V->PgFormList.append(page);
    page->FormActivate(page);
    page->show();
    QApplication::processEvents();
    emit page->PgPopMm->aboutToShow();
    CheckSiblings(page->PgPopMm->actions(), QStringLiteral("page pop-up"), faults);

    // The start-up screen's.
    V->MmStartPgClick(V->MmStartPg);
    QApplication::processEvents();
    TImagePage* start = FirstPage;
    ASSERT_TRUE(start);
    emit start->PgPopMm->aboutToShow();
    CheckSiblings(start->PgPopMm->actions(), QStringLiteral("start-up screen pop-up"), faults);

    // The page tree's and the message window's.
    if (!V->MmTreeView->isChecked())
        V->MmTreeViewClick(V->MmTreeView);
    ASSERT_TRUE(FrameTreeView);
    CheckSiblings(FrameTreeView->PopupMenu->actions(), QStringLiteral("page tree pop-up"), faults);
    V->ShowMsgWindow({QStringLiteral("a finding")});
    ASSERT_TRUE(FrmMsgShow);
    emit FrmMsgShow->PopupMenu->aboutToShow();
    CheckSiblings(FrmMsgShow->PopupMenu->actions(), QStringLiteral("message window pop-up"), faults);

    // The macro editor's menu bar, as System settings > System macro shows it.
    bool macroEditor = false;
    UiSeams::SetExecHook([&](QDialog& d) {
        if (auto* editor = qobject_cast<TDlgMarco*>(&d)) {
            d.show();
            macroEditor = true;
            CheckSiblings(editor->MmMarco->actions(), QStringLiteral("macro editor"), faults);
            d.hide();
        }
        return int(QDialog::Rejected);
    });
    V->MmSysMarcoClick(V->MmSysMarco);
    EXPECT_TRUE(macroEditor);

    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

std::string LanguageName(const ::testing::TestParamInfo<int>& info)
{
    static const char* const names[] = {"TraditionalChinese", "SimplifiedChinese", "English", "Russian"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Languages, OneKey, ::testing::Values(0, 1, 2, 3), LanguageName);
