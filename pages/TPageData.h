#pragma once
#include "KivObj/TKivObj.h"
#include "project/TFunKeyRec.h"
#include "project/TMarcoData.h"
#include "project/TPgJumpRec.h"
#include "project/TPlcValSetRec.h"
#include "project/TSysRespRec.h"

#include <QImage>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

struct TPageEnv;

// The objects of a page in z-order, the first at the bottom; the list owns them.
using TObjList = std::vector<std::unique_ptr<TKivObj>>;

// One page as the page block holds it: the page-level records (page macro, page-number
// write device, hide flags, alarms, function keys, page-change conditions) and the object
// list. The page window and the hidden page host are both pages; the block codec reads and
// writes them through this class and asks the two for what they do differently.
class TPageData {
public:
    static constexpr int MaxFunKeys = 23;
    static constexpr int MaxPgJumps = 20;
    static constexpr int MacroLines = 50;

    TPageData() = default;
    virtual ~TPageData();
    TPageData(const TPageData&) = delete;
    TPageData& operator=(const TPageData&) = delete;

    int PageNo = -1;                     // index of the page's block in the project's page list
    QString Title;
    std::optional<TObjList> ObjList;     // none while the page holds no live objects
    std::vector<std::unique_ptr<TPgJumpRec>> PgJmpList;
    std::array<TFunKeyRec, MaxFunKeys> PgFunKey{};
    std::array<quint8, MaxFunKeys> PgFunKeyUsed{};  // the block held a record for the key
    std::array<quint8, 256> PgBtnKeyUsed{};         // a button or numeric input is bound to the key
    std::array<TSysRespRec, 2> PgAlarm{};           // [0] alarm buzzer, [1] alarm lamp
    TPlcValSetRec PgWriteDev{};                     // receives the page number
    std::array<quint8, 2> HideFlags{};              // the second is only carried through
    std::array<TMarcoData, MacroLines> PgMacro{};   // the page macro, compiled
    int PgMacroLines = 0;                           // lines stored as macro line records
    quint8 Pasting = 0;                             // a paste decodes objects into the page
    int PastedFromModel = -1;  // the panel model a paste's records were written for; -1 this one

    // A record of the page that no object holds: a type the editor does not make, a
    // record its reader refused, a head larger than the panel's screen. It is written
    // back as it was read, after the object it followed in the block (none: before the
    // first object); one whose object is gone follows the last object.
    struct TStoredRec {
        const TKivObj* After = nullptr;  // compared only, never followed
        QByteArray Rec;
    };
    std::vector<TStoredRec> StoredRecs;

    // The page settings as a new page has them: function keys unused, no alarm, no
    // page-number device, not hidden, no macro, no page-change condition.
    void ResetPageRecs(const TPageEnv& env);
    void ClearPgJmp();
    // A new condition with the project's defaults; none when the page holds 20.
    TPgJumpRec* AddPgJmp(const TPageEnv& env);
    static TPgJumpRec NewPgJmp(const TPageEnv& env);
    int ObjCount() const { return ObjList ? int(ObjList->size()) : 0; }
    // The page at panel-dot size (w x h): white, then each object's bitmap at its place in
    // list order; shapes only blacken, every other object covers what lies beneath it.
    QImage PageBitmap(int w, int h) const;

    // ---- What the block decoder asks of the page --------------------------------------
    // Makes the object for a record of type t; none for types the page does not hold.
    virtual std::unique_ptr<TKivObj> CreateObj(TKivObjType t) = 0;
    // Older numeric forms (2, 20) become the current ones (22, 23).
    virtual bool RetypesOlderForms() const = 0;
    // Runs after an object's record was read, before it is attached.
    virtual void FixLoadedObj(TKivObj& obj) = 0;
    // Takes a decoded object into the page (the list takes ownership).
    virtual void AttachObj(std::unique_ptr<TKivObj> obj) = 0;
    // The same for an object just read from its record rec.
    virtual void AttachRead(std::unique_ptr<TKivObj> obj, QByteArrayView rec)
    {
        Q_UNUSED(rec);
        AttachObj(std::move(obj));
    }

    // Why a paste leaves an object record out.
    enum class TLeftOut { Outside, TooLarge, Kind, Unread };
    // An object record a paste leaves out, and why.
    virtual void PasteLeftOut(QByteArrayView rec, TLeftOut why)
    {
        Q_UNUSED(rec);
        Q_UNUSED(why);
    }

    // ---- What the record writers ask of the page -------------------------------------------
    // The page stores its objects' fonts as they are: the face name unchecked and a size
    // of 0 as 0 (the start-up and user-menu pages, which the panel receives as pictures).
    virtual bool StoresFontAsIs() const { return false; }
};
