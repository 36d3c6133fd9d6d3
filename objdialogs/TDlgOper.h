#pragma once
#include "appui/TCtlBinder.h"
#include "objdialogs/TFormShowDlg.h"

#include <array>

class QLabel;
class QScrollArea;
class QMenu;
class QPushButton;
class QToolButton;
class TDlgContext;
class TDlgOperLogic;

// The operation chain dialog: a thin view over TDlgOperLogic. Each row's operator button
// drops the operator menu; the operand button opens the address picker for the row.
class TDlgOper final : public TFormShowDlg {
    Q_OBJECT
public:
    TDlgOper(QWidget* owner, TDlgContext& ctx, TDlgOperLogic& logic);

    void FormShow(QObject* Sender) override;
    void tbop0MouseDown(int row);
    void MmoAddClick(int tag);
    void mmClrClick(QObject* Sender);
    void BtnDev0Click(int row);
    void BtnClr0Click(int row);
    void BtnOkClick(QObject* Sender);
    void BtnCancelClick(QObject* Sender);

    QLabel* LabOperation = nullptr;
    QLabel* stList = nullptr;
    QScrollArea* stListScroll = nullptr;  // holds stList: a long chain scrolls
    std::array<QToolButton*, 4> tbop{};
    std::array<QLabel*, 4> stOpr{};
    std::array<QLabel*, 4> stOP{};
    std::array<QPushButton*, 4> BtnDev{};
    std::array<QPushButton*, 4> BtnClr{};
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;
    QMenu* pmop = nullptr;
    QMenu* mmoMath = nullptr;
    QMenu* mmoLogic = nullptr;

private:
    void Push();
    // The press of a row's operator button: the row pending, then its menu.
    void DropMenu(int row);

    TDlgContext& FCtx;
    TDlgOperLogic& FLogic;
};
