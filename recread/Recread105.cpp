/*
 * Exports the record readers as C functions. Each one passes its arguments to a reader class
 * through Guard, which cuts the record to its stored length and turns a null argument or an
 * exception into -1; otherwise the reader's own answer goes back to the caller. The checks at the
 * end compare some of the exports with the function types the editor casts to.
 */
#include "recread/Recread105.h"

#include "recread/TObjRecRead.h"
#include "recread/TPrjRecRead.h"

#include <type_traits>

namespace {
// The caller vouches for the record's first four bytes and for as many bytes as its
// length field says; every reader stays inside them.
int StoredLen(const unsigned char* rec)
{
    // The length is stored high byte first: the bytes 0x01 0x2C give 300. Two bytes limit it to
    // 65535.
    return rec[2] << 8 | rec[3];
}

// Runs a reader on the record as long as its length field says, answering -1 for a
// missing argument or anything thrown: no exception may cross into the caller.
template <class F>
int Guard(const void* dst, const unsigned char* rec, F&& read) noexcept
{
    // This test must come before StoredLen, which reads from the record.
    if (!dst || !rec)
        return -1;
    try {
        // The view starts at the record's first byte, so the stored length counts the leading four
        // bytes too. A length below 4 gives a shorter or empty view, which the reader has to cope
        // with.
        return read(QByteArrayView(rec, StoredLen(rec)));
    } catch (...) {
        // Guard is noexcept, so an exception that got past this point would end the process.
        // Whatever the reader wrote before throwing stays in the destination.
        return -1;
    }
}
}

extern "C" {

// rec has to point at the record itself: pos is not added to it, here or in the functions below.
int _DataToKivObj(TKivObj* obj, const unsigned char* rec, int pos)
{
    Q_UNUSED(pos);
    return Guard(obj, rec, [&](QByteArrayView v) { return TObjRecRead::ReadBaseObj(*obj, v); });
}

int _DatatoObjInfo(TKivObj* obj, const unsigned char* rec, int pos, int panelModel)
{
    Q_UNUSED(pos);
    return Guard(obj, rec, [&](QByteArrayView v) { return TObjRecRead::DatatoObjInfo(*obj, v, panelModel); });
}

int _DataToMacPowerOn(TPowerOnRec* dst, const unsigned char* rec, int pos)
{
    Q_UNUSED(pos);
    return Guard(dst, rec, [&](QByteArrayView v) { return TPrjRecRead::DataToMacPowerOn(*dst, v); });
}

int _DataToMacData(TMarcoData* lines, const unsigned char* rec, int pos, int line)
{
    Q_UNUSED(lines);
    Q_UNUSED(pos);
    Q_UNUSED(line);
    // The record stands in for the destination in the null check, because lines is not used and
    // may therefore be null.
    return Guard(rec, rec, [](QByteArrayView v) { return TPrjRecRead::DataToMacData(v); });
}

int _DataToBlkRW(TBlkRWRec* dst, const unsigned char* rec, int pos)
{
    Q_UNUSED(pos);
    return Guard(dst, rec, [&](QByteArrayView v) { return TPrjRecRead::DataToBlkRW(*dst, v); });
}

int _DataToPLCValSet(TPlcValSetRec* dst, const unsigned char* rec, int pos)
{
    Q_UNUSED(pos);
    return Guard(dst, rec, [&](QByteArrayView v) { return TPrjRecRead::DataToPLCValSet(*dst, v); });
}

int _DataToParaDataSet(TParaDataRec* dst, const unsigned char* rec, int pos)
{
    Q_UNUSED(pos);
    return Guard(dst, rec, [&](QByteArrayView v) { return TPrjRecRead::DataToParaDataSet(*dst, v); });
}

int _DataToKivRcp(TRcpRec* dst, const unsigned char* rec, int pos)
{
    Q_UNUSED(pos);
    return Guard(dst, rec, [&](QByteArrayView v) { return TPrjRecRead::DataToKivRcp(*dst, v); });
}

int _DataToPgJmp(TPgJumpRec* dst, const unsigned char* rec, int pos)
{
    Q_UNUSED(pos);
    return Guard(dst, rec, [&](QByteArrayView v) { return TPrjRecRead::DataToPgJmp(*dst, v); });
}

int _DataToPgHide(unsigned char* hide, const unsigned char* rec, int pos)
{
    Q_UNUSED(pos);
    return Guard(hide, rec, [&](QByteArrayView v) { return TPrjRecRead::DataToPgHide(hide, v); });
}

int _DataToPgFunKey(TFunKeyRec* dst, const unsigned char* rec, int pos, int panelModel)
{
    Q_UNUSED(pos);
    return Guard(dst, rec, [&](QByteArrayView v) { return TPrjRecRead::DataToPgFunKey(*dst, v, panelModel); });
}

int _DataToPgSys(TSysRespRec* dst, int entry, const unsigned char* rec, int pos)
{
    Q_UNUSED(pos);
    // Guard checks the two pointers only; entry reaches the reader as the caller gave it.
    return Guard(dst, rec, [&](QByteArrayView v) { return TPrjRecRead::DataToPgSys(*dst, entry, v); });
}

}

// The table type and the exports must agree, since the editor casts what it resolves.
static_assert(std::is_same_v<TRecEntries::TDataToPgFunKey, decltype(&_DataToPgFunKey)>);
static_assert(std::is_same_v<TRecEntries::TDataToPgSys, decltype(&_DataToPgSys)>);
static_assert(std::is_same_v<TRecEntries::TDataToMacData, decltype(&_DataToMacData)>);
static_assert(std::is_same_v<TRecEntries::TDatatoObjInfo, decltype(&_DatatoObjInfo)>);
static_assert(std::is_same_v<TRecEntries::TDataToPgJmp, decltype(&_DataToPgJmp)>);
static_assert(std::is_same_v<TRecEntries::TDataToPgHide, decltype(&_DataToPgHide)>);
