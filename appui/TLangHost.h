#pragma once
#include <QPointer>
#include <QWidget>

class TMsgList;

// Where the forms find the main window's language state: the window whose font the language
// file sets, its language index and its message list. The main window registers itself
// when it is built; without one the forms use English and no message list.
class TLangHost final {
public:
    static void Set(QWidget* mainWindow, const int* langIndex, TMsgList* msgList);
    static void Clear(QWidget* mainWindow);  // when that main window goes away

    static QWidget* MainWindow();
    static int LangIndex();          // 2 (English) without a main window
    static TMsgList* MsgList();      // null without a main window
    static QString Msg(int n);       // message n of the current language, or its placeholder
};

// Applies the language file of langIndex to a form (caption, font, component texts) and
// reloads the message table when its language, its file or the list changed since the last
// load. Every form calls it as it shows, with LangIndex().
void ApplyLanguageFile(QWidget* form, int langIndex);
// A part of a form made after the form took its texts takes the texts of the form's
// language, as it would have with the form; the rest of the form stays as it stands. A
// form that has taken no language yet leaves the part as it is.
void ApplyLanguageFileToPart(QWidget* form, QWidget* part);
// Fills the main window's message list from the message database in its current language,
// always reading the database.
// An unreadable database leaves the list empty: every message then shows its placeholder.
bool LoadMessageTable();
// The same only when the language, the database file or the list changed since the last
// load; else the list stays as it is.
bool RefreshMessageTable();
