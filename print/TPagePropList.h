#pragma once
#include "pages/TPageData.h"
#include "project/TPowerOnRec.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TDeviceInfo;
class TPrjData;
class TPrntmp;
struct PgDataStr;

// The start-up screen: its window with its live objects while it exists, and its stored
// block, read when the window does not exist.
struct TStartScreen {
    const TPageData* Page = nullptr;
    const PgDataStr* Stored = nullptr;
};

// What the page property listing reads of the open project. Nothing here is changed but
// the current page entry, which the page pictures set.
struct TPagePropEnv {
    const std::vector<std::unique_ptr<PgDataStr>>* Pages = nullptr;
    const TPrjData* Prj = nullptr;
    const TDeviceInfo* Dev = nullptr;
    int PanelModel = 0;
    QString PrjName;                                     // the project file name without extension
    std::function<QString(int)> Msg;                     // message n of the current language
    std::function<QString(const QString&)> MenuCaption;  // a main-window menu item's caption by name
    std::function<void(int page)> SetCurPgData;
    std::function<TStartScreen()> StartScreen;
    std::function<bool(const QString& path)> OpenDoc;    // the written export, for its program
};

// The listing of the project's items as a 16-column table: row 0 the headers, then one row
// per page-change condition, function key, alarm, hide setting, write device, power-on
// macro and panel object. Pages are decoded one at a time into a hidden host that lives
// only while the page is listed or drawn.
class TPagePropList final {
public:
    static constexpr int Cols = 16;
    static constexpr int PresetRows = 500;

    // Page values: 0 a project-wide record, n + 1 page n, pages + 1 the start-up screen.
    static constexpr int SysPage = 0;

    explicit TPagePropList(TPagePropEnv env);

    const TPagePropEnv& Env() const { return FEnv; }
    int PageCount() const;

    // The table: Rows.size() rows of Cols (or, after Reset, 2) cells.
    std::vector<QStringList> Rows;
    int ColCount = 2;

    // 2 columns, 2 rows, all empty.
    void ResetGrid();
    // 16 columns and the header row, ready for a fill.
    void BeginFill();
    // One blank item row when nothing was listed.
    void EndFill();

    // The project-wide records (page value 0).
    void AddSysRecords();
    // Page n with its page-level records and objects, decoded in a host of its own.
    void AddPage(int n);
    // The start-up screen's objects: its window's, else its stored block's.
    void AddStartScreen();
    // The stored start-up block decoded in a host of its own; none without a block.
    std::unique_ptr<TPrntmp> StoredStart(const TStartScreen& start, float scale) const;
    // Every item of the project: records, pages, start-up screen.
    void FillAll();

    // One listed item: what the row builder needs, taken from a record or an object.
    struct TDev {
        qint32 Addr = -1;
        int Kind = 1;         // 0 bit, 1 word, 2 either
        bool Mem = false;
        bool Name = true;
        int Bit = 0;
        int ValLen = 0;
        int Station = 0;
        int Port = 0;
    };
    struct TItem {
        QString ObjName;      // an object's kind name
        QString Size;         // an object's size text
        std::array<TDev, 3> Dev{};
        bool Second = false;  // the second alarm or system response
    };
    // Writes columns 1-15 of the item's row (row grows the table when needed); the next row.
    int AddItemRow(const TItem& item, int row, int page, int kind);

    // The items of the listed kinds.
    TItem Item(const TPgJumpRec& r) const;
    TItem Item(const TFunKeyRec& r) const;
    TItem Item(const TSysRespRec& r, bool second) const;
    TItem Item(const TPlcValSetRec& r) const;
    TItem Item(const TPowerOnRec& r) const;
    TItem Item(TKivObj& o) const;

    // The page column's text of a page value.
    QString PageText(int page) const;
    // The function keys a fill walks on the project's panel model.
    int KeyCount() const;

    // Page i's picture at scale s of the model's screen; white when there is no such page.
    QImage DrawPageThumb(int page, double s) const;
    // The start-up screen's objects at scale s, its window's or its stored block's.
    QImage StartPicture(double s) const;
    // The scales of the two pictures on the project's panel model.
    double ThumbScale() const;
    double StartScale() const;

private:
    // The hidden host with page n's block decoded at zoom z; none when there is no page n.
    std::unique_ptr<TPrntmp> Decode(int n, float z) const;
    // Page n decoded into host at panel size for its items only (objects not painted);
    // false when there is no page n.
    bool DecodeItems(TPrntmp& host, int n) const;
    void AddPageItems(TPageData& page, int pageValue);
    QString RecName(int kind, int page, bool second) const;
    QString DevText(const TDev& d) const;
    QSize ScreenAt(double s) const;

    TPagePropEnv FEnv;
    int FNext = 1;  // the next free row of a fill
    int FRowPage = -1;      // the page value FRowPageText was made for in this fill
    QString FRowPageText;
};
