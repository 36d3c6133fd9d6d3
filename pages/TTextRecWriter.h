#pragma once
#include "devices/TByteWriter.h"
#include "devices/TDevRef.h"

#include <QByteArray>
#include "KivObj/TPanelImage.h"
#include <QString>

class TKivObj;
class TPageData;

// Record writers of the static text and the message (types 1 and 12); both mark the
// object's texts as wide, the only form they write.
class TTextRecWriter final {
public:
    TTextRecWriter() = delete;

    static int WriteStTxt(const TPageData& owner, TKivObj& obj, QByteArray& rec, TRunPacks& packs);
    static int WriteMsgTxt(const TPageData& owner, TKivObj& obj, QByteArray& rec, TRunPacks& packs);

    // A text line: its byte count, then its characters high byte first.
    static void Line(TByteWriter& w, const QString& text);
    // The font's face name in the legacy code page and its zero byte, after their byte
    // count where the record has one.
    static void FontName(TByteWriter& w, const TKivObj& obj, bool counted);

    // The head of a record whose texts are written wide: marks the object's texts wide and
    // writes the head with the font as the user chose it (a face this desktop lacks too);
    // a text without a face takes the main window's.
    static void BeginWide(TByteWriter& w, TKivObj& obj, bool fontAsIs = false);

    // The device the object reads its value from.
    template <class T>
    static void ReadDevice(TByteWriter& w, const T& o)
    {
        TDevRef{o.RdAddr, o.RdNameFlag, o.RdMemFlag, o.RdStation, o.RdPort, o.DriveLink, o.RdBit}.Write(w, TDevRef::FlagBits);
    }

    // The bytes that lead the states of a state object: the reversed flag (high nibble)
    // with the value type, the value kind and the number of states.
    template <class T>
    static void StateHead(TByteWriter& w, const T& o)
    {
        w.U8(quint8(o.Reverse << 4 | (o.ValType & 0x0F)));
        w.U8(o.ValKind);
        w.U8(o.TotalState);
    }
};
