#include "pages/TFontNameCheck.h"

#include "KivObj/TKivObj.h"
#include "KivObj/TPanelFont.h"
#include "pages/TPageHost.h"
#include "platform/FontDb.h"

#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QStringList>

namespace {
bool Search(const QString& name)
{
    // The panel fonts' faces count as installed: their objects are drawn from the editor's
    // own glyphs, and a name replaced here would change how they look once written.
    const QStringList faces = QFontDatabase::families() + TPanelFont::Families();
    for (qsizetype len = name.size(); len > 0; --len) {
        const QString part = name.left(len);
        for (const QString& f : faces)
            if (f.compare(part, Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}

// The answers for the names asked about, until the font database changes. Every record with
// a text asks, and a project uses few names.
struct TAnswers {
    QMutex Lock;
    quint64 Generation = 0;
    QHash<QString, bool> Installed;
};
TAnswers& Answers()
{
    static TAnswers answers;
    return answers;
}
constexpr qsizetype AnswerLimit = 1024;
}

bool TFontNameCheck::Installed(const QString& name)
{
    TAnswers& a = Answers();
    const quint64 gen = FontDb::Generation();
    {
        const QMutexLocker hold(&a.Lock);
        if (a.Generation != gen) {
            a.Installed.clear();
            a.Generation = gen;
        }
        if (const auto it = a.Installed.constFind(name); it != a.Installed.cend())
            return *it;
    }
    const bool yes = Search(name);
    const QMutexLocker hold(&a.Lock);
    if (a.Generation == gen) {
        if (a.Installed.size() >= AnswerLimit)
            a.Installed.clear();
        a.Installed.insert(name, yes);
    }
    return yes;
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
    // An installed face is kept whatever the project: the project's settings are gathered
    // only for a face that may be replaced.
    if (Installed(obj.ObjFont.family()))
        return false;
    const TPageEnv env = host->Env();
    return Apply(obj, env.PrjVersion, env.MainFont);
}
