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

// A kind a model's list lacks is refused by the check on every model and left out of a
// paste, named with its cause; a button without a kind where its stored byte is a kind of
// its own (model 6) is named from the objects by the check and by the paste note.
TEST_F(BtnKindLeftAlone, AKindTheModelLacksIsNamedByTheCheckAndThePaste)
{
    for (int model = 0; model <= 9; ++model) {
        Main().PanelModel = model;
        for (int stored : {0, 12, 13, 14, 15, 16, 255}) {
            SCOPED_TRACE(testing::Message() << "model " << model << ", stored " << stored);
            const int kind = TKivBtnBase::KindFromStored(quint8(stored), model);
            const bool lacking = TKivBtnBase::KindLacking(quint8(kind), model);
            EXPECT_EQ(lacking, kind != TKivBtnBase::NoKind && kind >= BtnModels::KindMsgs(model).size());
            TKivBtn made;
            made.Left = 20;
            made.Top = 12;
            made.SetWidth(40);
            made.SetHeight(20);
            made.BtnKind = quint8(stored);
            QByteArray rec;
            TBtnRecWriter::WriteBtn(made, rec, model);
            rec[62] = char(stored);
            Main().PgDataList.clear();
            qDeleteAll(Main().PgFormList);
            Main().PgFormList.clear();
            AddPage(rec);
            const QString found = Findings().join(u'|');
            EXPECT_EQ(found.contains(TMsgList::Placeholder(1113)), lacking) << found.toStdString();

            // Pasted onto an empty page of the model.
            AddPage({});
            THmPage* page = OpenPage(1);
            page->FormActivate(page);
            Messages.clear();
            page->BeginPasteNote();
            const int pasted = page->PasteData(rec, 0, int(rec.size()));
            page->TellPasteNote();
            const QString note = Messages.join(u'|');
            EXPECT_EQ(pasted, lacking ? 0 : 1);
            EXPECT_EQ(note.contains(TMsgList::Placeholder(1003)), lacking) << note.toStdString();
            const bool noKindHere = model == 6 && kind == TKivBtnBase::NoKind;
            EXPECT_EQ(note.contains(TMsgList::Placeholder(1115)), noKindHere) << note.toStdString();
            // The button in memory is named by the check on model 6 only.
            if (pasted == 1) {
                const QString now = Findings().join(u'|');
                EXPECT_EQ(now.contains(TMsgList::Placeholder(1114)), noKindHere) << now.toStdString();
            }
            EXPECT_EQ(Main().NoKindButtons().size(), noKindHere ? 1 : 0);
            if (noKindHere) {
                // Save and Save As ask first, naming it; answered other than Yes, nothing is stored.
                for (const bool as : {false, true}) {
                    Messages.clear();
                    const bool modified = Main().Modified;
                    as ? Main().MmSaveAsClick(nullptr) : Main().TbSaveClick(nullptr);
                    ASSERT_EQ(Messages.size(), 1) << Messages.join(u'|').toStdString();
                    EXPECT_TRUE(Messages[0].contains(TMsgList::Placeholder(1116)));
                    EXPECT_TRUE(Messages[0].contains(TMsgList::Placeholder(1117)));
                    EXPECT_TRUE(Messages[0].contains(Main().ButtonTypeName() + QStringLiteral(" [20,12]")))
                        << Messages[0].toStdString();
                    EXPECT_EQ(Main().Modified, modified);
                }
                // The auto-save copy names each once (in this project: the last case's is another).
                Main().NoKindTold.clear();
                Messages.clear();
                EXPECT_TRUE(Main().TellNoKindButtons(false));
                EXPECT_TRUE(Main().TellNoKindButtons(false));
                EXPECT_EQ(Messages.size(), 1);
            }
        }
    }
}

// A button copied from another panel model keeps the kind it had there: the byte 14 is the
// recipe kind from model 7 on and the user menu below, 15 the System menu on model 6 and no
// kind elsewhere. A kind that means another here is left out and named, never renamed.
TEST_F(BtnKindLeftAlone, APastedKindIsTheKindItWasWhereItWasCopied)
{
    struct TCase {
        int From, To, Stored;
        int Pasted;  // the kind in memory, -1 left out
    };
    const TCase cases[] = {
        {7, 6, 14, -1},                        // the recipe kind: model 6 reads 14 as its user menu
        {6, 5, 15, -1},                        // the System menu: model 5 has none
        {6, 7, 14, -1},                        // the user menu: model 7 reads 14 as the recipe kind
        {5, 6, 15, TKivBtnBase::NoKind},       // no kind, named on model 6 as such
        {7, 6, 3, 3},                          // a kind both lists hold alike
        {6, 6, 15, TKivBtnBase::SystemMenuKind},  // the same model: as read
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.From << " to " << c.To << ", stored " << c.Stored);
        Main().PanelModel = c.To;
        TKivBtn made;
        made.Left = 20;
        made.Top = 12;
        made.SetWidth(40);
        made.SetHeight(20);
        QByteArray rec;
        TBtnRecWriter::WriteBtn(made, rec, c.From);
        rec[62] = char(c.Stored);
        Main().PgDataList.clear();
        qDeleteAll(Main().PgFormList);
        Main().PgFormList.clear();
        AddPage({});
        THmPage* page = OpenPage(0);
        page->FormActivate(page);
        Messages.clear();
        page->BeginPasteNote();
        page->PastedFromModel = c.From;
        const int pasted = page->PasteData(rec, 0, int(rec.size()));
        page->TellPasteNote();
        const QString note = Messages.join(u'|');
        EXPECT_EQ(pasted, c.Pasted < 0 ? 0 : 1);
        EXPECT_EQ(note.contains(TMsgList::Placeholder(1003)), c.Pasted < 0) << note.toStdString();
        if (c.Pasted >= 0) {
            ASSERT_TRUE(page->ObjList && page->ObjList->size() == 1u);
            const auto* read = dynamic_cast<const TKivBtn*>(page->ObjList->front().get());
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->BtnKind, c.Pasted);
        }
    }
}
