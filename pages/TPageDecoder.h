#pragma once
#include <QByteArrayView>
#include <functional>

class TPageData;
struct TPageEnv;
struct TRecEntries;

// Decodes a page block into a page through a record reader library's entry points: the
// page-level records into the page's records, every object record into an object made by
// the page for the record's type and read by the library. The page's records are reset
// and its conditions cleared by the caller; decoded objects are appended in block order,
// which is z-order.
//
// The walk never leaves the block and always moves on: every record is handed to a
// reader only when its length field is at least 4 and it ends inside the block, and the
// walk advances by that stored length whatever the reader answers, so a record that no
// reader or entry takes is passed over. A length under 4 or a record running past the
// block's end ends the walk (Complete is then false); what was decoded stays.
//
// An object record the page gets no object from (a type it does not make, a record its
// reader refuses, a rectangle larger than the panel's screen) is kept in the page's
// stored records as it was read, so the page writes it back; so is a record of a code
// the walk does not know. A paste keeps none.
class TPageDecoder final {
public:
    TPageDecoder() = delete;

    struct TResult {
        bool Complete = true;   // false when a damaged record ended the walk early
        int Pos = 0;            // where the walk ended
        int MacroLines = 0;     // page macro line records met
        int MacroUnreadable = 0;  // of those, too short for their fields (not stored)
        int Oversized = 0;      // object records larger than the panel's screen, kept as stored
    };

    // Where a block's framing is damaged (a length under 4 or a record running past the
    // end), -1 when every record is whole. Reads no record.
    static int DamagedAt(QByteArrayView block);
    // The panel-pixel rectangle an object record's head claims is larger than the screen.
    static bool Oversized(QByteArrayView rec, const TPageEnv& env);

    // Called for each macro line record the walk meets, stored or too short for its
    // fields: the whole record and its line index (-1 when not stored).
    using TMacroTextHook = std::function<void(QByteArrayView rec, int line)>;

    static TResult DataToPage(TPageData& page, const TRecEntries& e, QByteArrayView block, const TPageEnv& env,
                              const TMacroTextHook& macroText = {});
};
