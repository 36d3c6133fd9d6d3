// One row edited in the inspector writes that row's value and nothing else: every row of
// every object type, accepted as it shows (the value typed again, the entry chosen again),
// leaves the stored record as it was, also for values the rows cannot show; a move of the
// object by its X row changes only the place.
#include "inspector/TDlgProp.h"

#include "KivObj/KivObj.h"
#include "KivObj/TCirMeter.h"
#include "KivObj/TKivBtnBase.h"
#include "KivObj/TKivCurve.h"
#include "KivObj/TKivGetValBase.h"
#include "KivObj/TKivValBase.h"
#include "KivObj/TProgBar.h"
#include "KivObj/TScale.h"
#include "KivObj/TPropComboBmp.h"
#include "KivObj/TPropComboTxt.h"
#include "KivObj/TPropComboVal.h"
#include "KivObj/TPropGrid.h"
#include "KivObj/TPropVal.h"
#include "pages/TInspectorSeam.h"
#include "pages/TObjRecWriters.h"
#include "support/inspector/InspectorPage.h"

#include <QLineEdit>

namespace {

std::vector<TObjCase> RowEditCases()
{
    std::vector<TObjCase> cases;
    for (int t = 1; t <= 25; ++t)
        cases.push_back({"as made", TKivObjType(t), nullptr});
    static const char* const kindNames[] = {"kind 0", "kind 1", "kind 2",  "kind 3",  "kind 4",  "kind 5",
                                            "kind 6", "kind 7", "kind 8",  "kind 9",  "kind 10", "kind 11",
                                            "kind 12", "kind 13", "kind 14", "kind 15"};
    for (int kind = 0; kind <= 15; ++kind)
        cases.push_back({kindNames[kind], 13, As<TKivBtnBase>([kind](TKivBtnBase& b) { b.BtnKind = quint8(kind); })});
    cases.push_back({"button without kind", 13,
                     As<TKivBtnBase>([](TKivBtnBase& b) { b.BtnKind = quint8(TKivBtnBase::NoKind); })});
    cases.push_back({"step outside its type", 13, As<TKivBtnBase>([](TKivBtnBase& b) {
                         b.BtnKind = 9;
                         b.MultiMode = 16;
                         b.ValType = 0;
                         b.Value1 = 0;
                         b.Value2 = 70000;
                     })});
    cases.push_back({"input bounds crossed", 23, As<TKivGetValBase>([](TKivGetValBase& v) {
                         v.ValType = 1;
                         v.ValLen = 0;
                         v.IntNum = 5;
                         v.DecNum = 1;
                     })});
    cases.push_back({"display station 0", 22, As<TKivValBase>([](TKivValBase& v) { v.RdStation = 0; })});
    // Limits a stored record can hold crossed, which no row shows as they are.
    cases.push_back({"scale limits crossed", 7, As<TScale>([](TScale& o) {
                         o.ScaleMax = 5;
                         o.ScaleMin = 50;
                     })});
    cases.push_back({"bar limits crossed", 8, As<TProgBar>([](TProgBar& o) {
                         o.MaxVal = 5;
                         o.MinVal = 50;
                     })});
    cases.push_back({"meter limits crossed", 9, As<TCirMeter>([](TCirMeter& o) {
                         o.MaxVal = 5;
                         o.MinVal = 50;
                     })});
    cases.push_back({"trend limits crossed", 14, As<TKivCurve>([](TKivCurve& o) {
                         o.VMax = 5;
                         o.VMin = 50;
                     })});
    cases.push_back({"button input limits crossed", 13, As<TKivBtnBase>([](TKivBtnBase& b) {
                         b.BtnKind = 7;
                         b.MultiMode = 16;
                         b.Value1 = 5;
                         b.Value2 = 50;
                     })});
    cases.push_back({"text frame past the list", 1, As<TStTxt>([](TStTxt& t) { t.ObjFrame = 9; })});
    return cases;
}

class RowEditLeftAlone : public InspectorPageTest {
protected:
    QByteArray Record(TKivObj& o)
    {
        QByteArray rec;
        TObjRecWriters::Write(*Page, o, rec);
        return rec;
    }

    // Row r accepted as it shows, the way the user accepts it: typed again and Enter, or
    // its entry chosen again. False for a row no such action reaches (dialog rows, an entry
    // the list does not hold).
    static bool AcceptAsShown(TDlgProp& d, int r)
    {
        TPropBase* row = d.Grid().VisItems.at(size_t(r));
        d.Grid().TopRow = std::max(0, r - 3);
        d.Grid().SetCurrent(1, r);
        const QPoint at = d.Grid().CellRect(1, r).topLeft() + QPoint(4, 4);
        switch (row->PropType) {
        case TPropBase::pkText:
        case TPropBase::pkTextVal:
        case TPropBase::pkVal:
        case TPropBase::pkTxtMultiLine:
            d.GridMouseDown(Qt::LeftButton, at);
            d.GridMouseUp(at);
            if (d.EdtTxt()->isHidden())
                return false;
            d.EdtTxtExit();
            return true;
        case TPropBase::pkComboTxt:
        case TPropBase::pkComboVal:
        case TPropBase::pkComboBmp: {
            int index = -1, count = 0;
            if (auto* c = dynamic_cast<TPropComboTxt*>(row)) {
                index = c->ItemIndex;
                count = c->List.isEmpty() ? c->ChoiceCount : int(c->List.size());
            } else if (auto* v = dynamic_cast<TPropComboVal*>(row)) {
                index = v->ItemIndex;
                count = v->ChoiceCount;
            } else if (auto* b = dynamic_cast<TPropComboBmp*>(row)) {
                index = b->BmpIndex;
                count = b->BmpCount;
            }
            if (index < 0 || index >= count)
                return false;
            d.ChoiceTaken(index);
            return true;
        }
        default:
            return false;
        }
    }
};

}

TEST_F(RowEditLeftAlone, EveryRowAcceptedAsItShowsKeepsTheRecord)
{
    TDlgProp d(&Main(), Page);
    d.resize(346, 900);
    d.show();
    for (const TObjCase& c : RowEditCases()) {
        Page->FreeObjList();
        TKivObj* o = Page->AddObj(c.Type, 40, 20);
        if (!o)
            continue;  // a type the tools do not place
        Page->SelList = {o};
        Page->CurObj = o;
        if (c.Set) {
            c.Set(*o);
            o->BmpRePaint();
        }
        const QByteArray held = Record(*o);
        InspectorSeam::Run(InspectorSeam::ShowObj, *Page, o);
        if (d.ShownObj != o)
            continue;
        for (int r = 0; r < int(d.Grid().VisItems.size()); ++r) {
            const QString name = d.Grid().VisItems[size_t(r)]->WideName;
            if (!AcceptAsShown(d, r))
                continue;
            ASSERT_EQ(Record(*o).toHex(' ').toStdString(), held.toHex(' ').toStdString())
                << c.Name << ", type " << int(c.Type) << ": row " << r << " " << name.toStdString();
            InspectorSeam::Run(InspectorSeam::ShowObj, *Page, o);
        }
        // Another row edited (X): the place moves, every value the rows show or cannot
        // show stays.
        auto& xRow = dynamic_cast<TPropVal&>(*d.Grid().Items.at(1));
        xRow.SetValue(xRow.GetValue() + 4);
        d.GridToObj();
        QByteArray after = Record(*o);
        ASSERT_EQ(after.size(), held.size()) << c.Name << ", type " << int(c.Type);
        if (held.size() < 10)
            continue;  // a type that stores only the record it was read from
        for (int i : {4, 5, 8, 9})
            after[i] = held[i];
        EXPECT_EQ(after.toHex(' ').toStdString(), held.toHex(' ').toStdString()) << c.Name << ", type " << int(c.Type);
    }
}
