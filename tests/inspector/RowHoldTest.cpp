// Over every object type: the inspector's rows show what the object holds, so applying them
// unchanged gives the record back byte for byte, also for values outside a row's limits
// that a stored record can hold; a number typed beyond a row's limits is shown clamped at
// once, and the object holds just what the row shows.
#include "inspector/TDlgProp.h"

#include "KivObj/TCirMeter.h"
#include "KivObj/TKivBtnBase.h"
#include "KivObj/TKivGetValBase.h"
#include "KivObj/TKivValBase.h"
#include "KivObj/TPropGrid.h"
#include "KivObj/TPropVal.h"
#include "pages/TInspectorSeam.h"
#include "pages/TObjRecWriters.h"
#include "support/inspector/InspectorPage.h"

#include <QLineEdit>
#include <QTest>
#include <functional>

namespace {

std::vector<TObjCase> Cases()
{
    std::vector<TObjCase> cases;
    // Every type as the tool makes it.
    for (int t = 1; t <= 25; ++t)
        cases.push_back({"as made", TKivObjType(t), nullptr});
    // Digits a 16-bit decimal cannot show all of: five whole digits and one decimal.
    cases.push_back({"display 5+1 digits", 22, As<TKivValBase>([](TKivValBase& v) {
                         v.ValType = 1;
                         v.ValLen = 0;
                         v.IntNum = 5;
                         v.DecNum = 1;
                     })});
    cases.push_back({"input 5+1 digits", 23, As<TKivGetValBase>([](TKivGetValBase& v) {
                         v.ValType = 1;
                         v.ValLen = 0;
                         v.IntNum = 5;
                         v.DecNum = 1;
                     })});
    cases.push_back({"meter 5+2 digits", 9, As<TCirMeter>([](TCirMeter& m) {
                         m.ValType = 0;
                         m.IntNum = 5;
                         m.DecNum = 2;
                     })});
    cases.push_back({"display station 0", 22, As<TKivValBase>([](TKivValBase& v) { v.RdStation = 0; })});
    return cases;
}

class RowHold : public InspectorPageTest {
protected:
    // The object's record as its page stores it; none for a type that stores only the
    // record it was read from (a page number, a parameter write).
    QByteArray Record(TKivObj& o)
    {
        QByteArray rec;
        TObjRecWriters::Write(*Page, o, rec);
        return rec;
    }
};

}

TEST_F(RowHold, RowsShowTheHeldValueAndClampTypedOnesVisibly)
{
    TDlgProp d(&Main(), Page);
    d.resize(346, 700);
    d.show();
    for (const TObjCase& c : Cases()) {
        SCOPED_TRACE(testing::Message() << c.Name << ", type " << int(c.Type));
        TKivObj* o = Page->AddObj(c.Type, 40, 20);
        if (!o)
            continue;  // a type the tools do not place
        if (c.Set) {
            c.Set(*o);
            o->BmpRePaint();  // the record holds the picture of the fields set
        }
        Page->SelList = {o};
        Page->CurObj = o;
        const QByteArray held = Record(*o);
        InspectorSeam::Run(InspectorSeam::ShowObj, *Page, o);
        if (d.ShownObj != o)
            continue;  // no rows for this type
        d.GridToObj();
        EXPECT_EQ(Record(*o).toHex(' ').toStdString(), held.toHex(' ').toStdString());

        // One past each visible number row's upper limit, typed and entered.
        for (size_t r = 0; r < d.Grid().VisItems.size(); ++r) {
            auto* row = dynamic_cast<TPropVal*>(d.Grid().VisItems[r]);
            if (!row)
                continue;
            const qint32 max = row->GetMax(), before = row->GetValue();
            SCOPED_TRACE(testing::Message() << "row " << r << " max " << max << " value " << before);
            d.Grid().SetCurrent(1, int(r));
            const QRect cell = d.Grid().CellRect(1, int(r) - d.Grid().TopRow);
            if (!cell.isValid())
                continue;
            d.GridMouseDown(Qt::LeftButton, cell.topLeft() + QPoint(4, 4));
            d.GridMouseUp(cell.topLeft() + QPoint(4, 4));
            if (d.EdtTxt()->isHidden())
                continue;
            d.EdtTxt()->setText(QString::number(qint64(max) + 1));
            d.EdtTxtEnter();
            // Filled again from the object: it holds the clamped value the row showed.
            ASSERT_LT(r, d.Grid().VisItems.size());
            auto* again = dynamic_cast<TPropVal*>(d.Grid().VisItems[r]);
            ASSERT_TRUE(again);
            EXPECT_EQ(again->GetValue(), max);
            d.EdtTxtExit();
        }
        Page->SelList.clear();
        Page->CurObj = nullptr;
    }
}
