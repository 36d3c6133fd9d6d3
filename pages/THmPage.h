#pragma once
#include "pages/TPageData.h"
#include "pages/TPageEnv.h"
#include "pages/TPageHost.h"
#include "pages/TPageWriter.h"

#include <QImage>
#include <QMdiSubWindow>
#include <QPoint>
#include <array>
#include <vector>

class QAction;
class QMenu;
class QPainter;
class TPageCanvas;
class TPageSink;

// The page window of one normal page: an MDI child of the main window, which it reaches
// through its page host. The project keeps every page as its block in the host's page list; a window turns its block into
// live objects only while it is the active page (HmPage). Activating a window stores and
// releases the page that was active before and decodes this one; leaving it stores the
// page back into its block when the project is modified, keeps a thumbnail for painting
// and frees the objects. A page that cannot be stored keeps its objects.
class THmPage : public QMdiSubWindow, public TPageData {
    Q_OBJECT
public:
    // With the main window's MDI area as owner the window joins the area.
    explicit THmPage(QWidget* owner = nullptr, TPageHost* host = TPageHost::Current());
    ~THmPage() override;

    // ---- The window's state ------------------------------------------------------------
    QMenu* PgPopMm = nullptr;          // the page pop-up menu
    QAction* ChkHideSet = nullptr;     // checked while the page is hidden
    quint8 IgnoreMouse = 0;            // pointer movement is ignored until the next press
    int WriterMode = 0;                // mode of the page writer's last run (1 file, 2 memory)
    int DragX1 = 0, DragY1 = 0, DragX2 = 0, DragY2 = 0;  // the last mouse drag, page pixels
    std::array<QPoint, 100> PolyPts{}; // points of a polyline being drawn
    int PolyPtCount = 0;
    std::vector<QByteArray> UndoList;  // whole-page snapshots
    std::vector<QByteArray> RedoList;
    std::vector<TKivObj*> OverList;    // objects overlapping the current object
    TKivObj* CurObj = nullptr;         // the object last created, clicked or edited
    int Zoom = 1;                      // 1, 2, 4, 8 or 16
    QImage Thumbnail;                  // the page while it holds no objects
    std::array<QPoint, 4> RubberBand{};
    std::vector<TKivObj*> SelList;     // the selection
    qint16 Tool = 0;                   // 0 pointer, else the object type code of the tool
    int GeomKind = 0;                  // shape kind of the shape tool
    quint8 PasteForbidden = 0;         // the object limit is reached
    quint8 LimitMsgArmed = 1;          // the limit message shows once until re-armed
    quint8 PgMacroCleared = 0;

    // ---- Life cycle ----------------------------------------------------------------------
    // Creates the lists and resets the page-level records and the main window's tools.
    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    // Makes the window the active page: the page active before is stored and released
    // first, and the window's block is decoded when it holds no objects.
    void FormActivate(QObject* Sender);
    // Sender none: stores the page when the project is modified, draws the thumbnail and
    // frees the objects. The toolkit's own deactivation between page windows does nothing.
    void FormDeactivate(QObject* Sender);
    // Decodes data[start, end) into the window. False when the record reader cannot be
    // loaded: the page then stays empty and its block is never overwritten.
    bool DataToPage(const QByteArray& data, int start, int end);
    // Writes the page into its block through the scratch file and returns the block's
    // length; -1 (after a message) when it could not be stored: the block stays as it was.
    int CompilePage();
    void FreePageObjs();
    // The page at panel-dot size, packed into buf from pos; returns the position after it.
    int PaintPageData(QByteArray& buf, int pos);
    int PackPageBmp(QByteArray& buf, int pos);
    // The page writer for this window; selection: list is the selection, which a copy
    // writes without the page-level records.
    TPageWriter::TResult PageObjsChx(TPageSink& out, int base, const std::vector<TKivObj*>* list,
                                     bool selection = false);

    // ---- Objects ------------------------------------------------------------------------
    std::unique_ptr<TKivObj> CreateObj(TKivObjType t) override;
    // A new object of type t from the current tool at page point (x, y), kept inside the
    // page at the right and bottom. None when the page is at its object limit, the image
    // is full or the type cannot be made.
    TKivObj* AddObj(TKivObjType t, int x, int y);
    void AttachObj(std::unique_ptr<TKivObj> obj) override;
    void AttachPastedObj(std::unique_ptr<TKivObj> obj);
    void FixLoadedObj(TKivObj& obj) override;
    bool RetypesOlderForms() const override { return true; }

    // ---- Object limit -------------------------------------------------------------------
    // The page's objects and the page and project settings that take display items.
    int ItemCount() const;
    void ObjNumberCheck(QObject* Sender);

    TPageHost* Host() const { return FHost; }
    // The host is going away: the window runs on without it until it is freed.
    void DetachHost() { FHost = nullptr; }
    // The open project as the host sees it now (defaults without a host).
    TPageEnv ProjectEnv() const;
    QSize ClientSize() const;
    void PaintPage(QPainter& p);
    TPageCanvas* Canvas() const { return FCanvas; }
    // The block could not be read when the page was opened; it is left as it is.
    bool Unreadable() const { return FUnreadable; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void DrawThumbnail();
    void DrawGrid(QPainter& p, const QSize& size) const;

    TPageHost* FHost;
    TPageCanvas* FCanvas = nullptr;
    QImage FPageBmp;           // the page at panel-dot size, for packing
    TPageEnv FEnv;             // the project as the running decode sees it
    bool FDecoding = false;
    bool FUnreadable = false;
    int FMovedIn = 0;          // objects of the running decode moved onto the page
};

// The active page window, none while no page window is active.
extern THmPage* HmPage;
