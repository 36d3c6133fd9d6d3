#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Numbers and their texts in the panel's value types, and the byte order of panel
// records. Free functions without state; none reports anything: tests return false,
// conversions assume a text that passed its test.
//
// Value types: 0 unsigned decimal, 1 signed decimal, 2 hexadecimal, 3 BCD (the decimal
// digits stored as hexadecimal nibbles: "1234" is 0x1234); ValToTxt also knows 6, octal,
// for device numbers. The 32-bit flag: non-zero is 32-bit for tests and formatting.

// Reverses n bytes: dst[i] = src[n-1-i]. Nothing happens when either pointer is null.
// dst may equal src (in place); other overlaps are handled as well.
void ReverseBytes(void* dst, const void* src, int n);
