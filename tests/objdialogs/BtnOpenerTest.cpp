// The page's double click opens the button dialog through the maker registry; what its OK
// wrote is what the compiled page holds when it is decoded again.
#include "KivObj/TKivBtn.h"
#include "objdialogs/TBtnSet.h"
#include "pages/TBtnRecWriter.h"
#include "support/pages/PageFixture.h"
#include "support/recread/TObjFieldDump.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "QtPrint.h"

namespace {

class BtnOpener : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        DevInfo->LoadDevTable(3);
        Page = OpenPage(AddPage({}));
        Page->FormActivate(Page);
    }
    THmPage* Page = nullptr;
};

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
