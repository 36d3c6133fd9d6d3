// Every object dialog opened on an odd but valid stored record and closed with OK, nothing
// edited, gives the record back byte for byte: what the user did not touch stays as read.
#include "KivObj/TKivBtnBase.h"
#include "KivObj/TKivGetValBase.h"
#include "pages/TObjDlgMakers.h"
#include "pages/TObjRecWriters.h"
#include "pages/TObjRefs.h"
#include "support/pages/PageFixture.h"

#include <QPushButton>

#include <functional>

namespace {

// One stored form of every device reference of an object, given by number or by the text
// the driver makes it from, with what else the record holds that the dialog shows.
struct TStoredRec {
    const char* Name;
    int Drv;
    // Bit references, then word references: number (-1: from the text), bit, text.
    qint32 BitAddr;
    quint8 Bit;
    const char* BitText;
    qint32 WordAddr;
    quint8 WordBit;
    const char* WordText;
    quint8 NameFlag;
    quint8 MemFlag;
    // Fields besides the references.
    std::function<void(TKivObj&)> More;
    // The dialog may refuse its own OK on this record (a refusal keeps it whole as well).
    bool MayRefuse = false;
};

void KindAboveList(TKivObj& o)
{
    if (auto* b = dynamic_cast<TKivBtnBase*>(&o))
        b->BtnKind = 14;  // recipe write/read: the model's list stops at 12
}

void LevelNoPasswordCarries(TKivObj& o)
{
    if (auto* b = dynamic_cast<TKivBtnBase*>(&o))
        b->UserLevel = 3;
    if (auto* v = dynamic_cast<TKivGetValBase*>(&o))
        v->UserLevel = 3;
}

void LimitsAtTheDigitsEdge(TKivObj& o)
{
    if (auto* v = dynamic_cast<TKivGetValBase*>(&o)) {
        v->ValType = 1;
        v->ValLen = 1;
        v->IntNum = 6;
        v->DecNum = 2;
        v->MaxVal = 99999999;
        v->MinVal = quint32(-9999999);
    }
}

const TStoredRec Corpus[] = {
    // Driver 3: X, Y octal bits from 0 and 0x100, M bits from 0x800, D words from 0x4000.
    {"a bit counted into a word address", 3, 16, 3, nullptr, 0x412C, 5, nullptr, 1, 0, {}},
    {"an M bit at its first word", 3, 0x800, 3, nullptr, 0x4000, 15, nullptr, 1, 0, {}},
    {"raw, no device names it", 3, 0x3000, 0, nullptr, 0x200, 0, nullptr, 1, 0, {}},
    {"raw with a bit, name flag clear", 3, 0x1234, 15, nullptr, 0x1234, 0, nullptr, 0, 0, {}},
    {"panel memory", 3, -1, 0, "@B33", -1, 0, "@V76", 1, 1, {}},
    {"raw panel memory", 3, 7, 0, nullptr, 0x30005, 0, nullptr, 0, 1, {}},
    {"a kind above the model's list", 3, 0x805, 0, nullptr, 0x412C, 0, nullptr, 1, 0, KindAboveList, true},
    {"a level no password carries", 3, 0x805, 0, nullptr, 0x412C, 0, nullptr, 1, 0, LevelNoPasswordCarries, true},
    {"limits at the digits' edge", 3, 0x805, 0, nullptr, 0x412C, 0, nullptr, 1, 0, LimitsAtTheDigitsEdge},
    // Driver 12: bits of data words after ".".
    {"bit of a word", 12, -1, 0, "D100.3", -1, 0, "DM50", 1, 0, {}},
};

QPushButton* OkButton(QDialog& d)
{
    for (const char* name : {"OkBtn", "ValStOK", "DevStOK", "BtnOk", "OKBtn", "Button1"})
        if (auto* ok = d.findChild<QPushButton*>(QLatin1String(name)))
            return ok;
    return nullptr;
}

class ReadAsStored : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        Main().resize(900, 700);
        Page = OpenPage(AddPage({}));
        Page->FormActivate(Page);
    }

    void Store(const TObjRefs::TRef& r, bool bit, const TStoredRec& c)
    {
        const char* text = bit ? c.BitText : c.WordText;
        qint32 addr = bit ? c.BitAddr : c.WordAddr;
        quint8 b = bit ? c.Bit : c.WordBit;
        if (text) {
            const QString t = QLatin1String(text);
            b = DevInfo->GetDevBit(t, c.NameFlag, c.MemFlag);
            addr = DevInfo->DevTxtToAddr(t, bit ? 0 : 16, c.MemFlag, c.NameFlag, b);
            EXPECT_NE(addr, -1) << text;
        }
        *r.Addr = addr;
        *r.Name = c.NameFlag;
        if (r.Mem)
            *r.Mem = c.MemFlag;
        if (r.Bit)
            *r.Bit = b;
        if (r.Used)
            *r.Used = 1;
    }

    TKivObj* Make(TKivObjType type, const TStoredRec& c)
    {
        TKivObj* o = Page->AddObj(type, 40, 20);
        if (!o)
            return nullptr;
        if (c.More)
            c.More(*o);
        const auto refs = TObjRefs::Of(*o);
        for (int i = 0; i < 3; ++i)
            if (refs[size_t(i)].Exists())
                Store(refs[size_t(i)], TObjRefs::Kind(*o, i) == 0, c);
        Page->FixLoadedObj(*o);  // the texts, as a page read from its block has them
        Page->SelList = {o};
        Page->CurObj = o;
        return o;
    }

    QByteArray Record(TKivObj& o)
    {
        QByteArray rec;
        EXPECT_GT(TObjRecWriters::Write(*Page, o, rec), 0);
        return rec;
    }

    THmPage* Page = nullptr;
};

}

TEST_F(ReadAsStored, EveryObjectDialogsOkWithoutAnEditKeepsTheRecord)
{
    // Every type a double click opens a dialog for, but the rectangular meter, stored as
    // the round one, and the older numeric input, which its OK replaces by the current one.
    std::vector<TKivObjType> types;
    for (int t = 0; t < 64; ++t)
        if (const TObjDlgRow* row = TObjDlgMakers::Row(TKivObjType(t));
            row && row->Dlg != TObjDlg::None && t != 10 && t != 20)
            types.push_back(TKivObjType(t));
    ASSERT_GE(types.size(), 16u);
    for (const TStoredRec& c : Corpus) {
        DevInfo->LoadDevTable(c.Drv);
        Main().PlcType = c.Drv;
        for (const TKivObjType t : types) {
            SCOPED_TRACE(testing::Message() << c.Name << ", type " << int(t));
            TKivObj* o = Make(t, c);
            ASSERT_TRUE(o);
            const QByteArray before = Record(*o);
            Messages.clear();
            bool pressed = false;
            UiSeams::SetExecHook([&](QDialog& d) {
                d.show();
                if (QPushButton* ok = OkButton(d)) {
                    ok->click();
                    pressed = true;
                }
                return d.result();
            });
            Page->OpenObjDlg(o);
            EXPECT_TRUE(pressed);
            if (!c.MayRefuse)
                EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
            ASSERT_EQ(Page->CurObj, o);
            EXPECT_EQ(Record(*o).toHex(' ').toStdString(), before.toHex(' ').toStdString());
            Page->FreeObjList();
        }
    }
}
