#pragma once
// C entry points of the record reader library, resolved by name at run time (see
// project/TRecEntries.h for what they take and answer). No exception leaves them.
#include "project/TRecEntries.h"

#if defined(_WIN32)
#define RECREAD_EXPORT __declspec(dllexport)
#else
#define RECREAD_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
RECREAD_EXPORT int _DataToKivObj(TKivObj* obj, const unsigned char* rec, int pos);
RECREAD_EXPORT int _DataToMacPowerOn(TPowerOnRec* dst, const unsigned char* rec, int pos);
RECREAD_EXPORT int _DataToMacData(TMarcoData* lines, const unsigned char* rec, int pos, int line);
RECREAD_EXPORT int _DataToBlkRW(TBlkRWRec* dst, const unsigned char* rec, int pos);
RECREAD_EXPORT int _DataToPLCValSet(TPlcValSetRec* dst, const unsigned char* rec, int pos);
RECREAD_EXPORT int _DataToParaDataSet(TParaDataRec* dst, const unsigned char* rec, int pos);
RECREAD_EXPORT int _DataToKivRcp(TRcpRec* dst, const unsigned char* rec, int pos);
RECREAD_EXPORT int _DataToPgJmp(TPgJumpRec* dst, const unsigned char* rec, int pos);
RECREAD_EXPORT int _DataToPgHide(unsigned char* hide, const unsigned char* rec, int pos);
RECREAD_EXPORT int _DataToPgFunKey(TFunKeyRec* dst, const unsigned char* rec, int pos, int panelModel);
RECREAD_EXPORT int _DataToPgSys(TSysRespRec* dst, int entry, const unsigned char* rec, int pos);
RECREAD_EXPORT int _DatatoObjInfo(TKivObj* obj, const unsigned char* rec, int pos, int panelModel);
}
