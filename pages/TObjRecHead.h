#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <array>

class QFont;
class TByteWriter;
class TKivObj;

// The 14-byte head that every object record but the shape's begins with, as the page
// writer fills it: type, record length, the object's rectangle in panel pixels (right and
// bottom inclusive), the font style bits and the font's point size.
class TObjRecHead final {
public:
    TObjRecHead() = delete;

    static constexpr int Size = 14;
    static constexpr int TailSize = 10;  // bytes 4-13: rectangle and font
    static constexpr int MaxRecLen = 0xFFFF;  // the length field is 16 bits wide

    struct TEdges {
        quint16 Left = 0, Top = 0, Right = 0, Bottom = 0;
        bool operator==(const TEdges&) const = default;
    };
    static TEdges Edges(const TKivObj& o);
    // 1 bold + 2 italic + 4 underline + 8 strike-out.
    static quint8 FontStyle(const QFont& f);
    // A font without a point size stores 8, or 0 when asIs.
    static quint8 FontSize(const QFont& f, bool asIs = false);

    // Appends the head of o with a length of 0; End patches the length in.
    static void Begin(TByteWriter& w, const TKivObj& o, bool fontAsIs = false);
    // Writes the record's length (rec starts at the head) and returns it; -1, leaving the
    // field alone, when the record is too long for the field.
    static int End(QByteArray& rec);
    // Bytes 4-13 of the head of o.
    static QByteArray Tail(const TKivObj& o, bool fontAsIs = false);
    // The same without an array of its own.
    using TTail = std::array<char, TailSize>;
    static TTail TailBytes(const TKivObj& o, bool fontAsIs = false);

private:
    static void PutTail(char* d, const TKivObj& o, bool fontAsIs);
};
