#include "pages/TPageWriter.h"

#include "devices/TByteWriter.h"
#include "pages/TObjRecHead.h"
#include "pages/TObjRecWriters.h"
#include "pages/TPageData.h"
#include "pages/TPageEnv.h"
#include "pages/TPageSink.h"
#include "pages/TRecBufs.h"
#include "project/TMacLineCodec.h"
#include "project/TSysBlockWriter.h"

#include <algorithm>

int TPageWriter::PgMacroRecs(TByteWriter& w, const TPageData& owner)
{
    int n = 0;
    const int lines = std::clamp(owner.PgMacroLines, 0, TPageData::MacroLines);
    for (int i = 0; i < lines; ++i)
        n += TMacLineCodec::WriteRecord(w, owner.PgMacro[i]);
    return n;
}

int TPageWriter::PgWriteDevRec(TByteWriter& w, const TPageData& owner)
{
    if (owner.PgWriteDev.Addr == -1)
        return 0;
    return TSysBlockWriter::WritePlcValSet(w, TSysBlockWriter::TagPgWriteDev, owner.PgWriteDev);
}

int TPageWriter::PgHideRec(TByteWriter& w, const TPageData& owner)
{
    if (owner.HideFlags[0] == 0)
        return 0;
    w.U16BE(TSysBlockWriter::TagPgHide);
    w.U16BE(8);
    w.U8(owner.HideFlags[0]);
    w.U8(owner.HideFlags[1]);
    w.Fill(0, 2);
    return 8;
}

int TPageWriter::PgAlarmRecs(TByteWriter& w, const TPageData& owner)
{
    int n = 0;
    for (int j = 0; j < 2; ++j)
        if (owner.PgAlarm[j].Addr != -1)
            n += TSysBlockWriter::WriteSysResp(w, owner.PgAlarm[j], j);
    return n;
}

int TPageWriter::PgFunKeyRecs(TByteWriter& w, const TPageData& owner, int panelModel)
{
    int n = 0;
    const int keys = std::min(TPageEnv::FunKeyCount(panelModel), TPageData::MaxFunKeys);
    for (int i = 0; i < keys; ++i)
        if (owner.PgFunKey[i].BtnType != TFunKeyRec::NotAssigned)
            n += TSysBlockWriter::WriteFunKey(w, owner.PgFunKey[i], i, panelModel & 0x0F);
    return n;
}

int TPageWriter::PgJmpRecs(TByteWriter& w, const TPageData& owner)
{
    int n = 0;
    for (const auto& j : owner.PgJmpList)
        n += TSysBlockWriter::WritePgJmp(w, *j);
    return n;
}

TPageWriter::TResult TPageWriter::PageObjsChx(const TPageData& owner, TPageSink& out, int base,
                                              const std::vector<TKivObj*>* list, bool pageRecs,
                                              int panelModel)
{
    TResult r;
    qint64 p = base;
    // One record buffer and one store of text pictures serve every record of the page,
    // and the pages of a run when the sink lends its own.
    TRecBufs own;
    TRecBufs& bufs = out.Bufs() ? *out.Bufs() : own;
    QByteArray& rec = bufs.Rec;
    // Into a file the page goes in one write, gathered first: the file's own buffering
    // would take a call and a copy per record.
    const bool gather = out.Mode() == TPageSink::FileMode;
    QByteArray& block = bufs.Block;
    block.resize(0);
    TByteWriter gathered(block);
    const auto put = [&](QByteArrayView bytes) {
        if (gather)
            gathered.Bytes(bytes.data(), bytes.size());
        else
            out.Put(p, bytes);
        p += bytes.size();
    };
    if (pageRecs) {
        rec.resize(0);
        TByteWriter w(rec);
        PgMacroRecs(w, owner);
        PgWriteDevRec(w, owner);
        PgHideRec(w, owner);
        PgAlarmRecs(w, owner);
        PgFunKeyRecs(w, owner, panelModel);
        PgJmpRecs(w, owner);
        put(rec);
    }
    // The records no object holds go with the whole page only, each after the object it
    // followed; those whose object is gone follow the last one.
    const std::vector<TPageData::TStoredRec> noStored;
    const std::vector<TPageData::TStoredRec>& stored = pageRecs ? owner.StoredRecs : noStored;
    std::vector<bool> written(stored.size(), false);
    auto putStored = [&](auto&& pick) {
        for (size_t i = 0; i < stored.size(); ++i)
            if (!written[i] && pick(stored[i])) {
                put(stored[i].Rec);
                written[i] = true;
            }
    };
    putStored([](const TPageData::TStoredRec& s) { return s.After == nullptr; });
    if (list) {
        // Each record is built whole, then placed: the length field is known before the
        // record lands, and a record too long for it never reaches the block.
        for (TKivObj* o : *list) {
            if (!o)
                continue;
            const int len = TObjRecWriters::Write(owner, *o, rec, bufs.Packs);
            if (len <= 0) {
                if (TObjRecWriters::HasRecord(o->ObjType))
                    r.NoRecord.push_back(o);
            } else if (len > TObjRecHead::MaxRecLen) {
                r.Refused.push_back(o);
            } else {
                put(rec);
            }
            if (!stored.empty())
                putStored([o](const TPageData::TStoredRec& s) { return s.After == o; });
        }
    }
    putStored([](const TPageData::TStoredRec&) { return true; });
    if (gather)
        out.Put(base, block);
    r.Ok = out.Ok();
    r.End = int(p);
    return r;
}

QByteArray TPageWriter::PageBlock(const TPageData& owner, const std::vector<TKivObj*>* list, bool pageRecs,
                                  int panelModel, TResult* result)
{
    QByteArray block;
    TPageSink out(block);
    const TResult r = PageObjsChx(owner, out, 0, list, pageRecs, panelModel);
    if (result)
        *result = r;
    return block;
}

std::vector<TKivObj*> TPageWriter::Ptrs(const TPageData& owner)
{
    std::vector<TKivObj*> v;
    if (owner.ObjList) {
        v.reserve(owner.ObjList->size());
        for (const auto& o : *owner.ObjList)
            v.push_back(o.get());
    }
    return v;
}
