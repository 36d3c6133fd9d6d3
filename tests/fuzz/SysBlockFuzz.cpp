// libFuzzer target: any bytes as a project-level block, read through the record readers
// themselves. The walk and the readers must end inside the block and never hang.
#include "project/TPrjData.h"
#include "project/TSysBlockReader.h"
#include "FuzzSupport.h"

#include <QByteArrayView>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TRecEntries entries = FuzzSupport::Entries();
    static TPrjData prj;
    // The first byte picks the panel model, so every key count is walked.
    if (size == 0)
        return 0;
    prj.PanelModel = data[0] & 0x0F;
    prj.PgJmpClear();
    prj.SysMacroLineCount = prj.SysMacroUsedLines = 0;
    std::fill(prj.SysFunKeyUsed.begin(), prj.SysFunKeyUsed.end(), 0);
    const auto res = TSysBlockReader::DataToSysBlk(
        prj, entries, QByteArrayView(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    if (res.Pos < 0 || res.Pos > qsizetype(size - 1))
        __builtin_trap();
    return 0;
}
