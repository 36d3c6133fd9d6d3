#include "appui/TLangHost.h"

#include "appui/TLangFile.h"
#include "appui/TMessageTable.h"
#include "appui/TMsgList.h"

#include <QDebug>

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
}

void TLangHost::Set(QWidget* mainWindow, const int* langIndex, TMsgList* msgList)
{
    Host() = {mainWindow, langIndex, msgList};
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
    if (!file.ApplyTo(form, TLangHost::MainWindow()))
        return;  // without the file the texts stay, and so does the message table
    LoadMessageTable();
}

bool LoadMessageTable()
{
    TMsgList* list = TLangHost::MsgList();
    if (!list)
        return false;
    QString error;
    if (TMessageTable::Load(TMessageTable::DefaultPath(), TLangHost::LangIndex(), *list, &error))
        return true;
    qWarning().noquote() << "Message table not loaded:" << error;
    return false;
}
