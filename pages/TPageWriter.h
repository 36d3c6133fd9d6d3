#pragma once
#include <QByteArray>
#include <vector>

class TByteWriter;
class TKivObj;
class TPageData;
class TPageSink;

// Writes a page block: the page-level records in the order 1010 (page macro lines), 1006
// (page-number write device), 1003 (hide flags), 1002 (alarms), 1001 (function keys),
// 1000 (page-change conditions), then one record per object of the given list in list
// order, which is z-order with the bottom object first. A record without its setting
// (no address, key not in use, not hidden) is left out; objects without a record write
// nothing and take no place. With the page-level records, the page's stored records (those
// no object holds) are written back unchanged among the objects.
class TPageWriter final {
public:
    TPageWriter() = delete;

    struct TResult {
        int End = 0;                         // base + the bytes written
        bool Ok = true;                      // false when the output refused a record
        std::vector<const TKivObj*> Refused; // records too long for their length field
        std::vector<const TKivObj*> NoRecord; // objects of stored types with no record to write yet
    };

    // The block of owner from byte position base on. list: the objects to write (none
    // for no objects); pageRecs: whether the page-level records come first.
    static TResult PageObjsChx(const TPageData& owner, TPageSink& out, int base,
                               const std::vector<TKivObj*>* list, bool pageRecs, int panelModel);
    // The same into a fresh array (memory mode without limit).
    static QByteArray PageBlock(const TPageData& owner, const std::vector<TKivObj*>* list, bool pageRecs,
                                int panelModel, TResult* result = nullptr);
    // The objects of a list in order, for the writer.
    static std::vector<TKivObj*> Ptrs(const TPageData& owner);

    // The page-level records, each appended; each returns the bytes it added.
    static int PgMacroRecs(TByteWriter& w, const TPageData& owner);
    static int PgWriteDevRec(TByteWriter& w, const TPageData& owner);
    static int PgHideRec(TByteWriter& w, const TPageData& owner);
    static int PgAlarmRecs(TByteWriter& w, const TPageData& owner);
    static int PgFunKeyRecs(TByteWriter& w, const TPageData& owner, int panelModel);
    static int PgJmpRecs(TByteWriter& w, const TPageData& owner);
};
