// A button's stored kind byte means one thing for its panel model on every route: the page
// reader, the page writer, the check before a compile, the dialog's and the inspector's kind
// list, the kind name of the status bar and the language switch. Byte 15 is the System menu
// kind on model 6 and no kind on every other model.
#include "KivObj/TKivBtn.h"
#include "appui/ShowMsg.h"
#include "objdialogs/BtnModels.h"
#include "pages/TBtnRecWriter.h"
#include "pages/THmPage.h"
#include "shell/TFrmMsgShow.h"
#include "support/pages/PageFixture.h"
#include "support/TPlaceholderMsgs.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <optional>

namespace {

class BtnKindLeftAlone : public PageTest {
protected:
    std::optional<TPlaceholderMsgs> Placeholders;
    void SetUp() override
    {
        PageTest::SetUp();
        Placeholders.emplace(Main().MsgList);
        Main().PlcType = 3;
        Main().AutoSave = false;
        TVhm::ScreenDpi = [](const TVhm*) { return 96; };
    }
    QStringList Findings()
    {
        delete FrmMsgShow.data();
        Main().CheckPrj();
        return FrmMsgShow ? FrmMsgShow->MemoMsg->toPlainText().split(u'\n') : QStringList();
    }
    // The name a page gives a button of kind k: the button's word, and its kind's name.
    QString Named(int kind, int model)
    {
        const int msg = TKivBtnBase::KindMsg(kind, model);
        return Main().ButtonTypeName() + (msg ? QLatin1Char('[') + MsgText(msg) + QLatin1Char(']') : QString());
    }
};

// What the byte means: the kind, or none.
int Meaning(int stored, int model)
{
    if (model == 6 && stored == 15)
        return 15;  // the System menu
    return stored > 14 ? int(TKivBtnBase::NoKind) : stored;
}

}

TEST_F(BtnKindLeftAlone, AStoredKindMeansTheSameOnEveryRouteForEveryModel)
{
    for (int model = 0; model <= 9; ++model) {
        Main().PanelModel = model;
        const QList<int> list = BtnModels::KindMsgs(model);
        for (int stored : {0, 12, 13, 14, 15, 16, 200, 255}) {
            SCOPED_TRACE(testing::Message() << "model " << model << ", stored " << stored);
            const int kind = Meaning(stored, model);
            // Written by the page writer from a button of that kind, read back by the page reader.
            TKivBtn made;
            made.Left = 20;
            made.Top = 12;
            made.SetWidth(40);
            made.SetHeight(20);
            made.BtnKind = quint8(stored);
            QByteArray rec;
            TBtnRecWriter::WriteBtn(made, rec, model);
            EXPECT_EQ(made.BtnKind, stored);  // the writer leaves the object alone
            rec[62] = char(stored);
            // The kind lists of the dialog and the inspector name it as the kind itself does.
            EXPECT_EQ(kind < list.size() ? list[kind] : 0, TKivBtnBase::KindMsg(kind, model));
            if (model == 6 && stored == 15) {
                EXPECT_EQ(TKivBtnBase::KindMsg(kind, model), 454);
            }
            // The check names a button without a kind, and only that.
            Main().PgDataList.clear();
            qDeleteAll(Main().PgFormList);
            Main().PgFormList.clear();
            AddPage(rec);
            const bool told = Findings().join(u'|').contains(TMsgList::Placeholder(90));
            EXPECT_EQ(told, kind == TKivBtnBase::NoKind);
            // The page reads it, names it, and writes it back.
            THmPage* page = OpenPage(0);
            page->FormActivate(page);
            ASSERT_TRUE(page->ObjList);
            ASSERT_EQ(page->ObjList->size(), 1u);
            auto* read = dynamic_cast<TKivBtn*>(page->ObjList->front().get());
            ASSERT_TRUE(read);
            EXPECT_EQ(read->BtnKind, kind);
            EXPECT_EQ(read->InfoTxt, Named(kind, model));
            QByteArray again;
            TBtnRecWriter::WriteBtn(*read, again, model);
            EXPECT_EQ(uchar(again[62]), kind == TKivBtnBase::NoKind ? TKivBtnBase::StoredNoKind : kind);
        }
    }
    Main().PanelModel = 6;
    Main().PgDataList.clear();
    qDeleteAll(Main().PgFormList);
    Main().PgFormList.clear();
    QByteArray rec;
    TKivBtn sys;
    sys.BtnKind = 15;
    sys.SetWidth(40);
    sys.SetHeight(20);
    TBtnRecWriter::WriteBtn(sys, rec, 6);
    AddPage(rec);
    THmPage* page = OpenPage(0);
    page->FormActivate(page);
    ASSERT_TRUE(page->ObjList && page->ObjList->size() == 1u);
    const QList<QAction*> langs = Main().MmLangSet->menu()->actions();
    ASSERT_GE(langs.size(), 3);
    Main().MmLangChtClick(langs[2]);
    EXPECT_EQ(page->ObjList->front()->InfoTxt, Named(15, 6));
}
