#pragma once
#include <QDialog>

class QPushButton;
class QTableWidget;
class TDlgContext;
class TFrmGridTableLogic;

// The state table: a thin view over TFrmGridTableLogic. The caller sets the columns, their
// headings and widths on StrGridTable before showing it.
class TFrmGridTable final : public QDialog {
    Q_OBJECT
public:
    TFrmGridTable(QWidget* owner, TDlgContext& ctx, TFrmGridTableLogic& logic);

    void FormShow(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button1Click(QObject* Sender);
    void BtnReferClick(QObject* Sender);

    QTableWidget* StrGridTable = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* BtnRefer = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Push();
    void Pull();

    TDlgContext& FCtx;
    TFrmGridTableLogic& FLogic;
};
