#pragma once
#include "pages/TClipPayload.h"
#include "pages/TObjFactory.h"
#include "pages/TPageData.h"
#include "pages/TPageEnv.h"
#include "pages/TPageHost.h"
#include "pages/TSharedPictures.h"
#include "pages/TPageWriter.h"

#include <QImage>
#include <QMdiSubWindow>
#include <QPoint>
#include <QRegion>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QPainter;
class QCloseEvent;
class TPageCanvas;
class TPageSink;
class TPrjData;
class TRecReader;
struct TRecEntries;
class QScrollArea;
class THmPage;

// The active page window, none while no page window is active.
extern THmPage* HmPage;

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
    QImage Thumbnail;                  // the page while it holds no objects (see ThumbnailShown)
    std::array<QPoint, 4> RubberBand{};
    std::vector<TKivObj*> SelList;     // the selection
    qint16 Tool = 0;                   // 0 pointer, else the object type code of the tool
    int GeomKind = 0;                  // shape kind of the shape tool
    quint8 PasteForbidden = 0;         // the object limit is reached
    quint8 LimitMsgArmed = 1;          // the limit message shows once until re-armed
    quint8 PgMacroCleared = 0;
    bool MultiCopying = false;         // a multiple copy pastes: no snapshot, no offset
    bool RoomChecked = false;          // the image was found to have room for every paste
    // Mouse editing: what the canvas paints over the page, and the drag in progress.
    bool BandShown = false;            // the rubber band is on the page
    QPoint PolyEnd;                    // the end of the polyline's rubber line
    int ResizeMode = 0;                // edges that follow the pointer (TResizeEdge); 0 moves
    bool OutlineDue = false;           // a left press chose a move or resize: its first move outlines
    bool PopAutoPopup = true;          // the page pop-up opens on a right click
    Qt::CursorShape PageCursor = Qt::ArrowCursor;

    // ---- Life cycle ----------------------------------------------------------------------
    // Creates the lists and resets the page-level records and the main window's tools.
    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    // Makes the window the active page: the page active before is stored and released
    // first, and the window's block is decoded when it holds no objects.
    virtual void FormActivate(QObject* Sender);
    // Sender none: stores the page when the project is modified, draws the thumbnail and
    // frees the objects. The toolkit's own deactivation between page windows does nothing.
    virtual void FormDeactivate(QObject* Sender);
    // Decodes data[start, end) into the window. False when the record reader cannot be
    // loaded: the page then stays empty and its block is never overwritten.
    virtual bool DataToPage(const QByteArray& data, int start, int end);
    // Writes the page into its block through the scratch file and returns the block's
    // length; -1 (after a message) when it could not be stored: the block stays as it was.
    virtual int CompilePage();
    void FreePageObjs();
    // The page at panel-dot size, packed into buf from pos; returns the position after it.
    virtual int PaintPageData(QByteArray& buf, int pos);
    virtual int PackPageBmp(QByteArray& buf, int pos);
    // The bytes PaintPageData writes.
    virtual int PackedPageSize() const;
    // The page writer for this window; selection: list is the selection, which a copy
    // writes without the page-level records.
    virtual TPageWriter::TResult PageObjsChx(TPageSink& out, int base, const std::vector<TKivObj*>* list,
                                             bool selection = false);

    // ---- Objects ------------------------------------------------------------------------
    std::unique_ptr<TKivObj> CreateObj(TKivObjType t) override;
    // A new object of type t from the current tool at page point (x, y), kept inside the
    // page at the right and bottom. None when the page is at its object limit, the image
    // is full or the type cannot be made.
    TKivObj* AddObj(TKivObjType t, int x, int y);
    void AttachObj(std::unique_ptr<TKivObj> obj) override;
    void AttachRead(std::unique_ptr<TKivObj> obj, QByteArrayView rec) override;
    void AttachPastedObj(std::unique_ptr<TKivObj> obj);
    void FixLoadedObj(TKivObj& obj) override;
    bool RetypesOlderForms() const override { return true; }

    // ---- Pop-up menu and page settings ---------------------------------------------------
    // The pop-up's items; the copy-all, paste-all, multiple copy and z-order items carry the
    // names of their main-menu twins.
    QAction *PopUndo = nullptr, *PopRedo = nullptr, *PopSelAll = nullptr, *MmCopyAll = nullptr,
            *MmPasteAll = nullptr, *PopDel = nullptr, *PopCut = nullptr, *PopCopy = nullptr, *PopPaste = nullptr,
            *MmMultiCopy = nullptr, *MmMoveUp = nullptr, *MmMoveDn = nullptr, *MmMovTop = nullptr,
            *MmMovbutton = nullptr, *PopPgJump = nullptr, *PopFunKeySet = nullptr, *PopBuzzerSet = nullptr,
            *PopLedSet = nullptr, *PopPgPageWriteSet = nullptr, *PopPgMacroSet = nullptr;
    // The pop-up opens: page-setting marks, the pointer tool and the edit commands.
    void PgPopMmPopup(QObject* Sender);
    void PopSelAllClick(QObject* Sender);
    // A new page-change condition with the project's defaults; none when the page holds 20.
    TPgJumpRec* AddPgJmp();
    // Toggles the page's hide flag (with the main menu's mark) and marks the project.
    void ChkHideSetClick(QObject* Sender);
    // The settings dialogs of the page's own records.
    void PopPgJumpClick(QObject* Sender);
    void PopFunKeySetClick(QObject* Sender);
    // Sender's Tag: 0 or 1002 alarm buzzer, 1 or 1003 alarm lamp; its text captions the dialog.
    void PopBuzzerSetClick(QObject* Sender);
    void PopPgPageWriteSetClick(QObject* Sender);
    void PopPgMacroSetClick(QObject* Sender);

    // ---- Object limit -------------------------------------------------------------------
    // The page's objects and the page and project settings that take display items.
    int ItemCount() const;
    void ObjNumberCheck(QObject* Sender);
    // While one lives, pages that reach the object limit are told in one message at its
    // end, not one each (opening every page activates page after page).
    class TLimitMsgBatch final {
    public:
        TLimitMsgBatch();
        ~TLimitMsgBatch();
        TLimitMsgBatch(const TLimitMsgBatch&) = delete;
        TLimitMsgBatch& operator=(const TLimitMsgBatch&) = delete;
    };

    TPageHost* Host() const { return FHost; }
    // The status bar's object panel after the selection moved or changed: the object it
    // names, at its place now while still selected, else the last one selected, else empty.
    void RefreshSelStatus();
    // The host is going away: the window runs on without it until it is freed.
    void DetachHost() { FHost = nullptr; }
    // The open project as the host sees it now (defaults without a host).
    TPageEnv ProjectEnv() const;

    // ---- Mouse and key editing ---------------------------------------------------------
    // Another owner for the page's edits (tests that watch what the page hands back).
    void SetHost(TPageHost* host) { FHost = host; }

    // The page background (mouse positions in page pixels).
    void FormMouseDown(Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TShiftState Shift, int X, int Y);
    void FormMouseUp(Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    // Keys use the Windows key codes (37-40 arrows, 46 Delete).
    void FormKeyDown(quint16& Key, TShiftState Shift);
    void FormKeyUp(quint16& Key, TShiftState Shift);
    virtual void FormResize(QObject* Sender);
    // False when the window stays open: a transfer runs or the page could not be stored.
    virtual bool FormClose(QObject* Sender);
    void AlignObjs(int mode);
    void StepObjs(int mode);
    void MoveUPDOWN(int direction);
    void MmMovTopClick(QObject* Sender);
    void MmMovbuttonClick(QObject* Sender);
    void MmMoveUpClick(QObject* Sender);
    void MmMoveDnClick(QObject* Sender);
    void PolyLineCancel();
    void DrawRubberBand();
    void DrawObjOutline(TKivObj* obj);
    void SelObjInRgn();

    // The objects (positions relative to the object).
    void ObjMouseDown(TKivObj* Sender, Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    void ObjMouseMove(TKivObj* Sender, TShiftState Shift, int X, int Y);
    void ObjMouseUp(TKivObj* Sender, Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    void ObjKeyDown(TKivObj* Sender, quint16& Key, TShiftState Shift);
    // The double click: the object's setting dialog.
    void OpenObjDlg(TKivObj* Sender);
    bool IsSelected(const TKivObj* obj) const;
    // The selection let go of, as a command that acts on the project does first: an edit
    // pending in the inspector is taken, every object leaves the selection list and loses
    // its handles, the current object goes, and the inspector and the edit commands follow.
    void LetGoSelection();
    // The status text of an object: kind, place and size in panel pixels.
    QString ObjStatusText(const TKivObj& obj) const;

    // ---- Undo snapshots -----------------------------------------------------------------
    // The page as the page writer emits it in memory; empty for a page without objects.
    QByteArray UndoSnapshot();
    // Before an edit: marks the project, keeps at most 10 snapshots, empties the redo list.
    // An edit that may add nothing takes its snapshot first and pushes it once it did.
    void PushUndo();
    void PushUndo(QByteArray snapshot);
    // The snapshot of a drag, an arrow move or a multiple copy: the redo list stays; only
    // past AppendDepth snapshots does the oldest go.
    void AppendUndo();
    void AppendUndo(QByteArray snapshot);
    static constexpr int UndoDepth = 10;
    static constexpr int AppendDepth = 100;
    // The present state goes onto the redo (undo) list and the newest undo (redo) snapshot
    // becomes the page; nothing is selected afterwards.
    void Undo();
    void Redo();
    // The object limit's state as the page's objects now stand, without the limit message:
    // undo and redo give back or take again what the limit took.
    void LimitFollowsObjects();
    // Destroys every object of the page.
    void FreeObjList();

    // ---- Edit commands ------------------------------------------------------------------
    void PopUndoClick(QObject* Sender);
    void PopRedoClick(QObject* Sender);
    void PopDelClick(QObject* Sender);
    void PopCutClick(QObject* Sender);
    void PopCopyClick(QObject* Sender);
    void PopPasteClick(QObject* Sender);
    // The paste behind the command: the objects pasted (0 when refused or nothing whole).
    int PasteObjs();
    // The one message on what the pastes since the note was begun changed of their objects
    // (none when nothing changed). A multiple copy begins it once and tells it after its
    // last paste; copies it laid at the page's edge count as moved there.
    void BeginPasteNote() { FPasteNote = {}; }
    void NotePasteMoved(const TKivObj& o);
    void TellPasteNote() const;
    // Decodes the object records of data[start, end) onto the page, on top and selected,
    // and returns how many were pasted.
    int PasteData(const QByteArray& data, int start, int end);
    // The walk behind it, with the reader's entry points and the project given.
    int PasteRecs(const TRecEntries& e, QByteArrayView block, const TPageEnv& env);
    // The whole page (edit mode 3 only).
    void MmCopyAllClick(QObject* Sender);
    void MmPasteAllClick(QObject* Sender);
    void MmMultiCopyClick(QObject* Sender);
    // The selected objects' records as a copy writes them.
    QByteArray SelectionRecords();
    // The page holds settings of its own (conditions, keys, alarms, hide flag, page-number
    // device, macro).
    bool HasPageSettings() const;

    virtual QSize ClientSize() const;
    // The page as the panel shows it, enlarged to the client size.
    QImage ClientPicture() const;
    // Runs load on obj (a picture read into it); a picture that leaves the object's record
    // too long to store is taken back, with the whole page as it was, after the message.
    bool LoadObjPicture(TKivObj& obj, const std::function<bool()>& load);
    void PaintPage(QPainter& p);
    // The page at each of places (apart from one another, within the region the painter is
    // given, the painter with no clip of its own) as PaintPage clipped to each in turn paints
    // it, the objects walked once for all. False where it cannot (nothing painted then).
    bool PaintPlaces(QPainter& p, const std::vector<QRect>& places);
    // The picture the window shows while the page holds no objects. A page left keeps the
    // objects it held until a paint needs more of it than the part in view: only then is
    // Thumbnail drawn from them.
    const QImage& ThumbnailShown();
    // What of the window a page just left must paint again: none, the whole window. The rest
    // showed what the page left shows (objects drawn as their bitmaps, nothing over them).
    std::optional<QRegion> LeftRepaint() const;
    TPageCanvas* Canvas() const { return FCanvas; }
    // The scroll area that holds the canvas.
    QScrollArea* Scroller() const;
    // Sizes the window to show the whole page when the area has room for it, else the
    // area's size with scroll bars; it stays inside the area. A window left at the size
    // the fit gave it fits again whenever the area changes size: a window manager
    // maximises the main window after showing it, tool windows dock beside the area.
    void FitToArea();
    // The block could not be read when the page was opened; it is left as it is.
    bool Unreadable() const { return FUnreadable; }

protected:
    // ---- Where an image page window (start-up or user-menu page) edits differently ----
    // Its objects live as long as the window, it holds static texts, static pictures and
    // shapes only and checks no object limit; its gestures are these of the page window
    // with the differences the handlers ask these about.
    virtual bool IsImagePage() const { return false; }
    // The window's objects are live and take the mouse: a page window only while active.
    virtual bool IsLive() const { return HmPage == this; }
    // The window places objects and draws polylines in the current edit mode.
    virtual bool PlacesObjects() const;
    // Objects may be dragged and resized with the mouse.
    virtual bool DragsObjects() const;
    // A click on an object makes this the window being edited.
    virtual void ClaimEdit();
    // A release on the background with the pointer tool does the same.
    virtual void ClaimBackground() { HmPage = this; }
    // No window but the active one is stacked above this one.
    bool OnlyActiveAbove() const;
    // Keys reach the window's objects.
    virtual bool TakesKeys() const;
    // A paste meets a record of type t: true (after the message) stops it there.
    virtual bool PasteStopsAt(TKivObjType) { return false; }
    // Mode in which a polyline in progress can be cancelled.
    virtual int PolyLineMode() const { return 3; }

    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    static QScrollArea* MakePageScroller(QWidget* canvas);
    void closeEvent(QCloseEvent* event) override;

private:
    void CreatePgPopMm();
    // Thumbnail drawn from objs on a page of size, with the grid's dots of zoom or without;
    // the page as drawn at 32 bits comes back, good until the next picture is put together.
    QImage DrawThumbnail(const TObjList& objs, QSize size, bool grid, int zoom);
    // The same into packed, Thumbnail left as it is.
    QImage DrawThumbnail(const TObjList& objs, QSize size, bool grid, int zoom, QImage& packed) const;
    // The page's picture kept while it holds no objects, white beyond it.
    void PaintThumbnail(QPainter& p);
    // The objects of the page as it was left, standing for its thumbnail until that is drawn:
    // a paint puts the part it shows together from them. Over: the thumbnail they stand for;
    // another one given to the window ends them.
    struct TLeft {
        TObjList Objs;
        QSize Size;
        bool Grid = false;
        int Zoom = 1;
        qint64 Over = 0;
        std::optional<QRegion> Repaint;  // see LeftRepaint
    };
    // The object shows on the page exactly as on the thumbnail.
    static bool ShowsAsLeft(const TKivObj& o);
    // Ends the objects of the page left; draw: Thumbnail is drawn from them first, and the page
    // as drawn at 32 bits comes back (as DrawThumbnail gives it; none where nothing was drawn).
    QImage EndLeft(bool draw);
    // The part of the page left, put together in picture as the thumbnail shows it.
    void PutLeft(const QRect& part, QImage& picture) const;
    // The page's part a paint on p covers when the page is put together in one picture
    // first (empty where p reaches none of it); none where p must draw the objects one by one.
    std::optional<QRect> ComposedArea(const QPainter& p) const;
    // White, the grid and the visible objects in order; without background, the objects only.
    void PaintObjs(QPainter& p, bool background = true);
    // The visible objects in z-order that may reach each of count areas, into lists (one list
    // an area; with no area, all of them into the first list); among: of those alone (in
    // z-order), else of the page's.
    void ObjsReaching(const QRect* areas, size_t count, std::vector<TKivObj*>* lists,
                      const std::vector<TKivObj*>* among = nullptr) const;
    // Shown painted in turn, those covered within area left out; with background, the white
    // and the grid under them.
    void PaintShown(QPainter& p, std::vector<TKivObj*>& shown, const QRect* area, bool background);
    // What of place (the handles' places of obj, whose selection just changed) changed on
    // the page: the pixels that differ with its handles and without.
    QRegion HandlesChange(TKivObj& obj, const QRegion& place);
    // The part of the page put together in picture (made the part's size) from shown, as
    // the canvas paints it.
    void PutPart(QImage& picture, const QRect& part, std::vector<TKivObj*> shown);
    // Whether objects wholly under opaque ones may be left out of a paint on p.
    static bool HidesCovered(const QPainter& p);
    // Clears the objects of shown (in z-order) whose paint the later ones cover within area.
    static void PassOverCovered(std::vector<TKivObj*>& shown, const QRect& area);
    // ---- The page left (THmPageLeft.cpp) -----------------------------------------------
    // Where the page left shows its objects otherwise than its thumbnail (see LeftRepaint).
    std::optional<QRegion> RepaintOf(const TObjList& objs) const;

    // The page's white and its dot grid written straight into picture, which shows the
    // page's part from its top left, as the painter's fills with the pattern starting at
    // origin would leave them. False, and nothing written, where the pattern would not start
    // on a whole pixel.
    bool PutBackground(QImage& picture, const QRect& part, QPointF origin) const;
    // The same for a page of size, with the grid's dots of zoom or without.
    bool PutBackground(QImage& picture, const QRect& part, QPointF origin, bool grid, int zoom, QSize size) const;

protected:
    TPageHost& H() const;
    // While a transfer runs the page takes no edits and its pop-up stays closed.
    bool TransferGuard();
    void MarkEdited();
    // The outline of an object shown over the page, or taken away.
    void SetOutline(TKivObj* obj, bool on);
    // The edges of obj's outline painted again, shown or not.
    void InvalidateOutline(const TKivObj& obj);
    TKivObj* RetypeOlderInput(TKivObj* old);
    void DeselectAll();
    void ShowObjStatus(const TKivObj& obj);
    // The status bar's object panel for the selection: the one selected object, else empty.
    void ShowSelStatus();
    void ShowPointer(int x, int y);
    // Reorders ObjList by a permutation of its indexes.
    void ApplyOrder(const std::vector<int>& order);
    std::vector<std::array<QPoint, 4>> SelRgns() const;
    void FillOverList(const TKivObj* c);
    void DrawGrid(QPainter& p, const QSize& size) const;
    void Restore(const QByteArray& snapshot);
    // A single pasted object moves off its source, inside the page.
    void OffsetPasted(TKivObj& o);
    // What a paste changed of its objects on the way in, told once after it: addresses
    // converted to this project's controller or kept where they do not fit it, objects
    // moved onto the page, cut to it or left out, user levels that no password of this
    // project carries. Each object is named by its kind and its place where it was copied.
    struct TPasteNote {
        QStringList Converted, KeptRaw, Moved, Cut, Outside, TooLarge, NoKind, Unread, LevelKept, NoKindHere;
        int MacroLeftOut = 0;       // lines of a pasted page macro the model has no place for
        bool OtherProject = false;  // the levels are checked against this project's passwords
    } FPasteNote;
    // An object's name in the note: its kind and its place [left,top] in panel pixels.
    QString PasteName(const TKivObj& o, QPoint at) const;
    // The same for an object record, from its head.
    QString PasteName(QByteArrayView rec);
    void PasteLeftOut(QByteArrayView rec, TLeftOut why) override;
    // This project as the source of what a copy puts on the clipboard.
    std::optional<TClipPayload::TSource> ClipSource() const;
    // Records copied in another project: converted to this project's controller where it
    // is another, counted in FPasteNote.
    void ConvertForeign(QByteArray& records);
    // Whether level is none or one that a password of prj carries.
    static bool LevelHeld(qint32 level, const TPrjData& prj);
    // The keys of a page pasted from another project whose level no password carries, each
    // named in the note; the level is kept for the user to decide (the check names it too).
    void NotePastedKeyLevels();
    // A page macro pasted onto a model without page macros: not taken, told in the note.
    void DropPastedPageMacro();

    TPageHost* FHost;
    TPageCanvas* FCanvas = nullptr;
    QSize FFitSize;            // the size the last fit gave the window
    QImage FPageBmp;           // the page at panel-dot size, for packing
    TPageEnv FEnv;             // the project as the running decode or paste sees it
    bool FDecoding = false;
    // Through a decode, the first object of each type read, which the others of the type
    // are copied from (FEnv and the zoom hold for the whole decode).
    TObjFactory::TMade* FMade = nullptr;
    bool FPasteEnv = false;    // FEnv holds the project through a paste
    // FEnv through a decode or a paste, else the project as it is now, made in now: a paste
    // of many objects does not build it again for each.
    const TPageEnv& HeldEnv(std::optional<TPageEnv>& now) const;
    // The pictures of objects read from records (opened or pasted), each different one painted
    // once and kept from one window's decode to the next.
    static TSharedPictures& ReadPictures();
    QByteArrayView FReadTail;  // the record of the object being attached, past its rectangle
    bool FUnreadable = false;
    int FMovedIn = 0;          // objects of the running decode moved onto the page
    std::unique_ptr<TRecReader> FReader;  // kept loaded while the window lives
    // What the thumbnail was drawn from: the page's block, its size and grid, and the
    // picture made. A page left as it was read (the same block, nothing else set anew) keeps it.
    struct TThumbOf {
        QByteArray Block;
        QSize Size;
        bool Grid = false;
        qint64 Picture = 0;
    };
    TThumbOf FThumbOf;
    std::unique_ptr<TLeft> FLeft;
    TThumbOf FLeftOf;  // what the objects left would draw the thumbnail from
    const TKivObj* FStatusObj = nullptr;  // the object the status bar names; compared, never read
    bool FStillRaise = false;  // the area raises the window it deactivates: nothing to paint
};
