#include "pages/TPageDecoder.h"

#include "KivObj/ObjAs.h"
#include "KivObj/TKivBtnBase.h"
#include "KivObj/TPanelFont.h"
#include "devices/TByteReader.h"
#include "devices/TDeviceInfo.h"
#include "pages/TKeptRec.h"
#include "pages/TPageData.h"
#include "pages/TPageEnv.h"
#include "pages/TPageRecFix.h"
#include "project/TMacLineCodec.h"
#include "project/TRecEntries.h"
#include "project/TSysBlockWriter.h"

#include <memory>
#include <optional>

namespace {
using W = TSysBlockWriter;
constexpr quint16 TagIgnored = 1005;  // a page record the editor has no use for

class TWalk final {
public:
    explicit TWalk(QByteArrayView block) : FBlock(block) {}

    qsizetype Pos = 0;

    qsizetype Left() const { return FBlock.size() - Pos; }
    quint16 U16(qsizetype at) const { return quint16(quint8(FBlock[at]) << 8 | quint8(FBlock[at + 1])); }
    // The record at Pos when it is whole: its code and stored length.
    bool Record(quint16& code, int& len) const
    {
        if (Left() < 4)
            return false;
        code = U16(Pos);
        len = U16(Pos + 2);
        return len >= 4 && len <= Left();
    }
    bool RecordIs(quint16 tag, int& len) const
    {
        quint16 code = 0;
        return Record(code, len) && code == tag;
    }
    const unsigned char* Data() const { return reinterpret_cast<const unsigned char*>(FBlock.data() + Pos); }
    QByteArrayView View(int len) const { return FBlock.sliced(Pos, len); }
    int RelPos() const { return int(Pos); }

private:
    QByteArrayView FBlock;
};

void FunKeys(TPageData& page, const TRecEntries& e, TWalk& walk, const TPageEnv& env)
{
    // One pass over the keys takes a run of key records stored in key order; a record
    // whose key index no key of this model has is passed over.
    const int keys = std::min(env.FunKeyCount(), TPageData::MaxFunKeys);
    bool taken = false;
    int len = 0;
    for (int i = 0; i < keys; ++i) {
        TFunKeyRec& key = page.PgFunKey[i];
        key.KeyIndex = quint8(i);
        if (!walk.RecordIs(W::TagFunKey, len))
            continue;
        if (e.DataToPgFunKey(&key, walk.Data(), walk.RelPos(), env.ModelIndex()) > 0) {
            page.PgFunKeyUsed[i] = 1;
            TPageRecFix::FixFunKeyRec(key, env, page.Pasting);
            walk.Pos += len;
            taken = true;
        }
    }
    if (!taken && walk.RecordIs(W::TagFunKey, len))
        walk.Pos += len;
}

void Alarms(TPageData& page, const TRecEntries& e, TWalk& walk, const TPageEnv& env)
{
    bool taken = false;
    int len = 0;
    for (int j = 0; j < 2; ++j) {
        if (walk.RecordIs(W::TagSysResp, len) && e.DataToPgSys(&page.PgAlarm[j], j, walk.Data(), walk.RelPos()) > 0) {
            walk.Pos += len;
            taken = true;
        }
        TPageRecFix::FixAlarmRec(page.PgAlarm[j], env, page.Pasting);
    }
    if (!taken && walk.RecordIs(W::TagSysResp, len))
        walk.Pos += len;
}

void MacLine(TPageData& page, const TRecEntries& e, TWalk& walk, int len, TPageDecoder::TResult& result,
             const TPageDecoder::TMacroTextHook& macroText)
{
    ++result.MacroLines;
    if (page.PgMacroLines < TPageData::MacroLines) {
        TByteReader r(walk.Data(), len);
        TMarcoData line = page.PgMacro[page.PgMacroLines];
        if (TMacLineCodec::ReadRecord(r, line) >= 0) {
            const int index = page.PgMacroLines++;
            if (macroText)
                macroText(walk.View(len), index);
            page.PgMacro[index] = line;
            e.DataToMacData(page.PgMacro.data(), walk.Data(), walk.RelPos(), index);
        } else {
            ++result.MacroUnreadable;
            if (macroText)
                macroText(walk.View(len), -1);
        }
    }
    walk.Pos += len;
}

// A record no object of the page holds is kept to be written back; a paste takes none.
void Store(TPageData& page, const TWalk& walk, int len)
{
    if (page.Pasting)
        return;
    const TKivObj* after = page.ObjList && !page.ObjList->empty() ? page.ObjList->back().get() : nullptr;
    page.StoredRecs.push_back({after, walk.View(len).toByteArray()});
}

// An object record the page does not take: kept to be written back, or told left out of
// a paste.
void NotTaken(TPageData& page, const TWalk& walk, int len, TPageData::TLeftOut why)
{
    if (page.Pasting)
        page.PasteLeftOut(walk.View(len), why);
    Store(page, walk, len);
}

void Object(TPageData& page, const TRecEntries& e, TWalk& walk, int len, quint16 code, const TPageEnv& env,
            TPageDecoder::TResult& result)
{
    TKivObjType t = TKivObjType(code);
    // A damaged head would make a picture larger than the screen: never drawn, kept.
    if (TPageDecoder::Oversized(walk.View(len), env)) {
        ++result.Oversized;
        NotTaken(page, walk, len, TPageData::TLeftOut::TooLarge);
        return;
    }
    // The small model has no meters or curves.
    if (env.ModelIndex() == 1 && (t == 9 || t == 14 || t == 15))
        return NotTaken(page, walk, len, TPageData::TLeftOut::Kind);
    if (page.RetypesOlderForms()) {
        if (t == 20)
            t = 23;
        else if (t == 2)
            t = 22;
    }
    std::unique_ptr<TKivObj> o = page.CreateObj(t);
    if (!o)
        return NotTaken(page, walk, len, TPageData::TLeftOut::Kind);
    const TKivObjType made = o->ObjType;
    // The repaints the reader's setters ask for wait: the page paints the object once it
    // takes it.
    o->PaintHeld = true;
    if (e.DatatoObjInfo(o.get(), walk.Data(), walk.RelPos(), env.ModelIndex()) < 0)
        return NotTaken(page, walk, len, TPageData::TLeftOut::Unread);
    // A paste takes no button of a kind this model does not have; a page read keeps it, for
    // the check to name.
    if (auto* btn = ObjAs<TKivBtnBase>(o.get()); page.Pasting && btn) {
        const auto kind = TKivBtnBase::KindPastedFrom(btn->BtnKind, page.PastedFromModel, env.PanelModel);
        if (!kind || TKivBtnBase::KindLacking(*kind, env.PanelModel))
            return NotTaken(page, walk, len, TPageData::TLeftOut::Kind);
        btn->BtnKind = *kind;
    }
    // The head read back names the record's own code; the object stays what it was made.
    if (o->ObjType != made)
        o->SetObjType(made);
    if (auto* kept = ObjAs<TKeptRec>(o.get()))
        kept->Keep(walk.View(len), *o);
    page.FixLoadedObj(*o);
    o->PaintHeld = false;
    page.AttachRead(std::move(o), walk.View(len));
}
}

int TPageDecoder::DamagedAt(QByteArrayView block)
{
    TWalk walk(block);
    quint16 code = 0;
    int len = 0;
    while (walk.Left() > 0) {
        if (!walk.Record(code, len))
            return int(walk.Pos);
        walk.Pos += len;
    }
    return -1;
}

bool TPageDecoder::Oversized(QByteArrayView rec, const TPageEnv& env)
{
    // The head is read in place: every object record of every page passes here.
    if (rec.size() < 12)
        return false;
    const auto u16 = [&rec](int at) { return int(quint8(rec[at]) << 8 | quint8(rec[at + 1])); };
    const int left = u16(4), top = u16(6), right = u16(8), bottom = u16(10);
    const int w = env.PanelWidth(), h = env.PanelHeight();
    if (right - left + 1 > w || bottom - top + 1 > h)
        return true;
    if (qint16(u16(0)) != 17)
        return false;
    TByteReader r(rec.data(), rec.size());
    // A shape also stores its picture's size after its points (format 103 and older have
    // no see-through byte before the count).
    r.Seek(env.PrjVersion > 103 ? 19 : 18);
    const int points = r.U8();
    r.Skip(points * 4);
    const int bw = r.U16BE(), bh = r.U16BE();
    return r.Ok() && (bw > w || bh > h);
}

TPageDecoder::TResult TPageDecoder::DataToPage(TPageData& page, const TRecEntries& e, QByteArrayView block,
                                               const TPageEnv& env, const TMacroTextHook& macroText)
{
    TResult result;
    if (!e.Complete())
        return {false, 0, 0, 0};
    const TPanelFont::THold fonts;  // every object made starts in a panel font
    // The objects' address texts, made again at every visit of a page, are kept.
    std::optional<TDeviceInfo::TTextMemo> texts;
    if (env.Dev)
        texts.emplace(*env.Dev);
    if (!page.Pasting)
        page.StoredRecs.clear();
    TWalk walk(block);
    while (walk.Left() > 0) {
        quint16 code = 0;
        int len = 0;
        if (!walk.Record(code, len)) {
            result.Complete = false;
            break;
        }
        switch (code) {
        case W::TagPgHide:
            e.DataToPgHide(page.HideFlags.data(), walk.Data(), walk.RelPos());
            walk.Pos += len;
            break;
        case W::TagPgWriteDev:
            e.DataToPLCValSet(&page.PgWriteDev, walk.Data(), walk.RelPos());
            walk.Pos += len;
            break;
        case W::TagMacLine:
            MacLine(page, e, walk, len, result, macroText);
            break;
        case W::TagPgJmp: {
            auto jmp = std::make_unique<TPgJumpRec>(TPageData::NewPgJmp(env));
            if (e.DataToPgJmp(jmp.get(), walk.Data(), walk.RelPos()) > 0) {
                TPageRecFix::FixPgJmpRec(*jmp, env, page.Pasting);
                page.PgJmpList.push_back(std::move(jmp));
            }
            walk.Pos += len;
            break;
        }
        case W::TagFunKey:
            FunKeys(page, e, walk, env);
            break;
        case W::TagSysResp:
            Alarms(page, e, walk, env);
            break;
        case TagIgnored:
            walk.Pos += len;
            break;
        default:
            if (code >= 1 && code <= 25)
                Object(page, e, walk, len, code, env, result);
            else
                Store(page, walk, len);
            walk.Pos += len;
            break;
        }
    }
    result.Pos = int(walk.Pos);
    return result;
}
