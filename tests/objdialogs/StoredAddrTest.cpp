// Every object's dialog and inspector show the address its record stores, in each form a
// record can hold it, and OK without a change gives the record back byte for byte.
#include "inspector/TDlgProp.h"

#include "KivObj/TPropGrid.h"
#include "pages/TInspectorSeam.h"
#include "pages/TObjRefs.h"
#include "support/pages/PageFixture.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// One stored form of the first reference: its number, flags, port and station, and the
// text dialog and inspector show for it. Bit and word forms differ where the driver's
// devices do.
struct TStoredForm {
    const char* Name;
    qint32 WordAddr;
    const char* WordText;
    qint32 BitAddr;
    const char* BitText;
    quint8 NameFlag;
    quint8 MemFlag;
    quint8 Port;
    quint8 Station;
};

// Driver 3 (X, Y octal bits from 0 and 0x100, M bits from 0x800, D words from 0x4000).
const TStoredForm Forms[] = {
    {"named", 0x412C, "D300", 0x805, "M5", 1, 0, 0, 1},
    {"raw, name flag clear", 0x1234, "$1234", 0x1234, "$1234", 0, 0, 0, 1},
    // A number no device of the driver holds, stored with the name flag.
    {"raw, no device names it", 0x200, "$200", 0x3000, "$3000", 1, 0, 0, 1},
    {"panel memory", 0x30005, "@V5", 7, "@B7", 1, 1, 0, 1},
    {"port and station", 0x412C, "D300", 0x805, "M5", 1, 0, 1, 7},
};

// The object types with a device reference, and the name of their address edit.
struct TTypeRow {
    TKivObjType Type;
    const char* AddrEdit;
};
const TTypeRow Types[] = {
    {22, "DevRefTxt"}, {2, "DevRefTxt"},  {3, "DevRefTxt"},   {4, "DevRefTxt"},  {6, "DevRefTxt"},
    {8, "DevRefTxt"},  {9, "DevRefTxt"},  {12, "DevRefTxt"},  {13, "DevWritTxt"}, {14, "DevRefTxt"},
    {16, "DevRefTxt"}, {18, "DevRefTxt"}, {23, "DevWriteTxt"},
};

QPushButton* OkButton(QDialog& d)
{
    for (const char* name : {"OkBtn", "ValStOK", "DevStOK", "BtnOk"})
        if (auto* ok = d.findChild<QPushButton*>(QLatin1String(name)))
            return ok;
    return nullptr;
}

class StoredAddr : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        DevInfo->LoadDevTable(3);
        Main().PlcType = 3;
        Main().resize(900, 700);
        Page = OpenPage(AddPage({}));
        Page->FormActivate(Page);
    }

    TKivObj* Make(const TTypeRow& t, const TStoredForm& f)
    {
        TKivObj* o = Page->AddObj(t.Type, 40, 20);
        if (!o)
            return nullptr;
        const TObjRefs::TRef r = TObjRefs::Of(*o)[0];
        if (!r.Exists())
            return nullptr;
        const bool bit = TObjRefs::FirstKind(*o) == 0;
        *r.Addr = bit ? f.BitAddr : f.WordAddr;
        *r.Name = f.NameFlag;
        if (r.Mem)
            *r.Mem = f.MemFlag;
        if (r.Bit)
            *r.Bit = 0;
        if (r.Port)
            *r.Port = f.Port;
        if (r.Station)
            *r.Station = f.Station;
        Page->FixLoadedObj(*o);  // the texts, as a page read from its block has them
        Page->SelList = {o};
        Page->CurObj = o;
        return o;
    }

    static QByteArray Record(TKivObj& o)
    {
        QByteArray rec;
        o.ObjDataChx(rec, 0);
        return rec;
    }

    THmPage* Page = nullptr;
};

}

TEST_F(StoredAddr, DialogAndInspectorShowItAndOkKeepsTheRecord)
{
    for (const TStoredForm& f : Forms) {
        for (const TTypeRow& t : Types) {
            SCOPED_TRACE(testing::Message() << f.Name << ", type " << int(t.Type));
            TKivObj* o = Make(t, f);
            ASSERT_TRUE(o);
            const bool bit = TObjRefs::FirstKind(*o) == 0;
            const QString want = QLatin1String(bit ? f.BitText : f.WordText);
            const QByteArray before = Record(*o);
            Messages.clear();

            QString shown;
            bool pressed = false;
            UiSeams::SetExecHook([&](QDialog& d) {
                d.show();
                if (auto* e = d.findChild<QLineEdit*>(QLatin1String(t.AddrEdit)))
                    shown = e->text();
                if (QPushButton* ok = OkButton(d)) {
                    ok->click();
                    pressed = true;
                }
                return d.result();
            });
            Page->OpenObjDlg(o);
            EXPECT_TRUE(pressed);
            EXPECT_EQ(shown, want);
            EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
            ASSERT_EQ(Page->CurObj, o);
            EXPECT_EQ(Record(*o).toHex(' ').toStdString(), before.toHex(' ').toStdString());

            // The inspector shows the same text, and applying its rows unchanged keeps the record.
            {
                TDlgProp d(&Main(), Page);
                d.resize(346, 600);
                d.show();
                InspectorSeam::Run(InspectorSeam::ShowObj, *Page, o);
                ASSERT_EQ(d.ShownObj, o);
                QStringList texts;
                for (const auto& item : d.Grid().Items)
                    texts << item->GetText();
                EXPECT_TRUE(texts.contains(want)) << texts.join(u'|').toStdString();
                d.GridToObj();
                EXPECT_EQ(Record(*o).toHex(' ').toStdString(), before.toHex(' ').toStdString());
            }
            Page->SelList.clear();
            Page->CurObj = nullptr;
        }
    }
}
