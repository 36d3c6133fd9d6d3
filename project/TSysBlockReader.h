#pragma once
#include <QByteArrayView>
#include <functional>

class TPrjData;
struct TRecEntries;

// Decodes a project-level record block into the project records through a record reader
// library's entry points. Reading adds to the records; the caller resets them first.
//
// The walk never leaves the block and never stalls: a record is handed to a reader only
// when its length field is at least 4 and it ends inside the block; a record that no
// reader takes (an answer of -1, a key or response index that matches nothing, more
// page-change conditions or macro lines than the project holds) is passed by its length.
// An unknown tag ends the walk, as does a record that is cut off.
class TSysBlockReader final {
public:
    // Called for each macro line before it is stored: the whole record and its line index;
    // also for a record too short for its fields, which is not stored (index -1).
    using TMacroTextHook = std::function<void(QByteArrayView rec, int line)>;

    struct TResult {
        bool Complete = true;   // false when the walk ended on a cut-off record
        qsizetype Pos = 0;      // where the walk ended, from the block's start
    };

    static TResult DataToSysBlk(TPrjData& prj, const TRecEntries& entries, QByteArrayView block,
                                const TMacroTextHook& macroText = {});

    // True for the tags of the project-level block.
    static bool IsSysTag(quint16 tag);
};
