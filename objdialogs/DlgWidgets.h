#pragma once
#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QImage;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;
class TCtlBinder;
class TDevRefLogic;
class TDlgContext;
class TDlgOperLogic;
class TFrmGridTableLogic;
struct TDlgMsg;

// Widgets of the setting dialogs, named as designed; their texts come from the language
// file when the dialog is shown.
namespace DlgWidgets {
QLabel* Label(QWidget* parent, const char* name);
// The dialogs' labels take the size hints kept for their text (on), or measure their text
// anew as a plain label does (off: the tests' reference).
void KeepLabelHints(bool on);
// The dialogs' push buttons, check boxes and radio buttons take the size hints kept for
// their text (on), or measure their text anew as the toolkit's do (off: the tests' reference).
void KeepButtonHints(bool on);
// The dialogs' lists keep their measure of their entries when they first show (on), or
// forget it and have their window laid out again as the toolkit's lists do (off: the tests'
// reference).
void KeepListMeasureAtShow(bool on);
QComboBox* Box(QWidget* parent, const char* name, int count);
QLineEdit* Edit(QWidget* parent, const char* name);
QPushButton* Button(QWidget* parent, const char* name, const char* text = "");
QCheckBox* Check(QWidget* parent, const char* name);
QRadioButton* RadioButton(QWidget* parent, const char* name);
// A group box that leaves out the toolkit's per-event work where nothing reads it.
QGroupBox* GroupBox(QWidget* parent, const char* name);
// The group boxes above pass their making, showing and layout events straight on (on), or
// through the toolkit's own group box handling (off: the tests' reference).
void LeanGroupEvents(bool on);
// A radio group: a group box of count radio buttons, its index the checked one.
QGroupBox* RadioGroup(QWidget* parent, const char* name, int count);

// A group box holding an address edit and its reference button "...".
QGroupBox* AddrGroup(QWidget* parent, const char* name, QLineEdit*& edit, const char* editName, QPushButton*& ref,
                     const char* refName);
// Radio buttons in a row, left-aligned.
QWidget* RadioRow(QWidget* parent, std::initializer_list<std::pair<QRadioButton**, const char*>> radios);
// The selection modes of a multi-state dialog in a row: "Bit_Rdo", "Val_Rdo", "Lsb_Rdo".
QWidget* ModeRow(QWidget* parent, QRadioButton*& bit, QRadioButton*& val, QRadioButton*& lsb);
// The state count: the edit "RgNum_Txt" and its up-down "RgNum_UD", a pair of arrow
// buttons "RgNum_Up" and "RgNum_Dn".
QWidget* CountRow(QWidget* parent, QLineEdit*& edit, QWidget*& upDown, QToolButton*& up, QToolButton*& down);
// Label and control pairs, one per row of a grid, from its first free row.
void AddRows(QGridLayout* grid, std::initializer_list<std::pair<QWidget*, QWidget*>> rows);
// The OK and Cancel buttons at the right of a row; OK is the default button.
QHBoxLayout* OkCancelRow(QWidget* parent, QPushButton*& ok, const char* okName, QPushButton*& cancel,
                         const char* cancelName);

// A state's picture: the group "gbPic" with the caption "LabPic" above the preview panel
// "PanelPic" and the buttons "BmpRdBtn" (read) and "BtnBmpClear" (clear) below it.
QGroupBox* PictureGroup(QWidget* parent, QLabel*& labPic, QLabel*& panelPic, QPushButton*& read,
                        QPushButton*& clear);
// The preview panel shows the picture, or the text when there is none.
void ShowPicture(QLabel* panelPic, const QImage& img, const QString& noneText);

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
// A reference button press: the widgets' values to the logic, the address picker preset
// from it, its answer taken back only after its OK, the logic's state back to the widgets
// (by push when given, else by the binder).
void PickAddress(QWidget* owner, const TDlgContext& ctx, const TCtlBinder& binder,
                 const std::function<void(TDevRefLogic&)>& preset, const std::function<void(const TDevRefLogic&)>& take,
                 const std::function<void()>& push = {});
// The state table over a logic the caller preset, captioned by the tool button's hint
// (the table adds its own caption): columns 1.. take these headings and widths; the grid
// is as wide as its columns and as high as its rows, at most 450 pixels, plus a margin.
// The caller reads the logic back (its Accepted).
struct TTableCol {
    QString Heading;
    int Width;
};
void RunStateTable(TDlgContext& ctx, TFrmGridTableLogic& g, const QString& caption,
                   std::initializer_list<TTableCol> cols);
// The operation chain dialog over a logic the caller preset: true after its OK.
bool RunDlgOper(QWidget* owner, TDlgContext& ctx, TDlgOperLogic& chain);
}
