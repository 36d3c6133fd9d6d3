#include "pages/TPageWriter.h"

#include "devices/TByteWriter.h"
#include "pages/TObjRecHead.h"
#include "pages/TObjRecWriters.h"
#include "pages/TPageData.h"
#include "pages/TPageEnv.h"
#include "pages/TPageSink.h"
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
    if (pageRecs) {
        TByteWriter w;
        PgMacroRecs(w, owner);
        PgWriteDevRec(w, owner);
        PgHideRec(w, owner);
        PgAlarmRecs(w, owner);
        PgFunKeyRecs(w, owner, panelModel);
        PgJmpRecs(w, owner);
        out.Put(p, w.Data());
        p += w.Pos();
    }
    // The records no object holds go with the whole page only, each after the object it
    // followed; those whose object is gone follow the last one.
    const std::vector<TPageData::TStoredRec> noStored;
    const std::vector<TPageData::TStoredRec>& stored = pageRecs ? owner.StoredRecs : noStored;
    std::vector<bool> written(stored.size(), false);
    auto putStored = [&](auto&& pick) {
        for (size_t i = 0; i < stored.size(); ++i)
            if (!written[i] && pick(stored[i])) {
                out.Put(p, stored[i].Rec);
                p += stored[i].Rec.size();
                written[i] = true;
            }
    };
    putStored([](const TPageData::TStoredRec& s) { return s.After == nullptr; });
    if (list) {
        // Each record is built whole, then placed: the length field is known before the
        // record lands, and a record too long for it never reaches the block.
        QByteArray rec;
        for (TKivObj* o : *list) {
            if (!o)
                continue;
            const int len = TObjRecWriters::Write(owner, *o, rec);
            if (len <= 0) {
                if (TObjRecWriters::HasRecord(o->ObjType))
                    r.NoRecord.push_back(o);
            } else if (len > TObjRecHead::MaxRecLen) {
                r.Refused.push_back(o);
            } else {
                out.Put(p, rec);
                p += len;
            }
            if (!stored.empty())
                putStored([o](const TPageData::TStoredRec& s) { return s.After == o; });
        }
    }
    putStored([](const TPageData::TStoredRec&) { return true; });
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
