#pragma once
#include "appui/TMsgList.h"
#include "platform/AppFolders.h"

#include <QFile>

// Every numbered message shows as its placeholder naming its number, also after a window's
// showing reloads the message table: while this lives, an unreadable table in the user
// folder stands in front of the program folder's.
class TPlaceholderMsgs final {
public:
    explicit TPlaceholderMsgs(TMsgList& list) : FPath(AppFolders::UserFile(QStringLiteral("Msg.db")))
    {
        QFile f(FPath);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write("no message table");
        list.clear();
    }
    ~TPlaceholderMsgs() { QFile::remove(FPath); }
    TPlaceholderMsgs(const TPlaceholderMsgs&) = delete;
    TPlaceholderMsgs& operator=(const TPlaceholderMsgs&) = delete;

private:
    QString FPath;
};
