#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The project settings dialogs that page and main window commands open, by their designed
// class names.
enum class TSetDlg {
    FunKeySet, SysSet, PgJump, PLCValAddrSet, DlgMarco,
    // Main window commands whose dialogs come from their own parts.
    ParaSet, Rcp, KivMap, KivSet, ShowPagePropDlg, BtnLab, QuickKeySet
};

// What the opener prepares before the dialog shows.
struct TSetDlgArgs {
    int SysSetScope = 0;        // 0 the active page's records, 1 the project's
    int RespIndex = 0;          // SysSet: 0 alarm buzzer, 1 alarm lamp
    QString Caption;            // empty keeps the dialog's own caption
    bool HideTimeGroup = false; // SysSet: the time group GB_TimeSet hidden
    QStringList MacroLines;     // DlgMarco: the text of lines 0-49
    bool FromToolBar = false;   // QuickKeySet: opened from the tool bar, not an object dialog
    int RecCode = 0;            // PLCValAddrSet: 1004 the clock device, else the page-number device
};

// The dialogs the settings folders provide. A dialog without a maker does every step of
// its command but the dialog.
class TSetDlgMakers final {
public:
    TSetDlgMakers() = delete;

    using TMaker = std::function<std::unique_ptr<QDialog>(QWidget* owner, const TSetDlgArgs& args)>;
    static void Set(TSetDlg dlg, TMaker maker);
    static const TMaker* Get(TSetDlg dlg);
    static void Clear();
    // Makes the dialog, shows it modally and frees it; QDialog::Rejected without a maker.
    static int Exec(TSetDlg dlg, QWidget* owner, const TSetDlgArgs& args);
};
