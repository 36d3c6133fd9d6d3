#pragma once
#include <QString>
#include <QtGlobal>

class TByteReader;
class TByteWriter;
struct TMarcoData;

// The stored form of one compiled macro line (record 1010): tag, length, then the line
// body whose fields depend on the opcode and the operand kinds. Writer and reader take
// the same fields under the same conditions, so a line read back writes the same bytes.
class TMacLineCodec final {
public:
    static constexpr quint16 Tag = 1010;

    // Writes the whole record: tag, length and body. Returns its length.
    static int WriteRecord(TByteWriter& w, const TMarcoData& line);
    // Writes the body alone (the length byte to the line end). Returns its length.
    static int WriteBody(TByteWriter& w, const TMarcoData& line);

    // Reads the record at the reader's position into line. Fields the record does not
    // carry keep their values. Returns the bytes taken (4 + the body walked), or -1 when
    // the record runs past the reader's end; line is then unchanged.
    static int ReadRecord(TByteReader& r, TMarcoData& line);

    // The body length the fields give: what WriteBody writes for the line, its length
    // byte and line end included. The encoders keep it in LenText.
    static int BodyLength(const TMarcoData& line);
    // LenText as the encoders write it: "0x" and two upper-case hexadecimal digits.
    static QString LenTextOf(int bodyLength);

    // The code-buffer serialisers of the system and the page macro: the body of line at
    // offset of buf (grown when short). A line without LenText writes nothing. Return the
    // bytes written.
    static int SysMacCodeChx(QByteArray& buf, int offset, const TMarcoData& line);
    static int PgMacCodeChx(QByteArray& buf, int offset, const TMarcoData& line);

    // A number held in a line text: decimal, or hexadecimal after "0x". A text that is
    // no number counts as 0.
    static int NumText(const QString& text);

    static bool IsOperandLine(quint8 op) { return (op >= 0x8E && op <= 0x9C) || op == 0xA0 || op == 0xA1; }
    static bool IsCondLine(quint8 op) { return op == 0xA0 || op == 0xA1; }
    // The controller device kinds, after which port and station may follow.
    static bool IsPlcKind(quint8 k) { return k == 0xF0 || k == 0xF1 || k == 0xF7 || k == 0xF8 || k == 0xC2; }
    static bool IsCmpOp(quint8 b) { return b >= 0xA8 && b <= 0xAF; }
    static constexpr quint8 PanelBitKind = 0xC1;
};
