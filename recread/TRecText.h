#pragma once
#include "KivObj/TnvLine.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The texts of object records: big-endian UTF-16 runs of a stored byte count, or the
// zero-terminated narrow texts of pages stored before the wide form. Every read stays
// inside the record it is given; what lies past its end reads as zero bytes.
class TRecText final {
public:
    TRecText() = delete;

    // Decode buffers of the text kinds, in characters; a longer text is cut to one less.
    static constexpr int StTxtChars = 65536;
    static constexpr int MsgChars = 4096;
    static constexpr int StateChars = 1024;

    // n bytes from pos as n / 2 characters, high byte first, up to the first zero character.
    static QString Wide(QByteArrayView rec, qsizetype pos, qsizetype n, int maxChars);
    // The zero-terminated bytes from pos, at most up to end (the record's end for -1).
    static QByteArray Narrow(QByteArrayView rec, qsizetype pos, qsizetype end = -1);
    static QString FromNarrow(const QByteArray& text);
    // FromNarrow(Narrow(rec, pos, end)) without a copy of the bytes where they are ASCII;
    // bytes, if given, gets the length Narrow's bytes would have.
    static QString NarrowText(QByteArrayView rec, qsizetype pos, qsizetype end = -1, qsizetype* bytes = nullptr);
    static quint16 U16(QByteArrayView rec, qsizetype pos);

    // A counted text entry (message, button state) of n bytes at pos. The narrow form
    // holds n - 1 characters and their zero; only objects whose texts are not known to be
    // wide (wideKnown) are tested for it, since a wide text can look the same (one
    // character whose low byte is zero). wide receives the form found.
    static TnvLine Entry(QByteArrayView rec, qsizetype pos, qsizetype n, int maxChars, bool wideKnown, bool& wide);
    static TnvLine Line(const QString& text) { return TnvLine{qint32(text.size()), text, {}}; }
};
