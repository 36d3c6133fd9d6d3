#pragma once
// A main window with an open project of panel model 0 (128 x 64 panel pixels, dots of
// 2 x 2, default zoom 2, object limit 96), the record builders of page blocks and the
// page windows the tests open.
#include "KivObj/TGeom.h"
#include "KivObj/TMetrol.h"
#include "devices/TByteWriter.h"
#include "devices/TDeviceInfo.h"
#include "pages/THmPage.h"
#include "pages/TPrntmp.h"
#include "platform/AppFolders.h"
#include "platform/ui/UiSeams.h"
#include "project/TMacLineCodec.h"
#include "project/TSysBlockWriter.h"
#include "shell/TVhm.h"

#include <QMdiArea>
#include <gtest/gtest.h>
#include <memory>

namespace PageBlocks {

// A device reference block: address, flags, station, port, link byte, bit.
inline void Dev(TByteWriter& w, qint32 addr, quint8 flags = 0x01, quint8 station = 1, quint8 port = 0,
                quint8 link = 0, quint8 bit = 0)
{
    w.S32BE(addr);
    w.U8(flags);
    w.U8(station);
    w.U8(port);
    w.U8(link);
    w.U8(bit);
}

// Starts an object record: type, length (patched by End), rectangle, font style, size.
inline TByteWriter& Head(TByteWriter& w, qint16 type, quint16 l, quint16 t, quint16 r, quint16 b,
                         quint8 size = 8, quint8 style = 0)
{
    w.S16BE(type);
    w.U16BE(0);
    w.U16BE(l);
    w.U16BE(t);
    w.U16BE(r);
    w.U16BE(b);
    w.U8(style);
    w.U8(size);
    return w;
}

inline QByteArray End(TByteWriter& w)
{
    QByteArray rec = w.Data();
    rec[2] = char(rec.size() >> 8);
    rec[3] = char(rec.size() & 0xFF);
    return rec;
}

// A clock reading the date from a controller word.
inline QByteArray Clock(quint16 l, quint16 t, qint32 addr = 0x120)
{
    TByteWriter w;
    Head(w, 16, l, t, l + 39, t + 9, 6);
    Dev(w, addr, 0x01, 2, 1);
    w.U8(0x12);  // date, from the controller
    w.U8(1);     // frame
    w.U8(2);     // centred
    w.U8(2);
    return End(w);
}

inline QByteArray Lamp(quint16 l, quint16 t, qint32 addr = 0x10)
{
    TByteWriter w;
    Head(w, 3, l, t, l + 15, t + 15);
    Dev(w, addr, 0x01, 1, 0, 0, 3);
    w.U8(4);
    w.U8(5);
    w.U8(0);
    return End(w);
}

// A numeric display of the older form.
inline QByteArray Num2(quint16 l, quint16 t, qint32 addr = 0x200)
{
    TByteWriter w;
    Head(w, 2, l, t, l + 29, t + 7, 6);
    Dev(w, addr);
    w.U8(1);   // signed decimal
    w.U8(0);
    w.U8(5);
    w.U8(1);
    w.U8(1);
    w.U8(0);
    w.U8(2);
    w.U8(0);
    w.U8(7);   // product index
    return End(w);
}

// The same display in its current form, as a page window stores it: without a drive link
// the record ends after the vertical position, with no operations and no product index.
inline QByteArray Num22(quint16 l, quint16 t, qint32 addr = 0x200)
{
    QByteArray rec = Num2(l, t, addr).left(31);
    rec[1] = 22;
    rec[3] = 31;
    return rec;
}

// A static picture of w x h panel pixels, an 8-row band pattern. The rows of a last
// partial band below the picture are 0, as a packed picture always has them.
inline QByteArray Picture(quint16 l, quint16 t, int pw, int ph)
{
    TByteWriter w;
    Head(w, 5, l, t, quint16(l + pw - 1), quint16(t + ph - 1));
    const int bands = (ph + 7) / 8;
    const int size = bands * pw;
    const quint8 lastMask = quint8((1u << (ph - (bands - 1) * 8)) - 1);
    w.U16BE(quint16(size));
    for (int i = 0; i < size; ++i)
        w.U8(quint8(i * 37 + 1) & (i >= (bands - 1) * pw ? lastMask : 0xFF));
    return End(w);
}

// Units of measure: kilometres, with the library's picture of the unit.
inline QByteArray Metrol(quint16 l, quint16 t)
{
    TMetrol m;
    m.MetrolTypeSet(0);
    m.MetrolIndexSet(0);
    m.BmpRePaint();
    TByteWriter w;
    Head(w, 19, l, t, quint16(l + m.BmpWidth() - 1), quint16(t + m.BmpHeight() - 1));
    w.U8(0);
    w.U8(0);
    w.U16BE(quint16(m.BmpSizeGet()));
    QByteArray pic;
    m.BmpDataGet(pic);
    w.Bytes(pic);
    return End(w);
}

// A record the editor has no use for and no reader takes.
inline QByteArray Raw(quint16 code, int bodyLen)
{
    TByteWriter w;
    w.U16BE(code);
    w.U16BE(quint16(4 + bodyLen));
    w.Fill(0x5A, bodyLen);
    return w.Data();
}

// A line shape from panel pixel (l, t) to (r, b), as the shape writes it.
inline QByteArray Shape(int l, int t, int r, int b, int grid = 2)
{
    TGeom g;
    g.DotWidth = g.DotHeight = grid;
    g.ObjGeomSet(1, {}, 0, l * grid, t * grid, (r + 1) * grid, (b + 1) * grid);
    QByteArray rec;
    g.ObjDataChx(rec, 0);
    return rec;
}

// The page-level records of a page with every setting used, in block order.
inline QByteArray PageRecs()
{
    TByteWriter w;
    TMarcoData mov;
    mov.LenText = QStringLiteral("0x10");
    mov.OpCode = 0x90;
    mov.Kind1 = 0xD0;
    mov.Value1 = 5;
    mov.Kind2 = 0xE0;
    mov.Value2 = 0x30003;
    TMacLineCodec::WriteRecord(w, mov);
    TPlcValSetRec dev{};
    dev.Addr = 0x300;
    dev.NameFlag = 1;
    dev.Station = 1;
    TSysBlockWriter::WritePlcValSet(w, TSysBlockWriter::TagPgWriteDev, dev);
    w.U16BE(1003);
    w.U16BE(8);
    w.U8(1);
    w.U8(0);
    w.Fill(0, 2);
    TSysRespRec lamp{};
    lamp.Addr = 0x30005;
    lamp.NameFlag = 1;
    lamp.MemFlag = 1;
    lamp.CmpByte = 0x11;
    lamp.OpByte = 3;
    lamp.CmpVal = 500;
    TSysBlockWriter::WriteSysResp(w, lamp, 1);
    TFunKeyRec key{};
    key.WrAddr = 0x40;
    key.WrNameFlag = 1;
    key.WrStation = 1;
    key.RdAddr = key.NtAddr = -1;
    key.RdNameFlag = key.NtNameFlag = 1;
    key.RdStation = key.NtStation = 1;
    key.StateNum = 1;
    key.BtnType = 8;   // set a constant
    key.ValType = 1;
    key.ValLen = 1;
    key.ValA = 1234;
    TSysBlockWriter::WriteFunKey(w, key, 2, 0);
    TPgJumpRec j{};
    j.Addr = 0x60;
    j.NameFlag = 1;
    j.Station = 2;
    j.ValType = 1;
    j.Kind = 0x20;
    j.ValLen = 1;
    j.CmpOp = 5;
    j.CmpVal = -2;
    j.TargetPg = 0;  // a page every project with this page has
    TSysBlockWriter::WritePgJmp(w, j);
    return w.Data();
}

// A page with every page setting and objects of several kinds, as the page writer writes it;
// with current, as a page window writes it back (the older numeric display retyped).
inline QByteArray FullPage(bool current = false)
{
    return PageRecs() + Clock(2, 2) + Lamp(50, 2) + (current ? Num22(70, 2) : Num2(70, 2))
           + Picture(2, 20, 12, 12) + Metrol(30, 20) + Shape(60, 30, 90, 50);
}

}

// The open project of every page test.
class PageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Messages << c.Text;
            return QMessageBox::Ok;
        });
        FVhm = std::make_unique<TVhm>();
        DevInfo = std::make_unique<TDeviceInfo>();
        DevInfo->LoadHmiModel(AppFolders::DataFile(QStringLiteral("HMI/HMI.hmi")), 0, 0);
        DevInfo->DefWordAddr = 0x100;
        DevInfo->DefWordText = QStringLiteral("D256");
        DevInfo->DefBitAddr = 0x20;
        DevInfo->DefBitText = QStringLiteral("M32");
        TVhm& v = *FVhm;
        v.PrjVersion = v.CurVersion;
        v.PagesCurrent = true;
        v.PrjName = QStringLiteral("PageTest");
        v.EditMode = 3;
    }
    void TearDown() override
    {
        const QList<THmPage*> pages = FVhm->PgFormList;
        FVhm->PgFormList.clear();
        qDeleteAll(pages);
        FVhm.reset();
        DevInfo.reset();
        UiSeams::ResetHooks();
    }

    TVhm& Main() { return *FVhm; }

    int AddPage(const QByteArray& block, const QString& title = QString())
    {
        auto entry = std::make_unique<PgDataStr>();
        entry->Title = title;
        entry->PgData = block;
        FVhm->PgDataList.push_back(std::move(entry));
        return int(FVhm->PgDataList.size()) - 1;
    }
    QByteArray& Block(int page) { return FVhm->PgDataList[size_t(page)]->PgData; }

    // A page window for page n, not yet activated.
    THmPage* OpenPage(int n)
    {
        auto* page = new THmPage(FVhm->MdiArea);
        page->PageNo = n;
        FVhm->PgFormList.append(page);
        return page;
    }

    // Page block opened in a window, shown at zoom with the grid on or off.
    THmPage* OpenShown(const QByteArray& block, int zoom, bool grid)
    {
        THmPage* page = OpenPage(AddPage(block));
        page->Zoom = zoom;
        page->FormActivate(page);
        Main().MmPtEnable->setChecked(grid);
        return page;
    }

    // The block decoded in a hidden host.
    std::unique_ptr<TPrntmp> Host(const QByteArray& block)
    {
        auto host = std::make_unique<TPrntmp>();
        EXPECT_TRUE(host->DataToPage(block, 0, int(block.size())));
        return host;
    }

    QStringList Messages;

private:
    std::unique_ptr<TVhm> FVhm;
};

// The record with its length field (bytes 2 and 3, high byte first) set to len.
inline QByteArray WithLength(QByteArray rec, int len)
{
    rec[2] = char(len >> 8);
    rec[3] = char(len & 0xFF);
    return rec;
}
