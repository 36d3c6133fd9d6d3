/*
 * Resets a page's own records to their blank state and paints its objects into one monochrome
 * image. ResetPageRecs and ClearPgJmp both have to run before a whole block is decoded, because
 * the decoder appends conditions and counts macro lines upwards from PgMacroLines. Neither touches
 * the objects or the stored records.
 */
#include "pages/TPageData.h"

#include "pages/TPageEnv.h"
#include "project/TPrjData.h"
#include "KivObj/TMonoBmp.h"

TPageData::~TPageData() = default;

void TPageData::ResetPageRecs(const TPageEnv& env)
{
    // Runs over all 23 records, even when the model has fewer keys, so none keeps old data.
    for (int i = 0; i < MaxFunKeys; ++i) {
        TFunKeyRec& k = PgFunKey[i];
        k = TFunKeyRec{};
        k.KeyIndex = quint8(i);
        k.BtnType = TFunKeyRec::NotAssigned;
        k.WrAddr = k.RdAddr = k.NtAddr = -1;
        k.WrNameFlag = k.RdNameFlag = k.NtNameFlag = 1;
        k.WrMemFlag = k.RdMemFlag = k.NtMemFlag = env.MemDefault();
        k.WrPort = k.RdPort = k.NtPort = env.DefPlcPort;
        k.WrStation = k.RdStation = k.NtStation = env.DefPlcStation;
        k.Password.fill(0xFF);
        k.StateNum = 1;
        PgFunKeyUsed[i] = 0;
    }
    PgBtnKeyUsed.fill(0);
    for (TSysRespRec& a : PgAlarm) {
        a = TSysRespRec{};
        a.Addr = -1;
        a.NameFlag = 1;
        a.MemFlag = env.MemDefault();
        a.Port = env.DefPlcPort;
        a.Station = env.DefPlcStation;
    }
    PgWriteDev = TPlcValSetRec{};
    PgWriteDev.Addr = -1;
    PgWriteDev.NameFlag = 1;
    PgWriteDev.MemFlag = env.MemDefault();
    PgWriteDev.Port = env.DefPlcPort;
    PgWriteDev.Station = env.DefPlcStation;
    HideFlags.fill(0);
    for (TMarcoData& line : PgMacro)
        TPrjData::MarcoDataReset(line);
    PgMacroLines = 0;
}

void TPageData::ClearPgJmp()
{
    PgJmpList.clear();
}

TPgJumpRec TPageData::NewPgJmp(const TPageEnv& env)
{
    TPgJumpRec r{};
    r.NameFlag = 1;
    r.Port = env.DefPlcPort;
    r.Station = env.DefPlcStation;
    r.MemFlag = env.MemDefault();
    return r;
}

TPgJumpRec* TPageData::AddPgJmp(const TPageEnv& env)
{
    if (PgJmpList.size() >= size_t(MaxPgJumps))
        return nullptr;
    PgJmpList.push_back(std::make_unique<TPgJumpRec>(NewPgJmp(env)));
    // The pointer stays valid while the list grows, since the list moves only its unique_ptrs;
    // ClearPgJmp ends it.
    return PgJmpList.back().get();
}

QImage TPageData::PageBitmap(int w, int h) const
{
    QImage page = TMonoBmp::Make(w, h);
    if (page.isNull() || !ObjList)
        return page;
    for (const auto& o : *ObjList) {
        const QImage& bmp = o->ObjBmp.Image();
        if (bmp.isNull())
            continue;
        // Positions are stored zoomed: at ObjSize 2, a Left of 51 gives 25.5, cut to 25. An
        // ObjSize of 0 or less counts as 1, which also avoids dividing by zero.
        const double z = o->ObjSize > 0 ? double(o->ObjSize) : 1.0;
        const int x = int(o->Left / z), y = int(o->Top / z);
        if (o->ObjType == 17)
            TMonoBmp::DrawAnd(page, x, y, bmp, bmp.width(), bmp.height());
        else
            TMonoBmp::Draw(page, x, y, bmp);
    }
    return page;
}
