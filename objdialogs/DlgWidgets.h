#pragma once
#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TCtlBinder;
class TDevRefLogic;
class TDlgContext;
class TDlgOperLogic;
struct TDlgMsg;

// Widgets of the setting dialogs, named as designed; their texts come from the language
// file when the dialog is shown.
namespace DlgWidgets {
QLabel* Label(QWidget* parent, const char* name);
QComboBox* Box(QWidget* parent, const char* name, int count);
QLineEdit* Edit(QWidget* parent, const char* name);
QPushButton* Button(QWidget* parent, const char* name, const char* text = "");
QCheckBox* Check(QWidget* parent, const char* name);
// A radio group: a group box of count radio buttons, its index the checked one.
QGroupBox* RadioGroup(QWidget* parent, const char* name, int count);

// A group box holding an address edit and its reference button "...".
QGroupBox* AddrGroup(QWidget* parent, const char* name, QLineEdit*& edit, const char* editName, QPushButton*& ref,
                     const char* refName);
// Label and control pairs, one per row of a grid, from its first free row.
void AddRows(QGridLayout* grid, std::initializer_list<std::pair<QWidget*, QWidget*>> rows);
// The OK and Cancel buttons at the right of a row; OK is the default button.
QHBoxLayout* OkCancelRow(QWidget* parent, QPushButton*& ok, const char* okName, QPushButton*& cancel,
                         const char* cancelName);

// The lamp pictures as the icons of a picture list's items (item i shows picture i).
void LampIcons(QComboBox* box);

// A message box with a logic's message text.
void ShowText(const QString& text);
// An OK press: the widgets' values to the logic, its checks and write-back, its state back
// to the widgets; the first failing message shown. True when the dialog may close.
bool RunOk(const TCtlBinder& binder, const std::function<TDlgMsg()>& ok);
// The numeric display's float question.
bool AskFloat(const TDlgContext& ctx);
// The address picker over a logic the caller preset: true after its OK.
bool RunDevRef(QWidget* owner, TDevRefLogic& picker);
// The operation chain dialog over a logic the caller preset: true after its OK.
bool RunDlgOper(QWidget* owner, TDlgContext& ctx, TDlgOperLogic& chain);
}
