/*
 * Hands addresses to the desktop, or to a hook set in its place, and reports local files that
 * could not be opened. OpenInstalled runs FindInstalled first and Open only on a path that was
 * found, so one failure gives one message. The help and change-log functions only build names from
 * the language suffix; they don't check that the file exists.
 */
#include "shell/TDocOpener.h"

#include "appui/ShowMsg.h"
#include "appui/TLangTable.h"
#include "platform/AppFolders.h"
#include "platform/ui/UiSeams.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace {
TDocOpener::THook& Hook()
{
    static TDocOpener::THook hook;
    return hook;
}
}

void TDocOpener::SetHook(THook hook)
{
    Hook() = std::move(hook);
}

bool TDocOpener::Open(const QUrl& url)
{
    // An empty hook selects the desktop, so SetHook with an empty function restores normal
    // opening.
    const bool opened = Hook() ? Hook()(url) : QDesktopServices::openUrl(url);
    // Without a program for it the desktop only tells the error output: the user is told
    // where the file is.
    if (!opened && url.isLocalFile())
        UiSeams::MessageBox(CannotOpenText(url.toLocalFile()));
    return opened;
}

QString TDocOpener::CannotOpenText(const QString& path)
{
    return MsgText(859).arg(ShownPath(QFileInfo(path).absoluteFilePath()));
}

QString TDocOpener::FindInstalled(const QString& fileName)
{
    const QString found = AppFolders::FindNoCase(AppFolders::AppDir(), fileName);
    // A folder of that name counts as absent too.
    if (found.isEmpty() || !QFileInfo(found).isFile()) {
        UiSeams::MessageBox(QStringLiteral("File not found!"));
        return {};
    }
    return found;
}

bool TDocOpener::OpenInstalled(const QString& fileName)
{
    const QString found = FindInstalled(fileName);
    return !found.isEmpty() && Open(QUrl::fromLocalFile(found));
}

QString TDocOpener::HelpFile(int langIndex)
{
    return QStringLiteral("KivEditor160_%1.chm").arg(TLangTable::HelpSuffix(langIndex));
}

QString TDocOpener::ChangeLogFile(int langIndex)
{
    return QStringLiteral("KivEditor160_change_%1.pdf").arg(TLangTable::HelpSuffix(langIndex));
}
