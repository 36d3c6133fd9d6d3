// Addresses the driver has no name for, stored as the user set them (shown in the raw "$"
// form): copy and paste on the page and on another page, the whole page copied and pasted,
// multiple copy with and without counting the addresses up, and the undo of each give back
// the source's record byte for byte. Only a missing address gets a default device.
#include "KivObj/KivObj.h"
#include "devices/TDeviceInfo.h"
#include "pages/TFrmMultiCopy.h"
#include "pages/TObjRecWriters.h"
#include "pages/TObjRefs.h"
#include "support/pages/PageFixture.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

struct TRawCase {
    const char* Name;
    TKivObjType Type;
    qint32 Addr;
    quint8 Bit, Station, Port, NameFlag;
    int Refs;  // how many of the object's references hold the address
};

std::ostream& operator<<(std::ostream& os, const TRawCase& c)
{
    return os << c.Name;
}

// The object's record as its page stores it.
QByteArray Rec(TKivObj& o)
{
    QByteArray rec;
    const auto* page = qobject_cast<THmPage*>(o.Parent);
    EXPECT_TRUE(page);
    if (page) {
        EXPECT_GT(TObjRecWriters::Write(*page, o, rec), 0);
    }
    return rec;
}

// The record of a copy with the source's place: copies lie elsewhere (each record starts
// with type, length and the rectangle's left, top, right and bottom in panel pixels), and
// the copy's size is the source's.
QByteArray RecAt(TKivObj& copy, const QByteArray& src)
{
    QByteArray rec = Rec(copy);
    if (rec.size() < 12 || src.size() < 12)
        return rec;
    auto u16 = [](const QByteArray& r, int at) { return int(quint8(r[at])) << 8 | quint8(r[at + 1]); };
    EXPECT_EQ(u16(rec, 8) - u16(rec, 4), u16(src, 8) - u16(src, 4)) << "width";
    EXPECT_EQ(u16(rec, 10) - u16(rec, 6), u16(src, 10) - u16(src, 6)) << "height";
    rec.replace(4, 8, src.mid(4, 8));
    return rec;
}

std::string Hex(const QByteArray& a)
{
    return a.toHex(' ').toStdString();
}

class RawAddrAsUserSet : public PageTest, public ::testing::WithParamInterface<TRawCase> {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // A controller with names for most numbers: X, Y, M, S, T, C and D.
        DevInfo->LoadHmiList(AppFolders::DataFile("HMI\\HMI.hmi"));
        ASSERT_EQ(DevInfo->LoadDevTable(3), TDeviceInfo::TLoadResult::Ok);
        DevInfo->DefWordAddr = 0x4064;
        DevInfo->DefWordText = QStringLiteral("D100");
        DevInfo->DefBitAddr = 0x800;
        DevInfo->DefBitText = QStringLiteral("M0");
        QGuiApplication::clipboard()->clear();
        A = AddPage({});
        B = AddPage({});
        Page = OpenPage(A);
        Other = OpenPage(B);
        Page->FormActivate(Page);
        Main().Modified = true;
    }
    void SelectOnly(THmPage& p, TKivObj* o)
    {
        for (const auto& x : *p.ObjList)
            x->SetSelected(false);
        p.SelList = {o};
        o->SetSelected(true);
        p.CurObj = o;
    }
    static TKivObj* Obj(THmPage& p, int i) { return (*p.ObjList)[size_t(i)].get(); }

    // The source object with the case's address in its references.
    TKivObj* MakeSource(const TRawCase& c)
    {
        TKivObj* o = Page->AddObj(c.Type, 16, 8);
        EXPECT_TRUE(o);
        if (!o)
            return nullptr;
        const std::array<TObjRefs::TRef, 3> refs = TObjRefs::Of(*o);
        for (int i = 0; i < c.Refs; ++i) {
            const TObjRefs::TRef& r = refs[size_t(i)];
            EXPECT_TRUE(r.Exists()) << i;
            if (!r.Exists())
                continue;
            // Each reference a number apart, all of them without a name.
            *r.Addr = c.Addr + i * 0x10;
            if (r.Bit)
                *r.Bit = c.Bit;
            if (r.Station)
                *r.Station = quint8(c.Station + i);
            if (r.Port)
                *r.Port = c.Port;
            if (r.Name)
                *r.Name = c.NameFlag;
            if (r.Mem)
                *r.Mem = 0;
            if (r.Used)
                *r.Used = 1;
        }
        SelectOnly(*Page, o);
        return o;
    }
    // Every object of page p from the given one on is the source again, byte for byte, and
    // shows its addresses as the source did (texts).
    void ExpectCopies(THmPage& p, int from, const QByteArray& src, const QStringList& texts, const char* step)
    {
        SCOPED_TRACE(step);
        ASSERT_GT(p.ObjCount(), from);
        for (int k = from; k < p.ObjCount(); ++k) {
            TKivObj& copy = *Obj(p, k);
            EXPECT_EQ(Hex(RecAt(copy, src)), Hex(src)) << "object " << k;
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(TObjRefs::Text(copy, i, *DevInfo), texts[i]) << "object " << k << " reference " << i;
                const TObjRefs::TRef r = TObjRefs::Of(copy)[size_t(i)];
                if (r.Exists() && r.Txt && i == 0) {
                    EXPECT_EQ(*r.Txt, texts[i]) << "object " << k;
                }
            }
        }
    }
    // Undo takes the copies away; the source stays as it was.
    void UndoTo(THmPage& p, int count, const QByteArray& src)
    {
        p.PopUndoClick(&p);
        ASSERT_EQ(p.ObjCount(), count);
        if (count > 0) {
            EXPECT_EQ(Hex(Rec(*Obj(p, 0))), Hex(src)) << "after undo";
        }
    }

    int A = 0, B = 0;
    THmPage* Page = nullptr;
    THmPage* Other = nullptr;
};

}

TEST_P(RawAddrAsUserSet, CopiesKeepEveryStoredByte)
{
    const TRawCase& c = GetParam();
    TKivObj* o = MakeSource(c);
    ASSERT_TRUE(o);
    const QByteArray src = Rec(*o);
    // The source shows its raw number. (A page that is left may read its objects anew: the
    // source is found again by its place in the page.)
    QStringList texts;
    for (int i = 0; i < 3; ++i)
        texts << TObjRefs::Text(*o, i, *DevInfo);
    EXPECT_TRUE(texts[0].startsWith(u'$')) << texts[0].toStdString();

    // Copy and paste on the same page, and its undo.
    Page->PopCopyClick(Page);
    Page->PopPasteClick(Page);
    ExpectCopies(*Page, 1, src, texts, "paste");
    UndoTo(*Page, 1, src);

    // Pasted on another page, and its undo.
    Other->FormActivate(Other);
    Other->PopPasteClick(Other);
    ExpectCopies(*Other, 0, src, texts, "paste on another page");
    UndoTo(*Other, 0, src);

    // The whole page copied and pasted, with a page alarm on the same kind of address;
    // and its undo.
    Page->FormActivate(Page);
    TSysRespRec& alarm = Page->PgAlarm[0];
    alarm.Addr = c.Addr;
    alarm.NameFlag = c.NameFlag;
    alarm.MemFlag = 0;
    alarm.Station = c.Station;
    alarm.Port = c.Port;
    alarm.Bit = c.Bit;
    alarm.CmpByte = 0x10;
    alarm.CmpVal = 5;
    const TSysRespRec alarmSet = alarm;
    Page->MmCopyAllClick(Page);
    Other->FormActivate(Other);
    Other->MmPasteAllClick(Other);
    ExpectCopies(*Other, 0, src, texts, "whole page");
    EXPECT_EQ(Other->PgAlarm[0], alarmSet);
    UndoTo(*Other, 0, src);
    EXPECT_EQ(Other->PgAlarm[0].Addr, -1);

    // Multiple copy, without and with counting the addresses up; each run is undone at once.
    Page->FormActivate(Page);
    o = Obj(*Page, 0);
    SelectOnly(*Page, o);
    TMultiCopy::TSet s;
    s.Addr = false;
    ASSERT_EQ(TMultiCopy::Run(*Page, s), 3);
    ExpectCopies(*Page, 1, src, texts, "multiple copy");
    UndoTo(*Page, 1, src);

    // Counting up: each copy's addresses are the next ones as the device model steps them
    // (a number no range holds stays); all else is the source's.
    o = Obj(*Page, 0);
    SelectOnly(*Page, o);
    s.Addr = true;
    ASSERT_EQ(TMultiCopy::Run(*Page, s), 3);
    const std::array<TObjRefs::TRef, 3> from = TObjRefs::Of(*o);
    int k = 1;
    for (int i = 0; i < s.H; ++i)
        for (int j = 0; j < s.V; ++j) {
            if (i == 0 && j == 0)
                continue;
            const int n = TMultiCopy::AddrStep(i, j, s.H, s.V, s.Order);
            TKivObj& copy = *Obj(*Page, k++);
            const std::array<TObjRefs::TRef, 3> to = TObjRefs::Of(copy);
            for (int r = 0; r < c.Refs; ++r) {
                const TObjRefs::TRef& a = from[size_t(r)];
                const TObjRefs::TRef& b = to[size_t(r)];
                const int kind = TObjRefs::Kind(*o, r);
                int bit = a.Bit ? *a.Bit : 0;
                qint32 want = *a.Addr;
                for (int step = 0; step < n; ++step)
                    want = DevInfo->NextDevAddr(want, kind, false, c.NameFlag != 0, bit, TObjRefs::ValLen(*o));
                EXPECT_EQ(*b.Addr, want) << "copy " << n << " reference " << r;
                if (b.Bit) {
                    EXPECT_EQ(int(*b.Bit), bit) << "copy " << n << " reference " << r;
                }
                EXPECT_EQ(*b.Txt,
                          DevInfo->StoredAddrTxt(want, kind, false, c.NameFlag != 0, bit, TObjRefs::ValLen(*o)));
                *b.Addr = *a.Addr;
                if (b.Bit)
                    *b.Bit = *a.Bit;
                *b.Txt = texts[r];
            }
        }
    ExpectCopies(*Page, 1, src, texts, "multiple copy counting up, addresses set back");
    UndoTo(*Page, 1, src);
}

INSTANTIATE_TEST_SUITE_P(Table, RawAddrAsUserSet, ::testing::Values(
    TRawCase{"display_word_200", 22, 0x200, 0, 1, 0, 1, 1},
    TRawCase{"display_word_bit_station_port", 22, 0x3000, 3, 7, 1, 1, 1},
    TRawCase{"clock_120", 16, 0x700, 0, 2, 1, 1, 1},
    TRawCase{"device_lamp_bit_300", 3, 0x300, 5, 1, 0, 1, 1},
    TRawCase{"lamp_1A00", 18, 0x61A00, 0, 3, 1, 1, 1},
    // The name flag clear: the raw form though the driver names the number (S512).
    TRawCase{"lamp_name_flag_clear", 18, 0x1A00, 2, 1, 0, 0, 1},
    TRawCase{"numeric_input_three_refs", 23, 0x600, 0, 4, 1, 1, 3},
    TRawCase{"button_three_refs", 13, 0x680, 1, 5, 0, 1, 3},
    TRawCase{"high_number", 22, 0x12345678, 0, 255, 1, 1, 1}),
    [](const auto& info) { return std::string(info.param.Name); });
