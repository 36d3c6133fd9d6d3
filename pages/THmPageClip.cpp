// Undo and redo, delete, cut, copy and paste of the selection, and copy and paste of the
// whole page.
#include "pages/THmPage.h"

#include "KivObj/KivObj.h"
#include "KivObj/ObjAs.h"
#include "KivObj/TKivBtnBase.h"
#include "appui/ShowMsg.h"
#include "appui/TRecReader.h"
#include "devices/TDeviceInfo.h"
#include "pages/PgDataStr.h"
#include "pages/TClipPayload.h"
#include "pages/TFrmMultiCopy.h"
#include "pages/TInspectorSeam.h"
#include "pages/TKeptRec.h"
#include "pages/TPageCanvas.h"
#include "pages/TPageDecoder.h"
#include "pages/TPageHost.h"
#include "pages/TPageSink.h"
#include "project/TPrjData.h"
#include "project/TRecEntries.h"
#include "platform/ui/UiSeams.h"

#include <QAction>
#include <QMessageBox>
#include <QScopedValueRollback>

namespace {
// The most bytes a page writes into memory: the model's object-data window.
qint64 ObjDataWindow()
{
    if (DevInfo && DevInfo->ObjDataAddrEnd > DevInfo->ObjDataAddr)
        return qint64(DevInfo->ObjDataAddrEnd) - DevInfo->ObjDataAddr;
    return 0x30000;
}

quint16 U16(QByteArrayView d, qsizetype at)
{
    return quint16(quint8(d[at]) << 8 | quint8(d[at + 1]));
}
}

// ---- Undo and redo ---------------------------------------------------------------------

QByteArray THmPage::UndoSnapshot()
{
    // Always the page-level records too, so that undoing a page paste takes back its keys,
    // alarms and flags even on a page without objects.
    QByteArray data;
    TPageSink out(data, ObjDataWindow());
    const std::vector<TKivObj*> objs = TPageWriter::Ptrs(*this);
    const TPageWriter::TResult r = PageObjsChx(out, 0, &objs);
    data.truncate(r.End);
    return data;
}

void THmPage::AppendUndo()
{
    AppendUndo(UndoSnapshot());
}

void THmPage::AppendUndo(QByteArray snapshot)
{
    // Drags and arrow moves add up quickly: the oldest go once the list is long.
    if (UndoList.size() >= size_t(AppendDepth))
        UndoList.erase(UndoList.begin());
    UndoList.push_back(std::move(snapshot));
}

void THmPage::FreeObjList()
{
    InspectorSeam::Run(InspectorSeam::Released, *this, nullptr);
    FCanvas->Forget();
    CurObj = nullptr;
    OverList.clear();
    SelList.clear();
    if (ObjList)
        ObjList->clear();
}

void THmPage::Restore(const QByteArray& snapshot)
{
    FreeObjList();
    // The snapshot holds every page-level record the page had; none may linger.
    ResetPageRecs(ProjectEnv());
    ClearPgJmp();
    if (FHost && !IsImagePage())
        FHost->Prj().PgMacroLineCount = 0;
    DataToPage(snapshot, 0, int(snapshot.size()));
}

void THmPage::Undo()
{
    if (!ObjList)
        return;
    RedoList.push_back(UndoSnapshot());
    if (!UndoList.empty()) {
        const QByteArray last = std::move(UndoList.back());
        UndoList.pop_back();
        Restore(last);
    }
    LimitFollowsObjects();
    MarkEdited();
}

void THmPage::Redo()
{
    if (!ObjList)
        return;
    AppendUndo();
    if (!RedoList.empty()) {
        const QByteArray last = std::move(RedoList.back());
        RedoList.pop_back();
        Restore(last);
    }
    LimitFollowsObjects();
    MarkEdited();
}

void THmPage::LimitFollowsObjects()
{
    if (IsImagePage() || !FHost || FHost->EditMode() != 3)
        return;
    // At the limit: paste and the object tools stop, the message having been given when
    // the limit was reached; below it, both come back and the message is armed again.
    if (ItemCount() >= ProjectEnv().ObjNumber()) {
        PasteForbidden = 1;
        LimitMsgArmed = 0;
    }
    ObjNumberCheck(this);
}

void THmPage::PopUndoClick(QObject*)
{
    if (TransferGuard())
        return;
    Undo();
    H().EditMenuRefresh(*this);
}

void THmPage::PopRedoClick(QObject*)
{
    if (TransferGuard())
        return;
    Redo();
    H().EditMenuRefresh(*this);
}

// ---- Delete, cut, copy -----------------------------------------------------------------

void THmPage::PopDelClick(QObject*)
{
    if (TransferGuard() || !ObjList)
        return;
    PushUndo();
    const int keys = std::min(TPageEnv::FunKeyCount(ProjectEnv().PanelModel), MaxFunKeys);
    for (TKivObj* o : SelList) {
        auto it = std::find_if(ObjList->begin(), ObjList->end(), [o](const auto& p) { return p.get() == o; });
        if (it == ObjList->end())
            continue;
        const quint8* key = nullptr;
        if (auto* b = dynamic_cast<TKivBtnBase*>(o); b && o->ObjType == 13)
            key = &b->FunKey;
        else if (auto* in = dynamic_cast<TKivGetValBase*>(o); in && (o->ObjType == 20 || o->ObjType == 23))
            key = &in->FunKey;
        if (key && *key < keys)
            PgBtnKeyUsed[*key] = 0;
        if (CurObj == o)
            CurObj = nullptr;
        std::erase(OverList, o);
        FCanvas->Forget(o);
        ObjList->erase(it);
    }
    SelList.clear();
    FCanvas->update();
    H().EditMenuRefresh(*this);
    H().PosToolBarEnable(false);
    H().ObjControlsOff();
    ObjNumberCheck(this);
}

QByteArray THmPage::SelectionRecords()
{
    QByteArray data;
    TPageSink out(data, ObjDataWindow());
    const TPageWriter::TResult r = PageObjsChx(out, 0, &SelList, true);
    data.truncate(r.End);
    return data;
}

void THmPage::PopCopyClick(QObject*)
{
    if (TransferGuard() || !ObjList)
        return;
    TClipPayload::Put(TClipPayload::ObjFormat, TClipPayload::Wrap(SelectionRecords()), ClipSource());
    H().EditMenuRefresh(*this);
}

void THmPage::PopCutClick(QObject* Sender)
{
    if (TransferGuard() || !ObjList)
        return;
    PopCopyClick(Sender);
    PopDelClick(Sender);
    H().EditMenuRefresh(*this);
    MarkEdited();
    ObjNumberCheck(this);
}

// ---- Paste -----------------------------------------------------------------------------

int THmPage::PasteObjs()
{
    if (TransferGuard() || !ObjList)
        return 0;
    const bool image = IsImagePage();
    if (PasteForbidden && !image) {
        UiSeams::MessageBox(MsgText(379), QMessageBox::Ok, QMessageBox::Question);
        return 0;
    }
    int pasted = 0;
    std::optional<QByteArray> before;  // the undo step, taken when something was pasted
    Pasting = 1;
    // A multiple copy tells what its pastes changed once, after the last.
    if (!MultiCopying)
        BeginPasteNote();
    // Every pasted object asks for its part of the page: asked for once.
    std::optional<TPageCanvas::TBatch> batch(std::in_place, *FCanvas);
    const bool multi = MultiCopying || FrmMultiCopy != nullptr;
    if (const std::optional<QByteArray> payload = TClipPayload::Get(TClipPayload::ObjFormat)) {
        if (!multi || image)
            before = UndoSnapshot();
        // A payload shorter than its count says is not read at all. An image page counts
        // no image bytes: it reaches the panel as a picture.
        if (const std::optional<QByteArrayView> recs = TClipPayload::Unwrap(*payload);
            recs && !recs->isEmpty() && (image || RoomChecked || !H().ImageSizeOver(int(recs->size())))) {
            QByteArray records = recs->toByteArray();
            ConvertForeign(records);
            pasted = PasteData(TClipPayload::Wrap(records), 4, 4 + int(records.size()));
            if (!multi && CurObj && SelList.size() == 1)
                OffsetPasted(*SelList.front());
        }
    }
    batch.reset();
    if (before && pasted > 0)
        PushUndo(std::move(*before));
    if (!MultiCopying)
        TellPasteNote();
    // A paste that added nothing (every record left out, nothing on the clipboard, no room)
    // leaves the project as it was.
    if (pasted > 0)
        MarkEdited();
    Pasting = 0;
    // A multiple copy refreshes the commands once, after its last paste.
    if (!MultiCopying)
        H().EditMenuRefresh(*this);
    ObjNumberCheck(this);
    return pasted;
}

void THmPage::PopPasteClick(QObject*)
{
    PasteObjs();
}

void THmPage::OffsetPasted(TKivObj& o)
{
    const int d = int(2 * o.ObjSize);
    const QSize client = ClientSize();
    if (o.Left + o.OWidth + d <= client.width())
        o.Left += d;
    else if (d <= o.Left)
        o.Left -= d;
    if (o.Top + o.OHeight + d <= client.height())
        o.Top += d;
    else if (d <= o.Top)
        o.Top -= d;
    o.BmpRePaint();
    o.RecordSelRgn();
    o.Invalidate();
    FCanvas->update();
}

int THmPage::PasteData(const QByteArray& data, int start, int end)
{
    if (!ObjList)
        FormCreate(this);
    for (TKivObj* o : SelList)
        o->SetSelected(false);
    SelList.clear();
    if (start < 0 || end < start || end > data.size())
        return 0;
    const TPageEnv env = ProjectEnv();
    TRecReader reader(env.PrjVersion);
    if (!reader.Load())
        return 0;
    const int pasted = PasteRecs(reader.Entries(), QByteArrayView(data).sliced(start, end - start), env);
    InspectorSeam::Run(InspectorSeam::Reload, *this, CurObj);
    return pasted;
}

int THmPage::PasteRecs(const TRecEntries& e, QByteArrayView block, const TPageEnv& env)
{
    if (!ObjList)
        FormCreate(this);
    const QSize page(env.PanelWidth() * Zoom * env.GridW(), env.PanelHeight() * Zoom * env.GridH());
    const quint8 pasting = Pasting;
    Pasting = 1;
    // Every object is made and fixed for the project as the paste found it.
    const QScopedValueRollback heldEnv(FEnv, env);
    const QScopedValueRollback held(FPasteEnv, true);
    // The objects' address texts: a paste of objects copied from a page brings the
    // addresses that page's reading made texts of, and the same objects pasted again bring
    // them again.
    std::optional<TDeviceInfo::TTextMemo> texts;
    if (env.Dev)
        texts.emplace(*env.Dev);
    int pasted = 0;
    // Records of this project paint as opened ones do; another project's are converted and
    // their levels taken as this project has them.
    const bool ours = !FPasteNote.OtherProject;
    if (ours)
        ReadPictures().Use(env);
    // Every record is passed by its stored length, whatever its reader answers; a record
    // that is not whole ends the walk, and what came before it stays pasted.
    for (qsizetype p = 0; block.size() - p >= 4;) {
        TKivObjType t = TKivObjType(qint16(U16(block, p)));
        const int len = U16(block, p + 2);
        if (len < 4 || len > block.size() - p)
            break;
        const QByteArrayView rec = block.sliced(p, len);
        const qsizetype at = p;
        p += len;
        if (PasteStopsAt(t))
            break;
        if (t < 1 || t > 25)
            continue;
        if (env.ModelIndex() == 1 && (t == 9 || t == 14 || t == 15)) {
            PasteLeftOut(rec, TLeftOut::Kind);
            continue;
        }
        if (TPageDecoder::Oversized(rec, env)) {
            PasteLeftOut(rec, TLeftOut::TooLarge);
            continue;
        }
        // The older numeric forms become the current ones on every model, as on opening.
        if (t == 20)
            t = 23;
        else if (t == 2)
            t = 22;
        std::unique_ptr<TKivObj> o = CreateObj(t);
        if (!o) {
            PasteLeftOut(rec, TLeftOut::Kind);
            continue;
        }
        const TKivObjType made = o->ObjType;
        // As on opening: the repaints the reader's setters ask for wait, the page paints the
        // object once it takes it.
        o->PaintHeld = true;
        if (e.DatatoObjInfo(o.get(), reinterpret_cast<const unsigned char*>(rec.data()), int(at),
                            env.ModelIndex())
            < 0) {
            PasteLeftOut(rec, TLeftOut::Unread);
            continue;
        }
        if (auto* b = ObjAs<TKivBtnBase>(o.get())) {
            const auto kind = TKivBtnBase::KindPastedFrom(b->BtnKind, PastedFromModel, env.PanelModel);
            if (!kind || TKivBtnBase::KindLacking(*kind, env.PanelModel)) {
                PasteLeftOut(rec, TLeftOut::Kind);
                continue;
            }
            b->BtnKind = *kind;
        }
        if (o->ObjType != made)
            o->SetObjType(made);
        if (auto* kept = ObjAs<TKeptRec>(o.get()))
            kept->Keep(rec, *o);
        // An object lying outside the page is not pasted.
        if (o->Left > page.width() || o->Top > page.height()) {
            PasteLeftOut(rec, TLeftOut::Outside);
            continue;
        }
        FixLoadedObj(*o);
        o->PaintHeld = false;
        TKivObj* obj = o.get();
        FReadTail = ours && rec.size() > 12 ? rec.sliced(12) : QByteArrayView();
        AttachPastedObj(std::move(o));
        FReadTail = {};
        H().SetObjTypeName(obj);
        obj->SetSelected(true);
        CurObj = obj;
        ++pasted;
    }
    Pasting = pasting;
    FCanvas->update();
    return pasted;
}

namespace {
// Message numbers of the paste note: its head, then one line per kind of change.
constexpr int MsgPasteNote = 953;
constexpr int MsgPasteConverted = 954, MsgPasteKeptRaw = 955, MsgPasteCut = 956, MsgPasteDropped = 957,
              MsgPasteMoved = 961, MsgPasteTooLarge = 1002, MsgPasteNoKind = 1003, MsgPasteUnread = 1004,
              MsgPasteLevelKept = 1005, MsgPasteMacro = 1006, MsgPasteNoKindHere = 1115;
}

QString THmPage::PasteName(const TKivObj& o, QPoint at) const
{
    return o.InfoTxt + QStringLiteral(" [") + QString::number(at.x()) + QLatin1Char(',') + QString::number(at.y())
           + QLatin1Char(']');
}

QString THmPage::PasteName(QByteArrayView rec)
{
    const TKivObjType t = rec.size() >= 2 ? TKivObjType(qint16(U16(rec, 0))) : TKivObjType(0);
    const QPoint at = rec.size() >= 8 ? QPoint(U16(rec, 4), U16(rec, 6)) : QPoint();
    // The kind as the object made for it is named; a kind this page makes no object of is
    // named by its number.
    std::unique_ptr<TKivObj> o = t >= 1 && t <= 25 ? CreateObj(t) : nullptr;
    if (o && t == 13 && FHost)
        o->InfoTxt = FHost->ButtonTypeName();
    if (!o || o->InfoTxt.isEmpty())
        return QLatin1Char('#') + QString::number(t) + QStringLiteral(" [") + QString::number(at.x())
               + QLatin1Char(',') + QString::number(at.y()) + QLatin1Char(']');
    return PasteName(*o, at);
}

void THmPage::PasteLeftOut(QByteArrayView rec, TLeftOut why)
{
    const QString name = PasteName(rec);
    TPasteNote& n = FPasteNote;
    (why == TLeftOut::TooLarge ? n.TooLarge
     : why == TLeftOut::Kind   ? n.NoKind
     : why == TLeftOut::Unread ? n.Unread
                               : n.Outside)
        << name;
    // An object not pasted had no address changed on this page.
    FPasteNote.Converted.removeOne(name);
    FPasteNote.KeptRaw.removeOne(name);
}

void THmPage::NotePasteMoved(const TKivObj& o)
{
    const int unitW = std::max(1, Zoom * ProjectEnv().GridW()), unitH = std::max(1, Zoom * ProjectEnv().GridH());
    FPasteNote.Moved << PasteName(o, QPoint(o.Left / unitW, o.Top / unitH));
}

std::optional<TClipPayload::TSource> THmPage::ClipSource() const
{
    if (!FHost)
        return std::nullopt;
    const TPageEnv env = ProjectEnv();
    return TClipPayload::TSource{env.PlcType, env.PanelModel, FHost->PrjFile()};
}

void THmPage::ConvertForeign(QByteArray& records)
{
    // Objects of another project follow this one's controller and passwords.
    const std::optional<QByteArray> from = TClipPayload::Get(TClipPayload::SourceFormat);
    const auto source = from ? TClipPayload::DecodeSource(*from) : std::nullopt;
    PastedFromModel = -1;
    if (!source || !FHost)
        return;
    PastedFromModel = source->PanelModel;
    FPasteNote.OtherProject = source->PrjFile != FHost->PrjFile();
    if (source->PlcType == ProjectEnv().PlcType)
        return;
    const TPageHost::TPasteConv conv = FHost->ConvertPasted(records, source->PlcType);
    const QByteArrayView all(records);
    for (qsizetype at : conv.Converted)
        FPasteNote.Converted << PasteName(all.sliced(at));
    for (qsizetype at : conv.KeptRaw)
        FPasteNote.KeptRaw << PasteName(all.sliced(at));
}

bool THmPage::LevelHeld(qint32 level, const TPrjData& prj)
{
    return level == 0
           || std::any_of(prj.UserPwd.begin(), prj.UserPwd.end(), [&](const TUserPwdRec& u) { return u.Level == level; });
}

void THmPage::NotePastedKeyLevels()
{
    if (!FPasteNote.OtherProject || !FHost)
        return;
    const int keys = std::min(TPageEnv::FunKeyCount(ProjectEnv().PanelModel), MaxFunKeys);
    for (int k = 0; k < keys; ++k)
        if (PgFunKeyUsed[k] && !LevelHeld(PgFunKey[k].UserLevel, FHost->Prj()))
            FPasteNote.LevelKept << MsgText(109) + QLatin1Char(' ') + QString::number(k);
}

void THmPage::DropPastedPageMacro()
{
    // The model has no page macro for the user to see, check or remove.
    if (ProjectEnv().ModelIndex() >= 7 || PgMacroLines <= 0)
        return;
    FPasteNote.MacroLeftOut = PgMacroLines;
    for (TMarcoData& line : PgMacro)
        TPrjData::MarcoDataReset(line);
    PgMacroLines = 0;
}

void THmPage::TellPasteNote() const
{
    const TPasteNote& n = FPasteNote;
    QStringList lines;
    const std::pair<const QStringList*, int> kinds[] = {
        {&n.Converted, MsgPasteConverted}, {&n.KeptRaw, MsgPasteKeptRaw},   {&n.Moved, MsgPasteMoved},
        {&n.Cut, MsgPasteCut},             {&n.Outside, MsgPasteDropped},   {&n.TooLarge, MsgPasteTooLarge},
        {&n.NoKind, MsgPasteNoKind},       {&n.Unread, MsgPasteUnread},     {&n.LevelKept, MsgPasteLevelKept},
        {&n.NoKindHere, MsgPasteNoKindHere}};
    // Each line counts its objects and names them.
    for (const auto& [names, msg] : kinds)
        if (!names->isEmpty())
            lines << MsgText(msg).arg(names->size()) + QStringLiteral("\n    ") + names->join(QStringLiteral(", "));
    if (n.MacroLeftOut > 0)
        lines << MsgText(MsgPasteMacro).arg(n.MacroLeftOut);
    if (!lines.isEmpty())
        UiSeams::MessageBox(MsgText(MsgPasteNote) + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
}

// ---- The whole page --------------------------------------------------------------------

void THmPage::MmCopyAllClick(QObject*)
{
    if (!FHost || FHost->EditMode() != 3 || TransferGuard())
        return;
    if (CompilePage() < 0)
        return;
    const PgDataStr* entry = FHost->PageEntry(PageNo);
    if (!entry)
        return;
    TClipPayload::Put(TClipPayload::PageFormat, TClipPayload::Wrap(entry->PgData), ClipSource());
    H().EditMenuRefresh(*this);
}

bool THmPage::HasPageSettings() const
{
    if (!PgJmpList.empty() || HideFlags[0] != 0 || PgWriteDev.Addr != -1)
        return true;
    for (const TSysRespRec& a : PgAlarm)
        if (a.Addr != -1)
            return true;
    for (quint8 used : PgFunKeyUsed)
        if (used)
            return true;
    return PgMacroLines > 0;
}

void THmPage::MmPasteAllClick(QObject*)
{
    if (!FHost || FHost->EditMode() != 3 || TransferGuard() || !ObjList)
        return;
    const QString ask = MsgText(195);
    Pasting = 1;
    bool replaced = false;
    if (const std::optional<QByteArray> payload = TClipPayload::Get(TClipPayload::PageFormat)) {
        const std::optional<QByteArrayView> block = TClipPayload::Unwrap(*payload);
        // A page that would not fit the panel's image is refused: every later build and
        // save would fail on it.
        if (block && !H().ImageSizeOver(int(block->size()))) {
            bool go = true;
            if (ObjCount() > 0 || HasPageSettings())
                go = UiSeams::MessageBox(ask, QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Question)
                     == QMessageBox::Yes;
            if (go) {
                PushUndo();
                replaced = true;
                FreeObjList();
                ResetPageRecs(ProjectEnv());
                ClearPgJmp();
                FHost->Prj().PgMacroLineCount = 0;
                BeginPasteNote();
                QByteArray page = block->toByteArray();
                ConvertForeign(page);
                DataToPage(page, 0, int(page.size()));
                DropPastedPageMacro();
                NotePastedKeyLevels();
                FormActivate(this);
                TellPasteNote();
            }
        }
    }
    // Refused or cancelled, the page stays as it was, and so does the project.
    if (replaced)
        MarkEdited();
    Pasting = 0;
    H().EditMenuRefresh(*this);
}

// ---- Pictures ----------------------------------------------------------------------------

QImage THmPage::ClientPicture() const
{
    const TPageEnv env = ProjectEnv();
    const QImage dots = PageBitmap(env.PanelWidth() * env.GridW(), env.PanelHeight() * env.GridH());
    return dots.scaled(ClientSize(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

bool THmPage::LoadObjPicture(TKivObj& obj, const std::function<bool()>& load)
{
    const QByteArray before = UndoSnapshot();
    if (!load())
        return false;
    std::vector<TKivObj*> one{&obj};
    TPageWriter::TResult r;
    TPageWriter::PageBlock(*this, &one, false, ProjectEnv().PanelModel, &r);
    if (!r.Refused.empty()) {
        Restore(before);
        ShowMsg(631);
        H().EditMenuRefresh(*this);
        return false;
    }
    obj.BmpRePaint();
    obj.Invalidate();
    MarkEdited();
    return true;
}
