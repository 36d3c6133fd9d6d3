/*
 * Fills text objects from their records. In both readers ReadBaseObj takes the head first and its
 * failure gives -1; after that the record's length is returned even when the reading was cut
 * short. Static text has one block, a font name followed by lines, while a message has a font name
 * followed by one entry for each state. WideForm carries the text form into the reading and
 * receives the form found.
 */
#include "recread/TTextRecRead.h"

#include "KivObj/TFontProps.h"
#include "KivObj/TMsgTxt.h"
#include "KivObj/TStTxt.h"
#include "devices/TByteReader.h"
#include "devices/TDevRef.h"
#include "recread/TObjRecRead.h"
#include "recread/TRecText.h"

#include <algorithm>

namespace {
quint8 Byte(QByteArrayView rec, qsizetype pos)
{
    return pos >= 0 && pos < rec.size() ? quint8(rec[pos]) : 0;
}
}

int TTextRecRead::ReadStTxt(TStTxt& o, QByteArrayView rec)
{
    if (TObjRecRead::ReadBaseObj(o, rec) < 0)
        return -1;
    const int len = int(rec.size());
    o.SetObjFrame(Byte(rec, 14));
    o.SetDirect(Byte(rec, 15));
    o.SetHPos(Byte(rec, 16));
    o.SetVPos(Byte(rec, 17));
    // L counts from byte 20 and includes the font name.
    const int L = TRecText::U16(rec, 18);
    // The text block ends where its length says, but never past the record.
    const qsizetype blockEnd = std::min<qsizetype>(20 + L, len);

    qsizetype nameBytes = 0;
    TFontProps::SetFamily(o.ObjFont, TRecText::NarrowText(rec, 20, blockEnd, &nameBytes));
    // Offsets count from byte 20: a 5-byte name and its zero put the first line at off = 6.
    qsizetype off = nameBytes + 1;

    o.AnsiLines.clear();
    o.Lines.clear();

    // Pages written in the wide form are read in it; the test below can take a wide line
    // for a narrow one.
    bool wide = o.WideForm;
    if (!wide) {
        // Read as a count, the narrow letters AB give 0x4142 = 16706, mostly more than the bytes
        // left after the name. A name that fills the whole block makes the difference -1, which
        // wraps to 65535; off is then past L and neither loop runs.
        const quint16 n = TRecText::U16(rec, 20 + off);
        const bool narrow = n > quint16(L - nameBytes - 1)
                            || TRecText::Narrow(rec, 20 + off).size() == qsizetype(n) - 1;
        wide = !narrow;
        o.WideForm = wide;
    }
    if (wide) {
        while (off < L && 20 + off + 2 <= blockEnd) {
            // A count of 0 adds an empty line and still moves on by 2, so the loop ends.
            const int n = TRecText::U16(rec, 20 + off);
            const qsizetype avail = blockEnd - (22 + off);
            o.Lines.append(TRecText::Line(TRecText::Wide(rec, 22 + off, std::min<qsizetype>(n, avail),
                                                         TRecText::StTxtChars)));
            off += n + 2;
        }
    } else {
        const QString fontName = o.ObjFont.family();
        while (off < L && 20 + off < blockEnd) {
            const QByteArray s = TRecText::Narrow(rec, 20 + off, blockEnd);
            const QString text = TRecText::FromNarrow(s).left(TRecText::StTxtChars - 1);
            if (!(o.ObjVersion <= 108 && text == fontName))
                o.Lines.append(TRecText::Line(text));
            // The step uses the stored bytes, so skipped and shortened lines are passed in full.
            off += s.size() + 1;
        }
    }
    return len;
}

int TTextRecRead::ReadMsgTxt(TMsgTxt& o, QByteArrayView rec)
{
    if (TObjRecRead::ReadBaseObj(o, rec) < 0)
        return -1;
    const int len = int(rec.size());
    TByteReader r(rec.data(), rec.size());
    r.Seek(14);
    const TDevRef ref = TDevRef::Read(r);
    const quint8 kind = r.U8();
    const quint8 valKind = r.U8();
    const quint8 states = r.U8();
    const quint8 effect = r.U8();
    const quint8 interval = r.U8();
    const int N = r.U16BE();
    // The fields are stored only after all of them were read, so a short record changes none of
    // them.
    if (!r.Ok())
        return len;
    TObjRecRead::SetReadDevice(o, ref);
    TObjRecRead::SetStateHead(o, kind, valKind, states);
    o.Effect = effect;
    o.Interval = interval;

    TFontProps::SetFamily(o.ObjFont, TRecText::NarrowText(rec, 30, std::min<qsizetype>(30 + N, len)));
    o.FontSet(o.ObjFont.pointSize());

    // Taken before the loop, since each entry read overwrites WideForm and a wide one would end
    // the test for those after it.
    const bool wideKnown = o.WideForm;
    qsizetype pos = 30 + qsizetype(N);
    for (int i = 0; i < o.StateTxts.size(); ++i) {
        // An entry is read only when its fixed fields and its text lie inside the record.
        if (pos + 6 > len)
            break;
        r.Seek(pos);
        const qint32 value = r.S32BE();
        const int n = r.U16BE();
        if (pos + 12 + n > len)
            break;
        bool wide = true;
        o.StateVals[i] = quint32(value);
        o.StateTxts[i] = TRecText::Entry(rec, pos + 6, n, TRecText::MsgChars, wideKnown, wide);
        o.WideForm = wide;
        const int S = TRecText::U16(rec, pos + 10 + n);
        // An entry is a value (4 bytes), a count (2), n text bytes, 4 bytes passed over, S (2) and
        // S more bytes: n = 6 and S = 8 step by 26.
        pos += 12 + n + S;
    }
    return len;
}
