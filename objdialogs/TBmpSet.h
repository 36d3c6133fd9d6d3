#pragma once
#include "objdialogs/TBmpSetLogic.h"
#include "objdialogs/TStateDlgView.h"
#include "platform/ui/TFileDlg.h"

class TKivObj;

// The picture and lamp dialog: a thin view over TBmpSetLogic.
class TBmpSet : public TStateDlgView {
    Q_OBJECT
public:
    // obj must be an animated picture or a lamp.
    TBmpSet(QWidget* owner, TDlgContext& ctx, TKivObj& obj);

    void BmpRdBtnClick(QObject* Sender);

    TBmpSetLogic& Logic() { return FLogic; }

    QGroupBox* gbPic = nullptr;
    QLabel *LabPic = nullptr, *PanelPic = nullptr;
    QPushButton *BmpRdBtn = nullptr, *BtnBmpClear = nullptr;
    TFileDlg BmpDlg{TFileDlg::Open, QString(), QStringLiteral("Bitmaps (*.bmp)|*.bmp")};

protected:
    void Push() override;

private:
    TBmpSetLogic FLogic;
};
