#include "project/TSysBlockReader.h"

#include "devices/TByteReader.h"
#include "project/TMacLineCodec.h"
#include "project/TPrjData.h"
#include "project/TRecEntries.h"
#include "project/TSysBlockWriter.h"

#include <algorithm>
#include <memory>

namespace {
using W = TSysBlockWriter;

// A position in the block and the record that starts there.
class TWalk final {
public:
    explicit TWalk(QByteArrayView block) : FBlock(block) {}

    qsizetype Pos = 0;

    qsizetype Left() const { return FBlock.size() - Pos; }
    // The tag at Pos; the caller has checked that two bytes are left.
    quint16 Tag() const { return quint16(quint8(FBlock[Pos]) << 8 | quint8(FBlock[Pos + 1])); }
    // The length of the record at Pos when it has the tag and lies wholly in the block.
    bool RecordIs(quint16 tag, int& len) const
    {
        if (Left() < 4 || Tag() != tag)
            return false;
        len = quint8(FBlock[Pos + 2]) << 8 | quint8(FBlock[Pos + 3]);
        return len >= 4 && len <= Left();
    }
    const unsigned char* Data() const { return reinterpret_cast<const unsigned char*>(FBlock.data() + Pos); }
    int RelPos() const { return int(Pos); }
    // Advances by a reader's answer when it lies within the record, else past the record.
    void Advance(int answer, int len) { Pos += (answer > 0 && answer <= len) ? answer : len; }

private:
    QByteArrayView FBlock;
};

void FunKeys(TPrjData& prj, const TRecEntries& e, TWalk& walk)
{
    // Keys are stored in key order and only when assigned: each record goes to the first
    // key whose index it carries, and a record that none takes is passed.
    const qsizetype before = walk.Pos;
    const int count = prj.FunKeyCount();
    int len = 0;
    for (int i = 0; i < count && walk.RecordIs(W::TagFunKey, len); ++i) {
        prj.SysFunKey[i].KeyIndex = quint8(i);
        const int r = e.DataToPgFunKey(&prj.SysFunKey[i], walk.Data(), walk.RelPos(), prj.PanelModel);
        if (r < 0)
            break;
        if (r > 0) {
            prj.SysFunKeyUsed[i] = 1;
            walk.Advance(r, len);
        }
    }
    if (walk.Pos == before && walk.RecordIs(W::TagFunKey, len))
        walk.Advance(0, len);
}

void SysResps(TPrjData& prj, const TRecEntries& e, TWalk& walk)
{
    const qsizetype before = walk.Pos;
    int len = 0;
    for (int j = 0; j < 2 && walk.RecordIs(W::TagSysResp, len); ++j) {
        const int r = e.DataToPgSys(&prj.SysResp[j], j, walk.Data(), walk.RelPos());
        if (r != 0)
            walk.Advance(r, len);
    }
    if (walk.Pos == before && walk.RecordIs(W::TagSysResp, len))
        walk.Advance(0, len);
}

void PgJump(TPrjData& prj, const TRecEntries& e, TWalk& walk, int len)
{
    if (prj.SysPgJump.size() >= size_t(TPrjData::MaxPgJumps)) {
        walk.Advance(0, len);
        return;
    }
    auto jmp = std::make_unique<TPgJumpRec>(prj.NewPgJump());
    const int r = e.DataToPgJmp(jmp.get(), walk.Data(), walk.RelPos());
    if (r > 0)
        prj.SysPgJump.push_back(std::move(jmp));
    walk.Advance(r, len);
}

void MacLine(TPrjData& prj, const TRecEntries& e, TWalk& walk, int len,
             const TSysBlockReader::TMacroTextHook& macroText)
{
    if (prj.SysMacroLineCount >= TPrjData::MacroLines) {
        walk.Advance(0, len);
        return;
    }
    TByteReader r(walk.Data(), len);
    TMarcoData line = prj.SysMacro[prj.SysMacroLineCount];
    if (TMacLineCodec::ReadRecord(r, line) < 0) {
        // Not stored; its text line still stands for it, so nothing vanishes unseen.
        if (macroText)
            macroText(QByteArrayView(walk.Data(), len), -1);
        walk.Advance(0, len);
        return;
    }
    const int index = prj.SysMacroLineCount++;
    if (macroText)
        macroText(QByteArrayView(walk.Data(), len), index);
    prj.SysMacro[index] = line;
    walk.Advance(e.DataToMacData(prj.SysMacro.data(), walk.Data(), walk.RelPos(), index), len);
}

TSysBlockReader::TResult Walk(TPrjData& prj, const TRecEntries& e, TWalk& walk,
                              const TSysBlockReader::TMacroTextHook& macroText)
{
    for (;;) {
        if (walk.Left() == 0)
            return {true, walk.Pos};
        if (walk.Left() < 2)
            return {false, walk.Pos};
        // An unknown tag ends the block; a known one must hold a whole record.
        const quint16 tag = walk.Tag();
        if (!TSysBlockReader::IsSysTag(tag))
            return {true, walk.Pos};
        int len = 0;
        if (!walk.RecordIs(tag, len))
            return {false, walk.Pos};

        switch (tag) {
        case W::TagPowerOn:
            walk.Advance(e.DataToMacPowerOn(&prj.PowerOnMacro, walk.Data(), walk.RelPos()), len);
            break;
        case W::TagFunKey:
            FunKeys(prj, e, walk);
            break;
        case W::TagSysResp:
            SysResps(prj, e, walk);
            break;
        case W::TagPgJmp:
            PgJump(prj, e, walk, len);
            break;
        case W::TagClock:
            walk.Advance(e.DataToPLCValSet(&prj.ClockValSet, walk.Data(), walk.RelPos()), len);
            break;
        case W::TagParaData:
            walk.Advance(e.DataToParaDataSet(&prj.ParaData, walk.Data(), walk.RelPos()), len);
            break;
        case W::TagRcp:
            walk.Advance(prj.RcpRec ? e.DataToKivRcp(prj.RcpRec.get(), walk.Data(), walk.RelPos()) : -1, len);
            break;
        case W::TagBlkRead:
            walk.Advance(e.DataToBlkRW(&prj.BlkRead, walk.Data(), walk.RelPos()), len);
            break;
        case W::TagBlkWrite:
            walk.Advance(e.DataToBlkRW(&prj.BlkWrite, walk.Data(), walk.RelPos()), len);
            break;
        case W::TagMacLine:
            MacLine(prj, e, walk, len, macroText);
            break;
        default:
            return {true, walk.Pos};
        }
    }
}
}

bool TSysBlockReader::IsSysTag(quint16 tag)
{
    switch (tag) {
    case W::TagPgJmp: case W::TagFunKey: case W::TagSysResp: case W::TagClock:
    case W::TagPowerOn: case W::TagMacLine: case W::TagParaData: case W::TagBlkRead:
    case W::TagBlkWrite: case W::TagRcp:
        return true;
    default:
        return false;
    }
}

TSysBlockReader::TResult TSysBlockReader::DataToSysBlk(TPrjData& prj, const TRecEntries& e,
                                                       QByteArrayView block,
                                                       const TMacroTextHook& macroText)
{
    if (!e.Complete())
        return {false, 0};
    TWalk walk(block);
    const TResult result = Walk(prj, e, walk, macroText);
    // The lines read back are the lines to store again, whatever the editor counted.
    prj.SysMacroUsedLines = std::max(prj.SysMacroUsedLines, prj.SysMacroLineCount);
    return result;
}
