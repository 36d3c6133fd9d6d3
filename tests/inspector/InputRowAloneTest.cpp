// Each row of a numeric input edited alone in the inspector, as the user edits it (the value
// typed or the choice taken): the object's record is its twin's byte for byte, the twin
// given only what that row sets. The input holds what stored records and the user can give
// it and the rows would not offer anew: a user level no password grants, a raw address
// with a bit, a word address with a bit its text does not show, stations and ports off the
// defaults, a booked function key.
#include "inspector/TDlgProp.h"

#include "KivObj/KivObj.h"
#include "KivObj/TPropGrid.h"
#include "pages/TInspectorSeam.h"
#include "pages/TObjRecWriters.h"
#include "support/inspector/InspectorPage.h"

#include <QLineEdit>

namespace {

using TInput = TKivGetValBase;

struct TRowEdit {
    const char* Name;
    int Row;
    int Choice;        // the index chosen in a choice row, -1 for a typed row
    const char* Text;  // what is typed in a typed row
    // What the edit sets, given the project's default port and station.
    std::function<void(TInput&, quint8 defPort, quint8 defStation)> Sets;
};

std::ostream& operator<<(std::ostream& os, const TRowEdit& e)
{
    return os << e.Name;
}

// The input as a stored record and the user give it; the fill shows it unchanged.
void Held(TInput& v)
{
    v.UserLevel = 3;  // the project has no password of level 3
    v.WrAddr = 0x600;  // no device holds it: shown as "$600.2"
    v.WrAddrTxt = QStringLiteral("$600.2");
    v.WrBit = 2;
    v.WrNameFlag = 1;
    v.WrStation = 9;
    v.WrPort = 1;
    v.RdOn = 1;
    v.RdAddr = 0x4064;  // D100, with a bit its text does not show
    v.RdAddrTxt = QStringLiteral("D100");
    v.RdBit = 3;
    v.RdStation = 3;
    v.RdPort = 0;
    v.CallOn = 1;
    v.CallAddr = 0x805;  // M5
    v.CallAddrTxt = QStringLiteral("M5");
    v.CallStation = 4;
    v.CallPort = 1;
    v.CallMode = 0x11;
    v.FunKey = 4;
    v.ValType = 1;
    v.ValLen = 0;
    v.IntNum = 4;
    v.DecNum = 1;
    v.MaxVal = 999;
    v.MinVal = quint32(-99);
    v.SetObjFrame(2);
    v.FontSet(1);
    v.HPos = 0;
    v.VPos = 1;
    v.ShowFlags = 2;
    v.FillBytes = {'1', '2', 'A', 'B'};
}

int Screen(int panel, int dot, float zoom)
{
    return int(panel * dot * zoom);
}

class InputRowsAsUserSet : public InspectorPageTest, public ::testing::WithParamInterface<TRowEdit> {
protected:
    void SetUp() override
    {
        InspectorPageTest::SetUp();
        // Word D and bit M, and numbers no device holds.
        DevInfo->LoadHmiList(AppFolders::DataFile("HMI\\HMI.hmi"));
        ASSERT_EQ(DevInfo->LoadDevTable(3), TDeviceInfo::TLoadResult::Ok);
        DevInfo->DefWordAddr = 0x4000;
        DevInfo->DefWordText = QStringLiteral("D0");
        DevInfo->DefBitAddr = 0x800;
        DevInfo->DefBitText = QStringLiteral("M0");
        Main().DefPlcPort = 1;
        Main().DefPlcStation = 7;
    }
    TInput* MakeInput()
    {
        auto* v = dynamic_cast<TInput*>(Page->AddObj(23, 40, 20));
        EXPECT_TRUE(v);
        if (v) {
            Held(*v);
            v->BmpRePaint();
        }
        return v;
    }
    // The object's record as its page stores it.
    QByteArray Rec(TKivObj& o)
    {
        QByteArray rec;
        EXPECT_GT(TObjRecWriters::Write(*Page, o, rec), 0);
        return rec;
    }
};

}

TEST_P(InputRowsAsUserSet, AnEditChangesItsOwnRowAlone)
{
    const TRowEdit& e = GetParam();
    TInput* twin = MakeInput();
    TInput* input = MakeInput();
    ASSERT_TRUE(twin && input);
    Page->PgBtnKeyUsed.fill(0);
    Page->PgBtnKeyUsed[4] = 1;
    Page->SelList = {input};
    Page->CurObj = input;

    TDlgProp d(&Main(), Page);
    d.resize(346, 760);
    d.show();
    InspectorSeam::Run(InspectorSeam::ShowObj, *Page, input);
    ASSERT_EQ(d.ShownObj, input);
    TPropGrid& g = d.Grid();
    ASSERT_GT(g.Items.size(), size_t(e.Row));
    // Shown without a change.
    ASSERT_EQ(Rec(*input).toHex(' ').toStdString(), Rec(*twin).toHex(' ').toStdString());

    const auto at = std::find(g.VisItems.begin(), g.VisItems.end(), g.Items[size_t(e.Row)].get());
    ASSERT_NE(at, g.VisItems.end()) << "row " << e.Row << " is not shown";
    const int vis = int(at - g.VisItems.begin());
    g.SetCurrent(1, vis);
    if (e.Choice >= 0) {
        d.ChoiceTaken(e.Choice);
    } else {
        const QRect cell = g.CellRect(1, vis - g.TopRow);
        ASSERT_TRUE(cell.isValid());
        d.GridMouseDown(Qt::LeftButton, cell.topLeft() + QPoint(4, 4));
        d.GridMouseUp(cell.topLeft() + QPoint(4, 4));
        ASSERT_FALSE(d.EdtTxt()->isHidden());
        d.EdtTxt()->setText(QString::fromLatin1(e.Text));
        d.EdtTxtEnter();
        d.EdtTxtExit();
    }

    e.Sets(*twin, Main().DefPlcPort, Main().DefPlcStation);
    EXPECT_EQ(Rec(*input).toHex(' ').toStdString(), Rec(*twin).toHex(' ').toStdString());
    EXPECT_EQ(input->UserLevel, twin->UserLevel);
}

INSTANTIATE_TEST_SUITE_P(Rows, InputRowsAsUserSet, ::testing::Values(
    TRowEdit{"X", 1, -1, "30", [](TInput& v, quint8, quint8) { v.Left = Screen(30, v.DotWidth, v.ObjSize); }},
    TRowEdit{"Y", 2, -1, "12", [](TInput& v, quint8, quint8) { v.Top = Screen(12, v.DotHeight, v.ObjSize); }},
    TRowEdit{"Width", 3, -1, "40", [](TInput& v, quint8, quint8) { v.SetWidth(Screen(40, v.DotWidth, v.ObjSize)); }},
    TRowEdit{"Height", 4, -1, "20",
             [](TInput& v, quint8, quint8) { v.SetHeight(Screen(20, v.DotHeight, v.ObjSize)); }},
    TRowEdit{"WriteAddress", 6, -1, "D200",
             [](TInput& v, quint8, quint8) {
                 v.WrAddr = 0x40C8;
                 v.WrBit = 0;
             }},
    TRowEdit{"WritePort", 7, 0, nullptr, [](TInput& v, quint8, quint8) { v.WrPort = 0; }},
    TRowEdit{"WriteStation", 8, -1, "12", [](TInput& v, quint8, quint8) { v.WrStation = 12; }},
    // Reading switched off: the read device goes, with the default port and station.
    TRowEdit{"ReadOff", 9, 0, nullptr,
             [](TInput& v, quint8 port, quint8 station) {
                 v.RdOn = 0;
                 v.RdAddr = -1;
                 v.RdBit = 0;
                 v.RdPort = port;
                 v.RdStation = station;
             }},
    TRowEdit{"ReadAddress", 11, -1, "D7",
             [](TInput& v, quint8, quint8) {
                 v.RdAddr = 0x4007;
                 v.RdBit = 0;
             }},
    TRowEdit{"ReadPort", 12, 1, nullptr, [](TInput& v, quint8, quint8) { v.RdPort = 1; }},
    TRowEdit{"ReadStation", 13, -1, "8", [](TInput& v, quint8, quint8) { v.RdStation = 8; }},
    TRowEdit{"NotifyOff", 14, 0, nullptr,
             [](TInput& v, quint8 port, quint8 station) {
                 v.CallOn = 0;
                 v.CallAddr = -1;
                 v.CallBit = 0;
                 v.CallPort = port;
                 v.CallStation = station;
             }},
    TRowEdit{"NotifyAddress", 16, -1, "M9", [](TInput& v, quint8, quint8) { v.CallAddr = 0x809; }},
    TRowEdit{"NotifyPort", 17, 0, nullptr, [](TInput& v, quint8, quint8) { v.CallPort = 0; }},
    TRowEdit{"NotifyStation", 18, -1, "6", [](TInput& v, quint8, quint8) { v.CallStation = 6; }},
    TRowEdit{"NotifyWhen", 19, 0, nullptr, [](TInput& v, quint8, quint8) { v.CallMode = 0x10; }},
    TRowEdit{"NotifyWhat", 20, 0, nullptr, [](TInput& v, quint8, quint8) { v.CallMode = 0x01; }},
    TRowEdit{"KeyOff", 21, 0, nullptr, [](TInput& v, quint8, quint8) { v.FunKey = 255; }},
    TRowEdit{"Key", 22, 6, nullptr, [](TInput& v, quint8, quint8) { v.FunKey = 6; }},
    TRowEdit{"LevelNone", 23, 0, nullptr, [](TInput& v, quint8, quint8) { v.UserLevel = 0; }},
    // A level no password grants is refused, as the dialog refuses it: the held level stays.
    TRowEdit{"LevelNotGranted", 23, 2, nullptr, [](TInput&, quint8, quint8) {}},
    TRowEdit{"Frame", 24, 0, nullptr, [](TInput& v, quint8, quint8) { v.SetObjFrame(0); }},
    TRowEdit{"Font", 25, 2, nullptr, [](TInput& v, quint8, quint8) { v.FontSet(2); }},
    TRowEdit{"HorizontalPlace", 26, 2, nullptr, [](TInput& v, quint8, quint8) { v.HPos = 2; }},
    TRowEdit{"VerticalPlace", 27, 2, nullptr, [](TInput& v, quint8, quint8) { v.VPos = 2; }},
    // A new value type or length starts from its default digits and its full range.
    TRowEdit{"ValueType", 28, 0, nullptr,
             [](TInput& v, quint8, quint8) {
                 v.ValType = 0;
                 v.IntNum = 5;
                 v.MaxVal = 0xFFFF;
                 v.MinVal = 0;
             }},
    TRowEdit{"ValueLength", 29, 1, nullptr,
             [](TInput& v, quint8, quint8) {
                 v.ValLen = 1;
                 v.IntNum = 10;
                 v.MaxVal = 0x7FFFFFFF;
                 v.MinVal = 0x80000000;
             }},
    TRowEdit{"IntegerDigits", 30, -1, "3", [](TInput& v, quint8, quint8) { v.IntNum = 3; }},
    TRowEdit{"DecimalDigits", 31, -1, "0", [](TInput& v, quint8, quint8) { v.DecNum = 0; }},
    TRowEdit{"Maximum", 32, -1, "500", [](TInput& v, quint8, quint8) { v.MaxVal = 500; }},
    TRowEdit{"Minimum", 33, -1, "-50", [](TInput& v, quint8, quint8) { v.MinVal = quint32(-50); }}),
    [](const auto& info) { return std::string(info.param.Name); });
