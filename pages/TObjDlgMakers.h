#pragma once
#include "KivObj/TKivObj.h"

#include <QDialog>
#include <functional>
#include <memory>

class THmPage;

// The setting dialogs of the object types, by their designed class names.
enum class TObjDlg {
    None, TxtEdit, ValStaSet, DevStaSet, VrgSet, BmpSet, ScaleSet, ProgBarSet, MeterSet, MsgSet, BtnSet,
    CurveSet, RtcSet, MetrolSet, ValStGet
};

// What a double click on an object of a type does: the dialog it opens, the tool button
// whose hint captions it, what is prepared before it shows and done after it is freed.
struct TObjDlgRow {
    enum TAfter { NoAfter, ToolSet, RePaint };
    TKivObjType Type;
    TObjDlg Dlg;
    const char* Caption;     // tool button name; none keeps the dialog's own caption
    bool PickerFlags;        // the drive parameter picker is opened from the dialog
    TAfter After;
    bool PictureRead;        // no dialog: the main window's picture read command
};

// The dialogs each object type's own code provides. A dialog kind without a maker does
// every step of a double click but the dialog.
class TObjDlgMakers final {
public:
    TObjDlgMakers() = delete;

    // A new dialog for obj, owned by the caller, with owner as parent.
    using TMaker = std::function<std::unique_ptr<QDialog>(THmPage& owner, TKivObj& obj)>;
    static void Set(TObjDlg dlg, TMaker maker);
    static const TMaker* Get(TObjDlg dlg);
    static void Clear();

    // The row of a type; none for the types a double click opens nothing for.
    static const TObjDlgRow* Row(TKivObjType t);
    static const char* Name(TObjDlg dlg);
};
