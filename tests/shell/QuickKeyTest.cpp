// The QuickKey round trips on a real main window with the bundled drive files: the tool
// button's picker placing a device lamp, numeric display or button whose dialog takes the
// link, then the object's dialog editing the link through the picker again. Each modal
// dialog is answered through the exec seam in the order it opens.
#include "KivObj/TKivBtn.h"
#include "KivObj/TKivDevBmp.h"
#include "KivObj/TKivVal.h"
#include "objdialogs/TBtnSet.h"
#include "objdialogs/TDevStaSet.h"
#include "objdialogs/TQKLink.h"
#include "objdialogs/TValStaSet.h"
#include "quickkey/QKFlags.h"
#include "quickkey/TQuickKeyRoutines.h"
#include "quickkey/TQuickKeySet.h"
#include "support/TestEnv.h"
#include "support/pages/PageFixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <deque>

namespace {
class QuickKey : public PageTest {
protected:
    using TStep = std::function<int(QDialog&)>;
    std::deque<TStep> Steps;
    QStringList Opened;   // the dialogs that opened, by object name

    void SetUp() override
    {
        qputenv("KIVEDIT_HOME", TestEnv::AppDir().toUtf8());
        PageTest::SetUp();
        Main().PlcType = 200;
        Main().LoadDevInfo();
        InstallQuickKeyRoutines();
        QKNewLink = QKFromToolBtn = QKFromObjDlg = 0;
        UiSeams::SetExecHook([this](QDialog& d) {
            Opened << d.objectName();
            if (Steps.empty()) {
                ADD_FAILURE() << "unexpected dialog " << d.objectName().toStdString();
                return int(QDialog::Rejected);
            }
            TStep step = Steps.front();
            Steps.pop_front();
            d.show();
            return step(d);
        });
        AddPage(QByteArray());
        Page = OpenPage(0);
        Page->FormActivate(nullptr);
    }
    void TearDown() override
    {
        QKLink::Routines() = {};
        TQuickKeySet::NewLinkHook = nullptr;
        TQuickKeySet::DefaultsHook = nullptr;
        PageTest::TearDown();
    }

    // Chooses the item that starts with text, as the user does (its change handler runs).
    static void Choose(TQuickKeySet& p, QComboBox* box, const QString& start)
    {
        for (int i = 0; i < box->count(); ++i)
            if (box->itemText(i).startsWith(start)) {
                box->setCurrentIndex(i);
                if (box == p.Conn_Prod)
                    p.Conn_ProdChange(box);
                else if (box == p.CBParamGup)
                    p.CBParamGupChange(box);
                return;
            }
        ADD_FAILURE() << "no item " << start.toStdString();
    }
    // The parameter node whose text ends with end, or its child-th setting line.
    static void Node(TQuickKeySet& p, const QString& end, int child = 0)
    {
        for (int i = 0; i < p.TreeView1->topLevelItemCount(); ++i) {
            QTreeWidgetItem* t = p.TreeView1->topLevelItem(i);
            if (t->text(0).endsWith(end)) {
                p.TreeView1->setCurrentItem(child ? t->child(child - 1) : t);
                return;
            }
        }
        ADD_FAILURE() << "no node " << end.toStdString();
    }
    static TQuickKeySet& Picker(QDialog& d)
    {
        auto* p = qobject_cast<TQuickKeySet*>(&d);
        EXPECT_NE(p, nullptr) << d.objectName().toStdString();
        return *p;
    }
    // A new link: product, group, read or write, parameter node, port and station.
    void NewLink(const char* prod, const char* group, bool write, const char* node, int child,
                 const std::function<void(TQuickKeySet&)>& more = {})
    {
        Steps.push_back([=](QDialog& d) {
            TQuickKeySet& p = Picker(d);
            EXPECT_EQ(QKFromToolBtn, 1);
            Choose(p, p.Conn_Prod, QLatin1String(prod));
            if (write)
                QTest::mouseClick(p.QKWrite, Qt::LeftButton);
            Choose(p, p.CBParamGup, QLatin1String(group));
            Node(p, QLatin1String(node), child);
            if (more)
                more(p);
            p.ComAddr_Txt->setText("7");
            p.ComboBoxHMICom->setCurrentIndex(1);
            p.OkBtn->click();
            return p.result();
        });
    }
    template <class O>
    O* Placed()
    {
        EXPECT_TRUE(Page->ObjList && !Page->ObjList->empty());
        return Page->ObjList && !Page->ObjList->empty() ? dynamic_cast<O*>(Page->ObjList->back().get()) : nullptr;
    }
    // The dialog as shown, to build/tests/shell/QuickKey-<name>.png.
    static void Render(QDialog& d, const QString& name)
    {
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/shell");
        QDir().mkpath(dir);
        QCoreApplication::processEvents();
        EXPECT_TRUE(d.grab().save(dir + QStringLiteral("/QuickKey-") + name + QStringLiteral(".png")));
    }
    QString Hint(const char* tool) { return Main().findChild<QAction*>(QLatin1String(tool))->toolTip(); }

    THmPage* Page = nullptr;
};
}

// A bit read of a drive: the picker places a device lamp whose dialog turns the parameter
// into the register and shows product and bit; the lamp then edits its link.
TEST_F(QuickKey, LampNewLinkAndEditLink)
{
    NewLink("QMX-K", "20", false, "(21-01)", 3);
    Steps.push_back([this](QDialog& d) {
        auto& l = dynamic_cast<TDevStaSet&>(d);
        EXPECT_EQ(QKNewLink, 0);
        EXPECT_EQ(l.windowTitle(), Hint("TbBit"));
        EXPECT_EQ(l.DevRefTxt->text(), "$2101");
        EXPECT_TRUE(l.DevRefTxt->isReadOnly());
        EXPECT_EQ(l.ProdName->text(), "QMX-K");
        EXPECT_EQ(l.QK_StaBitTxt->text(), "2");
        EXPECT_TRUE(l.QK_StaBitTxt->isVisible());
        Render(l, "DevStaSet");
        l.DevStOK->click();
        return l.result();
    });
    Main().TbQuickKeyClick(nullptr);
    EXPECT_EQ(Opened, QStringList({"QuickKeySet", "DevStaSet"}));
    EXPECT_EQ(QKNewLink, 0);
    auto* lamp = Placed<TKivDevBmp>();
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->DriveLink, 1);
    EXPECT_EQ(lamp->RdAddr, 0x2101);
    EXPECT_EQ(lamp->RdNameFlag, 0);
    EXPECT_EQ(lamp->RdBit, 0xF2);
    EXPECT_EQ(lamp->QKProd, 1);
    EXPECT_EQ(lamp->RdPort, 1);
    EXPECT_EQ(lamp->RdStation, 7);
    EXPECT_EQ(lamp->Left, 0);
    EXPECT_EQ(lamp->Top, 0);
    EXPECT_EQ(Main().DefPlcPort, 1);
    EXPECT_EQ(Main().DefPlcStation, 7);

    // Edit link: the picker opens with the stored link; another bit comes back.
    Steps.push_back([](QDialog& d) {
        auto& l = dynamic_cast<TDevStaSet&>(d);
        EXPECT_EQ(l.ProdName->text(), "QMX-K");
        EXPECT_EQ(l.QK_StaBitTxt->text(), "2");
        l.RefBtn->click();
        EXPECT_EQ(l.QK_StaBitTxt->text(), "3");
        EXPECT_EQ(l.DevRefTxt->text(), "$2101");
        l.DevStOK->click();
        return l.result();
    });
    Steps.push_back([](QDialog& d) {
        TQuickKeySet& p = Picker(d);
        EXPECT_EQ(QKFromObjDlg, 1);
        EXPECT_EQ(QKFromToolBtn, 0);
        EXPECT_EQ(p.Conn_Prod->currentText(), "QMX-K");
        EXPECT_FALSE(p.Conn_Prod->isEnabled());
        EXPECT_EQ(p.Addr_Txt->text(), "21-01");
        EXPECT_EQ(p.ComboBox3->currentIndex(), 2);
        EXPECT_EQ(p.ComAddr_Txt->text(), "7");
        Node(p, "(21-01)", 4);
        p.OkBtn->click();
        return p.result();
    });
    Page->OpenObjDlg(lamp);
    EXPECT_EQ(lamp->RdBit, 0xF3);
    EXPECT_EQ(lamp->RdAddr, 0x2101);
    EXPECT_EQ(lamp->QKProd, 1);
    EXPECT_EQ(QKNewLink, 0);
}

// A word read of a drive: a numeric display, then edited to another parameter.
TEST_F(QuickKey, DisplayNewLinkAndEditLink)
{
    NewLink("QMX-K", "20", false, "(21-02)", 0);
    Steps.push_back([this](QDialog& d) {
        auto& v = dynamic_cast<TValStaSet&>(d);
        EXPECT_EQ(QKNewLink, 0);
        EXPECT_EQ(v.windowTitle(), Hint("TbVal"));
        EXPECT_EQ(v.DevRefTxt->text(), "$2102");
        EXPECT_EQ(v.ProdName->text(), "QMX-K");
        v.ValStOK->click();
        return v.result();
    });
    Main().TbQuickKeyClick(nullptr);
    auto* val = Placed<TKivValBase>();
    ASSERT_TRUE(val);
    EXPECT_EQ(val->DriveLink, 1);
    EXPECT_EQ(val->RdAddr, 0x2102);
    EXPECT_EQ(val->QKProd, 1);
    EXPECT_EQ(QKNewLink, 0);

    Steps.push_back([](QDialog& d) {
        auto& v = dynamic_cast<TValStaSet&>(d);
        v.RefBtn->click();
        EXPECT_EQ(v.DevRefTxt->text(), "$2100");
        v.ValStOK->click();
        return v.result();
    });
    Steps.push_back([](QDialog& d) {
        TQuickKeySet& p = Picker(d);
        EXPECT_EQ(p.Addr_Txt->text(), "21-02");
        // The communication group shows the stored number's family (21xx).
        EXPECT_EQ(p.TreeView1->topLevelItemCount(), 3);
        Node(p, "(21-00)");
        p.OkBtn->click();
        return p.result();
    });
    Page->OpenObjDlg(val);
    EXPECT_EQ(val->RdAddr, 0x2100);
    EXPECT_EQ(val->RdPort, 1);
    EXPECT_EQ(val->RdStation, 7);
}

// A bit write: an alternate button on bit 1, stored as 0xF1; edited to bit 2.
TEST_F(QuickKey, ButtonNewLinkAndEditLink)
{
    NewLink("QMX-K", "20", true, "(20-02)", 2, [](TQuickKeySet& p) { p.CB_QKBit_BtnType->setCurrentIndex(2); });
    Steps.push_back([this](QDialog& d) {
        auto& b = dynamic_cast<TBtnSet&>(d);
        EXPECT_EQ(QKNewLink, 0);
        EXPECT_EQ(b.windowTitle(), Hint("TbBtn"));
        EXPECT_EQ(b.DevWritTxt->text(), "$2002");
        EXPECT_EQ(b.QK_BtnBitTxt->text(), "1");
        EXPECT_EQ(b.ProdName->text(), "QMX-K");
        EXPECT_EQ(b.BtnType_Box->currentIndex(), 4);
        EXPECT_FALSE(b.BtnType_Box->isEnabled());
        Render(b, "BtnSet");
        b.OkBtn->click();
        return b.result();
    });
    Main().TbQuickKeyClick(nullptr);
    auto* btn = Placed<TKivBtn>();
    ASSERT_TRUE(btn);
    EXPECT_EQ(btn->WrAddr, 0x2002);
    EXPECT_EQ(btn->BtnKind, 4);
    EXPECT_EQ(btn->WrBit, 0xF1);
    EXPECT_EQ(btn->QKProd, 1);

    Steps.push_back([](QDialog& d) {
        auto& b = dynamic_cast<TBtnSet&>(d);
        EXPECT_EQ(b.QK_BtnBitTxt->text(), "1");
        b.RefWBtn->click();
        EXPECT_EQ(b.QK_BtnBitTxt->text(), "2");
        b.OkBtn->click();
        return b.result();
    });
    Steps.push_back([](QDialog& d) {
        TQuickKeySet& p = Picker(d);
        EXPECT_EQ(p.Addr_Txt->text(), "20-02");
        EXPECT_EQ(p.CB_QKBit_BtnType->currentIndex(), 2);
        EXPECT_EQ(p.ComboBox4->currentIndex(), 1);
        Node(p, "(20-02)", 3);
        p.OkBtn->click();
        return p.result();
    });
    Page->OpenObjDlg(btn);
    EXPECT_EQ(btn->WrBit, 0xF2);
    EXPECT_EQ(btn->BtnKind, 4);
    EXPECT_EQ(btn->WrAddr, 0x2002);
}

// A project that would outgrow the panel: nothing is placed, no dialog opens, the object
// made before keeps its settings, and the new-link flag does not stay set.
TEST_F(QuickKey, RefusedPlacementFillsNoOtherObject)
{
    TKivObj* before = Page->AddObj(3, 40, 8);
    ASSERT_TRUE(before);
    const qint32 addr = dynamic_cast<TKivDevBmp*>(before)->RdAddr;
    AddPage(QByteArray(4 << 20, '\0'));
    NewLink("QMX-K", "20", false, "(21-01)", 3);
    Messages.clear();
    Main().TbQuickKeyClick(nullptr);
    EXPECT_EQ(Opened, QStringList({"QuickKeySet"}));
    EXPECT_EQ(Page->ObjList->size(), 1u);
    EXPECT_EQ(Page->CurObj, before);
    EXPECT_EQ(dynamic_cast<TKivDevBmp*>(before)->RdAddr, addr);
    EXPECT_EQ(before->DriveLink, 0);
    EXPECT_EQ(QKNewLink, 0);
    EXPECT_FALSE(Messages.isEmpty());

    // A cancelled object dialog leaves the flag cleared too.
    Main().PgDataList.pop_back();
    NewLink("QMX-K", "20", false, "(21-01)", 3);
    Steps.push_back([](QDialog&) { return int(QDialog::Rejected); });
    Main().TbQuickKeyClick(nullptr);
    EXPECT_EQ(QKNewLink, 0);
    auto* lamp = Placed<TKivDevBmp>();
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->RdAddr, 0x2101);
    EXPECT_EQ(lamp->QKProd, 1);
}
