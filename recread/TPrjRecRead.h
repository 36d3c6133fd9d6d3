#pragma once
#include <QByteArrayView>

struct TBlkRWRec;
struct TFunKeyRec;
struct TParaDataRec;
struct TPgJumpRec;
struct TPlcValSetRec;
struct TPowerOnRec;
struct TRcpRec;
struct TSysRespRec;

// Readers of the page-level and project-level records (tags 1000-1015). Each gets one
// record, as long as its length field says, and fills its destination only when the
// record holds every field it needs; otherwise the destination is left as it was and
// the answer is -1.
class TPrjRecRead final {
public:
    static int DataToPgJmp(TPgJumpRec& dst, QByteArrayView rec);
    static int DataToPgFunKey(TFunKeyRec& dst, QByteArrayView rec, int panelModel);
    static int DataToPgSys(TSysRespRec& dst, int entry, QByteArrayView rec);
    static int DataToPgHide(unsigned char* hide, QByteArrayView rec);
    static int DataToPLCValSet(TPlcValSetRec& dst, QByteArrayView rec);
    static int DataToParaDataSet(TParaDataRec& dst, QByteArrayView rec);
    static int DataToMacPowerOn(TPowerOnRec& dst, QByteArrayView rec);
    static int DataToKivRcp(TRcpRec& dst, QByteArrayView rec);
    static int DataToBlkRW(TBlkRWRec& dst, QByteArrayView rec);
    // Measures a macro line record; nothing it decodes is kept.
    static int DataToMacData(QByteArrayView rec);
};
