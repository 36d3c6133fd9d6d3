#include "pages/TFontNameCheck.h"

#include "KivObj/TKivObj.h"
#include "pages/TPageHost.h"

#include <QFontDatabase>
#include <QStringList>

bool TFontNameCheck::Installed(const QString& name)
{
    const QStringList faces = QFontDatabase::families();
    for (qsizetype len = name.size(); len > 0; --len) {
        const QString part = name.left(len);
        for (const QString& f : faces)
            if (f.compare(part, Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}

bool TFontNameCheck::Apply(TKivObj& obj, int prjVersion, const QFont& mainFont)
{
    if (prjVersion < 105 || Installed(obj.ObjFont.family()))
        return false;
    if (obj.ObjFont.pointSize() <= 0) {
        obj.ObjFont = mainFont;
    } else {
        obj.ObjFont.setFamily(mainFont.family());
    }
    return true;
}

bool TFontNameCheck::Apply(TKivObj& obj)
{
    const TPageHost* host = TPageHost::Current();
    if (!host)
        return false;
    const TPageEnv env = host->Env();
    return Apply(obj, env.PrjVersion, env.MainFont);
}
