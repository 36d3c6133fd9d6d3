#pragma once
#include "print/TPrnViewLogic.h"

#include <QDialog>
#include <QImage>

class QLabel;
class QLineEdit;
class QPagedPaintDevice;
class QPushButton;
class TPrnSet;
class TUpDown;

// The print preview: one sheet at a time drawn into a fixed-size image shown centred, the
// buttons to page through the sheets, print them or close.
class TPrnView final : public QDialog {
    Q_OBJECT
public:
    TPrnView(TPrnSet* owner, TPrintEnv env, TPrnSettings set, QPagedPaintDevice& printer);
    ~TPrnView() override;

    TPrnViewLogic& Logic() { return FLogic; }
    const QImage& Sheet() const { return FSheet; }

    QLabel* PreImg = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* PrePgBtn = nullptr;
    QPushButton* NextPgBtn = nullptr;
    QPushButton* PrnBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QLineEdit* FromTxt = nullptr;
    QLineEdit* ToTxt = nullptr;
    QLineEdit* CopyTxt = nullptr;
    TUpDown* CopyUD = nullptr;

    void FormShow();
    // The preview geometry, the page count and the current sheet drawn.
    void FormActivate();
    void NextPgBtnClick();
    void PrePgBtnClick();
    void UpdateNavButtons();
    void PrnBtnClick();
    void CancelBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void DrawSheet();
    void EnableButtons(bool on);

    TPrnSet* FOwner;
    QPagedPaintDevice& FPrinter;
    TPrnViewLogic FLogic;
    QImage FSheet;
};

// The preview while it is open.
extern TPrnView* PrnView;
