#pragma once
#include "print/TPrintEnv.h"
#include "print/TPrintJob.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPagedPaintDevice;
class TKivObj;
struct TPgJumpRec;
class TPrntmp;
class TRecReaderHold;

// Where one page's object data breaks from one logical page to the next: the object that
// runs over the end and how many of its lines the earlier logical page holds.
struct PrnBreak {
    int ObjIndex = 0;
    int Lines = 0;
    bool operator==(const PrnBreak&) const = default;
};

// The logical pages one page's object data takes.
struct PrnPageData {
    int SheetCount = 0;
    std::vector<PrnBreak> Breaks;
};

// Turns the project's pages into sheets: the sheet model (logical pages of a fixed size
// mapped into PagesPerSheet cells of a sheet), the preview and printer geometries, the page
// count with the object data measured in advance, and the one drawing routine that the
// preview image and the printer share. Pages are decoded one at a time into a short-lived
// hidden host; nothing of a decoded page survives it.
//
// Lines of the object data are measured and drawn with the same offsets, so a break falls
// where the drawing needs it and no listed line is lost or printed twice.
class TPrnViewLogic final {
public:
    TPrnViewLogic(TPrintEnv env, TPrnSettings set);
    ~TPrnViewLogic();
    TPrnViewLogic(TPrnViewLogic&&) noexcept;

    int PrnMode = 0;          // 0 by page, 1 by kind
    int PagesPerSheet = 1;    // 1, 2, 4 or 8
    std::optional<std::vector<PrnPageData>> PageDataList;
    int SheetWidth = 0;
    int SheetHeight = 0;
    int PageWidth = 0;
    int PageHeight = 0;
    int ScaleNum = 1;
    int ScaleDen = 1;
    QRect Cell;
    int OffsetX = 0;
    int OffsetY = 0;
    int Margin = 0;
    int CurY = 0;
    int TotalHeight = 0;
    int PageCount = 0;
    int CurSheet = 1;
    int CurPage = 0;
    int FromSheet = 0;
    int ToSheet = 0;
    double PicScale = 0;      // target units per dot of the page picture
    bool PicturePart = false;
    int StartBreak = 0;
    int LineStep = 0;
    int LeftMargin = 0;
    double Fit = 1;           // the sheet's scale on a printer page smaller than the sheet
    TSheetOrder Order;        // copies and order that PrintAll makes

    const TPrnSettings& Settings() const { return FSet; }

    // ---- Geometry -------------------------------------------------------------------------
    // The preview image: 360 x 540 for 1 and 4 logical pages a sheet, 540 x 360 for 2 and 8.
    void SetPreviewGeometry();
    // The printer's orientation for PagesPerSheet, then the printer geometry on its page.
    void SetupPrinter(QPagedPaintDevice& printer);
    // The printer geometry on a page of the given size at Dpi: the 2160 x 3240 sheet (3240 x
    // 2160 in landscape) centred on it, scaled down by Fit to a smaller page.
    void SetPrinterGeometry(QSize page);
    static constexpr int Dpi = 300;
    // Cell i of the sheet; sets ScaleNum and ScaleDen.
    QRect CellRect(int i);
    // Logical pages that hold pictures of several pages each in the by-kind mode (1 at least).
    int PicturesPerPage() const;
    // Height in logical units of a page picture at PicScale.
    int PictureHeight() const;

    // ---- Counting -------------------------------------------------------------------------
    // Every page's object data measured; returns PageCount.
    int CountPages();
    // Height of the host's object data in logical units; appends its breaks to data. first:
    // the data begins on the first logical page of the printout, below the heading.
    int MeasureObjData(TPrntmp& host, PrnPageData& data, bool first) const;
    int SheetCount() const;
    // The printed pages: the normal pages, or the start-up page (one, even when empty).
    int PagesToPrint() const;
    // The pages whose objects are listed: an empty start-up screen has none to list.
    int PagesListed() const;
    void FreePageData();

    // ---- Navigation -----------------------------------------------------------------------
    bool PrevEnabled() const { return CurSheet > 1; }
    bool NextEnabled() const { return SheetCount() > 0 && CurSheet < SheetCount(); }
    void NextSheet() { ++CurSheet; CurY = 0; }
    void PrevSheet() { --CurSheet; CurY = 0; }

    // ---- Drawing --------------------------------------------------------------------------
    // Sheet CurSheet on a painter whose units are the geometry's target units.
    void DrawSheet(QPainter& p);
    // A white preview image of the sheet's size with sheet CurSheet drawn on it.
    QImage PreviewImage();
    // Sheets FromSheet .. ToSheet in the copies and order of Order, one printer page each.
    // False when the device cannot be painted on (nothing printed).
    bool PrintAll(QPagedPaintDevice& printer);

    // The hosted page index (the start-up page is 0), decoded at panel size.
    std::unique_ptr<TPrntmp> LoadPage(int index, bool paint = true) const;
    // The same page for drawing: the logical pages of one page follow one another, so the
    // page last decoded is kept until another one is needed or the page data is freed.
    TPrntmp& DrawnPage(int index);

    // ---- Listed lines ---------------------------------------------------------------------
    // The lines an object lists: its header, then its type's lines.
    QStringList ObjInfoLines(TKivObj& obj) const;
    // How many lines ObjInfoLines gives, without building them.
    static int ObjInfoLineCount(const TKivObj& obj);
    // One page-change condition as printed.
    QString PgJumpLine(const TPgJumpRec& rec) const;
    // The header line's numbers: general format, up to 15 significant digits.
    static QString Num(double v);

private:
    // Where logical page d is: the page, whether it is the picture part, the data part.
    struct TLogical {
        int Page = -1;       // a page index; -1 by-kind picture pages
        int Group = -1;      // by-kind picture page number
        bool Picture = false;
        int Break = 0;
    };
    TLogical Locate(int d) const;
    int DataTop(bool first) const;
    int DataHeaderHeight(const TPrntmp& host) const;

    // Target of a logical point in the current cell.
    QPoint Map(int x, int y) const;
    int ToLogical(double target) const;
    void SetFont(QPainter& p, int pointsLarger) const;
    int TextWidth(QPainter& p, const QString& text) const;
    void TextOut(QPainter& p, int x, int y, const QString& text) const;
    void TextRight(QPainter& p, int y, const QString& text) const;
    QString PageLabel() const;
    QString TitleLine(const TPrntmp& host, const char* dashes) const;

    void DrawLogicalPage(QPainter& p, int d);
    void DrawHeading(QPainter& p);
    void DrawPageCell(QPainter& p, TPrntmp& host, bool label);
    void DrawPgJumps(QPainter& p, const TPrntmp& host);
    void DrawSection(QPainter& p, bool label);
    void DrawObjData(QPainter& p, TPrntmp& host, int b);
    void DrawObjInfo(QPainter& p, TKivObj& obj, int skip, int upto);
    void SetScaleAndPicture(double base);

    TPrintEnv FEnv;
    TPrnSettings FSet;
    // The record reader library stays loaded while the print command lasts.
    std::unique_ptr<TRecReaderHold> FHold;
    std::unique_ptr<TPrntmp> FDrawn;
    int FDrawnIndex = -1;
    QSize FPrinterPage;  // the printer page the geometry was set for (none: the preview)
};
