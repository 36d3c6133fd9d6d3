/*
 * Decodes one page block into objects held off screen, then draws them to a bitmap or writes them
 * back as a block. Each decode empties the host, keeps the block's bytes in FBlock and passes the
 * host to TPageMacroText. With PaintOnAttach off, attached objects wait in FUnpainted. Drawing
 * paints whatever still waits there, while storing paints only the types whose records hold a
 * picture.
 */
#include "pages/TPrntmp.h"

#include "appui/TRecReader.h"
#include "pages/PgDataStr.h"
#include "pages/TObjFactory.h"
#include "pages/TObjRecWriters.h"
#include "pages/TPageHost.h"
#include "pages/TPageMacroText.h"
#include "pages/TPageWriter.h"
#include "pages/TScratchFile.h"

TPrntmp* Prntmp = nullptr;

TPrntmp::TPrntmp()
{
    Empty(TPageEnv::FromProject());
}

TPrntmp::~TPrntmp()
{
    // Another instance may be the registered one, so destroying this host clears the global only
    // if it points here.
    if (Prntmp == this)
        Prntmp = nullptr;
}

void TPrntmp::Empty(const TPageEnv& env)
{
    FEnv = env;
    // The made objects outlive a page only if the run keeps them and neither environment nor scale
    // changed; going from Scale 4.0 to 1.0 discards them.
    if (!KeepsMadeObjects || !(env == FMadeEnv) || Scale != FMadeScale) {
        FMade.Clear();
        FMadeEnv = env;
        FMadeScale = Scale;
    }
    if (ObjList)
        ObjList->clear();
    else
        ObjList.emplace();
    ClearPgJmp();
    ResetPageRecs(env);
    FResult = {};
    // The waiting entries hold raw pointers to the objects cleared above and views into FBlock, so
    // they must go together with both.
    FUnpainted.clear();
    FBlock.clear();
    FPart = {};
    FSharedInUse = false;
}

void TPrntmp::PaintPending(bool (*need)(TKivObjType)) const
{
    // The predicate paints as it filters: a painted object leaves the queue and is not painted
    // twice, while a refused one waits for a later call.
    std::erase_if(FUnpainted, [this, need](const TPending& p) {
        if (need && !need(p.Obj->ObjType))
            return false;
        Paint(p);
        return true;
    });
}

void TPrntmp::Paint(const TPending& p) const
{
    if (!Scratch || p.Tail.isEmpty()) {
        p.Obj->BmpRePaint();
        return;
    }
    TSharedPictures& shared = TSharedPictures::OfRuns();
    // Use runs once per decoded page, at the first shared paint, because Empty resets the flag.
    if (!FSharedInUse) {
        shared.Use(FEnv);
        FSharedInUse = true;
    }
    shared.Paint(*p.Obj, p.Tail);
}

bool TPrntmp::DataToPage(const QByteArray& data, int start, int end)
{
    Empty(TPageEnv::FromProject());
    if (start < 0 || end < start || end > data.size()) {
        FResult.Complete = false;
        return false;
    }
    const TRecReader* reader = TRecReader::Held(FReader, FEnv.PrjVersion);
    if (!reader) {
        FResult.Complete = false;
        return false;
    }
    // The end is exclusive: start 4 and end 10 decode six bytes, and equal values give an empty
    // part.
    Decode(reader->Entries(), data, QByteArrayView(data).sliced(start, end - start));
    return true;
}

void TPrntmp::DataToPage(const TRecEntries& e, const QByteArray& block, const TPageEnv& env)
{
    Empty(env);
    Decode(e, block, block);
}

void TPrntmp::DataToPage(const TRecEntries& e, QByteArrayView block, const TPageEnv& env)
{
    Empty(env);
    const QByteArray own = block.toByteArray();
    Decode(e, own, own);
}

void TPrntmp::Decode(const TRecEntries& e, const QByteArray& block, QByteArrayView part)
{
    // Shared, so the records stay where they are read while the caller's block goes or
    // changes (a change detaches the caller's copy). Borrowed bytes (raw data, which have
    // no capacity) are copied.
    FBlock = block.isEmpty() || block.capacity() > 0 ? block : QByteArray(block.constData(), block.size());
    // FBlock may be a copy at another address, so the part is carried over by its offset: one
    // starting 40 bytes into block starts 40 bytes into FBlock.
    FPart = part.isNull() ? QByteArrayView() : QByteArrayView(FBlock.constData() + (part.data() - block.constData()), part.size());
    FResult = TPageMacroText::DataToPage(*this, e, FPart, FEnv);
}

std::unique_ptr<TKivObj> TPrntmp::CreateObj(TKivObjType t)
{
    if (Takes && !Takes(t))
        return nullptr;
    TObjFactory::TOpts opts;
    opts.Zoom = Scale;
    opts.PageNo = PageNo;
    opts.Host = true;
    opts.Made = &FMade;
    auto o = TObjFactory::CreateObj(t, FEnv, opts);
    if (TPageHost* host = NamesObjects ? TPageHost::Current() : nullptr; o && host)
        host->SetObjTypeName(o.get());
    return o;
}

void TPrntmp::AttachObj(std::unique_ptr<TKivObj> obj)
{
    obj->Selected = false;
    if (PaintOnAttach)
        obj->BmpRePaint();
    else
        FUnpainted.push_back({obj.get(), {}});
    ObjList->push_back(std::move(obj));
}

void TPrntmp::AttachRead(std::unique_ptr<TKivObj> obj, QByteArrayView rec)
{
    // This is asked before the move, which leaves obj null.
    const bool shares = TSharedPictures::Shares(*obj);
    AttachObj(std::move(obj));
    // With PaintOnAttach off, AttachObj has just queued this object, so back() is its entry. A
    // 12-byte record leaves the tail empty, and the object then paints itself.
    if (!PaintOnAttach && Scratch && shares && rec.size() > 12) {
        // A record from outside the block decoded is painted on its own.
        const bool inBlock = !FPart.isEmpty() && rec.data() >= FPart.data() && rec.data() + rec.size() <= FPart.data() + FPart.size();
        FUnpainted.back().Tail = inBlock ? rec.sliced(12) : QByteArrayView();
    }
}

void TPrntmp::DrawPageBmp()
{
    PaintPending(nullptr);
    PageBmp = PageBitmap(FEnv.PanelWidth() * FEnv.GridW(), FEnv.PanelHeight() * FEnv.GridH());
}

QByteArray TPrntmp::PageBlock(const TPageData& source) const
{
    PaintPending(&TObjRecWriters::HoldsPicture);
    const std::vector<TKivObj*> objs = TPageWriter::Ptrs(*this);
    return TPageWriter::PageBlock(source, &objs, true, FEnv.PanelModel);
}

int TPrntmp::CompilePage(const TPageData& source)
{
    TPageHost* host = TPageHost::Current();
    if (!host || !host->PageEntry(PageNo))
        return -1;
    PaintPending(&TObjRecWriters::HoldsPicture);
    const std::vector<TKivObj*> objs = TPageWriter::Ptrs(*this);
    TPageWriter::TResult r;
    // A scratch run may call this twice when the first write leaves a gap; r is assigned afresh,
    // so it describes the last write.
    const auto write = [&](TPageSink& out) {
        r = TPageWriter::PageObjsChx(source, out, 0, &objs, true, FEnv.PanelModel);
        return r.Ok;
    };
    // The run's open file is used only if its path is this project's scratch path; otherwise a
    // file is made for this page alone.
    const auto block = Scratch && Scratch->Serves(host->PrjName())
                           ? Scratch->Compile(write)
                           : TScratchFile::Compile(TScratchFile::PathFor(host->PrjName()), write);
    // A host never drops an object: a record too long to store leaves the block as it was.
    if (!block || block->size() != r.End || !r.Refused.empty())
        return -1;
    host->StorePageBlock(PageNo, *block);
    return int(block->size());
}
