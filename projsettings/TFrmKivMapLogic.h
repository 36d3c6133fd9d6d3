#pragma once
#include "KivObj/TPropGrid.h"
#include "appui/TCtlState.h"
#include "projsettings/TKivMapConvert.h"

#include <QString>
#include <QStringList>
#include <functional>

class TPropComboTxt;

// What the model conversion dialog reads of the main window and hands it.
struct TKivMapEnv {
    int PanelModel = 0;
    int PlcType = 0;
    bool EnableUD = false;       // the up/down keys may take a function
    std::function<QString(int)> Msg;
    // The path of a data file of the program folder ("HMI/MachineList_39.hmi").
    std::function<QString(const QString&)> DataFile;
    // A message box with the editor's caption.
    std::function<void(const QString&)> ShowText;
    // Converts, saves and hands the project on; false when it was refused or failed, and
    // then the project, its windows and its files are as they were.
    std::function<bool(const KivMapConvert::TPlan&)> Convert;
    // The objects of the project bound to a source key, as the user knows them.
    std::function<QStringList(int key)> BoundTo;
    // A panel model's name as the rest of the editor shows it (new project, status bar);
    // the conversion's own model name where it gives none.
    std::function<QString(int panelModel)> ModelTitle;
};

// The model conversion dialog: the target models the project's driver may go to, and for
// every function key of the current model the key position of the target that takes it
// over, one choice row per key in the grid StrGridKivMap. The machine lists are read into
// a device model of the dialog's own, so the project's lists stay.
class TFrmKivMapLogic final {
public:
    explicit TFrmKivMapLogic(TKivMapEnv env);

    TCtlState CB_KivType;        // Items: the target model names; Index: the chosen one
    TCtlState Label1;            // Text: the keys the up/down keys of the target drop
    TPropGrid StrGridKivMap;     // one TPropComboTxt per source key
    QList<int> Notices;          // messages shown, in order
    TCtlList Controls();

    void FormShow();
    void CB_KivTypeChange();
    void FillKeyGrid();
    // A list entry chosen for a row (the drop-down's pick).
    void SetChoice(int row, int index);
    // Rows moved onto the up/down keys go back to their own positions, with message 122.
    void CheckKeyRules();
    // Checks and converts; false (the dialog stays) after a refusal or a failed conversion.
    bool BtnOKClick();

    // The chosen target's panel model; -1 while none is chosen.
    int TargetModel() const;
    int RowCount() const { return KivMapConvert::SourceKeyCount(FEnv.PanelModel); }
    TPropComboTxt* RowItem(int row) const;
    int Choice(int row) const;
    // The plan of the rows as they stand ("NULL" entries drop their keys).
    KivMapConvert::TPlan Plan() const;

    // The target list of a source model and project driver, read from the machine lists.
    QStringList TargetList() const;
    // The choice list of a row: the target family's key names, "NULL" entries after them.
    QStringList ChoiceList() const;
    // The key names of a target, without the "NULL" entries.
    int NameCount() const;
    // Rows whose own position is one of the target's up/down keys (the source's own up/down
    // keys aside): they start on "NULL", so that the grid as shown converts.
    QList<int> UpDownRows() const;

    static constexpr int MsgUpDown = 122;
    // OK refused: a row left on the target's up or down key (its key, the position).
    static constexpr int MsgUpDownRow = 852;
    static constexpr int MsgNoTarget = 792;
    static constexpr int MsgUpDownDropped = 796;
    static constexpr int MsgBoundDropped = 797;
    // OK refused: two keys chosen for one position (both keys, the position).
    static constexpr int MsgSharedTarget = 1001;

private:
    // The name the target list shows for a panel model.
    QString Title(int panelModel) const;
    QString M(int n) const;
    void Box(const QString& text, int msgNo);
    bool DriverIn(const char* list) const;
    void SetRow(int row, int pos);
    void ShowDropped();
    QStringList Names(int from, int count, int skip = -1) const;
    TKivMapEnv FEnv;
};
