#pragma once
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TDevRefLogic;
class TDlgContext;
class TDlgOperLogic;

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

// A message box with a logic's message text.
void ShowText(const QString& text);
// The numeric display's float question.
bool AskFloat(const TDlgContext& ctx);
// The address picker over a logic the caller preset: true after its OK.
bool RunDevRef(QWidget* owner, TDevRefLogic& picker);
// The operation chain dialog over a logic the caller preset: true after its OK.
bool RunDlgOper(QWidget* owner, TDlgContext& ctx, TDlgOperLogic& chain);
}
