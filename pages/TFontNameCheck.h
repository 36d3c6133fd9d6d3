#pragma once
#include <QFont>
#include <QString>

class TKivObj;

// The check a text-bearing record makes of its object's face name before storing it: a
// name that is not an installed face, not even cut short from its end, is replaced by the
// main window's face, so that a page never names a font the desktop cannot draw.
class TFontNameCheck final {
public:
    TFontNameCheck() = delete;

    // The name or a leading part of it is an installed face (case does not matter).
    static bool Installed(const QString& name);
    // Applies the check for a project of format prjVersion (105 on) with main-window font
    // mainFont; answers whether the object's font was changed.
    static bool Apply(TKivObj& obj, int prjVersion, const QFont& mainFont);
    // The same with the open project's settings; nothing without an open project.
    static bool Apply(TKivObj& obj);
};
