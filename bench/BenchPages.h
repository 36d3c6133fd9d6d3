#pragma once
// Page blocks of the benchmarks: pages holding as many objects as the panel model allows.
#include "KivObj/TGeom.h"
#include "devices/TByteWriter.h"
#include "devices/TDeviceInfo.h"
#include "pages/THmPage.h"
#include "platform/AppFolders.h"
#include "platform/ui/UiSeams.h"
#include "shell/TVhm.h"

#include <QByteArray>
#include <QMdiArea>

namespace BenchPages {
inline QByteArray Rec(TByteWriter& w)
{
    QByteArray rec = w.Data();
    rec[2] = char(rec.size() >> 8);
    rec[3] = char(rec.size() & 0xFF);
    return rec;
}

inline void Head(TByteWriter& w, qint16 type, int l, int t, int r, int b, quint8 size)
{
    w.S16BE(type);
    w.U16BE(0);
    w.U16BE(quint16(l));
    w.U16BE(quint16(t));
    w.U16BE(quint16(r));
    w.U16BE(quint16(b));
    w.U8(0);
    w.U8(size);
}

// Clocks, unit symbols, pictures and shapes in turn, one per cell x cell square of the
// screen, eight squares a row, four rows.
inline QByteArray FullPage(int objects, int gridW, int cell = 16)
{
    QByteArray block;
    for (int i = 0; i < objects; ++i) {
        const int l = (i % 8) * cell, t = (i / 8) % 4 * cell;
        TByteWriter w;
        switch (i % 4) {
        case 0:
            Head(w, 16, l, t, l + 15, t + 7, 6);
            w.S32BE(0x120);
            w.U8(1);
            w.U8(1);
            w.Fill(0, 3);
            w.U8(0x12);
            w.U8(1);
            w.U8(2);
            w.U8(2);
            block += Rec(w);
            break;
        case 1:
            Head(w, 19, l, t, l + 13, t + 9, 8);
            w.U8(0);
            w.U8(0);
            w.U16BE(28);
            w.Fill(0x55, 28);
            block += Rec(w);
            break;
        case 2:
            Head(w, 5, l, t, l + 15, t + 15, 8);
            w.U16BE(32);
            w.Fill(0x3C, 32);
            block += Rec(w);
            break;
        default: {
            TGeom g;
            g.DotWidth = g.DotHeight = gridW;
            g.ObjGeomSet(TGeomType(1 + i % 2), {}, 0, l * gridW, t * gridW, (l + 12) * gridW, (t + 12) * gridW);
            QByteArray rec;
            g.ObjDataChx(rec, 0);
            block += rec;
        }
        }
    }
    return block;
}

// A main window of panel model 0 whose only page is full, active in its page window.
// Messages go to the log instead of a box.
inline THmPage* OpenFullPage(const QString& prjName, int cell = 16)
{
    UiSeams::SetMsgBoxHook([](const UiSeams::TMsgBoxCall& c) {
        qWarning("%s", qPrintable(c.Text));
        return QMessageBox::Ok;
    });
    auto* vhm = new TVhm;
    DevInfo = std::make_unique<TDeviceInfo>();
    DevInfo->LoadHmiModel(AppFolders::DataFile(QStringLiteral("HMI/HMI.hmi")), 0, 0);
    vhm->PrjVersion = vhm->CurVersion;
    vhm->PagesCurrent = true;
    vhm->PrjName = prjName;
    auto entry = std::make_unique<PgDataStr>();
    entry->PgData = FullPage(DevInfo->ObjNumber, DevInfo->GridWidth, cell);
    vhm->PgDataList.push_back(std::move(entry));
    auto* page = new THmPage(vhm->MdiArea);
    page->PageNo = 0;
    vhm->PgFormList.append(page);
    page->FormActivate(page);
    return page;
}

}
