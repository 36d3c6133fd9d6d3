// The button's kind, a user level and an input's digits edited in the object's dialog and in
// the Object Inspector: both routes take the same stored result or refuse with the same
// message, leaving the record as it was.
#include "inspector/TDlgProp.h"

#include "KivObj/TKivBtnBase.h"
#include "KivObj/TKivGetValBase.h"
#include "KivObj/TPropGrid.h"
#include "appui/ShowMsg.h"
#include "devices/KindValRules.h"
#include "devices/TDeviceInfo.h"
#include "objdialogs/TPageDlgContext.h"
#include "pages/TInspectorSeam.h"
#include "pages/TObjDlgMakers.h"
#include "pages/TObjRecWriters.h"
#include "inspector/TPropGridView.h"
#include "support/inspector/InspectorPage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>
#include <algorithm>
#include <functional>

namespace {

// One edit: the object as set up, the dialog's combo box and the inspector's row for the
// field, the entry chosen, and the refusal expected (none: taken).
struct TRouteCase {
    const char* Name;
    TKivObjType Type;
    std::function<void(TKivObj&, const TDeviceInfo&)> Set;
    const char* Box;
    size_t Row;
    int Choice;          // the box's index; the inspector's row takes the same entry
    const char* Typed;   // the inspector's typed value for a number row; null: a choice
    int Msg;             // -1: taken
    std::function<QString(TKivObj&)> Text;  // the refusal's text
};

void PanelBit(TKivBtnBase& b, const TDeviceInfo& dev, int kind, int mode, const char* text)
{
    b.BtnKind = quint8(kind);
    b.MultiMode = quint8(mode);
    b.WrMemFlag = 1;
    b.WrNameFlag = 1;
    b.WrAddr = dev.DevTxtToAddr(QLatin1String(text), mode == 0 ? 0 : 16, true, true);
    b.WrBit = 0;
}

std::vector<TRouteCase> Cases()
{
    const auto level = [](TKivObj& o, const TDeviceInfo&) {
        if (auto* b = dynamic_cast<TKivBtnBase*>(&o)) {
            b->BtnKind = 0;
            b->MultiMode = 0;
        }
    };
    const auto wideLimits = [](TKivObj& o, const TDeviceInfo&) {
        auto& v = dynamic_cast<TKivGetValBase&>(o);
        v.ValType = 1;
        v.ValLen = 1;
        v.IntNum = 6;
        v.DecNum = 2;
        v.MaxVal = 99999999;
        v.MinVal = quint32(-5000);
    };
    const auto digits = [](int i, int d) {
        return [i, d](TKivObj&) {
            return KindValRules::WithBounds(MsgText(KindValRules::MaxDigits), KindValRules::DigitBounds(i, d));
        };
    };
    const auto msg107 = [](TKivObj&) { return MsgText(107); };
    return {
        {"a level no password carries, button", 13, level, "ComboBox_UserLevel", 24, 3, nullptr, 107, msg107},
        {"a level no password carries, input", 23, {}, "ComboBox_UserLevel", 23, 3, nullptr, 107, msg107},
        {"whole digits the limits outgrow", 23, wideLimits, "Int_Box", 30, 0, "1", KindValRules::MaxDigits,
         digits(1, 2)},
        {"decimal digits the limits outgrow", 23, wideLimits, "Dec_Box", 31, 0, "0", KindValRules::MaxDigits,
         digits(6, 0)},
        // A kind change keeps a panel bit where the new kind names it; a panel word the bit
        // kind cannot name goes to the driver's default bit, a controller address, refused
        // here as the dialog's OK refuses it, never the default bit with the panel flag kept.
        {"no kind on a panel bit made Set ON", 13,
         [](TKivObj& o, const TDeviceInfo& dev) { PanelBit(dynamic_cast<TKivBtnBase&>(o), dev, 255, 16, "@B33"); },
         "BtnType_Box", 5, 0, nullptr, -1, {}},
        {"a word kind on a panel word made Set ON", 13,
         [](TKivObj& o, const TDeviceInfo& dev) { PanelBit(dynamic_cast<TKivBtnBase&>(o), dev, 8, 16, "@V76"); },
         "BtnType_Box", 5, 0, nullptr, 8, [](TKivObj&) { return MsgText(8); }},
    };
}

class KindLevelDigitRoutes : public InspectorPageTest {
protected:
    void SetUp() override
    {
        InspectorPageTest::SetUp();
        RegisterNumericDlgMakers();
        RegisterBtnDlgMakers();
    }
    void TearDown() override
    {
        TObjDlgMakers::Clear();
        InspectorPageTest::TearDown();
    }

    TKivObj* Make(const TRouteCase& c)
    {
        Page->FreeObjList();
        TKivObj* o = Select(c.Type, 40, 20);
        if (o && c.Set) {
            c.Set(*o, *DevInfo);
            Page->FixLoadedObj(*o);
            o->BmpRePaint();
        }
        return o;
    }

    QByteArray Record(TKivObj& o)
    {
        QByteArray rec;
        EXPECT_GT(TObjRecWriters::Write(*Page, o, rec), 0);
        return rec;
    }

    void ByDialog(TKivObj& o, const TRouteCase& c)
    {
        const TObjDlgMakers::TMaker* make = TObjDlgMakers::Get(TObjDlgMakers::Row(o.ObjType)->Dlg);
        ASSERT_TRUE(make);
        std::unique_ptr<QDialog> dlg = (*make)(*Page, o);
        dlg->show();
        auto* box = dlg->findChild<QComboBox*>(QLatin1String(c.Box));
        ASSERT_TRUE(box);
        box->setCurrentIndex(c.Choice);
        auto* ok = dlg->findChild<QPushButton*>(QStringLiteral("OkBtn"));
        if (!ok)
            ok = dlg->findChild<QPushButton*>(QStringLiteral("ValStOK"));
        ASSERT_TRUE(ok);
        ok->click();
    }

    void ByInspector(TDlgProp& d, TKivObj& o, const TRouteCase& c)
    {
        InspectorSeam::Run(InspectorSeam::ShowObj, *Page, &o);
        ASSERT_EQ(d.ShownObj, &o);
        TPropGrid& g = d.Grid();
        const auto at = std::find(g.VisItems.begin(), g.VisItems.end(), g.Items.at(c.Row).get());
        ASSERT_NE(at, g.VisItems.end()) << "row " << c.Row << " is not shown";
        const int vis = int(at - g.VisItems.begin());
        g.TopRow = std::max(0, vis - 3);
        g.SetCurrent(1, vis);
        if (!c.Typed) {
            d.ChoiceTaken(c.Choice);
            return;
        }
        const QPoint p = g.CellRect(1, vis).topLeft() + QPoint(4, 4);
        d.GridMouseDown(Qt::LeftButton, p);
        d.GridMouseUp(p);
        ASSERT_FALSE(d.EdtTxt()->isHidden());
        d.EdtTxt()->setText(QLatin1String(c.Typed));
        d.EdtTxtEnter();
        if (c.Msg >= 0) {
            // Left by a click on the page, by Escape: told once all the same.
            const QStringList told = Messages;
            InspectorSeam::Run(InspectorSeam::CommitEdit, *Page, &o);
            d.GridKeyDown(Qt::Key_Escape);
            EXPECT_EQ(Messages, told);
            EXPECT_TRUE(d.EdtTxt()->isHidden());
        }
    }
};

}

TEST_F(KindLevelDigitRoutes, BothRoutesTakeOrRefuseAlikeWithTheDialogsMessage)
{
    TDlgProp d(&Main(), Page);
    d.resize(346, 900);
    d.show();
    for (const TRouteCase& c : Cases()) {
        QByteArray results[2];
        for (int route : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.Name << (route == 0 ? ", dialog" : ", inspector"));
            TKivObj* o = Make(c);
            ASSERT_TRUE(o);
            const QByteArray before = Record(*o);
            Messages.clear();
            if (route == 0)
                ByDialog(*o, c);
            else
                ByInspector(d, *o, c);
            o = Page->CurObj;
            results[route] = Record(*o);
            if (c.Msg >= 0) {
                EXPECT_EQ(Messages, QStringList{c.Text(*o)});
                EXPECT_EQ(results[route].toHex(' ').toStdString(), before.toHex(' ').toStdString());
            } else {
                EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
                auto& b = dynamic_cast<TKivBtnBase&>(*o);
                EXPECT_EQ(b.BtnKind, c.Choice);
                // Never the controller's default bit with the panel flag kept.
                EXPECT_FALSE(b.WrMemFlag && b.WrAddr == DevInfo->DefBitAddr)
                    << b.WrAddr << " " << b.WrAddrTxt.toStdString();
            }
        }
        if (c.Msg < 0) {
            // The write device's nine bytes as both routes leave them.
            SCOPED_TRACE(c.Name);
            const QString d0 = QString::fromLatin1(results[0].mid(14, 9).toHex(' '));
            const QString d1 = QString::fromLatin1(results[1].mid(14, 9).toHex(' '));
            EXPECT_EQ(d0.toStdString(), d1.toStdString());
        }
    }
}

// The kind row's list driven by real clicks: a refused entry is told once, the list closes
// with the box, the row shows the stored kind, and Escape after it leaves the record alone.
TEST_F(KindLevelDigitRoutes, ARefusedKindClosesItsListAndShowsTheStoredKind)
{
    TDlgProp d(&Main(), Page);
    d.resize(346, 900);
    d.show();
    const TRouteCase c = Cases().back();  // a word kind on a panel word made Set ON: refused
    ASSERT_EQ(c.Msg, 8);
    TKivObj* o = Make(c);
    ASSERT_TRUE(o);
    const QByteArray before = Record(*o);
    InspectorSeam::Run(InspectorSeam::ShowObj, *Page, o);
    TPropGrid& g = d.Grid();
    TPropBase* row = g.Items.at(c.Row).get();
    const QString stored = row->GetText();
    const auto at = std::find(g.VisItems.begin(), g.VisItems.end(), row);
    ASSERT_NE(at, g.VisItems.end());
    const QRect cell = g.CellRect(1, int(at - g.VisItems.begin()));
    QTest::mouseClick(d.View(), Qt::LeftButton, {}, QPoint(cell.right() - 4, cell.top() + 4));
    QListWidget* list = d.ChoiceList();
    ASSERT_FALSE(list->isHidden());
    Messages.clear();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(c.Choice)).center());
    EXPECT_EQ(Messages, QStringList{MsgText(8)});
    EXPECT_TRUE(list->isHidden());
    EXPECT_FALSE(g.BtnDown);
    EXPECT_EQ(row->GetText(), stored);
    QTest::keyClick(d.View(), Qt::Key_Escape);
    EXPECT_TRUE(list->isHidden());
    EXPECT_TRUE(d.EdtTxt()->isHidden());
    EXPECT_EQ(row->GetText(), stored);
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_EQ(Record(*Page->CurObj).toHex(' ').toStdString(), before.toHex(' ').toStdString());
}
