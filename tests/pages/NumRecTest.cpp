#include "support/pages/ObjRecFixture.h"

#include "KivObj/TKivGetOPVal.h"
#include "KivObj/TKivGetVal.h"
#include "KivObj/TKivOPVal.h"
#include "KivObj/TKivVal.h"

#include <bit>

namespace {
using namespace PageBlocks;

// Two operations: add the controller word 0x123 at port 1, station 2 (12 bytes), then
// multiply by the constant 10 (10 bytes).
void TwoOps(TOpList& l)
{
    l.OpCount = 2;
    l.OpCode[0] = TOpList::OpAdd;
    l.OpEntry[0] = OPStruct{1, 0, 0, 1, 2, 0x123};
    l.OpCode[1] = TOpList::OpMul;
    l.OpEntry[1] = OPStruct{1, 2, 0, 0, 0, 10};
}
constexpr int TwoOpsLen = 22;

void SetDisplay(TKivValBase& d)
{
    d.RdAddr = 0x1234;
    d.RdNameFlag = 0;
    d.RdMemFlag = 1;
    d.RdStation = 9;
    d.RdPort = 1;
    d.RdBit = 3;
    d.ValType = 1;
    d.ValLen = 1;
    d.IntNum = 7;
    d.DecNum = 2;
    d.ShowMode = 2;
    d.HPos = 1;
    d.VPos = 0;
    d.QKProd = 0x45;
    d.SetObjFrame(2);
    d.FontSet(2);
}

void SetInput(TKivGetValBase& i)
{
    i.WrAddr = 0x300;
    i.WrStation = 4;
    i.WrPort = 1;
    i.WrBit = 2;
    i.RdOn = 1;
    i.RdAddr = 0x301;
    i.RdNameFlag = 0;
    i.RdMemFlag = 1;
    i.CallOn = 1;
    i.CallAddr = 0x20;
    i.CallBit = 5;
    i.CallMode = 0x11;
    i.ShowFlags = 3;
    i.FunKey = 4;
    i.UserLevel = 3;
    i.HPos = 0;
    i.VPos = 1;
    i.ValType = 1;
    i.ValLen = 1;
    i.IntNum = 6;
    i.DecNum = 2;
    i.MaxVal = 99999;
    i.MinVal = quint32(-500);
    i.SetObjFrame(3);
    i.FontSet(3);
}

void SetFloat(TKivGetOPVal& i)
{
    SetInput(i);
    i.ValType = 7;
    i.FloatLimits = {1234.5f, -0.25f, 0.0f, -0.0f};
}
}

TEST_F(ObjRecTest, DisplayRecordsEndAfterTheirListAndProductIndex)
{
    struct {
        const char* Name;
        quint8 Link;
        bool Ops;
        int Len;
        int ProductAt;  // -1: none
    } cases[] = {
        {"plain", 0, false, 31, -1},
        {"linked", 1, false, 32, 31},
        {"linked with operations", 1, true, 31 + TwoOpsLen + 1, 31 + TwoOpsLen},
        {"operations", 0, true, 31 + TwoOpsLen, -1},
        {"temperature link", 2, false, 31, -1},  // only link 1 carries the index
    };
    for (const auto& c : cases) {
        auto d = Make<TKivOPVal>(22);
        SetDisplay(*d);
        d->DriveLink = c.Link;
        if (c.Ops)
            TwoOps(*d);
        const QByteArray rec = Rec(*d);
        ASSERT_EQ(rec.size(), c.Len) << c.Name;
        EXPECT_EQ(U16At(rec, 2), c.Len) << c.Name;
        EXPECT_EQ(quint8(rec[21]), c.Link) << c.Name;
        if (c.ProductAt >= 0) {
            EXPECT_EQ(quint8(rec[c.ProductAt]), 0x45) << c.Name;
        }
        if (c.Ops) {
            EXPECT_EQ(rec.mid(31, TwoOpsLen), d->OpListBytes()) << c.Name;
        }
    }
}

TEST_F(ObjRecTest, DisplayFieldsByOffset)
{
    auto d = Make<TKivVal>(2);
    SetDisplay(*d);
    const QByteArray rec = Rec(*d);
    ASSERT_EQ(rec.size(), 32);
    EXPECT_EQ(rec.left(14).toHex(), QByteArray("00020020") + TObjRecHead::Tail(*d).toHex());
    EXPECT_EQ(quint8(rec[13]), 8);  // panel font 2
    EXPECT_EQ(rec.mid(14).toHex(' '), QByteArray("00 00 12 34 10 09 01 00 03 01 01 07 02 02 02 01 00 45"));

    // The binary type stores its bit count as the digit count.
    for (quint8 bits : {16, 32}) {
        d->ValType = 5;
        d->IntNum = bits;
        EXPECT_EQ(quint8(Rec(*d)[25]), bits);
    }
}

TEST_F(ObjRecTest, TheFixtureDisplayIsWrittenAsStored)
{
    // A host keeps the older form and its product index; a page window reads the same
    // 32 bytes into the current form and stores it without the index when not linked.
    TKivObj* back = ReadBack(Num2(70, 2));
    ASSERT_TRUE(back);
    EXPECT_EQ(Rec(*back), Num2(70, 2));

    auto cur = Make<TKivOPVal>(22);
    ASSERT_EQ(Read(*cur, Num2(70, 2)), 32);
    cur->SetObjType(22);
    EXPECT_EQ(cur->QKProd, 7);
    EXPECT_EQ(cur->OpCount, 0);
    EXPECT_EQ(Rec(*cur), Num22(70, 2));
}

TEST_F(ObjRecTest, AnOlderDisplayKeepsTheOperationsItWasStoredWith)
{
    // The download stores current displays under the older code for the smaller panels,
    // in the current layout; a host reading such a page must not drop the list.
    auto cur = Make<TKivOPVal>(22);
    SetDisplay(*cur);
    TwoOps(*cur);
    for (quint8 link : {0, 1}) {
        cur->DriveLink = link;
        QByteArray rec = Rec(*cur);
        rec[1] = 2;
        auto* back = ReadBackAs<TKivVal>(rec);
        ASSERT_TRUE(back) << int(link);
        EXPECT_EQ(back->OpCount, 2) << int(link);
        EXPECT_EQ(Rec(*back), rec) << int(link);
    }

    // Without operations and link such a record is 31 bytes: read whole, stored as the
    // older form (with a product index of 0).
    cur->OpCount = 0;
    cur->DriveLink = 0;
    QByteArray rec = Rec(*cur);
    ASSERT_EQ(rec.size(), 31);
    rec[1] = 2;
    auto* back = ReadBackAs<TKivVal>(rec);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ValType, 1);
    EXPECT_EQ(back->QKProd, 0);
    EXPECT_EQ(Rec(*back), WithLength(rec + QByteArray(1, '\0'), 32));
}

TEST_F(ObjRecTest, AnOlderInputKeepsWhatTheDownloadStoredBehindItsLimits)
{
    auto cur = Make<TKivGetOPVal>(23);
    SetFloat(*cur);
    TwoOps(*cur);
    for (quint8 type : {7, 1}) {
        cur->ValType = type;
        QByteArray rec = Rec(*cur);
        rec[1] = 20;
        TKivObj* back = ReadBackAs<TKivGetVal>(rec);
        ASSERT_TRUE(back) << int(type);
        EXPECT_EQ(Rec(*back).toHex(' ').toStdString(), rec.toHex(' ').toStdString()) << int(type);
    }
}

TEST_F(ObjRecTest, InputRecordsByValueType)
{
    auto older = Make<TKivGetVal>(20);
    SetInput(*older);
    const QByteArray r20 = Rec(*older);
    ASSERT_EQ(r20.size(), 63);
    EXPECT_EQ(r20.mid(14).toHex(' ').toStdString(),
              std::string("00 00 03 00 01 04 01 00 02 00 00 03 01 10 01 00 00 00 00 00 00 20 01 01 00 00 05 "
                         "11 03 04 03 00 00 00 03 00 01 01 01 06 02 00 01 86 9f ff ff fe 0c"));

    auto cur = Make<TKivGetOPVal>(23);
    SetInput(*cur);
    EXPECT_EQ(Rec(*cur).size(), 63);
    TwoOps(*cur);
    const QByteArray r23 = Rec(*cur);
    ASSERT_EQ(r23.size(), 63 + TwoOpsLen);
    EXPECT_EQ(r23.mid(14, 49), r20.mid(14, 49));
    EXPECT_EQ(r23.mid(63), cur->OpListBytes());

    SetFloat(*cur);
    cur->OpCount = 0;
    const QByteArray f = Rec(*cur);
    ASSERT_EQ(f.size(), 79);
    EXPECT_EQ(U32At(f, 55), std::bit_cast<quint32>(1234.5f));
    EXPECT_EQ(U32At(f, 59), std::bit_cast<quint32>(-0.25f));
    EXPECT_EQ(U32At(f, 63), 99999u);
    EXPECT_EQ(U32At(f, 67), quint32(-500));
    EXPECT_EQ(U32At(f, 71), 0u);
    EXPECT_EQ(U32At(f, 75), 0x80000000u);  // a negative zero fraction stays negative
    TwoOps(*cur);
    EXPECT_EQ(Rec(*cur).size(), 79 + TwoOpsLen);
}

TEST_F(ObjRecTest, AnInputWithoutReadOrNotifyDeviceStoresNone)
{
    auto i = Make<TKivGetOPVal>(23);
    SetInput(*i);
    i->RdOn = 0;
    i->CallOn = 0;  // the addresses stay as they were; the flags decide
    const QByteArray rec = Rec(*i);
    EXPECT_EQ(U32At(rec, 23), 0xFFFFFFFFu);
    EXPECT_EQ(U32At(rec, 32), 0xFFFFFFFFu);

    auto* back = ReadBackAs<TKivGetOPVal>(rec);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->RdOn, 0);
    EXPECT_EQ(back->CallOn, 0);

    // Any other address switches reading and notifying on.
    QByteArray on = rec;
    on[23] = on[24] = on[25] = on[26] = '\0';
    on[35] = '\x07';
    back = ReadBackAs<TKivGetOPVal>(on);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->RdOn, 1);
    EXPECT_EQ(back->RdAddr, 0);
    EXPECT_EQ(back->CallOn, 1);
    EXPECT_EQ(back->CallAddr, 0xFFFFFF07);
}

TEST_F(ObjRecTest, PanelFontFromTheHeadSize)
{
    struct {
        quint8 Size;
        int Font;
    } cases[] = {{6, 0}, {7, 1}, {8, 2}, {9, 3}, {10, 3}, {0xFF, 3}, {3, 0}};
    for (const auto& c : cases) {
        QByteArray rec = Num2(1, 1);
        rec[13] = char(c.Size);
        auto d = Make<TKivVal>(2);
        ASSERT_EQ(Read(*d, rec), 32) << int(c.Size);
        EXPECT_EQ(d->fontsize, c.Font) << int(c.Size);
    }
}

TEST_F(ObjRecTest, AFloatInputKeepsItsOperations)
{
    // Older readers decoded no list behind the float limits, so reopening a page lost it.
    auto i = Make<TKivGetOPVal>(23);
    SetFloat(*i);
    TwoOps(*i);
    auto* back = ReadBackAs<TKivGetOPVal>(Rec(*i));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ValType, 7);
    EXPECT_EQ(back->OpCount, 2);
    EXPECT_EQ(back->OpListBytes(), i->OpListBytes());
    EXPECT_EQ(back->FloatLimits[0], 1234.5f);
    EXPECT_EQ(back->FloatLimits[1], -0.25f);
    EXPECT_TRUE(std::signbit(back->FloatLimits[3]));
    EXPECT_EQ(back->MaxVal, 99999u);
    EXPECT_EQ(back->MinVal, quint32(-500));
}

TEST_F(ObjRecTest, NumericObjectsRoundTrip)
{
    // Not kept: the password (always none after reading) and the inputs' link bytes
    // (stored as 0); an unlinked display's product index, which is not stored and reads
    // back as the record's last byte; an input's float limits unless its type is float;
    // the form of an operation stored with "!".
    auto d2 = Make<TKivVal>(2);
    SetDisplay(*d2);
    ExpectRoundTrip(*d2, "display, older form");

    auto d22 = Make<TKivOPVal>(22);
    SetDisplay(*d22);
    TwoOps(*d22);
    ExpectRoundTrip(*d22, "display");
    d22->DriveLink = 1;
    ExpectRoundTrip(*d22, "linked display");
    d22->OpCount = 4;
    d22->OpCode[2] = TOpList::OpShl;
    d22->OpEntry[2] = OPStruct{0, 1, 0, 0, 0, 0x8001};  // stored with "!", which keeps no form
    d22->OpCode[3] = TOpList::OpDiv;
    d22->OpEntry[3] = OPStruct{1, 2, 2, 0, 0, 0xFFFF};
    ExpectRoundTrip(*d22, "display with four operations");

    auto i20 = Make<TKivGetVal>(20);
    SetInput(*i20);
    ExpectRoundTrip(*i20, "input, older form");

    auto i23 = Make<TKivGetOPVal>(23);
    SetInput(*i23);
    TwoOps(*i23);
    ExpectRoundTrip(*i23, "input");
    SetFloat(*i23);
    ExpectRoundTrip(*i23, "float input");
    i23->RdOn = i23->CallOn = 0;
    i23->FunKey = 255;
    ExpectRoundTrip(*i23, "float input without read and notify devices");
}

TEST_F(ObjRecTest, ANumericRecordNeverReadsPastItsLength)
{
    auto d = Make<TKivOPVal>(22);
    SetDisplay(*d);
    TwoOps(*d);
    const QByteArray rec = Rec(*d);

    // The stored length ends the list: an entry lying behind it is not decoded, and one
    // cut by it ends the list.
    struct {
        const char* Name;
        int Len;
        int Ops;
    } cuts[] = {{"whole", int(rec.size()), 2}, {"second entry cut", int(rec.size()) - 3, 1},
                {"first entry only", 31 + 12, 1}, {"no list", 31, 0}};
    for (const auto& c : cuts) {
        QByteArray cut = rec;
        cut[2] = char(c.Len >> 8);
        cut[3] = char(c.Len & 0xFF);
        auto o = Make<TKivOPVal>(22);
        EXPECT_EQ(Read(*o, cut), c.Len) << c.Name;
        EXPECT_EQ(o->OpCount, c.Ops) << c.Name;
    }

    // A record shorter than its fixed fields is refused and the object left as it was.
    struct {
        const char* Name;
        TKivObjType Type;
        QByteArray Rec;
    } shorts[] = {
        {"display", 22, rec.left(30)},
        {"older display", 2, Num2(1, 1).left(30)},
        {"input", 23, Rec(*Make<TKivGetOPVal>(23)).left(62)},
        {"older input", 20, Rec(*Make<TKivGetVal>(20)).left(62)},
    };
    auto floatInput = Make<TKivGetOPVal>(23);
    SetFloat(*floatInput);
    const QByteArray f = Rec(*floatInput).left(78);
    auto check = [this](TKivObjType type, QByteArray r, const char* name) {
        r[2] = char(r.size() >> 8);
        r[3] = char(r.size() & 0xFF);
        std::unique_ptr<TKivObj> o = FHost->CreateObj(type);
        const int left = o->Left, width = o->Width;
        EXPECT_EQ(Read(*o, r), -1) << name;
        EXPECT_EQ(o->Left, left) << name;
        EXPECT_EQ(o->Width, width) << name;
    };
    for (const auto& s : shorts)
        check(s.Type, s.Rec, s.Name);
    check(23, f, "float input");
}
