// libFuzzer target: any bytes as macro line records and blocks, and as macro text. Every
// decoder, the system line reader and the re-encoder must stay inside the record; the
// checks and the compile must end on any text.
#include "devices/TByteWriter.h"
#include "devices/TDeviceInfo.h"
#include "macros/TMacroDevModel.h"
#include "macros/TMacroTextDecoder.h"
#include "macros/TMacroTextStore.h"
#include "macros/TMarcoTextObj.h"
#include "project/TMacLineCodec.h"
#include "project/TPrjData.h"
#include "project/TSysBlockReader.h"
#include "FuzzSupport.h"

#include <QByteArrayView>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {
// Drivers of every address form: octal and decimal devices, packed and word.bit bits,
// the bit-code shift (61 reads the table of 12's form if present, else none), driver 96.
TMacroCtx Model(uint8_t pick)
{
    static const int drivers[] = {3, 12, 61, 96};
    static std::unique_ptr<TDeviceInfo> models[4];
    const int i = pick & 3;
    if (!models[i])
        models[i] = TMacroDevModel::Make(drivers[i], 0);
    return {models[i].get(), drivers[i]};
}

void Recode(const QString& text, const TMacroCtx& ctx)
{
    TMarcoData m;
    TPrjData::MarcoDataReset(m);
    const int n = TMarcoLine::PgMacLineRecode(text, m, ctx);
    TByteWriter w;
    const int len = TMacLineCodec::WriteRecord(w, m);
    if (n > 0 && len != n + 4)
        __builtin_trap();
    TMarcoLine::DecodeRecord(w.Data(), ctx);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TRecEntries entries = FuzzSupport::Entries();
    if (size < 2)
        return 0;
    const TMacroCtx ctx = Model(data[0]);
    const QByteArrayView rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    // The bytes as one record: every decoder by its opcode, the system line reader, the
    // record reader's walk, and the text decoded compiled again.
    const QString text = TMarcoLine::DecodeRecord(rest, ctx);
    TMarcoData line;
    TPrjData::MarcoDataReset(line);
    TMarcoLine::DataToSysMacLine(rest, line);
    Recode(text, ctx);

    // The bytes as a project-level block and as a page block's records.
    TMemMacroTextStore store;
    TMacroTextDecoder decoder(store, ctx);
    decoder.BeginSys();
    static TPrjData prj;
    prj.SysMacroLineCount = prj.SysMacroUsedLines = 0;
    prj.PgJmpClear();
    TSysBlockReader::DataToSysBlk(prj, entries, rest, [&](QByteArrayView rec, int) { decoder.SysLine(rec); });
    decoder.BeginPage(1);
    for (qsizetype at = 0; at + 4 <= rest.size();) {
        const int len = int(quint8(rest[at + 2])) << 8 | quint8(rest[at + 3]);
        if (len < 4 || len > rest.size() - at)
            break;
        decoder.PageLine(rest.sliced(at, len));
        at += len;
    }
    for (const QString& t : store.SysText())
        Recode(t, ctx);

    // The bytes as macro text: the checks and the compile of up to 50 lines.
    if (data[0] & 0x80) {
        const QStringList lines = QString::fromLatin1(rest).split(u'\n').mid(0, 50);
        QStringList errors;
        TMarcoTextObj obj;
        obj.Lines = &lines;
        obj.Ctx = ctx;
        obj.ErrList = &errors;
        obj.Check();
        std::array<TMarcoData, 50> target;
        int used = 0;
        TCompileResult result;
        obj.Compile({target.data(), &used, false}, result);
        if (result.Length > TMarcoTextObj::CodeBufSize || used > 50)
            __builtin_trap();
    }
    return 0;
}
