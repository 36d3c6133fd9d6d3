#pragma once
#include <QByteArray>
#include <QByteArrayView>

#include "pages/TObjRecHead.h"

class TKivObj;

// The stored record of an object, kept as it was read, for the object types whose own
// record writer is not there yet: the page writes such an object back from this record,
// so nothing of it is lost. Only the rectangle and the font of the head follow the
// object when they were changed after reading; the rest stays as stored, the type code
// included (an older numeric form is written back in its own layout). Of the other types
// only the stored font bytes are kept (see KeepFont), so that reading a page copies no
// record its writer rebuilds.
class TKeptRec {
public:
    TKeptRec() = default;
    TKeptRec(const TKeptRec&) = default;
    TKeptRec& operator=(const TKeptRec&) = delete;
    virtual ~TKeptRec();

    // Whether a record was read into the object.
    bool Kept() const { return FSize > 0; }
    // The whole record, for the types written back from it (TObjRecWriters::FromKept);
    // empty for the others.
    const QByteArray& Rec() const { return FRec; }
    // Remembers the record (or only its font bytes) and the head the object has right
    // after reading it.
    void Keep(QByteArrayView rec, const TKivObj& o);
    // The record to store for o; empty when nothing was kept whole.
    QByteArray Record(const TKivObj& o) const;
    // A record a writer built for o gets the stored font bytes back while the font is as
    // it was read: a reader that maps a stored size onto a drawing size (a button's size
    // under 8 grows by 2) would otherwise change the record at every reopening.
    void KeepFont(const TKivObj& o, QByteArray& rec) const;

private:
    QByteArray FRec;
    qsizetype FSize = 0;                // the length of the record read
    char FStoredFont[2] = {0, 0};      // its bytes 12-13
    // Bytes 4-13 as the writer would have made them after reading (of a record not kept
    // whole only the font bytes, 12-13).
    TObjRecHead::TTail FHeadAtRead{};
};
