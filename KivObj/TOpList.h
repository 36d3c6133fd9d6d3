#pragma once
#include "KivObj/OPStruct.h"

#include <QByteArray>
#include <QByteArrayView>
#include <array>

class QIODevice;

// The chain of up to four operations that a numeric display or input applies to its value,
// in list order, and its stored form: per entry "#", the operator code, "%" or "!", the
// operand kind and form in one byte, port and station for a controller device, the 32-bit
// operand big-endian, CR LF. The objects that carry a list derive from this class as well
// as from their object base and give OPStructInit their own device defaults.
class TOpList {
public:
    static constexpr int MaxOps = 4;
    // Operator codes.
    enum : quint8 { OpAdd = 1, OpSub = 3, OpMul = 5, OpDiv = 7, OpAnd = 11, OpOr = 13, OpShr = 17, OpShl = 19, OpNone = 255 };

    virtual ~TOpList() = default;

    std::array<OPStruct, MaxOps> OpEntry{};
    std::array<quint8, MaxOps> OpCode{};
    qint32 OpCount = 0;

    // Empties the list with the owner's device defaults (ResetOpList).
    virtual void OPStructInit() = 0;
    // Writes the list at offset of the scratch file; returns the bytes written.
    int OPStructTempChx(QIODevice& file, quint32 offset) const;
    // Writes the list into buf from offset (growing it when needed); returns the bytes written.
    int OPStructDataChx(QByteArray& buf, quint32 offset) const;
    // Resets the list, then decodes the count bytes of data from start (never past data's
    // end). Decoding stops at the fourth entry, at a byte that starts no entry, and at an
    // entry cut short by the end of the range; only whole entries count.
    void DataToOPStruct(QByteArrayView data, quint32 start, qint32 count);

    QByteArray OpListBytes() const;

protected:
    void ResetOpList(quint8 port, quint32 station, bool codesToNone);
};
