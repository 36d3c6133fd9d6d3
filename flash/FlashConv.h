#pragma once
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// Number texts of the updater: S-record fields and the shown data sum.

// Hexadecimal digits (either case) to a number. False for an empty text, a text of more
// than 8 digits or any character that is not a hexadecimal digit.
bool HexStrToInt(QByteArrayView text, quint32& value);

// Four upper-case hexadecimal digits of the low 16 bits, most significant first.
QString WordToHex(quint32 value);

// a + b within 16 bits: the sum wraps past 0xFFFF.
quint16 AddWord(quint16 a, quint16 b);
