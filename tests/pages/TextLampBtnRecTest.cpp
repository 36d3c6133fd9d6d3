// Records of static texts, messages, lamps, pictures and buttons: the layouts by offset,
// the lengths of the worked examples, the texts in both stored forms, and round trips.
#include "support/pages/ObjRecFixture.h"

#include "KivObj/TActBmp.h"
#include "KivObj/TKivAdvDevBmp.h"
#include "KivObj/TKivBtn.h"
#include "KivObj/TKivDevBmp.h"
#include "KivObj/TLight.h"
#include "KivObj/TMetrol.h"
#include "KivObj/TMsgTxt.h"
#include "KivObj/TPanelImage.h"
#include "KivObj/TStBmp.h"
#include "KivObj/TStTxt.h"
#include "KivObj/TVrgBmp.h"
#include "devices/TByteWriter.h"
#include "pages/TBtnRecWriter.h"
#include "platform/CodePage.h"

#include <QFontDatabase>

namespace {
// Sets one pixel in five of each row, shifted from row to row and by the seed: with seed 1, row 0
// has pixels 2, 7 and 12 set, since 2 * 7 + 1 = 15. Seeds 1 to 4 start at different places, so two
// states mixed up in a record differ in their bytes and not just in their size.
TKivBitmap Pattern(int w, int h, int seed)
{
    TKivBitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, (x * 7 + y * 3 + seed) % 5 == 0);
    return b;
}
}

// The text block has its byte length at 18 and its contents from 20: the face name with its
// closing zero, then the lines, each led by its own byte count. The picture's length and bytes
// follow. F depends on the fonts of the machine, so every offset behind the name is given relative
// to it.
TEST_F(ObjRecTest, StaticTextLinesAndTheirBlockLength)
{
    const QString face = QFontDatabase::families().value(0);
    const QByteArray name = face.toLatin1() + '\0';
    const int F = int(name.size());
    auto t = Make<TStTxt>(1);
    t->ObjFont.setFamily(face);
    t->SetStatic_Txt({QStringLiteral("AB"), QStringLiteral("C"), QString()}, t->ObjFont);
    Size(*t, 40, 16);
    const QByteArray rec = Rec(*t);
    // The font name, lines of 2 + 4, 2 + 2 and 2 bytes (an empty line is its count alone).
    EXPECT_EQ(U16At(rec, 18), F + 6 + 4 + 2);
    EXPECT_EQ(rec.mid(20, F), name);
    EXPECT_EQ(rec.mid(20 + F, 6).toHex(' '), "00 04 00 41 00 42");
    EXPECT_EQ(rec.mid(26 + F, 4).toHex(' '), "00 02 00 43");
    EXPECT_EQ(U16At(rec, 30 + F), 0);
    // The picture length stands right behind the block: 20 + F for the name, then 6 + 4 + 2 = 12
    // bytes of lines, which gives 32 + F.
    const int P = U16At(rec, 32 + F);
    EXPECT_EQ(P, TPanelImage::PackedSize(40, 16));
    // The 22 are the 18 bytes before the block and the two length fields of 2 bytes each, one for
    // the block and one for the picture.
    EXPECT_EQ(rec.size(), 22 + F + 12 + P);
    EXPECT_TRUE(t->WideForm);

    auto* back = ReadBackAs<TStTxt>(rec);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Lines.size(), 3);
    EXPECT_EQ(back->Lines[0].WideText, QStringLiteral("AB"));
    // Length counts characters, while the count in the record is in bytes: 4 there is 2 here.
    EXPECT_EQ(back->Lines[0].Length, 2);
    EXPECT_EQ(back->Lines[1].Length, 1);
    EXPECT_EQ(back->Lines[2].Length, 0);
    EXPECT_EQ(back->ObjFont.family(), face);

    // No lines: the block is the font name alone, still followed by the picture.
    t->SetStatic_Txt({}, t->ObjFont);
    // P still holds, since the packed picture's length follows from the object's 40 x 16 and not
    // from its lines.
    const QByteArray empty = Rec(*t);
    EXPECT_EQ(U16At(empty, 18), F);
    EXPECT_EQ(empty.size(), 22 + F + P);
    back = ReadBackAs<TStTxt>(empty);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->Lines.isEmpty());
}

// The states lie one after the other without an index, so an entry is found only by adding up the
// lengths of those before it. The test walks them that way, first with values left out by bit
// mode, then with values stored.
TEST_F(ObjRecTest, MessageEntriesAndTheirPictures)
{
    auto m = Make<TMsgTxt>(12);
    m->SetStateNum(2);
    m->SetStateTxt(0, QStringLiteral("Go"));
    m->SetStateTxt(1, QStringLiteral("\u4e00"));
    m->StateVals = {5, 9};
    m->ValKind = 0x00;  // bit mode
    m->Effect = 0x23;
    m->Interval = 4;
    Size(*m, 64, 16);
    const QByteArray rec = Rec(*m);
    EXPECT_EQ(rec[25], 2);
    EXPECT_EQ(rec[26], 0x23);
    EXPECT_EQ(rec[27], 4);
    const int N = U16At(rec, 28);
    EXPECT_EQ(N, m->ObjFont.family().toLatin1().size() + 1);
    // The name length at 28 includes the closing zero, so the first state starts right after the
    // name's N bytes.
    int e = 30 + N;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(U32At(rec, e), 0u) << "bit mode stores no range values";
        const int n = U16At(rec, e + 4);
        EXPECT_EQ(n, 2 * m->StateText(i).size());
        // Width, height and byte size of the rendered text come after the text itself, so their
        // offsets move with n. For "Go" n is 4 and they stand at e + 10, e + 12 and e + 14.
        const int w = U16At(rec, e + 6 + n), h = U16At(rec, e + 8 + n), S = U16At(rec, e + 10 + n);
        EXPECT_EQ(w, m->TxtWidth(i));
        // Each column takes whole bytes, so the height is rounded up to a multiple of 8: 16 rows
        // take 2 bytes a column, 17 rows would take 3.
        EXPECT_EQ(S, w * ((h + 7) / 8));
        // The fixed 12 bytes are 4 for the value, 2 for the text count and 6 for width, height and
        // size.
        e += 12 + n + S;
    }
    // Ending exactly here proves that the entry lengths are right and that nothing trails the last
    // state.
    EXPECT_EQ(e, rec.size());

    m->ValKind = 0x10;
    const QByteArray ranged = Rec(*m);
    // The value is always there as 4 bytes; the mode decides only whether they hold the state's
    // value or 0. N is still valid because the font did not change.
    EXPECT_EQ(U32At(ranged, 30 + N), 5u);
    auto* back = ReadBackAs<TMsgTxt>(ranged);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->StateText(0), QStringLiteral("Go"));
    // One character whose low byte is zero looks like a narrow text of count 2 and reads
    // back as written.
    EXPECT_EQ(back->StateText(1), QStringLiteral("\u4e00"));
    EXPECT_EQ(back->StateVals, (QList<quint32>{5, 9}));
    EXPECT_TRUE(back->WideForm);
}

// With the flag at 0 the record has 25 fixed bytes, five range values of 4 bytes and five picture
// numbers: 25 + 20 + 5 = 50. With 0x10 the range values drop out, which leaves 30, and the picture
// numbers move up to 25.
TEST_F(ObjRecTest, LampRecordLengths)
{
    auto v = Make<TVrgBmp>(4);
    v->RangeVarFlag = 0;
    EXPECT_EQ(Rec(*v).size(), 50);
    v->RangeVarFlag = 0x10;
    // The array has eight places, but only the first five go into the record.
    v->RangeBmp = {1, 2, 3, 4, 5, 0, 0, 0};
    const QByteArray noRanges = Rec(*v);
    EXPECT_EQ(noRanges.size(), 30);
    EXPECT_EQ(noRanges.mid(25).toHex(' '), "01 02 03 04 05");
    EXPECT_EQ(quint8(noRanges[24]), 0x10);

    auto d = Make<TKivDevBmp>(3);
    EXPECT_EQ(Rec(*d).size(), 26);
}

TEST_F(ObjRecTest, AnimatedPictureSpansItsLargestState)
{
    // The rectangle in the record comes from the pictures: the largest width and the largest
    // height, each taken over all states. Both may come from different states, as they do here.
    auto a = Make<TActBmp>(6);
    a->SetStateNum(0);
    // Left and Top are in screen pixels and the record holds dots, so the wanted dot positions 10
    // and 20 are scaled up by the zoom and the dot size.
    a->Left = int(10 * a->ObjSize * a->DotWidth);
    a->Top = int(20 * a->ObjSize * a->DotHeight);
    QByteArray rec = Rec(*a);
    EXPECT_EQ(rec.size(), 26);
    EXPECT_EQ(U16At(rec, 8), 9);    // right = left - 1
    EXPECT_EQ(U16At(rec, 10), 19);  // bottom = top - 1

    a->SetStateNum(2);
    a->StateBmps[0] = Pattern(16, 16, 1);
    a->StateBmps[1] = Pattern(24, 8, 2);
    a->StateVals = {3, 4};
    a->ValKind = 0x00;
    rec = Rec(*a);
    // Right is 10 + 24 - 1 from the second picture's width, and the bottom below is 20 + 16 - 1
    // from the first one's height.
    EXPECT_EQ(U16At(rec, 8), 33);
    EXPECT_EQ(U16At(rec, 10), 35);
    // A state is 10 bytes, 4 of value and 6 of width, height and size, plus its pixels: 16 x 16
    // takes 16 * 2 = 32 and 24 x 8 takes 24 * 1 = 24.
    EXPECT_EQ(rec.size(), 26 + 10 + 32 + 10 + 24);
    EXPECT_EQ(U32At(rec, 26), 0u);
    // The first state takes 10 + 32 = 42 bytes, so the second one's value follows there. Bit mode
    // writes 0 although StateVals holds 3 and 4.
    EXPECT_EQ(U32At(rec, 26 + 42), 0u);
}

TEST_F(ObjRecTest, LampStateWithAnEmptyTextKeepsItsFields)
{
    auto l = Make<TLight>(18);
    l->SetStateNum(1);
    l->StateBmps[0] = TKivBitmap();
    l->StateTxts[0] = TnvLine{};
    Size(*l, 32, 16);
    const QByteArray rec = Rec(*l);
    const int N = U16At(rec, 31);
    // Value, picture 0 x 0 of size 0, text count 0, rendered width, height and size 0.
    EXPECT_EQ(rec.size(), 33 + N + 4 + 6 + 2 + 6);
    // The state's 18 bytes are 36 hex digits. The fields of an empty state have to be written,
    // since a reader finds the next state by their lengths.
    EXPECT_EQ(rec.mid(33 + N).toHex(), QByteArray(36, '0'));
}

// A button has 63 fixed bytes with the kind as the last of them, at 62. An empty state adds 6
// bytes for its picture, 2 for its text count and 6 for its rendered text, which gives 77; unlike
// a lamp's state it carries no value.
TEST_F(ObjRecTest, ButtonRecordsByKind)
{
    auto b = Make<TKivBtn>(13);
    b->BtnKind = 0;
    b->SetStateNum(1);
    b->StateBmps[0] = TKivBitmap();
    b->StateTxts[0] = TnvLine{};
    Size(*b, 24, 16);
    b->RdOn = 0;
    b->RdAddr = 0x123;
    b->CallOn = 0;
    b->CallAddr = 0x456;
    b->Transparent = true;
    QByteArray rec;
    TBtnRecWriter::WriteBtn(*b, rec, 0);
    EXPECT_EQ(rec.size(), 77);
    // A link that is off is stored as address -1, whatever address the object holds. The same goes
    // for the call address at 32.
    EXPECT_EQ(qint32(U32At(rec, 23)), -1);
    EXPECT_EQ(qint32(U32At(rec, 32)), -1);
    EXPECT_EQ(rec[53], 0);

    b->BtnKind = 14;
    b->Value1 = 1;
    TBtnRecWriter::WriteBtn(*b, rec, 0);
    // Still 77 and not 154: WriteBtn replaces what the array held and does not append.
    EXPECT_EQ(rec.size(), 77);
    TBtnRecWriter::WriteBtn(*b, rec, 7);
    // With 7 as the third argument, kind 14 gets one more byte, its Value1, between the kind at 62
    // and the first state. The states then start at 64.
    EXPECT_EQ(rec.size(), 78);
    EXPECT_EQ(rec[63], 1);

    b->BtnKind = 255;
    TBtnRecWriter::WriteBtn(*b, rec, 0);
    EXPECT_EQ(rec[62], 15);
    EXPECT_EQ(b->BtnKind, 255);  // the object keeps its own "no kind"
    auto* back = ReadBackAs<TKivBtn>(rec);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->BtnKind, 255);
    EXPECT_FALSE(back->Transparent);
    EXPECT_EQ(back->RdOn, 0);
    // The 0x123 set above is lost on purpose: the record held only -1 for the link that was off.
    EXPECT_EQ(back->RdAddr, -1);
}

TEST_F(ObjRecTest, ButtonStateCountBeforeItsKindIsRead)
{
    // 255 stored as the state count: the factory's kind decides, before the stored kind.
    auto proto = Make<TKivBtn>(13);
    proto->BtnKind = 8;
    proto->SetStateNum(1);
    QByteArray rec;
    TBtnRecWriter::WriteBtn(*proto, rec, 0);
    // The count at 42 comes before the kind at 62, so a reader going forward meets it while the
    // object still has the kind it was made with.
    rec[42] = char(255);
    for (int factoryKind : {0, 7}) {
        auto b = Make<TKivBtn>(13);
        b->BtnKind = quint8(factoryKind);
        // The record holds only one state. Where 2 are assumed, the second has no bytes to read,
        // and the read must still end at the record's length.
        ASSERT_EQ(Read(*b, rec), rec.size());
        EXPECT_EQ(b->BtnKind, 8);
        EXPECT_EQ(b->TotalState, factoryKind >= 7 ? 1 : 2) << factoryKind;
    }
}

TEST_F(ObjRecTest, AButtonStatePictureIsCutToTheButton)
{
    auto b = Make<TKivBtn>(13);
    b->BtnKind = 0;
    b->SetStateNum(1);
    Size(*b, 15, 16);  // 120 screen pixels wide at zoom 4 on dots of 2
    b->StateBmps[0] = Pattern(200, 8, 3);
    QByteArray rec;
    TBtnRecWriter::WriteBtn(*b, rec, 0);
    // The writer stores the full 200 columns. The cut to 120 happens on reading, where the
    // button's width is known.
    EXPECT_EQ(U16At(rec, 63), 200);

    auto back = Make<TKivBtn>(13);
    ASSERT_EQ(Read(*back, rec), rec.size());
    ASSERT_EQ(back->Width, 120);
    EXPECT_EQ(back->StateBmps[0].Width(), 120);
}

TEST_F(ObjRecTest, LongTextsAreCutToTheDecodeBuffers)
{
    // A message of one 5000-character text and a button state of 1500, without pictures.
    auto text = [](TByteWriter& w, int chars) {
        // The count is in bytes and must fit 16 bits: 5000 characters give 10000.
        w.U16BE(quint16(2 * chars));
        for (int i = 0; i < chars; ++i)
            w.U16BE('x');
        // Width, height and size 0 for the rendered text, so that the state is complete without
        // pixels.
        w.Fill(0, 6);
    };
    TByteWriter mw;
    PageBlocks::Head(mw, 12, 0, 0, 63, 15);
    PageBlocks::Dev(mw, 0x100);
    // These fill bytes 23 to 27; the third is the state count of 1, followed by effect 0 and
    // interval 0. The name after them is a closing zero alone, with length 1.
    mw.Bytes(QByteArray::fromHex("0000010000"));
    mw.U16BE(1);
    mw.U8(0);
    mw.U32BE(0);
    text(mw, 5000);
    const QByteArray msg = PageBlocks::End(mw);
    auto m = Make<TMsgTxt>(12);
    // The text is cut only in the object. The reader still has to step over all 10000 bytes to end
    // at the record's length.
    ASSERT_EQ(Read(*m, msg), msg.size());
    EXPECT_EQ(m->StateTxts[0].Length, 4095);

    auto proto = Make<TKivBtn>(13);
    proto->BtnKind = 0;
    proto->SetStateNum(1);
    QByteArray rec;
    TBtnRecWriter::WriteBtn(*proto, rec, 0);
    TByteWriter bw;
    // Keeps the fixed part and the header of the first state's empty picture, so the long text
    // lands where the state's text count is expected.
    bw.Bytes(rec.left(63 + 6));
    text(bw, 1500);
    const QByteArray btn = PageBlocks::End(bw);
    auto b = Make<TKivBtn>(13);
    ASSERT_EQ(Read(*b, btn), btn.size());
    EXPECT_EQ(b->StateTxts[0].Length, 1023);
}

TEST_F(ObjRecTest, InnerCountsNeverLeadPastTheRecord)
{
    auto l = Make<TLight>(18);
    l->SetStateNum(2);
    l->StateBmps = {Pattern(8, 8, 1), Pattern(8, 8, 2)};
    l->StateTxts = {TnvLine{2, QStringLiteral("on"), {}}, TnvLine{3, QStringLiteral("off"), {}}};
    Size(*l, 32, 16);
    const QByteArray rec = Rec(*l);
    // Cut the record inside its second state: the reader keeps to the shorter length and
    // reads the first state only.
    const int N = U16At(rec, 31);
    // Length of the first state: value, picture header, 8 bytes of pixels, text count, "on" in 4
    // bytes and the rendered text's header and pixels. The pixel count is read from the record, 4
    // bytes into that last header, because it depends on the font.
    const int first = 4 + 6 + 8 + 2 + 4 + 6 + U16At(rec, 33 + N + 4 + 6 + 8 + 2 + 4 + 4);
    // The cuts fall one byte behind the second state's value, inside the first state's value, at
    // byte 40, and right behind the state count at 25.
    for (int cut : {33 + N + first + 5, 33 + N + 3, 40, 26}) {
        QByteArray part = rec.left(cut);
        // The record's own length, high byte first, has to match the cut, as the reader goes by
        // it.
        part[2] = char(cut >> 8);
        part[3] = char(cut & 0xFF);
        auto back = Make<TLight>(18);
        EXPECT_EQ(Read(*back, part), cut);
        if (cut > 33 + N + first) {
            EXPECT_EQ(back->StateText(0), QStringLiteral("on"));
            EXPECT_EQ(back->StateText(1), QString());
        }
    }
    // A state count far above what the record holds.
    QByteArray many = rec;
    many[25] = char(250);
    auto back = Make<TLight>(18);
    EXPECT_EQ(Read(*back, many), many.size());
    // The count is taken as stored; states without bytes in the record stay empty instead of
    // ending the read with an error.
    EXPECT_EQ(back->TotalState, 250);
    EXPECT_EQ(back->StateText(1), QStringLiteral("off"));
    EXPECT_EQ(back->StateText(2), QString());
}

TEST_F(ObjRecTest, TextLampPictureAndButtonObjectsRoundTrip)
{
    auto t = Make<TStTxt>(1);
    t->SetStatic_Txt({QStringLiteral("Temp \u4e00"), QStringLiteral("x")}, t->ObjFont);
    t->TxtDir = 1;
    t->TxtHPos = 2;
    t->SetObjFrame(2);
    Size(*t, 48, 24);
    ExpectRoundTrip(*t, "static text");

    auto m = Make<TMsgTxt>(12);
    m->SetStateNum(3);
    m->SetStateTxt(0, QStringLiteral("\u4e00"));
    m->SetStateTxt(1, QStringLiteral("Stop"));
    m->SetStateTxt(2, QString());
    m->ValKind = 0x11;
    m->ValType = 1;
    m->Reverse = 1;
    // The values need all 32 bits: -3 is stored as its unsigned pattern and 70000 is beyond 16
    // bits.
    m->StateVals = {quint32(-3), 0, 70000};
    m->RdBit = 2;
    m->RdMemFlag = 1;
    m->DriveLink = 1;
    Size(*m, 64, 16);
    ExpectRoundTrip(*m, "message");

    auto d = Make<TKivDevBmp>(3);
    d->SetOnBmp(6);
    d->SetOffBmp(255);
    d->QKProd = 3;
    d->RdBit = 7;
    ExpectRoundTrip(*d, "device lamp");

    auto v = Make<TVrgBmp>(4);
    v->RangeVal = {quint32(-100), 0, 5, 500, 100000};
    v->RangeBmp = {0, 1, 2, 3, 4, 0, 0, 0};
    v->ValType = 1;
    v->ValLen = 1;
    v->RangeOrder = 1;
    ExpectRoundTrip(*v, "value-range lamp");
    v->RangeVarFlag = 0x10;
    ExpectRoundTrip(*v, "value-range lamp without stored ranges");

    auto s = Make<TStBmp>(5);
    Size(*s, 12, 12);
    const QByteArray packed = TPanelImage::Pack(Pattern(12, 12, 4).Image());
    s->BmpDataSet(packed, int(packed.size()));
    ExpectRoundTrip(*s, "static picture");

    auto u = Make<TMetrol>(19);
    u->MetrolTypeSet(3);
    u->MetrolIndexSet(1);
    u->BmpRePaint();
    ExpectRoundTrip(*u, "units of measure");

    auto a = Make<TActBmp>(6);
    a->SetStateNum(3);
    // The sizes differ in both directions, and 30 rows are no multiple of 8: they take 4 bytes a
    // column, 12 for the picture.
    a->StateBmps = {Pattern(16, 16, 1), Pattern(24, 8, 2), Pattern(3, 30, 3)};
    a->ValKind = 0x10;
    a->StateVals = {1, 10, 100};
    a->SetBmpPt(0);
    ExpectRoundTrip(*a, "animated picture");
    // By lowest set bit the states store their values, but the reader takes none: such a
    // record comes back with values of 0.
    a->ValKind = 0x20;
    a->StateVals = {0, 0, 0};
    ExpectRoundTrip(*a, "animated picture by lowest bit");

    auto l = Make<TLight>(18);
    l->SetStateNum(2);
    l->StateBmps = {Pattern(8, 8, 1), Pattern(10, 12, 2)};
    l->StateTxts = {TnvLine{2, QStringLiteral("on"), {}}, TnvLine{1, QStringLiteral("\u4e00"), {}}};
    l->ValKind = 0x21;
    l->StateVals = {1, 2};
    l->TxtHPos = 1;
    l->BmpVPos = 2;
    Size(*l, 40, 16);
    ExpectRoundTrip(*l, "lamp");

    // Kinds 7 to 11 and 13 get values of their own, some negative or beyond 16 bits. Kind 255 is
    // stored as 15 and has to come back as 255.
    struct TKindCase {
        quint8 Kind;
        qint32 Value1, Value2;
    } kinds[] = {{0, 0, 0}, {4, 0, 0}, {6, 0, 0}, {7, 99999, -99999}, {8, -5, 0}, {9, 3, 1000},
                 {10, 2, -1000}, {11, 12, 0}, {12, 0, 0}, {13, 1, 8}, {14, 0, 0}, {255, 0, 0}};
    for (const TKindCase& k : kinds) {
        auto b = Make<TKivBtn>(13);
        b->BtnKind = k.Kind;
        b->Value1 = k.Value1;
        b->Value2 = k.Value2;
        b->SetStateNum(2);
        b->StateBmps = {Pattern(10, 9, 1), TKivBitmap()};
        b->StateTxts = {TnvLine{2, QStringLiteral("on"), {}}, TnvLine{1, QStringLiteral("\u4e00"), {}}};
        // The read and call links must be on here, or their addresses would be stored as -1 and
        // not survive the trip.
        b->RdOn = 1;
        b->RdAddr = 0x300;
        b->CallOn = 1;
        b->CallAddr = 0x20;
        b->CallState = 1;
        b->CallOrder = 1;
        b->FunKey = 3;
        b->UserLevel = 2;
        b->WrLink = 1;
        if (k.Kind == 6) {
            b->MultiMode = 0x10;
            b->MultiDir = 1;
        }
        if (k.Kind == 7 || k.Kind == 8 || k.Kind == 9 || k.Kind == 10) {
            b->ValType = 1;
            b->ValLen = 1;
            b->IntNum = 5;
            b->DecNum = 1;
        }
        Size(*b, 32, 16);
        // The temporary string lives until the end of this statement, so the pointer stays valid
        // during the call.
        ExpectRoundTrip(*b, ("button kind " + std::to_string(k.Kind)).c_str());
    }
}

// The face a text stores is the one the user chose, installed or not (the drawing falls
// back, the check names a missing one); only a text without any face takes the main window's.
TEST_F(ObjRecTest, TheStoredFaceNameIsTheChosenOneLeftAlone)
{
    const QString installed = QFontDatabase::families().value(0);
    ASSERT_FALSE(installed.isEmpty());
    Main().setFont(QFont(installed, 9));
    struct {
        QString Name;
        int Version;
    } cases[] = {{installed, 150},
                 {installed + QStringLiteral(" Extra Bold"), 150},
                 {installed.toUpper(), 150},
                 {QStringLiteral("NoSuchFace Sans"), 150},  // missing on this desktop: kept
                 {QStringLiteral("NoSuchFace Sans"), 104}};
    for (const auto& c : cases) {
        Main().PrjVersion = c.Version;
        auto m = Make<TMsgTxt>(12);
        m->ObjFont = QFont(c.Name, 12);
        const QByteArray rec = Rec(*m);
        // The stored length counts the closing zero, which is not part of the name.
        const QString stored = QString::fromLatin1(rec.mid(30, U16At(rec, 28) - 1));
        EXPECT_EQ(stored, c.Name) << c.Name.toStdString() << " " << c.Version;
        // Writing must not change the object's font either, neither its face nor its size.
        EXPECT_EQ(m->ObjFont.family(), c.Name);
        EXPECT_EQ(m->ObjFont.pointSize(), 12);
    }
    // A text without a face, and without a size, takes the whole main-window font.
    Main().PrjVersion = 150;
    auto t = Make<TStTxt>(1);
    t->ObjFont = QFont(QString());
    t->ObjFont.setFamily(QString());
    t->ObjFont.setPointSize(-1);
    // A size set in pixels makes pointSize() return -1, and that is how a font without a point
    // size shows itself to the writer.
    t->ObjFont.setPixelSize(10);
    // The record is not needed: writing puts the main window's font into the object itself, and
    // that is checked.
    Rec(*t);
    EXPECT_EQ(t->ObjFont.family(), installed);
    EXPECT_EQ(t->ObjFont.pointSize(), 9);
}

TEST_F(ObjRecTest, TheAdvancedDeviceLampIsReadOnly)
{
    TByteWriter w;
    PageBlocks::Head(w, 21, 4, 4, 19, 19);
    PageBlocks::Dev(w, 0x40, 0x11, 3, 1, 1, 5);
    // One byte with two parameters: the low half reads as 7, while the high half stays in its
    // place as 0x30 and is not shifted down to 3.
    w.U8(0x37);
    w.U8(2);
    w.U8(9);
    const QByteArray rec = PageBlocks::End(w);
    TKivAdvDevBmp lamp;
    lamp.SetObjType(21);
    ASSERT_EQ(Read(lamp, rec), 26);
    EXPECT_EQ(lamp.RdAddr, 0x40);
    EXPECT_EQ(lamp.AdvMemFlag, 1);
    EXPECT_EQ(lamp.RdNameFlag, 1);
    EXPECT_EQ(lamp.RdStation, 3);
    EXPECT_EQ(lamp.RdBit, 5);
    EXPECT_EQ(lamp.AdvParamLo, 7);
    EXPECT_EQ(lamp.AdvParamHi, 0x30);
    EXPECT_EQ(lamp.OnBmp, 2);
    EXPECT_EQ(lamp.OffBmp, 9);
    QByteArray out;
    // A return of 0 means that no record was written for this type.
    EXPECT_EQ(TObjRecWriters::Write(*FHost, lamp, out), 0);
}

// A face name goes into the record and back through the legacy code page; an ASCII one,
// where the code page keeps ASCII, as it stands.
TEST_F(ObjRecTest, FaceNamesGoThroughTheLegacyCodePage)
{
    Main().PrjVersion = 104;  // names kept as they are, installed or not
    const QString names[] = {QStringLiteral("MS Sans Serif"), QStringLiteral("\u65B0\u7D30\u660E\u9AD4")};
    for (const char* codePage : {"", "CP950", "UTF-16LE"}) {
        // Set before any conversion of this pass, so the expected bytes and the record come from
        // the same code page.
        qputenv("KIVEDIT_CODEPAGE", codePage);
        for (const QString& name : names) {
            const QByteArray legacy = CodePage::ToLegacy(name);
            auto m = Make<TMsgTxt>(12);
            ASSERT_TRUE(m);
            m->ObjFont.setFamily(name);
            const QByteArray rec = Rec(*m);
            EXPECT_EQ(rec.mid(30, U16At(rec, 28)), legacy + '\0') << codePage << " " << name.toStdString();
            auto t = Make<TStTxt>(1);
            ASSERT_TRUE(t);
            t->ObjFont.setFamily(name);
            t->SetStatic_Txt({QStringLiteral("Kiv")}, t->ObjFont);
            const QByteArray st = Rec(*t);
            EXPECT_EQ(st.mid(20, legacy.size() + 1), legacy + '\0') << codePage << " " << name.toStdString();
            // A name without a zero byte reads back as it was stored, and the texts after it.
            if (legacy.contains('\0'))
                continue;
            // Names with a zero byte do not get here. UTF-16LE gives them for ASCII letters, as in
            // 4d 00 for M, and a name that ends at its first zero cannot carry them; only their
            // written bytes are checked.
            auto* back = ReadBackAs<TMsgTxt>(rec);
            ASSERT_TRUE(back);
            EXPECT_EQ(back->ObjFont.family(), CodePage::FromLegacy(legacy)) << codePage;
            ExpectRoundTrip(*t, codePage);
        }
    }
    // The environment belongs to the whole process; left set, it would make later tests in it
    // convert names with the last code page of the loop.
    qunsetenv("KIVEDIT_CODEPAGE");
}
