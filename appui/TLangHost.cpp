#include "appui/TLangHost.h"
#include "platform/ui/UiSeams.h"

#include "appui/TLangFile.h"
#include "appui/TLangTable.h"
#include "appui/TMessageTable.h"
#include "appui/TMsgList.h"
#include "appui/TextFit.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QDebug>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace {
struct THost {
    QPointer<QWidget> MainWindow;
    const int* LangIndex = nullptr;
    TMsgList* MsgList = nullptr;
};
THost& Host()
{
    static THost host;
    return host;
}

// The toolkit's own texts (standard buttons of message boxes, the file, print and page
// set-up dialogs) in the language of langIndex; English unloads them.
void ApplyToolkitLanguage(int langIndex)
{
    // One translator at a time, kept while its language is in use; a language without the
    // toolkit's file is tried (and reported) once per switch.
    static std::unique_ptr<QTranslator> installed;
    static QString installedLocale;
    const QString locale = TLangTable::ToolkitLocale(langIndex);
    if (locale != installedLocale) {
        if (installed) {
            QCoreApplication::removeTranslator(installed.get());
            installed.reset();
        }
        installedLocale = locale;
        auto t = std::make_unique<QTranslator>();
        const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        if (!locale.isEmpty() && t->load(QStringLiteral("qtbase_") + locale, dir)) {
            QCoreApplication::installTranslator(t.get());
            installed = std::move(t);
        } else if (!locale.isEmpty()) {
            qWarning().noquote() << "No toolkit texts for" << locale << "in" << dir;
        }
    }
}

// The message table last loaded into the host's list. A window applying its language file
// reloads the table only when the language, the database file or the list itself changed
// since: the kept texts share the list's own while nobody edits it.
struct TLoadedTable {
    const TMsgList* List = nullptr;
    QString Path;
    int Lang = -1;
    QDateTime Stamp;
    qint64 Size = -1;
    QStringList Texts;

    bool Holds(const TMsgList* list, const QString& path, int lang, const QFileInfo& file) const
    {
        return list && list == List && lang == Lang && path == Path && !Texts.isEmpty()
            && list->Texts().isSharedWith(Texts) && file.size() == Size && file.lastModified() == Stamp;
    }
};
TLoadedTable& LoadedTable()
{
    static TLoadedTable loaded;
    return loaded;
}

bool LoadTable(bool always)
{
    // The toolkit's texts follow the messages' language.
    ApplyToolkitLanguage(TLangHost::LangIndex());
    TMsgList* list = TLangHost::MsgList();
    if (!list)
        return false;
    const QString path = TMessageTable::DefaultPath();
    const int lang = TLangHost::LangIndex();
    const QFileInfo file(path);
    TLoadedTable& loaded = LoadedTable();
    if (!always && loaded.Holds(list, path, lang, file))
        return true;
    loaded = {};
    QString error;
    if (TMessageTable::Load(path, lang, *list, &error)) {
        loaded = {list, path, lang, file.lastModified(), file.size(), list->Texts()};
        return true;
    }
    qWarning().noquote() << "Message table not loaded:" << error;
    return false;
}
}

void TLangHost::Set(QWidget* mainWindow, const int* langIndex, TMsgList* msgList)
{
    Host() = {mainWindow, langIndex, msgList};
    // The file choosers name the editor's file kinds in the user's language.
    UiSeams::SetFilterNames([](const QString& ext) {
        static const QHash<QString, int> kinds{{QStringLiteral("kve"), 854}, {QStringLiteral("txt"), 855},
                                               {QStringLiteral("xlsx"), 856}, {QStringLiteral("xls"), 856},
                                               {QStringLiteral("rcp"), 857}, {QStringLiteral("mrc"), 858},
                                               {QStringLiteral("bmp"), 853}};
        const int n = kinds.value(ext, -1);
        return n < 0 || !MsgList() || !MsgList()->Has(n) ? QString() : MsgList()->Text(n);
    });
}

void TLangHost::Clear(QWidget* mainWindow)
{
    if (Host().MainWindow == mainWindow || Host().MainWindow.isNull())
        Host() = {};
}

QWidget* TLangHost::MainWindow()
{
    return Host().MainWindow;
}

int TLangHost::LangIndex()
{
    return Host().MainWindow && Host().LangIndex ? *Host().LangIndex : 2;
}

TMsgList* TLangHost::MsgList()
{
    return Host().MainWindow ? Host().MsgList : nullptr;
}

QString TLangHost::Msg(int n)
{
    const TMsgList* list = MsgList();
    return list ? list->Text(n) : TMsgList::Placeholder(n);
}

void ApplyLanguageFile(QWidget* form, int langIndex)
{
    if (!form)
        return;
    form->setProperty("Tag", langIndex);
    const TLangFile file = TLangFile::ForIndex(langIndex);
    const bool applied = file.ApplyTo(form, TLangHost::MainWindow());
    TextFit::FitLists(form);
    UiSeams::FitTitle(form);
    if (!applied)
        return;  // without the file the texts stay, and so does the message table
    LoadTable(false);
}

void ApplyLanguageFileToPart(QWidget* form, QWidget* part)
{
    const QVariant lang = form ? form->property("Tag") : QVariant();
    if (!part || !lang.isValid())
        return;
    TLangFile::ForIndex(lang.toInt()).ApplyToPart(form, part);
    TextFit::FitLists(part);
}

bool LoadMessageTable()
{
    return LoadTable(true);
}

bool RefreshMessageTable()
{
    return LoadTable(false);
}
