#pragma once
#include <QByteArrayView>

class TKivGetValBase;
class TKivValBase;

// Readers of the numeric display records (types 2 and 22) and numeric input records
// (types 20 and 23) into objects made for those types. Each reads the record's fixed
// fields aside first: a record too short for them is refused (-1) and the object is left
// as it was; otherwise the head and the fields go into the object and the answer is the
// record's length. The operation list is decoded from the bytes that lie between the
// fixed fields and the record's end (before a linked display's product index), never
// beyond them: for the current forms, and for an older display that carries one because
// the download stored a current display under the older code.
class TNumRecRead final {
public:
    TNumRecRead() = delete;

    static int Display(TKivValBase& obj, QByteArrayView rec);
    static int Input(TKivGetValBase& obj, QByteArrayView rec);
};
