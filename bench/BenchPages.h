#pragma once
// Page blocks of the benchmarks: pages holding as many objects as the panel model allows;
// either a few cheap types (the page editing benchmark), or a mix of every object type that
// has a record, written by the page writer as a page window stores them.
#include "KivObj/KivObj.h"
#include "devices/TByteWriter.h"
#include "devices/TDeviceInfo.h"
#include "pages/THmPage.h"
#include "pages/TObjRecWriters.h"
#include "pages/TPrntmp.h"
#include "project/TSysBlockWriter.h"
#include "platform/AppFolders.h"
#include "platform/ui/UiSeams.h"
#include "shell/TVhm.h"

#include <QByteArray>
#include <QMdiArea>
#include <QPainter>
#include <QSet>
#include <sys/resource.h>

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

// Bundled panel models: model 0 and the largest (240 x 128 panel pixels, 255 objects).
constexpr int SmallModel = 0;
constexpr int LargeModel = 8;

// Loads a panel model into the open project.
inline void UseModel(int model)
{
    DevInfo = std::make_unique<TDeviceInfo>();
    DevInfo->LoadHmiModel(AppFolders::DataFile(QStringLiteral("HMI/HMI.hmi")), model, 0);
    Vhm->PanelModel = model;
    Vhm->PrjVersion = Vhm->CurVersion;
    Vhm->PagesCurrent = true;
}

// The types in turn; each object gets content of its own kind.
inline const TKivObjType Types[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23};

inline QImage Art(int w, int h, int seed)
{
    QImage art(w, h, QImage::Format_RGB32);
    art.fill(Qt::white);
    QPainter p(&art);
    p.setPen(Qt::black);
    p.drawRect(0, 0, w - 1, h - 1);
    p.drawLine(0, seed % h, w - 1, h - 1 - seed % h);
    p.drawEllipse(w / 4, h / 4, w / 2, h / 2);
    return art;
}

inline TnvLine Line(const QString& s)
{
    TnvLine l;
    l.WideText = s;
    l.AnsiText = s.toLatin1();
    l.Length = int(s.size());
    return l;
}

// Panel-pixel size of an object of type t.
inline QSize CellSize(TKivObjType t)
{
    switch (t) {
    case 7: case 8: case 14: case 15:
        return {40, 24};
    case 9:
        return {32, 32};
    case 1: case 12: case 13: case 18:
        return {40, 16};
    default:
        return {24, 12};
    }
}

inline void Place(TKivObj& o, int l, int t, QSize size)
{
    TByteWriter w;
    w.S16BE(o.ObjType);
    w.U16BE(0);
    w.U16BE(quint16(l));
    w.U16BE(quint16(t));
    w.U16BE(quint16(l + size.width() - 1));
    w.U16BE(quint16(t + size.height() - 1));
    w.U8(0);
    w.U8(0);
    o.DataToBaseObj(w.Data(), 0);
}

inline void Fill(TKivObj& o, int i)
{
    const QString word = QStringLiteral("Kiv %1").arg(i);
    if (auto* s = dynamic_cast<TStTxt*>(&o)) {
        s->SetHPos(quint8(i % 3));
        s->SetStatic_Txt({word, QStringLiteral("RUN")}, TPanelFont::Font(i % 4));
    } else if (auto* m = dynamic_cast<TMsgTxt*>(&o)) {
        m->FontSet(i % 4);
        m->SetStateTxt(0, word);
        m->SetStateTxt(1, QStringLiteral("STOP"));
    } else if (auto* b = dynamic_cast<TKivBtnBase*>(&o)) {
        b->FontSet(i % 4);
        b->BmpCopyIn(Art(12, 8, i), 0);
        for (TnvLine& l : b->StateTxts)
            l = Line(word);
    } else if (auto* li = dynamic_cast<TLight*>(&o)) {
        li->FontSet(i % 4);
        li->BmpCopyIn(Art(10, 8, i), 0);
        li->BmpCopyIn(Art(10, 8, i + 3), 1);
        for (TnvLine& l : li->StateTxts)
            l = Line(word);
    } else if (auto* a = dynamic_cast<TActBmp*>(&o)) {
        a->BmpCopyIn(Art(24, 12, i), 0);
        a->BmpCopyIn(Art(24, 12, i + 5), 1);
    } else if (auto* p = dynamic_cast<TStBmp*>(&o)) {
        p->BmpCopyIn(Art(24, 12, i), 0);
    } else if (auto* d = dynamic_cast<TKivDevBmp*>(&o)) {
        d->SetOnBmp(quint8(i % 18));
        d->SetOffBmp(quint8((i + 1) % 18));
    } else if (auto* u = dynamic_cast<TMetrol*>(&o)) {
        u->MetrolTypeSet(i % 7);
        u->MetrolIndexSet(0);
    } else if (auto* g = dynamic_cast<TGeom*>(&o)) {
        const int l = o.Left, t = o.Top, r = o.Left + o.Width, b = o.Top + o.Height;
        g->ObjGeomSet(TGeomType(1 + i % 10), {}, 0, l, t, r, b);
    } else {
        o.FontSet(i % 4);
        o.SetObjFrame(quint8(i % 3));
    }
}

// A page of the loaded model: as many objects as it allows, every recorded type in turn,
// laid out in rows over the screen (later rows overlap earlier ones). Pages made with
// different `first` numbers differ in every text, font, picture and shape kind. `room`
// panel pixels right of and below the objects stay free, so that they can be dragged.
inline QByteArray MixedPage(int first = 0, int room = 0, int objects = -1)
{
    const int pw = DevInfo->Width - room, ph = DevInfo->Height - room;
    if (objects < 0)
        objects = DevInfo->ObjNumber;
    TPrntmp gen;
    gen.Scale = DevInfo->Default_PageSize > 0 ? DevInfo->Default_PageSize : 1.0f;
    QByteArray block;
    int x = 0, y = 0;
    for (int i = 0; i < objects; ++i) {
        const TKivObjType t = Types[i % std::size(Types)];
        std::unique_ptr<TKivObj> o = gen.CreateObj(t);
        const QSize size = CellSize(t);
        if (x + size.width() > pw) {
            x = 0;
            y = (y + 8) % (ph - 8);
        }
        Place(*o, x, std::min(y, ph - size.height()), size);
        x += size.width();
        Fill(*o, first + i);
        o->BmpRePaint();
        QByteArray rec;
        TObjRecWriters::Write(gen, *o, rec);
        block += rec;
    }
    return block;
}

// The whole object records at the start of block that fit in bytes.
inline QByteArray Cut(const QByteArray& block, qsizetype bytes)
{
    qsizetype at = 0;
    while (at + 4 <= block.size()) {
        const int len = quint8(block[at + 2]) << 8 | quint8(block[at + 3]);
        if (len < 4 || at + len > bytes)
            break;
        at += len;
    }
    return block.first(at);
}

// A project of the loaded model whose pages all differ, each holding mixed objects as far
// as `fill` of the image window (the panel's memory for the project) allows them all.
inline void FullProject(int pages, double fill)
{
    const qint64 free = TPageEnv::FromProject().ImageCapacity() - TSysBlockWriter::SysToImage(Vhm->Prj).size();
    const qsizetype perPage = qsizetype(double(free) * fill) / pages;
    Vhm->PgDataList.clear();
    for (int i = 0; i < pages; ++i) {
        auto entry = std::make_unique<PgDataStr>();
        entry->Title = QStringLiteral("Page %1").arg(i);
        entry->PgData = Cut(MixedPage(i * 64, 0, 64), perPage);
        Vhm->PgDataList.push_back(std::move(entry));
    }
}

// Shows each message text once.
inline QMessageBox::StandardButton QuietMessages(const UiSeams::TMsgBoxCall& c)
{
    static QSet<QString> shown;
    if (!shown.contains(c.Text)) {
        shown.insert(c.Text);
        qWarning("%s", qPrintable(c.Text));
    }
    return QMessageBox::Ok;
}

// The main window of a project of the largest model whose pages all hold the mixed page,
// made once per benchmark program; messages go to the log.
inline TVhm& MixedProject(const QString& prjName, int pages)
{
    if (!Vhm) {
        UiSeams::SetMsgBoxHook(QuietMessages);
        auto* vhm = new TVhm;
        vhm->PrjName = prjName;
        UseModel(LargeModel);
        const QByteArray page = MixedPage();
        for (int i = 0; i < pages; ++i) {
            auto entry = std::make_unique<PgDataStr>();
            entry->Title = QStringLiteral("Page %1").arg(i);
            entry->PgData = page;
            vhm->PgDataList.push_back(std::move(entry));
        }
    }
    return *Vhm;
}

// The shown main window of a benchmark program, made at the first call; messages go to
// the log.
inline TVhm& MainWindow(const QString& prjName)
{
    if (!Vhm) {
        UiSeams::SetMsgBoxHook(QuietMessages);
        auto* vhm = new TVhm;
        vhm->resize(1200, 800);
        vhm->show();
    }
    Vhm->PrjName = prjName;
    return *Vhm;
}

// The project of the loaded model (UseModel) holds one page per block, each in a page
// window of its own, the first active; the windows open before are closed.
inline std::vector<THmPage*> OpenPages(const std::vector<QByteArray>& blocks)
{
    for (THmPage* p : std::exchange(Vhm->PgFormList, {}))
        delete p;
    Vhm->PgDataList.clear();
    std::vector<THmPage*> pages;
    for (const QByteArray& block : blocks) {
        auto entry = std::make_unique<PgDataStr>();
        entry->PgData = block;
        Vhm->PgDataList.push_back(std::move(entry));
        auto* page = new THmPage(Vhm->MdiArea);
        page->PageNo = int(pages.size());
        Vhm->PgFormList.append(page);
        pages.push_back(page);
    }
    for (THmPage* page : pages)
        page->show();
    if (!pages.empty())
        pages.front()->FormActivate(pages.front());
    return pages;
}

// The full page of the page-editing benchmarks: on model 0 the cheap types in squares of
// 14 panel pixels, on other models the mixed page with room to drag it.
inline QByteArray EditPage(int model)
{
    return model == SmallModel ? FullPage(DevInfo->ObjNumber, DevInfo->GridWidth, 14) : MixedPage(0, 16);
}

// Peak resident memory of the process so far, in MiB.
inline double PeakRssMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

}
