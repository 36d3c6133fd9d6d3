// What a logical page holds and how it is drawn: the heading, the picture parts, the
// page-change conditions and the object data, on any painter in the geometry's units.
#include "print/TPrnViewLogic.h"

#include "KivObj/ObjAs.h"
#include "KivObj/TActBmp.h"
#include "KivObj/TStTxt.h"
#include "KivObj/TVrgBmp.h"
#include "devices/TDeviceInfo.h"
#include "pages/TObjRefs.h"
#include "pages/TPrntmp.h"
#include "print/TPrintPage.h"
#include "projsettings/TPgJumpLogic.h"
#include "project/TPgJumpRec.h"

#include <QFontDatabase>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <climits>
#include <cmath>

namespace {
const QString PrnKve = QStringLiteral(".kve");

// Lines after the header: the address, station and port of the listed device (3), the
// number of states too (4), the text (1 + its lines), or none.
int PrnTypeLines(int type)
{
    // Type 1 is not listed: callers handle a text before they ask here. Types 4 and 6 are the ones
    // for which ObjInfoLines adds the number of states.
    switch (type) {
    case 2: case 3: case 8: case 9: case 12: case 13: case 14: case 15: case 16: case 18: case 20: case 22: case 23:
        return 3;
    case 4: case 6:
        return 4;
    default:
        return 0;
    }
}

QStringList PrnTextLines(const TStTxt& t)
{
    // The wide lines win; the ANSI lines serve only a text that has none.
    if (t.Lines.isEmpty())
        return t.AnsiLines;
    QStringList out;
    for (const TnvLine& l : t.Lines)
        out << l.WideText;
    return out;
}
}

QString TPrnViewLogic::Num(double v)
{
    // At most 15 significant digits with the locale's decimal mark, and no group separators:
    // 1234.5 is not broken up as 1,234.5.
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(v, 'g', 15);
}

// Gives the length of the ObjInfoLines list without building it, so the two must change together.
// A text of three lines counts 5: header, label and the three lines; another type counts its
// header plus 0, 3 or 4.
int TPrnViewLogic::ObjInfoLineCount(const TKivObj& obj)
{
    if (obj.ObjType == 1) {
        const auto* t = ObjAs<const TStTxt>(&obj);
        return 2 + (t ? int(PrnTextLines(*t).size()) : 0);
    }
    return 1 + PrnTypeLines(obj.ObjType);
}

QStringList TPrnViewLogic::ObjInfoLines(TKivObj& obj) const
{
    // Position and size are divided by ObjSize and then by the dot size, and a divisor of zero or
    // less counts as 1. With ObjSize 2, DotWidth 8 and Left 80, X prints as 5.
    const double z = obj.ObjSize > 0 ? double(obj.ObjSize) : 1.0;
    const double dw = obj.DotWidth > 0 ? obj.DotWidth : 1, dh = obj.DotHeight > 0 ? obj.DotHeight : 1;
    QStringList out;
    out << QStringLiteral("--- ") + obj.InfoTxt + QStringLiteral(" --- (X,Y) = (") + Num(obj.Left / z / dw)
               + u',' + Num(obj.Top / z / dh) + QStringLiteral(")       [W,H] = [") + Num(obj.Width / z / dw)
               + u',' + Num(obj.Height / z / dh) + u']';
    const auto msg = [this](int n) { return (FEnv.Msg ? FEnv.Msg(n) : QString()) + u':'; };
    if (obj.ObjType == 1) {
        out << msg(112);
        if (const auto* t = ObjAs<const TStTxt>(&obj))
            out << PrnTextLines(*t);
        return out;
    }
    const int lines = PrnTypeLines(obj.ObjType);
    if (lines == 0)
        return out;
    // Only the first reference is listed. Types without device lines have already returned.
    const TObjRefs::TRef ref = TObjRefs::Of(obj)[0];
    const auto byte = [](const quint8* b) { return b ? int(*b) : 0; };
    const QString addr = FEnv.Page.Dev ? TObjRefs::Text(obj, 0, *FEnv.Page.Dev) : QString();
    out << msg(113) + addr << msg(114) + QString::number(byte(ref.Station)) << msg(115) + QString::number(byte(ref.Port));
    // An object of neither class still gets its line, with 0 states, so the list keeps the length
    // ObjInfoLineCount gives.
    if (lines == 4) {
        int states = 0;
        if (const auto* v = ObjAs<const TVrgBmp>(&obj))
            states = v->TotalState;
        else if (const auto* a = ObjAs<const TActBmp>(&obj))
            states = a->TotalState;
        out << msg(116) + QString::number(states);
    }
    return out;
}

// The high four bits of Kind and the low four of ValLen go to the device: Kind 0x35 passes on 3,
// ValLen 0x12 passes on 2. Without a device the address is empty and the line starts with the
// condition.
QString TPrnViewLogic::PgJumpLine(const TPgJumpRec& rec) const
{
    // The condition reads as the page-change dialog lists it, the address in the kind it stores.
    const QString addr = FEnv.Page.Dev ? FEnv.Page.Dev->StoredAddrTxt(rec.Addr, rec.Kind / 16, rec.MemFlag != 0,
                                                                      rec.NameFlag != 0, rec.Bit, rec.ValLen & 0x0F)
                                       : QString();
    return addr + TPgJumpLogic::CondText(rec) + QStringLiteral(" Jump To Page:") + QString::number(rec.TargetPg);
}

// ---- Sheets and logical pages ------------------------------------------------------------

TPrnViewLogic::TLogical TPrnViewLogic::Locate(int d) const
{
    // Turns the logical page number d, counted from 0, into what is drawn there: a page's picture,
    // a group of pictures, or one part of a page's object data, which Break numbers from 0.
    const int pages = PagesToPrint();
    const bool data = FSet.ObjInf && PageDataList && !PageDataList->empty();
    // Takes each page's size off r until r falls inside one. With pictures, SheetCounts of 2 and 1
    // make sizes 3 and 2, so r = 4 becomes 1 on the second page, which is its data part 0.
    auto inData = [&](int r, bool withPicture) -> TLogical {
        for (int i = 0; data && i < int(PageDataList->size()); ++i) {
            const int size = (*PageDataList)[size_t(i)].SheetCount + (withPicture ? 1 : 0);
            if (r < size) {
                if (withPicture)
                    return r == 0 ? TLogical{i, -1, true, 0} : TLogical{i, -1, false, r - 1};
                return {i, -1, false, r};
            }
            r -= size;
        }
        return {};
    };
    if (PrnMode == 0) {
        // The conditions are drawn below the picture in the same cell, so either choice claims the
        // picture's logical page.
        const bool picture = FSet.Disp || FSet.PgChx;
        if (!data)
            return picture && d < pages ? TLogical{d, -1, true, 0} : TLogical{};
        return inData(d, picture);
    }
    // Rounds up: 7 pages at 3 pictures each make 6 / 3 + 1 = 3 groups. The test for pages > 0 is
    // needed because (0 - 1) / 3 is 0 in integers and would make one group out of nothing.
    const int groups = FSet.Disp && pages > 0 ? (FSet.PgScope == 1 ? 1 : (pages - 1) / PicturesPerPage() + 1) : 0;
    if (d < groups)
        return {-1, d, true, 0};
    // By kind, the object data of all pages follows after the last picture group.
    return inData(d - groups, false);
}

void TPrnViewLogic::DrawSheet(QPainter& p)
{
    CurY = 0;
    // CurSheet counts from 1 and logical pages from 0: at 4 pages a sheet, sheet 2 starts with
    // logical page 4, and stays blank when PageCount is 4.
    if ((CurSheet - 1) * PagesPerSheet >= PageCount)
        return;
    for (int i = 0; i < PagesPerSheet; ++i) {
        CurPage = (CurSheet - 1) * PagesPerSheet + i;
        if (CurPage >= PageCount)
            break;
        // Map and the text methods place everything by Cell, so it is set before anything is
        // drawn.
        Cell = CellRect(i);
        CurY = 0;
        Margin = LeftMargin;
        SetFont(p, 0);
        // The heading belongs to the first logical page of the whole job, not to the first sheet
        // printed, which may be another in reverse order.
        if (CurPage == 0)
            DrawHeading(p);
        DrawLogicalPage(p, CurPage);
    }
}

QImage TPrnViewLogic::PreviewImage()
{
    // A side of 0 would make a null image, on which no painter can begin.
    QImage img(std::max(SheetWidth, 1), std::max(SheetHeight, 1), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    DrawSheet(p);
    return img;
}

bool TPrnViewLogic::PrintAll(QPagedPaintDevice& printer)
{
    const std::vector<int> sheets = Order.Sheets(FromSheet, ToSheet);
    // No painter is started here, so a PDF buffer stays empty and RunPrintJob reports that there
    // was nothing to print.
    if (sheets.empty())
        return true;
    QPainter p;
    if (!p.begin(&printer))
        return false;
    for (size_t i = 0; i < sheets.size(); ++i) {
        // Begin already opened the first sheet; a new page is asked for only between sheets, which
        // leaves no blank one at the end.
        if (i > 0)
            printer.newPage();
        CurSheet = sheets[i];
        CurY = 0;
        // This replaces the transform instead of adding to it, so Fit does not build up from sheet
        // to sheet.
        p.setWorldTransform(QTransform::fromScale(Fit, Fit));
        DrawSheet(p);
    }
    return p.end();
}

void TPrnViewLogic::DrawLogicalPage(QPainter& p, int d)
{
    const TLogical at = Locate(d);
    if (at.Group >= 0) {
        // By kind: the pictures of K pages one below the other, the page label on the first.
        const int k = PicturesPerPage();
        // With 3 pictures a group and 7 pages, group 2 starts at page 6 and ends there, as the
        // minimum cuts 9 down to 7.
        const int first = at.Group * k, last = std::min(PagesToPrint(), first + k);
        for (int j = first; j < last; ++j) {
            if (j > first)
                CurY += LineStep;
            PicturePart = true;
            DrawPageCell(p, DrawnPage(j), j == first);
        }
        return;
    }
    if (at.Page < 0)
        return;
    TPrntmp& host = DrawnPage(at.Page);
    PicturePart = at.Picture;
    if (at.Picture) {
        DrawPageCell(p, host, true);
        return;
    }
    StartBreak = at.Break;
    DrawObjData(p, host, at.Break);
}

// ---- Text on the target -------------------------------------------------------------------

QPoint TPrnViewLogic::Map(int x, int y) const
{
    // The sheet's centring offsets are target units: they move the sheet, not the cell's content.
    const qint64 tx = qint64(x) * ScaleNum / ScaleDen, ty = qint64(y) * ScaleNum / ScaleDen;
    // Only the content is scaled, in 64 bits so that the product cannot overflow an int. At a
    // scale of 1/2, x = 100 in a cell at 300 with OffsetX 10 lands on 300 + 10 + 50 = 360.
    return {Cell.left() + OffsetX + int(tx), Cell.top() + OffsetY + int(ty)};
}

int TPrnViewLogic::ToLogical(double target) const
{
    // Undoes the scaling of Map, rounding up so that a measured width is not cut short: at a scale
    // of 2/1, 101 target units give 51.
    return int(std::ceil(target * ScaleDen / ScaleNum));
}

// Text follows the line step as the cell maps it, so lines stay apart at every cell size.
void TPrnViewLogic::SetFont(QPainter& p, int pointsLarger) const
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const double step = double(LineStep) * ScaleNum / ScaleDen;
    // The plain font takes 0.6 of the mapped line step, and pointsLarger enlarges it from a base
    // of 9. A step of 40 gives 24 pixels, and 37 with pointsLarger 5. Qt refuses a pixel size of
    // 0, hence the minimum of 1.
    f.setPixelSize(std::max(1, int(std::lround(step * 0.6 * (9 + pointsLarger) / 9))));
    p.setFont(f);
}

int TPrnViewLogic::TextWidth(QPainter& p, const QString& text) const
{
    return ToLogical(p.fontMetrics().horizontalAdvance(text));
}

void TPrnViewLogic::TextOut(QPainter& p, int x, int y, const QString& text) const
{
    const QPoint at = Map(x, y);
    // The painter wants the baseline while y is the top of the line, so the ascent is added.
    p.drawText(at.x(), at.y() + p.fontMetrics().ascent(), text);
}

void TPrnViewLogic::TextRight(QPainter& p, int y, const QString& text) const
{
    TextOut(p, PageWidth - TextWidth(p, text), y, text);
}

QString TPrnViewLogic::PageLabel() const
{
    return QStringLiteral("Page: %1/%2").arg(CurPage + 1).arg(PageCount);
}

QString TPrnViewLogic::TitleLine(const TPrntmp& host, const char* prefix) const
{
    // The start-up page has a fixed number 0 and takes its title from the menu caption; prefix and
    // host are not used for it.
    if (FSet.PgScope == 1)
        return QStringLiteral("Display-- 0 ") + (FSet.Title ? QStringLiteral("  Title:") + FEnv.StartPgCaption : QString());
    return QLatin1String(prefix) + QString::number(host.PageNo)
           + (FSet.Title ? QStringLiteral("  Title:") + host.Title : QString());
}

// ---- Contents -----------------------------------------------------------------------------

void TPrnViewLogic::DrawHeading(QPainter& p)
{
    Margin = LeftMargin;
    CurY = LineStep;
    const QString heading = FEnv.Msg ? FEnv.Msg(32) : QString();
    SetFont(p, 5);
    TextOut(p, (PageWidth - TextWidth(p, heading)) / 2, CurY, heading);
    SetFont(p, 0);
    // CurY ends at three line steps with or without the file name, so the first page label in
    // DrawPageCell comes at five.
    CurY += 2 * LineStep;
    // The line below keeps clear of the file-name line: it is not counted here.
    if (FSet.FileName)
        TextOut(p, Margin, CurY, (FEnv.Msg ? FEnv.Msg(73) : QString()) + FEnv.PrjName + PrnKve);
}

void TPrnViewLogic::DrawPageCell(QPainter& p, TPrntmp& host, bool label)
{
    // By kind, the conditions are printed by DrawObjData, so here they neither call for a label
    // nor are drawn.
    const bool byPage = PrnMode == 0;
    if (label && (FSet.Disp || (FSet.PgChx && byPage))) {
        CurY += 2 * LineStep;
        TextRight(p, CurY, PageLabel());
        CurY += LineStep;
    }
    if (FSet.Disp) {
        TextOut(p, Margin, CurY, TitleLine(host, "Display--"));
        CurY += LineStep;
        // The corner and PicScale are in target units, while CurY moves on by the picture's
        // logical height.
        TPrintPage::Draw(p, Map(Margin, CurY), TPrintPage::Compose(host), PicScale);
        CurY += PictureHeight();
    }
    CurY += LineStep;
    if (byPage && FSet.PgChx) {
        SetFont(p, 2);
        TextOut(p, Margin, CurY, QStringLiteral("------ ") + FEnv.PgJumpCaption + QStringLiteral(" ------"));
        SetFont(p, 0);
        CurY += LineStep;
        DrawPgJumps(p, host);
    }
}

void TPrnViewLogic::DrawPgJumps(QPainter& p, const TPrntmp& host)
{
    for (const auto& rec : host.PgJmpList) {
        TextOut(p, Margin, CurY, PgJumpLine(*rec));
        CurY += LineStep;
    }
}

void TPrnViewLogic::DrawSection(QPainter& p, bool label)
{
    const QString dashes(23, u'-');
    SetFont(p, 2);
    TextOut(p, Margin, CurY, dashes + (FEnv.Msg ? FEnv.Msg(74) : QString()) + dashes);
    // Back to the plain font before the label, which is measured and drawn in the current one.
    // CurY stays, so title and label share a line, and DrawObjData moves on.
    SetFont(p, 0);
    if (label)
        TextRight(p, CurY, PageLabel());
}

void TPrnViewLogic::DrawObjData(QPainter& p, TPrntmp& host, int b)
{
    // PageNo is used directly as the index, so PageDataList must hold the normal pages by number
    // from 0; the start-up page has the first entry.
    const int index = FSet.PgScope == 1 ? 0 : host.PageNo;
    if (!PageDataList || index < 0 || size_t(index) >= PageDataList->size())
        return;
    const PrnPageData& data = (*PageDataList)[size_t(index)];
    // Sets CurY afresh, whatever the heading left there.
    CurY = DataTop(CurPage == 0);
    int start = 0, skip = 0;
    // The first data part opens the page's listing. By kind it also carries the title and the
    // conditions, which the picture groups leave out.
    if (b == 0) {
        if (PrnMode == 1) {
            TextOut(p, Margin, CurY, TitleLine(host, "Display - "));
            CurY += LineStep;
        }
        if (PrnMode == 1 && FSet.PgChx) {
            SetFont(p, 2);
            TextOut(p, Margin, CurY,
                    QStringLiteral("------ ") + FEnv.PgJumpCaption + QStringLiteral(" ------") + QString(33, u' '));
            SetFont(p, 0);
            TextRight(p, CurY, PageLabel());
            CurY += LineStep;
            DrawPgJumps(p, host);
            CurY += LineStep;
            // The page label already stands beside the conditions' title.
            DrawSection(p, false);
        } else {
            DrawSection(p, true);
        }
    } else {
        if (size_t(b - 1) >= data.Breaks.size())
            return;
        // Part b resumes at the break that ended part b - 1.
        start = data.Breaks[size_t(b - 1)].ObjIndex;
        skip = data.Breaks[size_t(b - 1)].Lines;
        DrawSection(p, true);
    }
    CurY += 2 * LineStep;
    const bool last = size_t(b) >= data.Breaks.size();
    const int end = last ? host.ObjCount() - 1 : data.Breaks[size_t(b)].ObjIndex;
    const int upto = last ? INT_MAX : data.Breaks[size_t(b)].Lines;
    for (int i = start; i <= end && i < host.ObjCount(); ++i)
        DrawObjInfo(p, *(*host.ObjList)[size_t(i)], i == start ? skip : 0, i == end ? upto : INT_MAX);
}

void TPrnViewLogic::DrawObjInfo(QPainter& p, TKivObj& obj, int skip, int upto)
{
    const QStringList lines = ObjInfoLines(obj);
    for (int c = 1; c <= lines.size(); ++c) {
        if (c <= skip || c > upto)
            continue;
        TextOut(p, Margin, CurY, lines[c - 1]);
        CurY += LineStep;
    }
}
