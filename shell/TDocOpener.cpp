#include "shell/TDocOpener.h"

#include "appui/TLangTable.h"
#include "platform/AppFolders.h"
#include "platform/ui/UiSeams.h"

#include <QDesktopServices>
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
    if (Hook())
        return Hook()(url);
    return QDesktopServices::openUrl(url);
}

QString TDocOpener::FindInstalled(const QString& fileName)
{
    const QString found = AppFolders::FindNoCase(AppFolders::AppDir(), fileName);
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
