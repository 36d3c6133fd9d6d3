#pragma once

class TByteReader;
struct TBlkRWRec;
struct TFunKeyRec;
struct TParaDataRec;
struct TPgJumpRec;
struct TPlcValSetRec;
struct TPowerOnRec;
struct TRcpRec;
struct TSysRespRec;

// Readers of the page-level and project-level records (tags 1000-1015). Each reads one
// record through a reader bounded by the record's own length and fills its destination
// only when the record holds every field it needs; otherwise the destination is left as
// it was and the answer is -1.
class TPrjRecRead final {
public:
    static int DataToPgJmp(TPgJumpRec& dst, TByteReader& r);
    static int DataToPgFunKey(TFunKeyRec& dst, TByteReader& r, int panelModel);
    static int DataToPgSys(TSysRespRec& dst, int entry, TByteReader& r);
    static int DataToPgHide(unsigned char* hide, TByteReader& r);
    static int DataToPLCValSet(TPlcValSetRec& dst, TByteReader& r);
    static int DataToParaDataSet(TParaDataRec& dst, TByteReader& r);
    static int DataToMacPowerOn(TPowerOnRec& dst, TByteReader& r);
    static int DataToKivRcp(TRcpRec& dst, TByteReader& r);
    static int DataToBlkRW(TBlkRWRec& dst, TByteReader& r);
    // Measures a macro line record; nothing it decodes is kept.
    static int DataToMacData(TByteReader& r);
};
