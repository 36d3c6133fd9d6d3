#pragma once
#include <QString>
#include <QUrl>
#include <functional>

// Opens documents and web pages with the desktop's default application. Tests set a hook
// instead, which gets the address and says whether it was opened.
class TDocOpener final {
public:
    using THook = std::function<bool(const QUrl&)>;
    static void SetHook(THook hook);
    // A file that no program of the desktop opens is named in a message.
    static bool Open(const QUrl& url);
    static QString CannotOpenText(const QString& path);

    // Opens a document of the program folder; shows "File not found!" when it is absent.
    static bool OpenInstalled(const QString& fileName);
    // The path of a document of the program folder, whatever the case of its name; empty
    // after "File not found!" when it is absent.
    static QString FindInstalled(const QString& fileName);

    static QString HelpFile(int langIndex);       // "KivEditor160_TC.chm" ...
    static QString ChangeLogFile(int langIndex);  // "KivEditor160_change_TC.pdf" ...
};
