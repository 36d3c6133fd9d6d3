#pragma once
#include <QChar>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <vector>

// One device of a controller driver, as its device file describes it. Separators are
// null when the device has none. The per-range arrays run in parallel; the counts are
// taken from them so a record can never claim more entries than it holds.
//
// Number bases: 1 octal, 2 decimal, 3 hexadecimal, 0 none (no valid number).
// Kinds: 0 bit, 1 word, 2 bit and word, 3 any; the panel's word device carries 16.
struct DevRec {
    QString Name;           // at most 5 characters
    quint8 Kind = 0;
    quint8 NumBase = 0;
    QChar Sep1;             // written right after the name
    // Driver 96 only: station ranges and the station that is not written in a text.
    qint32 ImplStation = 0;
    std::vector<quint32> StationFrom, StationTo;
    QByteArray StationChar1, StationChar2;  // kept, not used
    qint32 SubMax = 0;      // largest sub-address after Sep2
    QChar Sep2;
    quint8 SubBase = 0;
    quint32 BitCount = 0;   // bits after Sep3 run 0 .. BitCount-1
    QChar Sep3;
    quint8 BitBase = 0;
    // Driver 96 only: named bits (two characters) and named sub-fields (three).
    std::vector<qint32> BitNameValues;
    QStringList BitNames;
    quint8 Div = 1;         // device numbers per numeric step (16 where bits pack into words)
    qint32 SubCount = 0;    // driver 96 only: sub-fields allowed after "."
    std::vector<qint32> SubNameValues;
    QStringList SubNames;
    // Number ranges: first and last device number (inclusive), attribute (0 16-bit
    // registers, 1 32-bit registers, 2 and 3 either), numeric step per Div numbers and
    // the numeric address of the first number.
    std::vector<quint32> RangeFrom, RangeTo;
    std::vector<quint8> RangeAttr, RangeMult;
    std::vector<quint32> RangeBase;

    int StationCount() const { return int(std::min(StationFrom.size(), StationTo.size())); }
    int BitNameCount() const { return int(std::min<size_t>(BitNameValues.size(), size_t(BitNames.size()))); }
    int SubNameCount() const { return int(std::min<size_t>(SubNameValues.size(), size_t(SubNames.size()))); }
    int RangeCount() const
    {
        return int(std::min({RangeFrom.size(), RangeTo.size(), RangeAttr.size(), RangeMult.size(),
                             RangeBase.size()}));
    }
    // Div as a divisor: a file's 0 counts as 1.
    quint32 Step() const { return Div ? Div : 1; }
    bool operator==(const DevRec&) const = default;
    void AddRange(quint32 from, quint32 to, quint8 attr, quint8 mult, quint32 base)
    {
        RangeFrom.push_back(from);
        RangeTo.push_back(to);
        RangeAttr.push_back(attr);
        RangeMult.push_back(mult);
        RangeBase.push_back(base);
    }
};
