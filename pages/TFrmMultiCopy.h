#pragma once
#include "KivObj/TKivObj.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class TDeviceInfo;
class THmPage;
class TUpDown;

// Copies of the one selected object in a grid of columns and rows, each copy's device
// addresses counted on from the source's.
class TMultiCopy final {
public:
    TMultiCopy() = delete;

    struct TSet {
        int H = 2, V = 2;        // columns and rows, the source's included
        int GapH = 2, GapV = 2;  // panel pixels between copies
        bool Addr = true;        // count the addresses up
        int Order = 0;           // 0 along the rows, 1 down the columns
    };

    // How many addresses copy (i, j) lies beyond the source.
    static int AddrStep(int i, int j, int H, int V, int order);
    // Whether a type's copies count their addresses by default (texts, pictures, scales
    // and units of measure have none).
    static bool CountsAddr(TKivObjType t);
    // Advances the object's set device references by n addresses each.
    static void StepObjAddr(TKivObj& obj, int n, const TDeviceInfo& dev);
    // Lays the copies out on the page from its one selected object; returns the copies
    // made. The page's paste refuses past the object limit or a full image: the copies
    // stop there.
    static int Run(THmPage& page, const TSet& s);
};

// The multiple-copy dialog; OK lays the copies out on the page that opened it.
class TFrmMultiCopy final : public QDialog {
    Q_OBJECT
public:
    explicit TFrmMultiCopy(THmPage* page);
    ~TFrmMultiCopy() override;

    QCheckBox* ChkboxHdir = nullptr;
    QLineEdit* EditH = nullptr;
    TUpDown* UD_DirH = nullptr;
    QCheckBox* ChkboxVdir = nullptr;
    QLineEdit* EditV = nullptr;
    TUpDown* UD_DirV = nullptr;
    QLineEdit* EdtDisH = nullptr;
    TUpDown* UD_DisH = nullptr;
    QLineEdit* EdtDisV = nullptr;
    TUpDown* UD_DisV = nullptr;
    QCheckBox* ChkBoxInsAddr = nullptr;
    QGroupBox* RdoGpInsAddr = nullptr;
    QRadioButton* RdoHorz = nullptr;
    QRadioButton* RdoVert = nullptr;

    void FormShow(QObject* Sender);
    void ChkboxHdirClick(QObject* Sender);
    void ChkboxVdirClick(QObject* Sender);
    void ChkBoxInsAddrClick(QObject* Sender);
    void BtnOKClick(QObject* Sender);
    void BtnCancelClick(QObject* Sender);
    // What the controls ask for; a cleared direction is one column or row.
    TMultiCopy::TSet Settings() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    THmPage* FPage;
};

// The multiple-copy dialog while it is open; a paste made then is one of its copies.
extern TFrmMultiCopy* FrmMultiCopy;
