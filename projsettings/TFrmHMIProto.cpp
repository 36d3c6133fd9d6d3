/*
 * Builds the tabbed dialog for the serial port settings and passes data between its combo boxes
 * and the logic object. The first show fills the logic's lists from the line bytes, pushes them
 * into the boxes and hides the ports the panel lacks. OK pulls the boxes back before the logic
 * writes the bytes; Cancel skips both steps, so the bytes stay as they were.
 */
#include "projsettings/TFrmHMIProto.h"

#include "appui/TLangHost.h"
#include "objdialogs/DlgWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace DlgWidgets;

namespace {
// Must match the names in the logic's Controls(), row for row, since FBinder pairs the boxes with
// that list.
const char* const Boxes[TFrmHMIProtoLogic::Ports][4] = {
    {"BaudRate232_Box", "DataBit232_Box", "Check232_Box", "StopBit232_Box"},
    {"BaudRate485_Box", "DataBit485_Box", "Check485_Box", "StopBit485_Box"},
    {"BaudRateCOM3_Box", "DataBitCOM3_Box", "CheckCOM3_Box", "StopBitCOM3_Box"},
};
// Items per box: baud, data bits, parity, stop bits. The logic's constructor sets the same counts.
const int Counts[4] = {6, 2, 3, 2};
}

TFrmHMIProto::TFrmHMIProto(QWidget* owner, TFrmHMIProtoLogic::TEnv env) : QDialog(owner), FLogic(std::move(env))
{
    setObjectName(QStringLiteral("FrmHMIProto"));
    auto* top = new QVBoxLayout(this);
    PCCom = new QTabWidget(this);
    PCCom->setObjectName(QStringLiteral("PCCom"));
    for (int i = 0; i < TFrmHMIProtoLogic::Ports; ++i) {
        auto* page = new QWidget(PCCom);
        page->setObjectName(QStringLiteral("TSCOM%1").arg(i + 1));
        auto* grid = new QGridLayout(page);
        const char* const labels[4] = {"Baud_Lab", "Data_Lab", "Parity_Lab", "Stop_Lab"};
        for (int k = 0; k < 4; ++k) {
            QLabel* l = Label(page, labels[k]);
            // The four captions are the same on every page.
            l->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(labels[k])).arg(i + 1));
            grid->addWidget(l, k, 0);
            QComboBox* b = Box(page, Boxes[i][k], Counts[k]);
            b->setMinimumWidth(110);
            grid->addWidget(b, k, 1);
        }
        TSCOM[size_t(i)] = page;
        PCCom->addTab(page, QStringLiteral("COM%1").arg(i + 1));
    }
    PCCom->setMinimumWidth(300);
    top->addWidget(PCCom);
    top->addLayout(OkCancelRow(this, Ok_Btn, "Ok_Btn", Cancel_Btn, "Cancel_Btn"));
    Cancel_Btn->setShortcut(QKeySequence(Qt::Key_Escape));

    // Comes after the loop because the boxes must exist before they are bound.
    FBinder.Bind(this, FLogic.Controls());
    connect(Ok_Btn, &QPushButton::clicked, this, [this] { Ok_BtnClick(Ok_Btn); });
    connect(Cancel_Btn, &QPushButton::clicked, this, [this] { Cancel_BtnClick(Cancel_Btn); });
}

void TFrmHMIProto::showEvent(QShowEvent* event)
{
    // Loading happens on the first show only; hiding and showing the dialog again keeps what the
    // user has chosen.
    if (!FShown) {
        FShown = true;
        FormShow(this);
    }
    QDialog::showEvent(event);
}

void TFrmHMIProto::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    FLogic.FormShow();
    FBinder.Push();
    // The logic settles PageShown and ActivePage in its FormShow, so the tabs can be set only
    // after that call.
    for (int i = 0; i < TFrmHMIProtoLogic::Ports; ++i)
        PCCom->setTabVisible(i, FLogic.PageShown[size_t(i)]);
    PCCom->setCurrentIndex(FLogic.ActivePage);
}

void TFrmHMIProto::Ok_BtnClick(QObject*)
{
    // Without this pull the logic would compare its old indexes and write nothing.
    FBinder.Pull();
    FLogic.Ok_BtnClick();
    accept();
}

void TFrmHMIProto::Cancel_BtnClick(QObject*) { reject(); }
