/*
 * Runs the window whose page goes to the panel as a packed picture. DataToPage decodes stored
 * records into objects, the inherited editing changes them, and CompilePage writes them back
 * through a scratch file. PaintPageData draws the same objects into PageBmp and hands it to
 * PackPageBmp, which turns it into panel bytes. The host's edit mode, 1 or 2, picks the entry
 * CompilePage overwrites, so it must be right before a compile. A page that could not be read
 * whole keeps its stored bytes until it is really edited.
 */
#include "pages/TImagePage.h"

#include "KivObj/TKivObj.h"
#include "KivObj/TMonoBmp.h"
#include "KivObj/TPanelImage.h"
#include "appui/ShowMsg.h"
#include "appui/TLangHost.h"
#include "appui/TRecReader.h"
#include "pages/PgDataStr.h"
#include "pages/TInspectorSeam.h"
#include "pages/TPageCanvas.h"
#include "pages/TPageDecoder.h"
#include "pages/TPageMsg.h"
#include "pages/TPageSink.h"
#include "pages/TScratchFile.h"
#include "platform/ui/UiSeams.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMdiArea>
#include <cstring>

TImagePage* FirstPage = nullptr;
TImagePage* ImagePage = nullptr;

namespace {
constexpr int MsgImageFull = 26;     // the page does not fit the caller's buffer
constexpr int MsgForeignPaste = 390; // only static texts, static pictures and shapes
constexpr int MsgDamaged = 750;      // the stored page is damaged; kept as stored
constexpr int MsgNotStored = 751;    // the scratch file failed; the window stays open

bool ImageType(TKivObjType t)
{
    return TImagePage::HoldsType(t);
}

// A zoom the window knows; any other is shown as 4.
int KnownZoom(int z)
{
    return z == 1 || z == 2 || z == 4 || z == 8 || z == 16 ? z : 4;
}
}

TImagePage::TImagePage(QWidget* owner, TPageHost* host) : THmPage(owner, host)
{
    setObjectName(QStringLiteral("ImagePage"));
    // The page holds no settings of its own and is never copied whole.
    for (QAction* act : {MmCopyAll, MmPasteAll, PopPgJump, PopFunKeySet, PopBuzzerSet, PopLedSet, ChkHideSet,
                         PopPgPageWriteSet, PopPgMacroSet})
        act->setVisible(false);
    for (QAction* act : PgPopMm->actions())
        if (act->objectName() == QLatin1String("N1"))
            act->setVisible(false);
    const TPageEnv env = ProjectEnv();
    // The picture's first size: models 7 and above show half the height.
    PageBmp = TMonoBmp::Make(env.PanelWidth(), env.ModelIndex() >= 7 ? env.PanelHeight() / 2 : env.PanelHeight());
    FormCreate(this);
}

TImagePage::~TImagePage()
{
    ImagePage = nullptr;
    // A user-menu window going away must not make the program forget the open start-up window.
    // After a normal close the pointer is already null; this covers a window deleted by its owner.
    if (FirstPage == this)
        FirstPage = nullptr;
    if (TPageHost* host = Host())
        host->ImagePageClosed(*this);
}

void TImagePage::FormCreate(QObject*)
{
    Zoom = ProjectEnv().DefaultZoom();
    // Any former objects are destroyed here, so SelList and CurObj, which hold plain pointers to
    // them, are emptied right after.
    ObjList.emplace();
    SelList.clear();
    OverList.clear();
    UndoList.clear();
    RedoList.clear();
    CurObj = nullptr;
    ResetPageRecs(ProjectEnv());
    Tool = 0;
    GeomKind = 0;
    H().ToolButtonsUp();
    H().tbPointToClick();
    FormResize(this);
    ApplyLanguageFile(this, TLangHost::LangIndex());
}

QString TImagePage::PageName() const
{
    return windowTitle().isEmpty() ? MsgText(270) : windowTitle();
}

// ---- Size and zoom ---------------------------------------------------------------------

QSize TImagePage::ClientSize() const
{
    // During a decode the size comes from the environment DataToPage captured, so all objects of
    // one pass are measured against the same settings.
    const TPageEnv env = FDecoding ? FEnv : ProjectEnv();
    const int z = KnownZoom(Zoom);
    int h = env.PanelHeight() * z * env.GridH();
    const int model = env.ModelIndex();
    // A PanelHeight of 64 with GridH 1 at zoom 4 gives 256 pixels, halved to 128. The range is
    // wider than in PackedRows: models 2 to 6 are halved in the window only.
    if (model >= 2 && model <= 8)
        h /= 2;
    return {env.PanelWidth() * z * env.GridW(), h};
}

void TImagePage::FormResize(QObject*)
{
    FCanvas->setFixedSize(ClientSize());
}

void TImagePage::SetPgZoom(int zoom)
{
    // Set first, because ClientSize reads it when FormResize sizes the canvas below.
    Zoom = zoom;
    if (ObjList)
        for (const auto& o : *ObjList) {
            o->SetObjSize(float(zoom));
            o->RecordSelRgn();
            o->BmpRePaint();
        }
    FormResize(this);
    if (isVisible())
        FitToArea();
    FCanvas->update();
}

// ---- Activation and closing ------------------------------------------------------------

void TImagePage::FormActivate(QObject*)
{
    if (TransferGuard())
        return;
    ImagePage = this;
    TPageHost& h = H();
    // Mode 2 is kept because it marks a user-menu page; any other mode, 3 for example, becomes 1.
    if (h.EditMode() != 2)
        h.SetEditMode(1);
    if (h.EditMode() == 1) {
        if (CurObj)
            InspectorSeam::Run(InspectorSeam::CommitEdit, *this, CurObj);
        // The normal page that was being edited is stored and released first.
        if (HmPage && HmPage->ObjList) {
            HmPage->FormDeactivate(nullptr);
            HmPage->Canvas()->update();
        }
    } else {
        // The objects are unmarked while the list still names them; once it is emptied, nothing
        // here tells which ones were selected.
        for (TKivObj* o : SelList)
            o->SetSelected(false);
        SelList.clear();
        Tool = 0;
        GeomKind = 0;
        h.ToolButtonsUp();
    }
    h.PageActivated(*this);
    EditMenuRefresh();
    ShowSelStatus();
    FCanvas->update();
}

bool TImagePage::FormClose(QObject*)
{
    if (TransferGuard())
        return false;
    // Only the start-up window can really close. Unmodified, it closes without storing; modified,
    // it closes only if the compile succeeds.
    bool closes = this == FirstPage;
    if (closes && H().Modified()) {
        // Stored into the start-up page whatever mode is current.
        const int mode = H().EditMode();
        // CompilePage looks up its target by edit mode, so mode 1 is forced for the call and the
        // former mode returns even when storing fails.
        H().SetEditMode(1);
        // A length of 0 still counts as stored; only a negative result keeps the window open.
        closes = CompilePage() >= 0;
        H().SetEditMode(mode);
    } else if (!closes) {
        showMinimized();
    }
    EditMenuRefresh();
    return closes;
}

void TImagePage::closeEvent(QCloseEvent* event)
{
    if (!FormClose(this)) {
        event->ignore();
        return;
    }
    // deleteLater destroys the window only once control is back in the event loop. Clearing the
    // pointer now makes OpenStartPage build a new window instead of showing the dying one.
    if (FirstPage == this)
        FirstPage = nullptr;
    QMdiSubWindow::closeEvent(event);
    deleteLater();
}

TImagePage* TImagePage::OpenStartPage(QWidget* owner, TPageHost* host, const QString& caption)
{
    if (!FirstPage) {
        FirstPage = new TImagePage(owner, host);
        FirstPage->setWindowTitle(caption);
        if (host)
            if (const PgDataStr* start = host->ImagePageEntry(1, 0)) {
                // The copy shares the entry's bytes and keeps them alive should the entry be given
                // new data during the decode.
                const QByteArray data = start->PgData;
                FirstPage->DataToPage(data, 0, int(data.size()));
            }
    }
    TImagePage* page = FirstPage;
    // Done before show(), where SetPgZoom skips the fitting for a hidden window; FitToArea follows
    // once it is visible. A window already open loses its zoom but keeps its edits, as it is not
    // decoded again.
    page->SetPgZoom(page->ProjectEnv().DefaultZoom());
    page->show();
    page->FitToArea();
    if (QMdiArea* area = page->mdiArea())
        area->setActiveSubWindow(page);
    return page;
}

// ---- Edit rules --------------------------------------------------------------------------

bool TImagePage::DragsObjects() const
{
    return H().EditMode() != 2;
}

void TImagePage::ClaimEdit()
{
    // Switching mode 2 to 1 would send the next compile of a user-menu page to the start-up entry.
    if (H().EditMode() != 2)
        H().SetEditMode(1);
}

void TImagePage::ClaimBackground()
{
    ImagePage = this;
}

bool TImagePage::PasteStopsAt(TKivObjType t)
{
    if (ImageType(t))
        return false;
    UiSeams::MessageBox(MsgText(MsgForeignPaste), QMessageBox::Ok, QMessageBox::Question);
    return true;
}

void TImagePage::EditMenuRefresh()
{
    H().EditMenuRefresh(*this);
}

// ---- Objects -----------------------------------------------------------------------------

bool TImagePage::HoldsType(TKivObjType t)
{
    return t == 1 || t == 5 || t == 17;
}

std::unique_ptr<TKivObj> TImagePage::CreateObj(TKivObjType t)
{
    // AddObj takes the null as nothing made and attaches no object.
    if (!ImageType(t))
        return nullptr;
    return THmPage::CreateObj(t);
}

// ---- Decode and compile ------------------------------------------------------------------

bool TImagePage::DataToPage(const QByteArray& data, int start, int end)
{
    if (!ObjList)
        ObjList.emplace();
    FEnv = ProjectEnv();
    FDamaged = false;
    // The range is half-open, so start equal to end is a valid empty page. With 10 bytes, 4 to 10
    // is accepted and 4 to 11 refused; a refusal also stops CompilePage from overwriting the
    // stored data.
    if (start < 0 || end < start || end > data.size()) {
        FUnreadable = true;
        return false;
    }
    TRecReader reader(FEnv.PrjVersion);
    if (!reader.Load()) {
        // Reported by the reader; the page stays empty and its data untouched.
        FUnreadable = true;
        return false;
    }
    FUnreadable = false;
    // While this is set, AttachObj leaves objects unselected and does not invalidate the canvas
    // for each one; the single update below repaints them all.
    FDecoding = true;
    ReadPictures().Use(FEnv);
    const TPageDecoder::TResult r =
        TPageDecoder::DataToPage(*this, reader.Entries(), QByteArrayView(data).sliced(start, end - start), FEnv);
    FDecoding = false;
    for (const auto& o : *ObjList)
        o->SetSelected(false);
    FCanvas->update();
    if (!r.Complete) {
        // Kept as stored until the page is edited: storing it unchanged would lose the
        // records past the damage for nothing.
        FDamaged = true;
        // Taken right after the decode, so a later equal snapshot means the page was not edited.
        FDecodedAs = ObjListDataChx();
        UiSeams::MessageBox(PageMsgText(MsgDamaged, {PageName(), QString::number(r.Pos)}));
        return false;
    }
    return true;
}

TPageWriter::TResult TImagePage::PageObjsChx(TPageSink& out, int base, const std::vector<TKivObj*>* list,
                                             bool selection)
{
    const TPageEnv env = ProjectEnv();
    // The page's own objects are changed, not copies: the grid size or WideForm set here stays on
    // them after the write.
    if (list)
        for (TKivObj* o : *list) {
            if (out.Mode() == TPageSink::FileMode) {
                o->DotWidth = env.GridW();
                o->DotHeight = env.GridH();
            } else {
                o->WideForm = true;
            }
        }
    // The page holds no settings of its own; records it was opened with that no object
    // holds go back with the whole page.
    return TPageWriter::PageObjsChx(*this, out, base, list, !selection, env.PanelModel);
}

QByteArray TImagePage::ObjListDataChx()
{
    return UndoSnapshot();
}

int TImagePage::CompilePage()
{
    PgDataStr* dest = Host() ? Host()->ImagePageEntry(H().EditMode(), UserMenuIndex) : nullptr;
    if (!dest || !ObjList)
        return -1;
    // The stored length is returned as if just written, so callers see success and FormClose can
    // close the window. With 200 damaged bytes and no edit, the result is 200 and the bytes stay.
    if (FUnreadable || (FDamaged && ObjListDataChx() == FDecodedAs))
        return int(dest->PgData.size());
    const QString path = TScratchFile::PathFor(Host()->PrjName());
    const std::vector<TKivObj*> objs = TPageWriter::Ptrs(*this);
    TPageWriter::TResult r;
    // The writer's result is kept outside the lambda, because its end position and refused objects
    // are checked after the scratch file is read back.
    const std::optional<QByteArray> block = TScratchFile::Compile(path, [&](TPageSink& out) {
        r = PageObjsChx(out, 0, &objs);
        return r.Ok;
    });
    // Writing starts at base 0, so the end position must equal the block's length: an end of 120
    // with 118 bytes back is a failure. A single refused object also fails the whole page, leaving
    // the entry untouched.
    if (!block || block->size() != r.End || !r.Refused.empty()) {
        UiSeams::MessageBox(PageMsgText(MsgNotStored, {PageName(), ShownPath(path)}));
        return -1;
    }
    dest->PgData = *block;
    // The entry now holds the edited page, so the comparison with the damaged decode no longer
    // applies.
    FDamaged = false;
    return int(block->size());
}

// ---- The panel's picture -----------------------------------------------------------------

int TImagePage::PackedRows() const
{
    const TPageEnv env = ProjectEnv();
    const int model = env.ModelIndex();
    return model == 7 || model == 8 ? env.PanelHeight() / 2 : env.PanelHeight();
}

int TImagePage::PackedPageSize() const
{
    return int(TPanelImage::PackedSize(ProjectEnv().PanelWidth(), PackedRows()));
}

int TImagePage::PaintPageData(QByteArray& buf, int pos)
{
    // Subtracting avoids overflow in pos plus size, and a buffer that is too small gives a
    // negative limit that refuses every position. With 1000 bytes and a 512-byte picture, 488 is
    // the last position accepted.
    if (pos < 0 || pos > buf.size() - PackedPageSize()) {
        ShowMsg(MsgImageFull);
        return -1;
    }
    const TPageEnv env = ProjectEnv();
    int h = env.PanelHeight() * env.GridH();
    // This height is in pixels, PackedRows in dots, and both must halve for the same models. On
    // model 7 with 64 dots and GridH 2, 128 becomes 64 pixels, which pack into 32 rows.
    if (env.ModelIndex() == 7 || env.ModelIndex() == 8)
        h /= 2;
    // Objects at zoom 1 in z-order; shapes only blacken what lies beneath them.
    PageBmp = PageBitmap(env.PanelWidth() * env.GridW(), h);
    return PackPageBmp(buf, pos);
}

int TImagePage::PackPageBmp(QByteArray& buf, int pos)
{
    const int n = PackedPageSize();
    // Checked again because this method can be called without PaintPageData; it then packs
    // whatever PageBmp holds.
    if (pos < 0 || pos > buf.size() - n) {
        ShowMsg(MsgImageFull);
        return -1;
    }
    const TPageEnv env = ProjectEnv();
    // The top-left pixel of each dot cell decides; rows below the picture are white.
    QByteArray packed = TPanelImage::Pack(PageBmp, env.GridW(), env.GridH());
    // Brings the picture to exactly n bytes, so the copy below cannot read past a shorter one.
    packed.resize(n, '\0');
    std::memcpy(buf.data() + pos, packed.constData(), size_t(n));
    return pos + n;
}
