#pragma once
#include <QByteArray>
#include <QString>

class TByteWriter;
class TKivObj;
class TPageData;

// Record writers of the static text and the message (types 1 and 12); both mark the
// object's texts as wide, the only form they write.
class TTextRecWriter final {
public:
    TTextRecWriter() = delete;

    static int WriteStTxt(const TPageData& owner, TKivObj& obj, QByteArray& rec);
    static int WriteMsgTxt(const TPageData& owner, TKivObj& obj, QByteArray& rec);

    // A text line: its byte count, then its characters high byte first.
    static void Line(TByteWriter& w, const QString& text);
    // The font's face name in the legacy code page and its zero byte.
    static QByteArray FontName(const TKivObj& obj);
};
