#pragma once
#include <QFont>
#include <QMessageBox>
#include <QString>
#include <functional>
#include <optional>

class QAbstractFileIconProvider;
class QDialog;
class QFileInfo;
class QWidget;

// The editor's only ways to ask the user something. Each has a hook so tests answer
// without a modal loop; with no hook set the real dialog runs.
namespace UiSeams {

inline constexpr const char* MsgCaption = "Vornix KivEditor";

struct TMsgBoxCall {
    QString Text;
    QString Caption;
    QMessageBox::StandardButtons Buttons;
    QMessageBox::Icon Icon;
};
using TMsgBoxHook = std::function<QMessageBox::StandardButton(const TMsgBoxCall&)>;
void SetMsgBoxHook(TMsgBoxHook hook);

// A message box captioned "Vornix KivEditor" with the question icon.
QMessageBox::StandardButton MessageBox(const QString& text,
                                       QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                       QMessageBox::Icon icon = QMessageBox::Question,
                                       const QString& caption = QString::fromLatin1(MsgCaption));

// The width a window needs for its title bar to show title whole: the text in the bold
// title font and room for the frame's icon and buttons.
int TitleWidth(const QString& title);
// A window made at least as wide as its title bar needs, within the screen.
void FitTitle(QWidget* window);
// A window not shown yet whose title is measured against its contents' minimum is fitted
// when it shows, where it is laid out anyway (the default); off, at once, as a shown window
// is (tests compare the two).
void SetTitleFitAtShow(bool atShow);

// Modal dialogs: the hook gets the dialog, may set its widgets and returns the result
// that exec() would have returned.
using TExecHook = std::function<int(QDialog&)>;
void SetExecHook(TExecHook hook);
int ExecDialog(QDialog& dialog);
// A dialog or box shown through the seams takes the size its own show handling asks for
// before the window system maps it (the default); off, after, as the layout's posted request
// gets to it (tests compare the two).
void SetSettlesAtShow(bool atShow);

// File choosers: the hook returns the chosen path or an empty text for "cancel".
struct TFileCall {
    bool Save = false;
    QString Caption;
    QString Dir;
    QString Filter;
    QString DefaultSuffix;  // added to a typed name without one; empty: none
};
using TFileHook = std::function<QString(const TFileCall&)>;
void SetFileHook(TFileHook hook);
QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                        const QString& filter, const QString& defaultSuffix = {});
QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                        const QString& filter, const QString& defaultSuffix = {});

// The names of the file kinds in the choosers' filters, by extension (lower case, without
// the dot), in the user's language; an empty name keeps the filter's own. Not a test hook:
// the language set-up gives it once.
using TFilterNames = std::function<QString(const QString& ext)>;
void SetFilterNames(TFilterNames names);
// A chooser's filter ("Name (*.ext);;...") with each kind named one way, as SetFilterNames
// gives it: "Name (*.ext)".
QString NamedFilter(const QString& filter);

// The kind a chooser's list shows for a file: the filter's name of its extension, else
// the system's name of that extension. Taken from the name alone: a file is never opened
// to tell its kind (some, such as a system's message log, never end).
QString FileKindName(const QFileInfo& info);
// The kinds and icons of every file list and file-name completer of the editor, toolkit
// dialogs' included: taken from names alone, as FileKindName. One for the process.
QAbstractFileIconProvider* NameIcons();

// Font choosers: the hook gets the font the dialog starts with and returns the chosen one,
// or none for "cancel".
using TFontHook = std::function<std::optional<QFont>(const QFont& initial)>;
void SetFontHook(TFontHook hook);
std::optional<QFont> GetFont(QWidget* parent, const QFont& initial);

// The font dialog on an object's font, run through ExecDialog: it opens on the font's own
// face, style and size, and OK with nothing changed answers with that font as it was.
// None for "cancel".
std::optional<QFont> PickObjFont(QWidget* parent, const QFont& own, const QString& name = {});

// Clears every hook (test fixtures).
void ResetHooks();

}
