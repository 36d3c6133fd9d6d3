#pragma once
#include <QByteArray>
#include <QtGlobal>

class TByteWriter;
class TPrjData;
struct TFunKeyRec;
struct TPgJumpRec;
struct TPlcValSetRec;
struct TSysRespRec;

// Writes the project-level record block: big-endian records, each a 16-bit tag, a 16-bit
// length counting the whole record and its fields, in the order 1009, 1001, 1002, 1000,
// 1004, 1012, 1010, 1015, 1013, 1014. A record without a device takes no space. The
// record writers of 1000, 1001, 1002 and 1004/1006 serve the page blocks too.
class TSysBlockWriter final {
public:
    enum : quint16 {
        TagPgJmp = 1000, TagFunKey = 1001, TagSysResp = 1002, TagPgHide = 1003,
        TagClock = 1004, TagPgWriteDev = 1006, TagPowerOn = 1009, TagMacLine = 1010,
        TagParaData = 1012, TagBlkRead = 1013, TagBlkWrite = 1014, TagRcp = 1015
    };

    // The whole block; empty when no record is set.
    static QByteArray SysToImage(const TPrjData& prj);

    // Each appends its records and returns their total length (0 when none).
    static int SysTempChx(TByteWriter& w, const TPrjData& prj);
    static int MacPowerOnTempChx(TByteWriter& w, const TPrjData& prj);
    static int PgFunKeyTempChx(TByteWriter& w, const TPrjData& prj);
    static int PgSysTempChx(TByteWriter& w, const TPrjData& prj);
    static int PgJmpTempChx(TByteWriter& w, const TPrjData& prj);
    static int PLCValSetTempChx(TByteWriter& w, const TPrjData& prj);
    static int ParaDataTempChx(TByteWriter& w, const TPrjData& prj);
    static int MacDataTempChx(TByteWriter& w, const TPrjData& prj);
    static int RcpTempChx(TByteWriter& w, const TPrjData& prj);
    static int BlkRWTempChx(TByteWriter& w, const TPrjData& prj);

    // Single records, each returning its length.
    static int WriteFunKey(TByteWriter& w, const TFunKeyRec& key, int keyIndex, int panelModel);
    static int WriteSysResp(TByteWriter& w, const TSysRespRec& resp, int entry);
    static int WritePgJmp(TByteWriter& w, const TPgJumpRec& jmp);
    static int WritePlcValSet(TByteWriter& w, quint16 tag, const TPlcValSetRec& dev);
};
