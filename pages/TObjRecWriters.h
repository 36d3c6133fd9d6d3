#pragma once
#include "KivObj/TKivObj.h"

#include <QByteArray>
#include "KivObj/TPanelImage.h"

class TPageData;

// The record writers of the object types, by type code. A writer builds the whole record
// of one object (head, the type's own fields, length) into an empty array and returns
// its length. A type whose writer is not registered yet writes the record its object
// kept when it was read (TKeptRec); an object of such a type made in the editor has no
// record to write yet.
class TObjRecWriters final {
public:
    TObjRecWriters() = delete;

    // texts: the text pictures of the caller's run of records (TRunPacks), so that a run
    // makes no picture of its own and draws a repeated text once.
    using TWriter = int (*)(const TPageData& owner, TKivObj& obj, QByteArray& rec, TRunPacks& packs);

    // The types the page block stores: 1-9, 12-20, 22 and 23. Objects of other types
    // (square meter, page number, parameter write, the second button kind) are never
    // stored.
    static bool HasRecord(TKivObjType t);
    // The registered writer of a type; none for the shape, which writes itself.
    static TWriter Writer(TKivObjType t);
    // The record of obj into rec (emptied first); its length, 0 when the object has no
    // record to write. The length may exceed what the record's length field holds: the
    // caller refuses such a record.
    static int Write(const TPageData& owner, TKivObj& obj, QByteArray& rec);
    // The same through the run's text pictures (see TWriter).
    static int Write(const TPageData& owner, TKivObj& obj, QByteArray& rec, TRunPacks& packs);
    // Whether the record of type t holds the object's own picture (so the object must be
    // painted before it is written); the other records hold only properties, state
    // pictures and texts.
    static bool HoldsPicture(TKivObjType t);
    // Whether an object of type t is written back from the whole record it was read from
    // (TKeptRec): a type without a writer yet, and the older numeric input, whose fields
    // behind its fixed part go back as read. Of the others only the font bytes are kept.
    static bool FromKept(TKivObjType t);
};
