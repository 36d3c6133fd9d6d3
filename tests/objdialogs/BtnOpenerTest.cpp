// The page's double click opens the button dialog through the maker registry; what its OK
// wrote is what the compiled page holds when it is decoded again.
#include "KivObj/TKivBtn.h"
#include "objdialogs/TBtnSet.h"
#include "pages/TBtnRecWriter.h"
#include "support/objdialogs/DialogPage.h"
#include "support/recread/TObjFieldDump.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "QtPrint.h"

namespace {

class BtnOpener : public DialogPageTest {};

TEST_F(BtnOpener, OkReachesTheCompiledPage)
{
    auto* obj = dynamic_cast<TKivBtn*>(Page->AddObj(13, 40, 40));
    ASSERT_TRUE(obj);
    Main().Modified = false;
    QString name;
    UiSeams::SetExecHook([&](QDialog& d) {
        auto* dlg = dynamic_cast<TBtnSet*>(&d);
        EXPECT_TRUE(dlg);
        if (!dlg)
            return int(QDialog::Rejected);
        d.show();
        name = d.objectName();
        dlg->BtnType_Box->setCurrentIndex(4);
        emit dlg->BtnType_Box->activated(4);
        dlg->DevWritTxt->setText("M7");
        dlg->Btn_Txt->setText("Run");
        QTest::keyClick(dlg->Btn_Txt, Qt::Key_End);  // the text is stored on key release
        dlg->OkBtn->click();
        return d.result();
    });
    Page->OpenObjDlg(obj);
    EXPECT_EQ(name, "BtnSet");
    EXPECT_TRUE(Main().Modified);
    EXPECT_FALSE(Main().Compiled);
    EXPECT_EQ(obj->BtnKind, 4);
    EXPECT_EQ(obj->WrAddrTxt, "M7");
    EXPECT_EQ(obj->StateText(0), "Run");
    QByteArray wrote;
    TBtnRecWriter::WriteBtn(*obj, wrote, Main().PanelModel);

    ASSERT_GT(Page->CompilePage(), 0);
    auto host = Host(Block(Page->PageNo));
    ASSERT_EQ(host->ObjCount(), 1);
    auto* back = dynamic_cast<TKivBtn*>(host->ObjList->front().get());
    ASSERT_TRUE(back);
    // The stored fields come back as OK wrote them. The host decodes at its own scale (the
    // place and size in screen pixels follow it, the text pictures are drawn again at it)
    // and with the desktop font it finds, so those are left out.
    const auto want = TObjFieldDump::Fields(*obj), got = TObjFieldDump::Fields(*back);
    const QStringList scaled = {"Left", "Top", "Width", "Height", "FontName"};
    for (auto it = want.begin(); it != want.end(); ++it)
        if (!scaled.contains(it.key())) {
            EXPECT_EQ(got.value(it.key()), it.value()) << it.key().toStdString();
        }
    EXPECT_EQ(back->BmpWidth(), obj->BmpWidth());
    EXPECT_EQ(back->StateText(0), "Run");

    // Cancel leaves the button as it was.
    UiSeams::SetExecHook([&](QDialog& d) {
        auto* dlg = dynamic_cast<TBtnSet*>(&d);
        if (!dlg)
            return int(QDialog::Rejected);
        d.show();
        dlg->BtnType_Box->setCurrentIndex(7);
        emit dlg->BtnType_Box->activated(7);
        dlg->CancelBtn->click();
        return d.result();
    });
    Main().Modified = false;
    Page->OpenObjDlg(obj);
    QByteArray after;
    TBtnRecWriter::WriteBtn(*obj, after, Main().PanelModel);
    EXPECT_EQ(after, wrote);
    EXPECT_FALSE(Main().Modified);
}

}

// A button made multi-state in the dialog, or opened as one, has its "Step to" chosen: the
// next state unless the object steps to the previous one.
TEST_F(BtnOpener, MultiStateOpensWithItsStepDirectionChosen)
{
    struct Case {
        const char* Name;
        bool MadeHere;    // a set-ON button switched to multi-state in the dialog
        quint8 MultiDir;  // 1 previous state
        int Checked;      // the radio of StateToGp that is checked
    };
    const Case cases[] = {
        {"made multi-state here", true, 0, 0},
        {"opened multi-state, next", false, 0, 0},
        {"opened multi-state, previous", false, 1, 1},
    };
    for (const Case& c : cases) {
        auto* obj = dynamic_cast<TKivBtn*>(Page->AddObj(13, 40, 40));
        ASSERT_TRUE(obj);
        obj->MultiDir = c.MultiDir;
        if (!c.MadeHere) {
            obj->BtnKind = 6;
            obj->MultiMode = 16;
        }
        QList<bool> checked;
        UiSeams::SetExecHook([&](QDialog& d) {
            auto* dlg = dynamic_cast<TBtnSet*>(&d);
            if (!dlg)
                return int(QDialog::Rejected);
            d.show();
            if (c.MadeHere) {
                dlg->BtnType_Box->setCurrentIndex(6);
                emit dlg->BtnType_Box->activated(6);
            }
            for (QRadioButton* r : dlg->StateToGp->findChildren<QRadioButton*>())
                checked << r->isChecked();
            return int(QDialog::Rejected);
        });
        Page->OpenObjDlg(obj);
        ASSERT_EQ(checked.size(), 2) << c.Name;
        EXPECT_EQ(checked[c.Checked], true) << c.Name;
        EXPECT_EQ(checked[1 - c.Checked], false) << c.Name;
    }
}

