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

// --- conversions ---------------------------------------------------------------------

// The text of a value: 0 unsigned decimal of all 32 bits (no 16-bit masking); 1 signed
// decimal of the low 16 bits, or of all 32 with the flag; 2 and 3 upper-case hex without
// leading zeros, only the last 4 digits without the flag; 6 octal; any other type "".
QString ValToTxt(quint32 value, int valType, int is32);
// The value of a text (trimmed; empty counts as "0"): 0 decimal (low 32 bits of a 64-bit
// value), 1 signed 32-bit decimal, 2 and 3 the leading hex digits (low 32 bits). A text
// that is no number gives 0 and *ok false; other types give 0.
quint32 TxtToVal(const QString& text, int valType, bool* ok = nullptr);
// Empties list, then adds ValToTxt of each of the count values.
void ValsToStrings(QStringList& list, const quint32* values, int count, int valType, int is32);
// The smallest (which != 1) or largest (which == 1) value of a type (0-3) as text; the
// length is 32-bit only when valLen == 1. Any other type gives "".
QString ValLimitTxt(int valType, int valLen, int which);

// The leading run of hex digits (either case), wrapping modulo 2^32 past 8 digits.
quint32 HexToInt(const QString& text);
// The same run as a real number, without wrapping.
double HexToFloat(const QString& text);
// The leading decimal digits taken as octal; 8 and 9 count at face value (callers test
// the text with IsOctTxt first). Wraps modulo 2^32.
quint32 OctToInt(const QString& text);
// The stored value of a BCD text of at most 8 digits (its digits read as hex); further
// characters are ignored.
quint32 BcdToInt(const QString& text);
// A byte from two characters "0"-"9"/"A"-"F"; any other character is skipped without a
// shift. Reads exactly two characters at p.
quint8 HexTxtToByte(const char* p);
// Writes the byte as two upper-case hex characters at p, high nibble first.
void ByteToHexTxt(quint8 value, char* p);
// Writes each UTF-16 unit of the zero-terminated text high byte first, no terminator;
// returns the units written. buf must hold twice that many bytes.
int WideStrToData(const char16_t* text, uchar* buf);
// The same for a QString (up to its first NUL), as a new byte array.
QByteArray WideStrToData(const QString& text);
// Replaces every blank among the first n characters by '0'.
void SpaceToZero(char* buf, int n);
// Reverses n bytes: dst[i] = src[n-1-i]. Nothing happens when either pointer is null.
// dst may equal src (in place); other overlaps are handled as well.
void ReverseBytes(void* dst, const void* src, int n);

// --- tests ---------------------------------------------------------------------------

bool IsDecTxt(const QString& text);        // non-empty, digits only
bool IsAlnumTxt(const QString& text);      // digits and "A"-"Z" only; "" passes
bool IsHexTxt(const QString& text);        // hex digits, either case; "" passes
bool IsOctTxt(const QString& text);        // digits 0-7; "" passes
bool IsSignedDecTxt(const QString& text);  // optional sign, then at least one digit
// Decimal digits whose value is at most 65535 (16-bit) or 4294967295 (32-bit).
bool UIntRangeTest(const QString& text, int is32);
// Signed decimal within -32768..32767 (16-bit) or the signed 32-bit range.
bool IntRangeTest(const QString& text, int is32);
bool Int16RangeTest(const QString& text);
// Signed 32-bit range; a signed text of 12 characters or more fails whatever its value.
bool Int32RangeTest(const QString& text);
// A value text typed for a field. With checkDigits the text (sign not counted for type
// 1) must have no "." and at most `digits` characters; then the range of type 0-3 and
// length applies (hex and BCD: at most 4 or 8 digits). Other types fail.
bool ValTxtTest(const QString& text, int valType, int is32, int digits, bool checkDigits);
// True when the maximum text is not below the minimum, compared by value type; with
// decimal places types 0 and 1 compare as real numbers (type 0 by whole parts).
bool MaxMinTest(const QString& maxTxt, const QString& minTxt, int valType, int decimals);
