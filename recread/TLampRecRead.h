#pragma once
#include <QByteArrayView>

class TActBmp;
class TKivAdvDevBmp;
class TKivDevBmp;
class TLight;
class TMetrol;
class TStBmp;
class TVrgBmp;

// Readers of the lamp and picture records (types 3, 4, 5, 6, 18, 19 and 21). Each reads
// the head first and answers the record's length. A state entry is read only when it lies
// inside the record and its stored picture data covers the picture's stored size; the
// first one that does not ends the states, and the states after it keep their values.
class TLampRecRead final {
public:
    TLampRecRead() = delete;

    static int ReadDevBmp(TKivDevBmp& o, QByteArrayView rec);
    static int ReadAdvDevBmp(TKivAdvDevBmp& o, QByteArrayView rec);
    static int ReadVrgBmp(TVrgBmp& o, QByteArrayView rec);
    static int ReadStBmp(TStBmp& o, QByteArrayView rec);
    static int ReadActBmp(TActBmp& o, QByteArrayView rec);
    static int ReadLight(TLight& o, QByteArrayView rec);
    static int ReadMetrol(TMetrol& o, QByteArrayView rec);
};
