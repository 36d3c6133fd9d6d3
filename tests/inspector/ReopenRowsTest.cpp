// The inspector on objects read back from a stored page (reopen) and from the clipboard
// (paste): every row shows what the object holds, so editing one row (X) changes the
// stored record in that row's bytes only.
#include "inspector/TDlgProp.h"

#include "KivObj/TKivBtnBase.h"
#include "KivObj/TKivGetValBase.h"
#include "KivObj/TKivValBase.h"
#include "KivObj/TOpList.h"
#include "KivObj/TPropGrid.h"
#include "KivObj/TPropVal.h"
#include "KivObj/TRtc.h"
#include "pages/TInspectorSeam.h"
#include "pages/TObjRecWriters.h"
#include "support/inspector/InspectorPage.h"

#include <QGuiApplication>
#include <QClipboard>
#include <QLineEdit>
#include <functional>

namespace {

std::vector<TObjCase> Cases()
{
    std::vector<TObjCase> cases;
    for (int t = 1; t <= 25; ++t)
        cases.push_back({"as made", TKivObjType(t), nullptr});
    // Notify @B5, after the write, Set: stored as 0x11.
    cases.push_back({"button notify set after", 13, As<TKivBtnBase>([](TKivBtnBase& b) {
                         b.CallOn = 1;
                         b.CallAddr = 0x30005;
                         b.CallMemFlag = 1;
                         b.CallAddrTxt = QStringLiteral("@B5");
                         b.CallOrder = 0x11;
                         b.CallState = 1;
                     })});
    cases.push_back({"button notify reset after", 13, As<TKivBtnBase>([](TKivBtnBase& b) {
                         b.CallOn = 1;
                         b.CallAddr = 0x30005;
                         b.CallMemFlag = 1;
                         b.CallOrder = 0x01;
                         b.CallState = 0;
                     })});
    cases.push_back({"input notify set before, digits, leading zeros", 23, As<TKivGetValBase>([](TKivGetValBase& v) {
                         v.CallOn = 1;
                         v.CallAddr = 0x30007;
                         v.CallMemFlag = 1;
                         v.CallMode = 0x10;
                         v.IntNum = 4;
                         v.DecNum = 1;
                         v.ValType = 1;
                         v.MaxVal = 999;
                         v.MinVal = quint32(qint32(-99));
                         v.ShowFlags = 3;
                         v.HPos = 1;
                     })});
    cases.push_back({"display digits, leading zeros, operations", 22, As<TKivValBase>([](TKivValBase& v) {
                         v.ValType = 1;
                         v.IntNum = 3;
                         v.DecNum = 2;
                         v.ShowMode = 2;
                         v.HPos = 2;
                         if (auto* ops = dynamic_cast<TOpList*>(&v)) {
                             ops->OpCount = 2;
                             ops->OpCode = {0x03, 0x13, 0xFF, 0xFF};
                             ops->OpEntry[0].OpFlag = ops->OpEntry[1].OpFlag = 1;
                             ops->OpEntry[0].OpKind = ops->OpEntry[1].OpKind = 2;
                             ops->OpEntry[0].OpValue = 7;
                             ops->OpEntry[1].OpValue = 2;
                         }
                     })});
    cases.push_back({"clock date, centred", 16, As<TRtc>([](TRtc& c) {
                         c.TimeMode = (c.TimeMode & 0xF0) | 2;
                         c.HPos = 2;
                     })});
    return cases;
}

// The object's record as the page stores it.
QByteArray Record(const THmPage& page, TKivObj& o)
{
    QByteArray rec;
    TObjRecWriters::Write(page, o, rec);
    return rec;
}

class ReopenRowsEditsKeepChoices : public InspectorPageTest {
protected:
    // Shows obj in the inspector, types x+3 into its X row, and checks that the record
    // differs from the one read back only in its left and right edges.
    void EditX(TDlgProp& d, THmPage& page, TKivObj* obj)
    {
        page.SelList = {obj};
        page.CurObj = obj;
        const QByteArray before = Record(page, *obj);
        InspectorSeam::Run(InspectorSeam::ShowObj, page, obj);
        if (d.ShownObj != obj)
            return;  // no rows for this type
        auto& xRow = dynamic_cast<TPropVal&>(*d.Grid().Items.at(1));
        const qint32 x = xRow.GetValue();
        const auto at = std::find(d.Grid().VisItems.begin(), d.Grid().VisItems.end(), &xRow);
        ASSERT_NE(at, d.Grid().VisItems.end());
        const int r = int(at - d.Grid().VisItems.begin());
        d.Grid().SetCurrent(1, r);
        const QRect cell = d.Grid().CellRect(1, r - d.Grid().TopRow);
        d.GridMouseDown(Qt::LeftButton, cell.topLeft() + QPoint(4, 4));
        d.GridMouseUp(cell.topLeft() + QPoint(4, 4));
        ASSERT_FALSE(d.EdtTxt()->isHidden());
        d.EdtTxt()->setText(QString::number(x + 3));
        d.EdtTxtEnter();
        const QByteArray after = Record(page, *obj);
        ASSERT_EQ(after.size(), before.size());
        ASSERT_GE(before.size(), 14);
        auto u16 = [](const QByteArray& b, int at) { return (quint8(b[at]) << 8) | quint8(b[at + 1]); };
        EXPECT_EQ(u16(after, 4), u16(before, 4) + 3);
        EXPECT_EQ(u16(after, 8), u16(before, 8) + 3);
        QByteArray same = after;
        for (int i : {4, 5, 8, 9})
            same[i] = before[i];
        EXPECT_EQ(same.toHex(' ').toStdString(), before.toHex(' ').toStdString());
    }
};

}

TEST_F(ReopenRowsEditsKeepChoices, OneRowEditedAfterReopenAndPasteKeepsEveryOtherField)
{
    TDlgProp d(&Main(), Page);
    d.resize(346, 700);
    d.show();
    for (const TObjCase& c : Cases()) {
        SCOPED_TRACE(testing::Message() << c.Name << ", type " << int(c.Type));
        Page->FreeObjList();
        // Never stored, or read back as their newer forms: neither reopened nor pasted as made.
        if (!TObjRecWriters::HasRecord(c.Type) || c.Type == 2 || c.Type == 20)
            continue;
        TKivObj* o = Page->AddObj(c.Type, 40, 20);
        if (!o)
            continue;  // a type the tools do not place
        if (c.Set)
            c.Set(*o);
        const QByteArray held = Record(*Page, *o);

        // Reopen: the page stored and read again in a window of its own.
        ASSERT_GE(Page->CompilePage(), 0);
        THmPage* again = OpenPage(AddPage(Main().PgDataList[size_t(PageNo)]->PgData));
        again->FormActivate(again);
        ASSERT_TRUE(again->ObjList && again->ObjList->size() == 1);
        TKivObj* read = again->ObjList->back().get();
        EXPECT_EQ(Record(*again, *read).toHex(' ').toStdString(), held.toHex(' ').toStdString());
        EditX(d, *again, read);
        Main().PgFormList.removeAll(again);
        delete again;

        // Paste: the object copied and pasted on the first page.
        Page->FormActivate(Page);
        ASSERT_TRUE(Page->ObjList && Page->ObjList->size() == 1);
        o = Page->ObjList->front().get();
        Page->SelList = {o};
        Page->CurObj = o;
        Page->PopCopyClick(Page);
        ASSERT_EQ(Page->PasteObjs(), 1);
        ASSERT_EQ(Page->ObjCount(), 2);
        TKivObj* pasted = Page->ObjList->back().get();
        QByteArray moved = Record(*Page, *pasted);
        ASSERT_EQ(moved.size(), held.size());
        for (int i = 4; i < 12; ++i)
            moved[i] = held[i];
        EXPECT_EQ(moved.toHex(' ').toStdString(), held.toHex(' ').toStdString());
        EditX(d, *Page, pasted);
        Page->SelList.clear();
        Page->CurObj = nullptr;
    }
}

// A drive parameter's word address holds bit 255, no bit: its row shows none, and an edit
// of another row keeps the bit. Keys that move the object move its rows; a display read
// back with operations is named as one.
TEST_F(ReopenRowsEditsKeepChoices, NoBitKeyMovesAndKindNameAfterReopen)
{
    TDlgProp d(&Main(), Page);
    d.resize(346, 700);
    d.show();
    TKivObj* o = Page->AddObj(13, 40, 20);
    ASSERT_TRUE(o);
    auto& b = dynamic_cast<TKivBtnBase&>(*o);
    b.BtnKind = 8;  // set a constant: one state, a word
    b.MultiMode = 16;
    b.SetBtnPt(0);
    b.SetStateNum(1);
    b.WrAddr = 0x2001;
    b.WrNameFlag = 0;
    b.WrBit = 255;
    b.WrAddrTxt = QStringLiteral("$2001");
    Page->SelList = {o};
    Page->CurObj = o;
    InspectorSeam::Run(InspectorSeam::ShowObj, *Page, o);
    ASSERT_EQ(d.ShownObj, o);
    EXPECT_EQ(d.Grid().Items.at(7)->GetText(), "$2001");
    EditX(d, *Page, o);
    EXPECT_EQ(b.WrBit, 255);
    EXPECT_EQ(b.WrAddr, 0x2001);

    // Right and down keys: the X and Y rows follow at once.
    auto row = [&d](int i) { return dynamic_cast<TPropVal&>(*d.Grid().Items.at(size_t(i))).GetValue(); };
    const qint32 x = row(1), y = row(2);
    quint16 key = 39;
    Page->ObjKeyDown(o, key, 0);
    key = 40;
    Page->ObjKeyDown(o, key, 0);
    EXPECT_GT(row(1), x);
    EXPECT_GT(row(2), y);

    // A numeric display with operations, stored and read back.
    Page->FreeObjList();
    TKivObj* v = Page->AddObj(22, 40, 20);
    ASSERT_TRUE(v);
    auto& ops = dynamic_cast<TOpList&>(*v);
    ops.OpCount = 1;
    ops.OpCode[0] = 0x01;
    ops.OpEntry[0].OpFlag = 1;
    ops.OpEntry[0].OpKind = 2;
    ops.OpEntry[0].OpValue = 5;
    Main().SetObjTypeName(v);
    const QString name = v->InfoTxt;
    EXPECT_EQ(name, Main().MsgList.Text(197));
    ASSERT_GE(Page->CompilePage(), 0);
    THmPage* again = OpenPage(AddPage(Main().PgDataList[size_t(PageNo)]->PgData));
    again->FormActivate(again);
    ASSERT_TRUE(again->ObjList && again->ObjList->size() == 1);
    EXPECT_EQ(again->ObjList->front()->InfoTxt, name);
    Main().PgFormList.removeAll(again);
    delete again;
}
