#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <functional>
#include <utility>
#include <vector>

class TVhm;

// The makers of the project settings dialogs that open on the main window's records or
// the active page's: system responses and power-on setting, write devices.
void RegisterSettingsMakers(TVhm& vhm);
// The drive parameter picker of the QuickKey tool button, and what a new link's OK does on
// the active page; the project's default port and station follow the picker's OK.
void RegisterQuickKeyMakers(TVhm& vhm);

class QAction;
// A settings item shows whether its setting is there: checked and without its picture, or
// unchecked with it.
void ShowPresent(QAction* item, bool present);

// What a settings dialog runs after a change for the active page's object limit; nothing
// without an active page.
std::function<void()> ActivePageObjCheck();

class THmPage;
// The keys the page's buttons (13) and numeric inputs (20, 23) are bound to (255: none).
std::vector<quint8*> PageBoundKeys(THmPage& page);

class QWidget;
// The default PLC port and station dialog over the open project; its modal result.
int ExecSelCom(TVhm& vhm, QWidget* owner);

// The page block rewrites of the settings commands, over PlcBlockRecs' walk: what a damaged
// length leaves unread stays as it was.
namespace SettingsBlocks {
// Without page-change conditions (tag 1000).
QByteArray WithoutPgJumps(const QByteArray& block);
// The first data byte of every hide-flag record (tag 1003) cleared.
QByteArray ClearHideFlags(const QByteArray& block);
// Function keys of the pair dropped (tag 1001, key at byte 33); buttons and numeric
// inputs (13, 20, 23) bound to one of them unbound (key byte 43 set to 255).
QByteArray WithoutUpDownKeys(const QByteArray& block, std::pair<int, int> keys);
}

namespace KivMapConvert {
struct TPlan;
}
class QString;
// The panel model conversion dialog's maker over the open project.
void RegisterKivMapMaker(TVhm& vhm);
// Converts the open project to the plan's model, saves it under its new name and ends the
// editor, which starts again with the new file. False, with the project, its windows and
// its files as they were, when the user declines or a step fails.
bool ConvertPrjModel(TVhm& vhm, const KivMapConvert::TPlan& plan);
// Starts the editor with a project file; false when it could not be started.
extern std::function<bool(const QString& file)> KivMapStartEditor;

// The system keys the System menu's function-key mark looks at, by panel model.
int SettingsKeyCount(int panelModel);
