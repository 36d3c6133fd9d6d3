#pragma once
#include <array>

class TKivObj;
struct TBlkRWRec;
struct TFunKeyRec;
struct TMarcoData;
struct TParaDataRec;
struct TPgJumpRec;
struct TPlcValSetRec;
struct TPowerOnRec;
struct TRcpRec;
struct TSysRespRec;

// The entry points of a record reader library, as the editor resolves them by name. Each
// takes a destination, the first byte of one stored record and the record's position in
// its block, and returns the bytes to advance: 0 for a function-key or response record
// that belongs to another entry, -1 for a record it does not take. The caller hands over
// only records that lie wholly inside its block, as their length field says.
struct TRecEntries {
    using TDataToKivObj = int (*)(TKivObj* obj, const unsigned char* rec, int pos);
    using TDataToMacPowerOn = int (*)(TPowerOnRec* dst, const unsigned char* rec, int pos);
    using TDataToMacData = int (*)(TMarcoData* lines, const unsigned char* rec, int pos, int line);
    using TDataToBlkRW = int (*)(TBlkRWRec* dst, const unsigned char* rec, int pos);
    using TDataToPLCValSet = int (*)(TPlcValSetRec* dst, const unsigned char* rec, int pos);
    using TDataToParaDataSet = int (*)(TParaDataRec* dst, const unsigned char* rec, int pos);
    using TDataToKivRcp = int (*)(TRcpRec* dst, const unsigned char* rec, int pos);
    using TDataToPgJmp = int (*)(TPgJumpRec* dst, const unsigned char* rec, int pos);
    using TDataToPgHide = int (*)(unsigned char* hide, const unsigned char* rec, int pos);
    using TDataToPgFunKey = int (*)(TFunKeyRec* dst, const unsigned char* rec, int pos, int panelModel);
    using TDataToPgSys = int (*)(TSysRespRec* dst, int entry, const unsigned char* rec, int pos);
    using TDatatoObjInfo = int (*)(TKivObj* obj, const unsigned char* rec, int pos, int panelModel);

    TDataToKivObj DataToKivObj = nullptr;
    TDataToMacPowerOn DataToMacPowerOn = nullptr;
    TDataToMacData DataToMacData = nullptr;
    TDataToBlkRW DataToBlkRW = nullptr;
    TDataToPLCValSet DataToPLCValSet = nullptr;
    TDataToParaDataSet DataToParaDataSet = nullptr;
    TDataToKivRcp DataToKivRcp = nullptr;
    TDataToPgJmp DataToPgJmp = nullptr;
    TDataToPgHide DataToPgHide = nullptr;
    TDataToPgFunKey DataToPgFunKey = nullptr;
    TDataToPgSys DataToPgSys = nullptr;
    TDatatoObjInfo DatatoObjInfo = nullptr;

    bool Complete() const
    {
        return DataToKivObj && DataToMacPowerOn && DataToMacData && DataToBlkRW && DataToPLCValSet &&
               DataToParaDataSet && DataToKivRcp && DataToPgJmp && DataToPgHide && DataToPgFunKey &&
               DataToPgSys && DatatoObjInfo;
    }

    // The export names, in the library's ordinal order.
    static constexpr std::array<const char*, 12> Names = {
        "_DataToKivObj", "_DataToMacPowerOn", "_DataToMacData", "_DataToBlkRW",
        "_DataToPLCValSet", "_DataToParaDataSet", "_DataToKivRcp", "_DataToPgJmp",
        "_DataToPgHide", "_DataToPgFunKey", "_DataToPgSys", "_DatatoObjInfo"};
};
