// The inspector writes nothing the user did not change: showing objects one after another
// (every order of two kinds, kinds its lists cannot show among them) leaves every stored
// byte as it was; an edit of one row leaves a kind the rows cannot show as it is; a step
// the button dialog refuses the inspector refuses with the dialog's words.
#include "inspector/TDlgProp.h"

#include "KivObj/TKivBtnBase.h"
#include "KivObj/TPropGrid.h"
#include "KivObj/TPropTextVal.h"
#include "KivObj/TPropVal.h"
#include "appui/ShowMsg.h"
#include "devices/KindValRules.h"
#include "pages/TInspectorSeam.h"
#include "pages/TObjRecWriters.h"
#include "platform/ui/UiSeams.h"
#include "support/inspector/InspectorPage.h"

#include <QLineEdit>
#include <QTest>
#include <algorithm>

namespace {

std::vector<TObjCase> LeftAloneCases()
{
    std::vector<TObjCase> cases;
    for (int t = 1; t <= 25; ++t)
        cases.push_back({"as made", TKivObjType(t), nullptr});
    // A button without an action, and kinds the model's list does not hold.
    for (int kind : {int(TKivBtnBase::NoKind), 14, 15})
        cases.push_back({"button kind", 13, As<TKivBtnBase>([kind](TKivBtnBase& b) { b.BtnKind = quint8(kind); })});
    cases.push_back({"button reading, no state current", 13, As<TKivBtnBase>([](TKivBtnBase& b) {
                         b.BtnKind = 4;
                         b.RdOn = 0;
                         b.CurPt = -1;
                     })});
    return cases;
}

class InspectorLeftAlone : public InspectorPageTest {
protected:
    QByteArray Record(TKivObj& o)
    {
        QByteArray rec;
        TObjRecWriters::Write(*Page, o, rec);
        return rec;
    }

    struct TPlaced {
        std::string Name;
        TKivObj* Obj;
    };

    std::vector<TPlaced> PlaceAll()
    {
        std::vector<TPlaced> placed;
        int x = 0;
        for (const TObjCase& c : LeftAloneCases()) {
            TKivObj* o = Page->AddObj(c.Type, 4 + (x % 6) * 20, 4 + (x / 6) * 12);
            ++x;
            if (!o)
                continue;
            if (c.Set) {
                c.Set(*o);
                o->BmpRePaint();
            }
            placed.push_back({std::string(c.Name) + " " + std::to_string(c.Type), o});
        }
        return placed;
    }

    void Show(TKivObj* o)
    {
        if (Page->CurObj)
            InspectorSeam::Run(InspectorSeam::CommitEdit, *Page, Page->CurObj);
        Page->SelList.clear();
        if (o)
            Page->SelList = {o};
        Page->CurObj = o;
        InspectorSeam::Run(InspectorSeam::ShowObj, *Page, o);
    }

    // A decrement button (step 2, bound 100) shown in d, its step row's edit opened by a
    // click in the cell; the edit is hidden when the row could not be reached.
    TKivBtnBase* EditStepOf(TDlgProp& d, int valType)
    {
        auto* b = static_cast<TKivBtnBase*>(Select(13, 40, 20));
        b->BtnKind = 9;
        b->MultiMode = 16;
        b->ValType = quint8(valType);
        b->Value1 = 2;
        b->Value2 = 100;
        InspectorSeam::Run(InspectorSeam::ShowObj, *Page, b);
        EXPECT_EQ(d.ShownObj, b);
        TPropBase* stepRow = d.Grid().Items.at(30).get();
        const auto& vis = d.Grid().VisItems;
        const auto at = std::find(vis.begin(), vis.end(), stepRow);
        EXPECT_NE(at, vis.end());
        if (at == vis.end())
            return b;
        const int r = int(at - vis.begin());
        d.Grid().TopRow = std::max(0, r - 3);
        d.GridMouseDown(Qt::LeftButton, d.Grid().CellRect(1, r).topLeft() + QPoint(4, 4));
        return b;
    }
};

}

TEST_F(InspectorLeftAlone, ShowingObjectsInTurnChangesNoStoredByte)
{
    TDlgProp d(&Main(), Page);
    d.resize(346, 700);
    d.show();
    // Model 7 too, which knows only the current numeric forms: an older form it is shown
    // stays the older form.
    for (int model : {Main().PanelModel, 7}) {
        SCOPED_TRACE(testing::Message() << "model " << model);
        Page->FreeObjList();
        Main().PanelModel = model;
        const std::vector<TPlaced> placed = PlaceAll();
        std::vector<QByteArray> held;
        std::vector<int> types;
        std::vector<quint8> kinds;
        for (const TPlaced& p : placed) {
            held.push_back(Record(*p.Obj));
            types.push_back(p.Obj->ObjType);
            auto* b = dynamic_cast<TKivBtnBase*>(p.Obj);
            kinds.push_back(b ? b->BtnKind : 0);
        }
        Main().Modified = false;
        for (size_t a = 0; a < placed.size(); ++a) {
            for (size_t b = 0; b < placed.size(); ++b) {
                Show(placed[a].Obj);
                Show(placed[b].Obj);
                d.FormActivate();  // the user turns to the inspector
                Show(nullptr);     // and clicks an empty spot
                for (size_t i : {a, b}) {
                    ASSERT_EQ(Record(*placed[i].Obj).toHex(' ').toStdString(), held[i].toHex(' ').toStdString())
                        << placed[a].Name << " then " << placed[b].Name << ": " << placed[i].Name;
                    ASSERT_EQ(placed[i].Obj->ObjType, types[i]) << placed[i].Name;
                    if (auto* btn = dynamic_cast<TKivBtnBase*>(placed[i].Obj)) {
                        ASSERT_EQ(btn->BtnKind, kinds[i]) << placed[i].Name;
                    }
                }
            }
        }
        EXPECT_FALSE(Main().Modified);
    }
}

// One row edited and accepted (X) moves the object; a kind the rows cannot show, and the
// write device such a kind keeps, stay as they were.
TEST_F(InspectorLeftAlone, AnEditKeepsAKindTheRowsCannotShow)
{
    TDlgProp d(&Main(), Page);
    d.resize(346, 700);
    d.show();
    for (int kind : {int(TKivBtnBase::NoKind), 14, 15}) {
        SCOPED_TRACE(kind);
        auto* b = static_cast<TKivBtnBase*>(Select(13, 40, 20));
        b->BtnKind = quint8(kind);
        b->WrAddr = 0x123;
        const QByteArray before = Record(*b);
        InspectorSeam::Run(InspectorSeam::ShowObj, *Page, b);
        ASSERT_EQ(d.ShownObj, b);
        EXPECT_EQ(d.Grid().Items.at(5)->GetText(),
                  kind == TKivBtnBase::NoKind ? QString() : QString::number(kind));
        auto& xRow = dynamic_cast<TPropVal&>(*d.Grid().Items.at(1));
        xRow.SetValue(xRow.GetValue() + 4);
        d.GridToObj();
        EXPECT_EQ(b->BtnKind, kind);
        EXPECT_EQ(b->WrAddr, 0x123);
        QByteArray after = Record(*b);
        ASSERT_EQ(after.size(), before.size());
        for (int i : {4, 5, 8, 9})
            after[i] = before[i];
        EXPECT_EQ(after.toHex(' ').toStdString(), before.toHex(' ').toStdString());
        Page->FreeObjList();
    }
}

namespace {
struct TStepCase {
    int ValType;
    const char* Typed;
    bool Taken;
    qint32 Stored;
};
}

// The step of an Increment or Decrement, typed into the inspector's row: refused with the
// button dialog's message and bounds where the dialogs' rule refuses it, taken where it takes it.
TEST_F(InspectorLeftAlone, TheStepRowRefusesWhatTheDialogsRefuse)
{
    const TStepCase cases[] = {
        {0, "0", false, 0},       // the key would do nothing
        {0, "65536", false, 0},   // past the 16 bits a step is stored in
        {0, "abc", false, 0},
        {0, "", false, 0},
        {0, "-1", false, 0},
        {0, "65535", true, 65535},
        {0, "3", true, 3},
        {1, "0", false, 0},
        {1, "-1", true, -1},      // a signed step counts the other way
        {1, "-32768", true, -32768},
        {1, "32768", false, 0},
        {2, "0", false, 0},
        {2, "1F", true, 0x1F},
        {3, "0", false, 0},
        {3, "12", true, 0x12},
    };
    TDlgProp d(&Main(), Page);
    d.resize(346, 900);
    d.show();
    for (const TStepCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.ValType << " typed \"" << c.Typed << "\"");
        Page->FreeObjList();
        TKivBtnBase* b = EditStepOf(d, c.ValType);
        ASSERT_FALSE(d.EdtTxt()->isHidden());
        d.EdtTxt()->setText(QString::fromLatin1(c.Typed));
        Messages.clear();
        d.EdtTxtEnter();
        if (c.Taken) {
            EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
            EXPECT_EQ(b->Value1, c.Stored);
        } else {
            // 0 is named as no step; others by the bounds.
            const int msg = QString::fromLatin1(c.Typed) == QLatin1String("0") ? KindValRules::ZeroStep : 11;
            EXPECT_EQ(Messages, QStringList{KindValRules::WithBounds(MsgText(msg), KindValRules::StepBounds(c.ValType))});
            EXPECT_EQ(b->Value1, 2);
            EXPECT_EQ(d.EdtTxt()->text(), QString::fromLatin1(c.Typed));  // left for mending
        }
        d.EdtTxt()->hide();
    }
}

// The box of a refusal takes the focus from the edit, which commits the text again: the
// refusal is told once.
TEST_F(InspectorLeftAlone, ARefusalIsToldOnceWhenItsBoxTakesTheFocus)
{
    TDlgProp d(&Main(), Page);
    d.resize(346, 900);
    d.show();
    TKivBtnBase* b = EditStepOf(d, 0);
    ASSERT_FALSE(d.EdtTxt()->isHidden());
    d.EdtTxt()->setText(QStringLiteral("0"));
    QStringList boxes;
    UiSeams::SetMsgBoxHook([&](const UiSeams::TMsgBoxCall& c) {
        boxes << c.Text;
        d.EdtTxtExit();  // the focus leaves the edit while the box is up
        return QMessageBox::Ok;
    });
    d.EdtTxtEnter();
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_EQ(b->Value1, 2);
}

// The box of a refusal is closed with Return: the key's release reaches the edit, which keeps
// the refused text, and is no second commit, so no second box.
TEST_F(InspectorLeftAlone, TheKeyThatClosesARefusalsBoxRefusesNothingAgain)
{
    TDlgProp d(&Main(), Page);
    d.resize(346, 900);
    d.show();
    TKivBtnBase* b = EditStepOf(d, 0);
    ASSERT_FALSE(d.EdtTxt()->isHidden());
    d.EdtTxt()->setText(QStringLiteral("0"));
    Messages.clear();
    QTest::keyClick(d.EdtTxt(), Qt::Key_Return);
    ASSERT_EQ(Messages.size(), 1);
    QTest::keyRelease(d.EdtTxt(), Qt::Key_Return);  // the box took the press
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_FALSE(d.EdtTxt()->isHidden());
    EXPECT_EQ(d.EdtTxt()->text(), QStringLiteral("0"));
    EXPECT_EQ(b->Value1, 2);
}
