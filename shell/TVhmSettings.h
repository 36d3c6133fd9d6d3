#pragma once
class TVhm;

// The makers of the project settings dialogs that open on the main window's records or
// the active page's: system responses and power-on setting, write devices.
void RegisterSettingsMakers(TVhm& vhm);

class QAction;
// A settings item shows whether its setting is there: checked and without its picture, or
// unchecked with it.
void ShowPresent(QAction* item, bool present);

class QWidget;
// The default PLC port and station dialog over the open project; its modal result.
int ExecSelCom(TVhm& vhm, QWidget* owner);
