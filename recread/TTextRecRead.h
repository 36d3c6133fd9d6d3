#pragma once
#include <QByteArrayView>

class TMsgTxt;
class TStTxt;

// Readers of the static text and message records (types 1 and 12). Each reads the head
// first and answers the record's length; counts inside the record that run past its end
// cut the reading there, and what was not read keeps the object's values.
class TTextRecRead final {
public:
    TTextRecRead() = delete;

    static int ReadStTxt(TStTxt& o, QByteArrayView rec);
    static int ReadMsgTxt(TMsgTxt& o, QByteArrayView rec);
};
