/*
 * Turns the open project into a table of strings, one row per configured item, and makes small
 * pictures of its pages and start-up screen. An Item overload reduces each record or object to a
 * TItem, and AddItemRow writes that at FNext, the next free row, which all the adding methods
 * share. BeginFill must therefore run before anything is added and EndFill after it, as FillAll
 * does. Stored pages are decoded into a temporary host, for rows and pictures alike.
 */
#include "print/TPagePropList.h"

#include "KivObj/ObjAs.h"
#include "appui/TRecReader.h"
#include "KivObj/TKivBtnBase.h"
#include "KivObj/TKivGetValBase.h"
#include "KivObj/TRtc.h"
#include "devices/TDeviceInfo.h"
#include "pages/PgDataStr.h"
#include "pages/TImagePage.h"
#include "pages/TObjRefs.h"
#include "pages/TPageEnv.h"
#include "pages/TPrntmp.h"
#include "print/TPrintPage.h"
#include "project/TPrjData.h"

#include <QPainter>
#include <algorithm>

namespace {
// Object types whose one device is listed as the first device.
bool PropListOneDevice(int type)
{
    // Types 13, 16, 20 and 23 are missing here because Item handles them before it asks; a type in
    // neither group is listed without a device.
    switch (type) {
    case 2: case 3: case 4: case 6: case 8: case 9: case 12: case 14: case 15: case 18: case 22:
        return true;
    default:
        return false;
    }
}

TPagePropList::TDev PropListDev(qint32 addr, int kind, quint8 mem, quint8 name, quint8 bit, int valLen,
                                quint8 station, quint8 port)
{
    TPagePropList::TDev d;
    d.Addr = addr;
    d.Kind = kind;
    d.Mem = mem != 0;
    d.Name = name != 0;
    d.Bit = bit;
    d.ValLen = valLen;
    d.Station = station;
    d.Port = port;
    return d;
}

TPagePropList::TDev PropListObjDev(const TObjRefs::TRef& r, int kind, int valLen)
{
    // A read or notify device not in use is none, as its dialog shows it.
    if (!r.Exists() || (r.Used && !*r.Used))
        return {};
    // A part the object does not have is a null pointer and gets a default: the name flag counts
    // as set, the others as 0.
    return PropListDev(*r.Addr, kind, r.Mem ? *r.Mem : 0, r.Name ? *r.Name : 1, r.Bit ? *r.Bit : 0, valLen,
                       r.Station ? *r.Station : 0, r.Port ? *r.Port : 0);
}
}

TPagePropList::TPagePropList(TPagePropEnv env) : FEnv(std::move(env))
{
    ResetGrid();
}

int TPagePropList::PageCount() const
{
    return FEnv.Pages ? int(FEnv.Pages->size()) : 0;
}

int TPagePropList::KeyCount() const
{
    // The cap keeps the index of the key loops below MaxFunKeys, whatever count the panel model
    // gives.
    return std::min(TPageEnv::FunKeyCount(FEnv.PanelModel), int(TPageData::MaxFunKeys));
}

// Only two columns remain, too few for AddItemRow, so BeginFill has to come before the next item.
void TPagePropList::ResetGrid()
{
    ColCount = 2;
    Rows.assign(2, QStringList{QString(), QString()});
    FNext = 1;
    FRowPage = -1;
}

void TPagePropList::BeginFill()
{
    // No page has the value -1, so the first row of the fill makes its page text anew instead of
    // taking one from an earlier fill.
    FRowPage = -1;
    ColCount = Cols;
    Rows.assign(PresetRows, QStringList());
    for (QStringList& r : Rows)
        r = QStringList(Cols, QString());
    // The headers are messages 138 to 152 for columns 1 to 15; column 0 has none.
    for (int c = 1; c < Cols; ++c)
        Rows[0][c] = FEnv.Msg ? FEnv.Msg(137 + c) : QString();
    FNext = 1;
}

void TPagePropList::EndFill()
{
    // FNext still at 1 means that nothing was added. After three items it is 4, which is also the
    // row count with the header, so the spare preset rows are cut off.
    if (FNext == 1) {
        Rows.resize(2);
        Rows[1] = QStringList(ColCount, QString());
    } else {
        Rows.resize(size_t(FNext));
    }
}

// ---- Items --------------------------------------------------------------------------------------

TPagePropList::TItem TPagePropList::Item(const TPgJumpRec& r) const
{
    TItem it;
    // Two values are packed by half bytes: the kind is the upper half of Kind and the length the
    // lower half of ValLen. A Kind of 0x21 gives 2. Slot 0 of Dev is the read device, 1 the write
    // device and 2 the notify device.
    it.Dev[0] = PropListDev(r.Addr, r.Kind / 16, r.MemFlag, r.NameFlag, r.Bit, r.ValLen & 0x0F, r.Station, r.Port);
    return it;
}

TPagePropList::TItem TPagePropList::Item(const TFunKeyRec& r) const
{
    TItem it;
    // Reading and writing share one kind and length; the notify device is a bit, so its kind is
    // fixed at 0.
    const int kind = r.MultiKind / 16, len = r.ValLen & 0x0F;
    it.Dev[0] = PropListDev(r.RdAddr, kind, r.RdMemFlag, r.RdNameFlag, r.RdBit, len, r.RdStation, r.RdPort);
    it.Dev[1] = PropListDev(r.WrAddr, kind, r.WrMemFlag, r.WrNameFlag, r.WrBit, len, r.WrStation, r.WrPort);
    it.Dev[2] = PropListDev(r.NtAddr, 0, r.NtMemFlag, r.NtNameFlag, r.NtBit, len, r.NtStation, r.NtPort);
    return it;
}

TPagePropList::TItem TPagePropList::Item(const TSysRespRec& r, bool second) const
{
    TItem it;
    it.Second = second;
    // One byte carries both values here: 0x24 means kind 2 and length 4.
    it.Dev[0] = PropListDev(r.Addr, r.CmpByte >> 4, r.MemFlag, r.NameFlag, r.Bit, r.CmpByte & 0x0F, r.Station, r.Port);
    return it;
}

TPagePropList::TItem TPagePropList::Item(const TPlcValSetRec& r) const
{
    TItem it;
    // The record describes a write, so it fills slot 1 and leaves the read slot empty.
    it.Dev[1] = PropListDev(r.Addr, 1, r.MemFlag, r.NameFlag, r.Bit, 0, r.Station, r.Port);
    return it;
}

TPagePropList::TItem TPagePropList::Item(const TPowerOnRec& r) const
{
    TItem it;
    it.Dev[1] = PropListDev(r.Addr, r.ValKind / 16, r.MemFlag, r.NameFlag, r.Bit, r.ValLen & 0x0F, r.Station, r.Port);
    return it;
}

TPagePropList::TItem TPagePropList::Item(TKivObj& o) const
{
    TItem it;
    it.ObjName = o.InfoTxt;
    it.Size = o.GetObjSize();
    const int t = o.ObjType;
    const auto refs = TObjRefs::Of(o);
    const int own = TObjRefs::FirstKind(o), len = TObjRefs::ValLen(o) & 0x0F;
    if (t == 13 || t == 20 || t == 23) {
        // refs: [0] write, [1] read, [2] notify; listed read, write, notify.
        it.Dev[0] = PropListObjDev(refs[1], TObjRefs::Kind(o, 1), len);
        it.Dev[1] = PropListObjDev(refs[0], TObjRefs::Kind(o, 0), len);
        it.Dev[2] = PropListObjDev(refs[2], TObjRefs::Kind(o, 2), len);
    } else if (t == 16) {
        // The upper half of TimeMode decides how the one device is listed: 1 as read, 0 as
        // written. With any other value no device is listed.
        if (const auto* rtc = ObjAs<TRtc>(&o)) {
            const int source = rtc->TimeMode >> 4;
            if (source == 1)
                it.Dev[0] = PropListObjDev(refs[0], 1, 0);
            else if (source == 0)
                it.Dev[1] = PropListObjDev(refs[0], 1, 0);
        }
    } else if (PropListOneDevice(t)) {
        it.Dev[0] = PropListObjDev(refs[0], own, len);
    }
    return it;
}

// ---- Rows ---------------------------------------------------------------------------------------

QString TPagePropList::RecName(int kind, int page, bool second) const
{
    const char* item = nullptr;
    // The same kind number stands for different menu items on a page and in the project-wide
    // records, so the page value is tested first. A kind without an item, such as 1003 among the
    // project-wide records, gets an empty name.
    if (page != SysPage) {
        switch (kind) {
        case 1000: item = "MmPgJump"; break;
        case 1001: item = "MmFunKeyEt"; break;
        case 1002: item = second ? "MmLedSet" : "MmBuzzerSet"; break;
        case 1003: item = "MmHide"; break;
        case 1006: item = "MmPgPageWriteSet"; break;
        default: break;
        }
    } else {
        switch (kind) {
        case 1000: item = "MmSysPgChgSet"; break;
        case 1001: item = "MmSysFunKeySet"; break;
        case 1002: item = second ? "MmSysLedSet" : "MmSysBuzzerSet"; break;
        case 1004: item = "MmClock"; break;
        case 1009: item = "MmSysPowerOnSet"; break;
        default: break;
        }
    }
    if (!item || !FEnv.MenuCaption)
        return {};
    QString caption = FEnv.MenuCaption(QLatin1String(item));
    // Menu captions mark their shortcut letter with "&"; "&Hide" is listed as "Hide".
    if (const int amp = int(caption.indexOf(QLatin1Char('&'))); amp >= 0)
        caption.remove(amp, 1);
    return caption;
}

QString TPagePropList::PageText(int page) const
{
    auto msg = [this](int n) { return FEnv.Msg ? FEnv.Msg(n) : QString(); };
    if (page == SysPage)
        return msg(128);
    // With 5 pages, value 6 is the start-up screen, while value 3 is shown as page 2, since page
    // values are one above the page index.
    if (page == PageCount() + 1)
        return msg(270);
    return msg(46) + QLatin1Char(' ') + QString::number(page - 1);
}

QString TPagePropList::DevText(const TDev& d) const
{
    // Address -1 means no device. The empty text also makes AddItemRow leave the station and port
    // cells blank.
    if (d.Addr == -1 || !FEnv.Dev)
        return {};
    // As the dialogs show it: an address the driver has no name for in its raw "$" form.
    return FEnv.Dev->StoredAddrTxt(d.Addr, d.Kind, d.Mem, d.Name, d.Bit, d.ValLen);
}

int TPagePropList::AddItemRow(const TItem& item, int row, int page, int kind)
{
    // Row 0 holds the headers and is never overwritten; such a call returns the row unchanged.
    if (row < 1)
        return row;
    // Needed once a project has more items than the preset rows; the added rows have ColCount
    // cells like the rest.
    while (int(Rows.size()) <= row)
        Rows.emplace_back(ColCount, QString());
    QStringList& r = Rows[size_t(row)];
    // Kinds 1 to 25 are object types, named and sized by the object itself; records use numbers
    // from 1000 and take their name from the menu.
    const bool obj = kind >= 1 && kind <= 25;
    r[1] = obj ? item.ObjName : RecName(kind, page, item.Second);
    r[2] = r[3] = obj ? item.Size : QString();
    r[4] = QString::number(kind);
    // A page's rows follow one another: its text is made once for them.
    if (page != FRowPage) {
        FRowPage = page;
        FRowPageText = PageText(page);
    }
    r[5] = FRowPageText;
    // Each device takes three columns, for address, station and port: slot 0 fills 6 to 8, slot 1
    // fills 9 to 11 and slot 2 fills 12 to 14.
    for (int g = 0; g < 3; ++g) {
        const QString text = DevText(item.Dev[size_t(g)]);
        const int port = item.Dev[size_t(g)].Port;
        r[6 + 3 * g] = text;
        r[7 + 3 * g] = text.isEmpty() ? QString() : QString::number(item.Dev[size_t(g)].Station);
        // Ports other than the two the editor offers show their number.
        r[8 + 3 * g] = text.isEmpty() ? QString()
                       : port == 0    ? QStringLiteral("COM1")
                       : port == 1    ? QStringLiteral("COM2")
                                      : QString::number(port);
    }
    r[15] = QString();
    return row + 1;
}

// ---- Fills --------------------------------------------------------------------------------------

void TPagePropList::AddSysRecords()
{
    if (!FEnv.Prj)
        return;
    const TPrjData& prj = *FEnv.Prj;
    for (const auto& j : prj.SysPgJump)
        FNext = AddItemRow(Item(*j), FNext, SysPage, 1000);
    // A project key has its own used flag, whereas AddPageItems tells a free page key by its
    // button type.
    for (int k = 0; k < KeyCount(); ++k)
        if (prj.SysFunKeyUsed[size_t(k)])
            FNext = AddItemRow(Item(prj.SysFunKey[size_t(k)]), FNext, SysPage, 1001);
    // Index 1 is the second response and is listed under the LED item, index 0 under the buzzer
    // item.
    for (int i = 0; i < 2; ++i)
        if (prj.SysResp[size_t(i)].Addr != -1)
            FNext = AddItemRow(Item(prj.SysResp[size_t(i)], i == 1), FNext, SysPage, 1002);
    if (prj.ClockValSet.Addr != -1)
        FNext = AddItemRow(Item(prj.ClockValSet), FNext, SysPage, 1004);
    if (prj.PowerOnMacro.Addr != -1)
        FNext = AddItemRow(Item(prj.PowerOnMacro), FNext, SysPage, 1009);
}

void TPagePropList::AddPageItems(TPageData& page, int pageValue)
{
    for (const auto& j : page.PgJmpList)
        FNext = AddItemRow(Item(*j), FNext, pageValue, 1000);
    for (int k = 0; k < KeyCount(); ++k)
        if (page.PgFunKey[size_t(k)].BtnType != TFunKeyRec::NotAssigned)
            FNext = AddItemRow(Item(page.PgFunKey[size_t(k)]), FNext, pageValue, 1001);
    for (int i = 0; i < 2; ++i)
        if (page.PgAlarm[size_t(i)].Addr != -1)
            FNext = AddItemRow(Item(page.PgAlarm[size_t(i)], i == 1), FNext, pageValue, 1002);
    // Hiding has no device of its own, so an empty item is passed and only the name, kind and page
    // are filled in.
    if (page.HideFlags[0] != 0)
        FNext = AddItemRow(TItem{}, FNext, pageValue, 1003);
    if (page.PgWriteDev.Addr != -1)
        FNext = AddItemRow(Item(page.PgWriteDev), FNext, pageValue, 1006);
    // The list may be null, and then the page contributes only its records.
    if (page.ObjList)
        for (const auto& o : *page.ObjList)
            FNext = AddItemRow(Item(*o), FNext, pageValue, o->ObjType);
}

// Decodes a page for a picture, so objects keep their default painting and the zoom is the
// caller's, unlike in DecodeItems. The caller owns the host and must keep it while using the page.
std::unique_ptr<TPrntmp> TPagePropList::Decode(int n, float z) const
{
    if (n < 0 || n >= PageCount())
        return nullptr;
    auto host = std::make_unique<TPrntmp>();
    host->Scale = z;
    host->PageNo = n;
    Prntmp = host.get();
    const QByteArray& block = (*FEnv.Pages)[size_t(n)]->PgData;
    host->DataToPage(block, 0, int(block.size()));
    return host;
}

bool TPagePropList::DecodeItems(TPrntmp& host, int n) const
{
    if (n < 0 || n >= PageCount())
        return false;
    host.Scale = 1.0f;
    host.PageNo = n;
    // The rows read the objects' records, never their pictures.
    host.PaintOnAttach = false;
    Prntmp = &host;
    const QByteArray& block = (*FEnv.Pages)[size_t(n)]->PgData;
    host.DataToPage(block, 0, int(block.size()));
    return true;
}

void TPagePropList::AddPage(int n)
{
    TPrntmp host;
    // Page n is listed under n + 1 because 0 is taken by the project-wide records.
    if (DecodeItems(host, n))
        AddPageItems(host, n + 1);
}

std::unique_ptr<TPrntmp> TPagePropList::StoredStart(const TStartScreen& start, float scale) const
{
    // No stored block, or an empty one, gives null, which callers treat as having no start-up
    // screen.
    if (!start.Stored || start.Stored->PgData.isEmpty())
        return nullptr;
    auto host = std::make_unique<TPrntmp>();
    host->Scale = scale;
    // What its window takes of the block, as printing reads it.
    host->Takes = &TImagePage::HoldsType;
    host->DataToPage(start.Stored->PgData, 0, int(start.Stored->PgData.size()));
    return host;
}

void TPagePropList::AddStartScreen()
{
    const TStartScreen start = FEnv.StartScreen ? FEnv.StartScreen() : TStartScreen{};
    // The stored block is decoded only when there is no live window. The host stays in this
    // variable because page points into it during the loop below.
    const std::unique_ptr<TPrntmp> stored = start.Page ? nullptr : StoredStart(start, 1.0f);
    const TPageData* page = start.Page ? start.Page : stored.get();
    if (!page || !page->ObjList)
        return;
    for (const auto& o : *page->ObjList)
        FNext = AddItemRow(Item(*o), FNext, PageCount() + 1, o->ObjType);
}

void TPagePropList::FillAll()
{
    // One load of the record reader and one hidden host serve every page: each decode
    // empties the host first.
    const TRecReaderHold hold(TPageEnv::FromProject().PrjVersion);
    // The order of these calls is the order of the rows: project-wide records, pages by number,
    // then the start-up screen.
    BeginFill();
    AddSysRecords();
    TPrntmp host;
    for (int n = 0; n < PageCount(); ++n)
        if (DecodeItems(host, n))
            AddPageItems(host, n + 1);
    AddStartScreen();
    EndFill();
}

// ---- Pictures -----------------------------------------------------------------------------------

double TPagePropList::ThumbScale() const
{
    // Only the low four bits of the model count: 2 to 8 give a quarter, the rest a half. A model
    // of 0x23 counts as 3 and gives 0.25 times the driver's page size, or times 1 without a
    // driver.
    const int m = FEnv.PanelModel & 0x0F;
    const double page = FEnv.Dev ? FEnv.Dev->Default_PageSize : 1.0;
    return page * (m >= 2 && m <= 8 ? 0.25 : 0.5);
}

double TPagePropList::StartScale() const
{
    const int m = FEnv.PanelModel & 0x0F;
    const double page = FEnv.Dev ? FEnv.Dev->Default_PageSize : 1.0;
    // Differs from ThumbScale for low values 9 to 15, which give a quarter here and a half there.
    return page * (m <= 1 ? 0.5 : 0.25);
}

QSize TPagePropList::ScreenAt(double s) const
{
    TPageEnv env;
    env.Dev = FEnv.Dev;
    const QSize dots = TPrintPage::Dots(env);
    // Fractions are cut off: 320 dots at 0.25 give 80, and 5 dots give 1. A side cut to 0 makes
    // the size empty, which both picture methods answer with a null image.
    return {int(dots.width() * s), int(dots.height() * s)};
}

// The picture at panel dots stretched over the whole bitmap.
static QImage PagePropStretched(const QImage& dots, const QSize& size)
{
    QImage bmp(size, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled first; with a null source the white stays
    // as the result. The stretch does not keep the proportions.
    bmp.fill(Qt::white);
    if (!dots.isNull()) {
        QPainter p(&bmp);
        p.drawImage(QRect(QPoint(0, 0), size), dots);
    }
    return bmp;
}

QImage TPagePropList::DrawPageThumb(int page, double s) const
{
    const QSize size = ScreenAt(s);
    // Tested before decoding, so no page is decoded for a picture without an area.
    if (size.isEmpty())
        return {};
    auto host = Decode(page, float(s));
    if (!host)
        return PagePropStretched(QImage(), size);
    // The current page entry is set after the decode has succeeded and before the page is
    // composed, so a page number out of range leaves it alone.
    if (FEnv.SetCurPgData)
        FEnv.SetCurPgData(page);
    return PagePropStretched(TPrintPage::Compose(*host), size);
}

QImage TPagePropList::StartPicture(double s) const
{
    const TStartScreen start = FEnv.StartScreen ? FEnv.StartScreen() : TStartScreen{};
    const QSize size = ScreenAt(s);
    const std::unique_ptr<TPrntmp> stored = start.Page ? nullptr : StoredStart(start, float(s));
    const TPageData* page = start.Page ? start.Page : stored.get();
    // Without a start-up screen the image is null, whereas DrawPageThumb returns a white one for a
    // missing page.
    if (!page || size.isEmpty())
        return {};
    TPageEnv env;
    env.Dev = FEnv.Dev;
    // A live window is composed as it stands and a stored block at scale s; the stretch brings
    // both to the same size.
    return PagePropStretched(TPrintPage::Compose(page, env), size);
}
