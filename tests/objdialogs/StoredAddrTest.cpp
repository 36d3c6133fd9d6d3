// Every object's dialog and inspector show the address its record stores, in each form a
// record can hold it, and OK without a change gives the record back byte for byte.
#include "inspector/TDlgProp.h"

#include "KivObj/TPropGrid.h"
#include "pages/TInspectorSeam.h"
#include "pages/TObjRecWriters.h"
#include "pages/TObjRefs.h"
#include "pickers/DlgNames.h"
#include "platform/AppFolders.h"
#include "support/pages/PageFixture.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// One stored form of the first reference on one driver: its number, bit, flags, port and
// station, and the text dialog and inspector show for it. Bit and word forms differ where
// the driver's devices do. FromText: the number and bit are what the driver makes of the
// text.
constexpr qint32 FromText = -2;
struct TStoredForm {
    const char* Name;
    int Drv;
    qint32 WordAddr;
    const char* WordText;
    qint32 BitAddr;
    const char* BitText;
    quint8 Bit;  // of the bit form
    quint8 NameFlag;
    quint8 MemFlag;
    quint8 Port;
    quint8 Station;
};

const TStoredForm Forms[] = {
    // Driver 3 (X, Y octal bits from 0 and 0x100, M bits from 0x800, D words from 0x4000).
    {"named", 3, 0x412C, "D300", 0x805, "M5", 0, 1, 0, 0, 1},
    {"raw, name flag clear", 3, 0x1234, "$1234", 0x1234, "$1234", 0, 0, 0, 0, 1},
    // A number no device of the driver holds, stored with the name flag.
    {"raw, no device names it", 3, 0x200, "$200", 0x3000, "$3000", 0, 1, 0, 0, 1},
    // The raw form has no bit of its own: a stored one follows a ".".
    {"raw with a bit", 3, 0x200, "$200", 0x3000, "$3000.3", 3, 1, 0, 0, 1},
    {"raw with a bit, name flag clear", 3, 0x1234, "$1234", 0x1234, "$1234.15", 15, 0, 0, 0, 1},
    {"panel memory", 3, 0x30005, "@V5", 7, "@B7", 0, 1, 1, 0, 1},
    {"raw panel memory", 3, 0x30005, "$30005", 7, "$7", 0, 0, 1, 0, 1},
    {"port and station", 3, 0x412C, "D300", 0x805, "M5", 0, 1, 0, 1, 7},
    // Driver 12: bits of data words after ".", bits packed sixteen to a word.
    {"bit of a word", 12, FromText, "DM50", FromText, "D100.3", 0, 1, 0, 0, 1},
    {"packed bit", 12, FromText, "D7", FromText, "M21", 0, 1, 0, 0, 1},
    // Driver 96: the station inside the text, implied when it is the device's own; named
    // bits and sub-fields.
    {"station prefix", 96, FromText, "P5:10", FromText, "S70:3/RV", 0, 1, 0, 0, 1},
    {"implied station", 96, FromText, "P:10", FromText, "C:2/HL", 0, 1, 0, 1, 3},
    {"station and sub-field", 96, FromText, "P64:99.MIN", FromText, "S31:15/7", 0, 1, 0, 0, 1},
    // Station 0 is no station a text can name: the raw form keeps it.
    {"station 0", 96, 0x00010A00, "$10A00", 0x00020300, "$20300.1", 1, 1, 0, 0, 1},
    {"raw on the drive network", 96, 0x01090000, "$1090000", 0x01090000, "$1090000.2", 2, 1, 0, 0, 1},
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
        Main().resize(900, 700);
        Page = OpenPage(AddPage({}));
        Page->FormActivate(Page);
    }

    void UseDriver(int drv)
    {
        DevInfo->LoadDevTable(drv);
        Main().PlcType = drv;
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
        const QString text = QLatin1String(bit ? f.BitText : f.WordText);
        const qint32 addr = bit ? f.BitAddr : f.WordAddr;
        *r.Addr = addr != FromText ? addr : DevInfo->DevTxtToAddr(text, bit ? 0 : 16, f.MemFlag, f.NameFlag);
        EXPECT_NE(*r.Addr, -1) << text.toStdString();
        *r.Name = f.NameFlag;
        if (r.Mem)
            *r.Mem = f.MemFlag;
        if (r.Bit)
            *r.Bit = !bit ? 0 : addr != FromText ? f.Bit : DevInfo->GetDevBit(text, f.NameFlag, f.MemFlag);
        if (r.Port)
            *r.Port = f.Port;
        if (r.Station)
            *r.Station = f.Station;
        Page->FixLoadedObj(*o);  // the texts, as a page read from its block has them
        Page->SelList = {o};
        Page->CurObj = o;
        return o;
    }

    // The object's record as its page stores it.
    QByteArray Record(TKivObj& o)
    {
        QByteArray rec;
        EXPECT_GT(TObjRecWriters::Write(*Page, o, rec), 0);
        return rec;
    }

    THmPage* Page = nullptr;
};

}

TEST_F(StoredAddr, DialogAndInspectorShowItAndOkKeepsTheRecord)
{
    for (const TStoredForm& f : Forms) {
        UseDriver(f.Drv);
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
            Page->FreeObjList();  // the page's object limit stays far
        }
    }
}

// A raw text checks and converts to its number and the bit after its "."; anything else
// after the "." is refused, not read as some other bit.
TEST(StoredAddrRaw, TheBitAfterTheDotIsKeptOrTheTextRefused)
{
    TDeviceInfo dev;
    dev.LoadHmiModel(AppFolders::FindNoCase(AppFolders::AppDir(), QStringLiteral("HMI/HMI.hmi")), 7, 0);
    dev.LoadDevTable(3);
    struct Case {
        const char* text;
        bool mem;
        bool ok;
        qint32 addr;
        int bit;
    };
    const Case cases[] = {
        {"$200", false, true, 0x200, 0},      {"$200.3", false, true, 0x200, 3},
        {" $1a.255 ", false, true, 0x1A, 255}, {"$7.1", true, true, 7, 1},
        {"$200.", false, false, 0, 0},         // no bit after the dot
        {"$200.256", false, false, 0, 0},      // more than a byte holds
        {"$200.X", false, false, 0, 0},        {"$200.3.1", false, false, 0, 0},
        {"$2000.1", true, false, 0, 0},        // past the panel's bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString t = QLatin1String(c.text);
        for (bool name : {false, true}) {
            ASSERT_EQ(DlgDev::DevAddrCheck(dev, t, 0, 0, name, c.mem), c.ok);
            if (!c.ok)
                continue;
            const quint8 bit = DlgDev::GetDevBit(dev, t, name, c.mem);
            EXPECT_EQ(bit, c.bit);
            EXPECT_EQ(DlgDev::DevTxtToAddr(dev, t, 0, bit, name, c.mem), c.addr);
            if (!name) {
                EXPECT_EQ(DlgDev::StoredAddrTxt(dev, c.addr, 0, 0, bit, name, c.mem), t.trimmed().toUpper());
            }
        }
    }
}
