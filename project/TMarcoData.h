#pragma once
#include <QString>
#include <QtGlobal>

// One compiled macro line. The texts hold numbers (the line's byte count, the port and
// station prefixes); OpCode 0 means the line holds no instruction.
struct TMarcoData {
    quint8 PanelMem1 = 0;
    quint8 PanelMem2 = 0;
    quint8 Bit1 = 0;
    quint8 Bit2 = 0;
    quint8 Dw1 = 0;
    QString LenText;
    quint8 OpCode = 0;
    quint8 Kind1 = 0;
    quint8 Kind2 = 0;
    quint8 Kind3 = 0;
    qint32 Value1 = 0;
    qint32 Value2 = 0;
    qint32 Value3 = 0;
    quint8 BitCode = 0;
    quint8 CondOp1 = 0;
    quint8 CondOp2 = 0;
    quint8 EndCr = 0;
    quint8 EndLf = 0;
    quint8 Raw1 = 0;
    quint8 Raw2 = 0;
    QString Port1;
    QString Station1;
    QString Port2;
    QString Station2;

    bool operator==(const TMarcoData&) const = default;
};
