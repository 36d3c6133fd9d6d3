#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The panel's recipe information (RcpInfo region): words per recipe and recipe count,
// 16-bit big-endian each. An erased field (0xFFFF) reads as no recipe.
class TRcpInfoRecord final {
public:
    static constexpr int Size = 4;
    static constexpr qsizetype RcpBufBytes = 8000;  // the recipe value buffer

    static QByteArray Build(int wordsPerRcp, int rcpCount);

    // Refuses fewer than 4 bytes and recipes larger than the recipe buffer or than
    // rcpRegionBytes (the Rcp region); nothing is set then.
    bool Parse(QByteArrayView rec, qsizetype rcpRegionBytes);

    // Bytes of recipe values the counts describe.
    qsizetype ValueBytes() const { return qsizetype(WordsPerRcp) * RcpCount * 2; }

    int WordsPerRcp = 0;
    int RcpCount = 0;
    QString Error;  // why Parse refused
};
