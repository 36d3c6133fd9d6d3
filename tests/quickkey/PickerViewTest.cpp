// The picker as a dialog: real widgets found by name, driven offscreen, its message and
// modal seams answered; each value-kind panel rendered to build/tests/quickkey/*.png.
#include "appui/TLangHost.h"
#include "appui/TMsgList.h"
#include "objdialogs/TQKLink.h"
#include "platform/ui/UiSeams.h"
#include "quickkey/QKFlags.h"
#include "quickkey/TQuickKeyRoutines.h"
#include "quickkey/TQuickKeySet.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// Runs the picker as a real dialog, with mouse clicks and list changes instead of direct calls to
// its logic. SetUp points the program at the test files, sets the flags of a new link and records
// message boxes in Boxes in place of showing them. Choose, Item and Pick walk product, group and
// tree as a user does, and Render saves a picture. Hooks and flags are shared by the whole
// program, so TearDown resets them before the next test; tests that install more undo that
// themselves.
struct PickerView : ::testing::Test {
    std::vector<UiSeams::TMsgBoxCall> Boxes;
    void SetUp() override
    {
        // Set before a test builds its picker, so the drive files are looked up in the test's own
        // program directory.
        qputenv("KIVEDIT_HOME", TestEnv::AppDir().toUtf8());
        // Answers with OK at once, since a real modal box would wait for a user. The hook keeps a
        // pointer to this fixture, so it must be gone before the fixture is.
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes.push_back(c);
            return QMessageBox::Ok;
        });
        QKFromToolBtn = 1;
        QKFromObjDlg = 0;
    }
    void TearDown() override
    {
        UiSeams::ResetHooks();
        // A test's hook refers to that test's local variables and must not be called after the
        // test has ended.
        TQuickKeySet::NewLinkHook = nullptr;
        TQuickKeySet::DefaultsHook = nullptr;
        QKFromToolBtn = 0;
    }
    static void Choose(TQuickKeySet& p, QComboBox* box, const QString& start)
    {
        for (int i = 0; i < box->count(); ++i)
            if (box->itemText(i).startsWith(start)) {
                // Changing the index in code does not count as a user's choice for QComboBox's
                // activated signal, so the change handler is called by hand.
                box->setCurrentIndex(i);
                if (box == p.Conn_Prod)
                    p.Conn_ProdChange(box);
                else
                    p.CBParamGupChange(box);
                return;
            }
        // Reached when no item starts with the text. FAIL returns from the function, which is why
        // these helpers return nothing.
        FAIL() << "no item " << start.toStdString();
    }
    // Searches the parameter lines by the end of their text. Child counts from 1 and 0 means the
    // parameter's line itself; without a match the result is null.
    static QTreeWidgetItem* Item(TQuickKeySet& p, const QString& end, int child = 0)
    {
        for (int i = 0; i < p.TreeView1->topLevelItemCount(); ++i) {
            QTreeWidgetItem* t = p.TreeView1->topLevelItem(i);
            if (t->text(0).endsWith(end))
                return child ? t->child(child - 1) : t;
        }
        return nullptr;
    }
    static void Pick(TQuickKeySet& p, const char* prod, const char* group, const char* node, int child = 0,
                     bool write = false)
    {
        Choose(p, p.Conn_Prod, QLatin1String(prod));
        // Clicked between product and group, so the tree and panels that follow are already those
        // for writing.
        if (write)
            QTest::mouseClick(p.QKWrite, Qt::LeftButton, {}, QPoint(6, p.QKWrite->height() / 2));  // on its circle
        Choose(p, p.CBParamGup, QLatin1String(group));
        QTreeWidgetItem* it = Item(p, QLatin1String(node), child);
        // A failed ASSERT leaves Pick but not the calling test, which goes on with the nodes
        // chosen so far.
        ASSERT_TRUE(it) << node;
        p.TreeView1->setCurrentItem(it);
    }
    static void Render(QWidget& w, const QString& name)
    {
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/quickkey");
        QDir().mkpath(dir);
        // Pending events and the layout are settled first, so the picture shows the panel at its
        // final size and place.
        QCoreApplication::processEvents();
        w.layout()->activate();
        w.adjustSize();
        EXPECT_TRUE(w.grab().save(dir + QStringLiteral("/QuickKeySet-") + name + QStringLiteral(".png")));
    }
};
}

TEST_F(PickerView, NewLinkOpensWithTheFirstProduct)
{
    TQuickKeySet p;
    p.show();
    EXPECT_EQ(p.Conn_Prod->count(), 20);
    EXPECT_EQ(p.Conn_Prod->currentText(), "QMX-WZ");
    EXPECT_EQ(p.CBParamGup->currentText(), "20 - Communication");
    // Top-level lines are the parameters alone. Their bits and options are child items and do not
    // count.
    EXPECT_EQ(p.TreeView1->topLevelItemCount(), 9);
    EXPECT_EQ(p.ComAddr_Txt->text(), "1");
    EXPECT_EQ(p.ComboBoxHMICom->currentText(), "COM1");
    EXPECT_TRUE(p.QKRead->isChecked());
    EXPECT_EQ(p.windowTitle(), "Drive parameter link");
    EXPECT_EQ(p.StatusPanel1->text(), "");
    // Before a node is picked none of these value panels may show.
    for (QGroupBox* g : {p.GroupBox5, p.GroupBox4, p.Bit_BtnType, p.gbValueSet, p.cxGroupBox3, p.cxGroupBox1})
        EXPECT_FALSE(g->isVisible()) << g->objectName().toStdString();
    Pick(p, "QMX-K", "05", "(05-16)", 0, true);
    EXPECT_EQ(p.Addr_Txt->text(), "05-16");
    EXPECT_EQ(p.Address_Txt->text(), "H510");
    ASSERT_TRUE(p.gbValueSet->isVisible());
    // Cells are clicked as a user would; bit 15 stands left.
    QTest::mouseClick(p.TntShape[3], Qt::LeftButton);
    QTest::mouseClick(p.TntShape[15], Qt::LeftButton);
    EXPECT_TRUE(p.TntShape[3]->isChecked());
    // Bits 15 and 3 are 8000 + 8 in hexadecimal.
    EXPECT_EQ(p.Hex_Value->text(), "H8008");
    EXPECT_EQ(p.Bin_Value->text(), "B1000000000001000");
    // Positions are compared in the dialog's coordinates, so the check holds wherever the cells
    // are nested.
    EXPECT_LT(p.TntShape[15]->mapTo(&p, QPoint()).x(), p.TntShape[0]->mapTo(&p, QPoint()).x());
    Render(p, "gbValueSet");
}

TEST_F(PickerView, RefusalsShowTheirBoxAndKeepItOpen)
{
    TQuickKeySet p;
    bool made = false;
    // Called just when a link is made, so made must still be false after the three refusals.
    TQuickKeySet::NewLinkHook = [&](TQuickKeySet&, const TQuickKeyResult&) { made = true; };
    p.show();
    Choose(p, p.Conn_Prod, "QMX-K");
    // A product is chosen but no parameter, so OK refuses with a numbered message. Those come
    // under the program's name with a question icon.
    QTest::mouseClick(p.OkBtn, Qt::LeftButton);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, "Vornix KivEditor");
    EXPECT_EQ(Boxes[0].Icon, QMessageBox::Question);
    EXPECT_TRUE(p.isVisible());
    // 313 is one above the limit of 312. This refusal brings its own caption, and its box has no
    // icon.
    Pick(p, "HYL-M", "02", "(P2-48)", 0, true);
    p.cxTextEdit1->setText("313");
    QTest::mouseClick(p.OkBtn, Qt::LeftButton);
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[1].Text, "X=0~312");
    EXPECT_EQ(Boxes[1].Caption, "Error");
    EXPECT_EQ(Boxes[1].Icon, QMessageBox::NoIcon);
    p.ComAddr_Txt->setText("300");
    // The number is put right, so the station 300 is the one thing left to refuse.
    p.cxTextEdit1->setText("312");
    QTest::mouseClick(p.OkBtn, Qt::LeftButton);
    ASSERT_EQ(Boxes.size(), 3u);
    // Accepts the message's wording, which names the limit 255, or a text that holds just the
    // message number.
    EXPECT_TRUE(Boxes[2].Text.contains("255") || Boxes[2].Text.contains("800")) << Boxes[2].Text.toStdString();
    EXPECT_TRUE(p.isVisible());
    EXPECT_FALSE(made);
    Render(p, "cxGroupBox10");
}

// A new link's OK hands the result over with QKNewLink set, clears it again and makes the
// chosen port and station the defaults.
TEST_F(PickerView, NewLinkOkHandsOverTheResult)
{
    TQuickKeySet p;
    // The global pointer names this picker for code reached through the hook. It is cleared at the
    // end, because the picker lives on the stack.
    QuickKeySet = &p;
    std::optional<TQuickKeyResult> got;
    int flagInside = -1;
    QString paramInside;
    std::pair<int, int> defaults{-1, -1};
    TQuickKeySet::NewLinkHook = [&](TQuickKeySet& picker, const TQuickKeyResult& r) {
        // The result, the flag and the parameter are copied here, while the hook runs. After OK
        // the flag is back to 0.
        got = r;
        flagInside = QKNewLink;
        paramInside = picker.Logic().ParamText;
    };
    TQuickKeySet::DefaultsHook = [&](quint8 port, quint8 station) { defaults = {port, station}; };
    p.show();
    Pick(p, "QMX-K", "20", "(21-01)", 3);
    p.ComboBoxHMICom->setCurrentIndex(1);
    p.ComAddr_Txt->setText("12");
    ASSERT_TRUE(p.GroupBox5->isVisible());
    EXPECT_EQ(p.ComboBox3->currentIndex(), 2);
    Render(p, "GroupBox5");
    QTest::mouseClick(p.OkBtn, Qt::LeftButton);
    EXPECT_TRUE(Boxes.empty());
    ASSERT_TRUE(got);
    EXPECT_EQ(got->ObjType, 3);
    EXPECT_EQ(got->Bit, 2);
    EXPECT_EQ(flagInside, 1);
    EXPECT_EQ(paramInside, "2101");
    EXPECT_EQ(QKNewLink, 0);
    EXPECT_EQ(defaults, std::make_pair(1, 12));
    EXPECT_EQ(p.result(), QDialog::Accepted);
    QuickKeySet = nullptr;
}

// The object dialogs open the picker through the installed routines in edit-link mode.
TEST_F(PickerView, EditLinkThroughTheDialogRoutines)
{
    // Fills the table of functions that the object dialogs call, so the test can use them as a
    // dialog would.
    InstallQuickKeyRoutines();
    QKFromToolBtn = 1;
    const TQKRoutines& r = QKLink::Routines();
    ASSERT_TRUE(r.EditLink);
    // The last two digits of the register are hexadecimal, so 10 turns into the decimal 16 and
    // 0510 into 0516. ParamToReg goes the other way: 48 becomes 30 and P2-48 gives 230.
    EXPECT_EQ(r.AddrToParamNo("0510", 1), "0516");
    EXPECT_EQ(r.GetProdName(15), "HQN");
    EXPECT_EQ(r.ParamToReg("P2-48", "HYL-M", 11), std::optional<quint32>(0x230));
    // A number that cannot be parsed gives no value instead of a register 0.
    EXPECT_FALSE(r.ParamToReg("0X16", "QMX-K", 1));
    EXPECT_EQ(r.ParamHint("05-16", "QMX-K"), "Output mask");
    TQKPick pick;
    pick.ProdIndex = 1;
    pick.GroupIndex = 1;
    pick.ParamText = "0004";
    pick.ObjAddrText = "$0004";
    pick.OptionIndex = 1;
    pick.Station = 3;
    bool locked = false;
    // Runs in place of the dialog's modal loop: it shows the picker, plays the user and returns
    // the dialog's result, which EditLink takes as the answer.
    UiSeams::SetExecHook([&](QDialog& d) {
        auto& p = static_cast<TQuickKeySet&>(d);
        p.show();
        locked = !p.Conn_Prod->isEnabled() && !p.QKRead->isEnabled();
        EXPECT_EQ(p.cxComboBox1->currentIndex(), 1);
        p.TreeView1->setCurrentItem(Item(p, "(00-04)", 4));
        QTest::mouseClick(p.OkBtn, Qt::LeftButton);
        return d.result();
    });
    ASSERT_TRUE(r.EditLink(pick));
    EXPECT_TRUE(locked);
    // EditLink itself changes the two flags, since the test started with the toolbar flag set to
    // 1.
    EXPECT_EQ(QKFromToolBtn, 0);
    EXPECT_EQ(QKFromObjDlg, 1);
    EXPECT_EQ(pick.OptionIndex, 3);
    EXPECT_EQ(pick.ConstValue, 3);
    EXPECT_EQ(pick.AddrTxt, "00-04");
    EXPECT_EQ(pick.ProdName, "QMX-K");
    EXPECT_EQ(pick.Station, 3);
    // Close takes nothing back.
    UiSeams::SetExecHook([](QDialog& d) {
        d.show();
        QTest::mouseClick(static_cast<TQuickKeySet&>(d).CloseBtn, Qt::LeftButton);
        return d.result();
    });
    // Put back to the earlier value, so the check after Close shows that a cancelled edit leaves
    // pick alone.
    pick.OptionIndex = 1;
    EXPECT_FALSE(r.EditLink(pick));
    EXPECT_EQ(pick.OptionIndex, 1);
    // The table outlives the test, so it is emptied for the tests that follow.
    QKLink::Routines() = {};
}

// One picture per value-kind panel.
TEST_F(PickerView, PanelsRendered)
{
    // Name is the panel's object name, which is also used for the picture. Write is false where
    // the panel belongs to reading, as with gb_Valset.
    struct Case { const char* Name; const char* Prod; const char* Group; const char* Node; int Child; bool Write; };
    const Case cases[] = {
        {"GroupBox4", "QMX-K", "20", "(20-00)", 3, true},
        {"Bit_BtnType", "QMX-K", "20", "(20-02)", 2, true},
        {"cxGroupBox3", "QMX-K", "00", "(00-04)", 2, true},
        {"gb_Input", "QMX-K", "20", "(20-01)", 0, true},
        {"gb_Valset", "QMX-K", "20", "(22-00)", 0, false},
        {"cxGroupBox1", "HYL-M", "02", "(P2-65)", 0, true},
        {"cxGroupBox6", "HYL-M", "01", "(P1-01)", 0, true},
        {"cxGroupBox9", "HYL-M", "02", "(P2-12)", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new dialog for each panel, so one left open by the case before cannot be mistaken for
        // the expected one.
        TQuickKeySet p;
        p.show();
        Pick(p, c.Prod, c.Group, c.Node, c.Child, c.Write);
        auto* panel = p.findChild<QGroupBox*>(QLatin1String(c.Name));
        ASSERT_TRUE(panel);
        EXPECT_TRUE(panel->isVisible());
        Render(p, QLatin1String(c.Name));
    }
}

// In every language the picker shows its own files' texts, read in their code pages.
TEST_F(PickerView, EveryLanguageShowsItsOwnTexts)
{
    const char* const names[] = {"cht", "chs", "eng", "rus"};
    // The texts are escaped and turned from UTF-8 into QString below. The order of both tables is
    // that of the language index.
    const char* const group[] = {"05 - \u591a\u6bb5\u901f", "05 - \u591a\u6bb5\u901f", "05 - Multi-step speed",
                                 "05 - \u041c\u043d\u043e\u0433\u043e\u0441\u043a\u043e\u0440\u043e\u0441\u0442\u043d\u043e\u0439"};
    for (int lang = 0; lang < 4; ++lang) {
        QWidget main;
        int index = lang;
        TMsgList msgs;
        // The host is given the addresses of main, index and msgs, so these are declared before
        // the picker and outlive it.
        TLangHost::Set(&main, &index, &msgs);
        {
            // The inner block destroys the picker before the language host is cleared.
            TQuickKeySet p;
            p.show();
            Pick(p, "QMX-K", "05", "(05-16)", 0, true);
            EXPECT_EQ(p.CBParamGup->currentText(), QString::fromUtf8(group[lang])) << names[lang];
            EXPECT_EQ(p.Addr_Txt->text(), "05-16");
            // U+FFFD is what Qt puts in place of bytes it cannot decode, so finding it would mean
            // the file was read in the wrong code page.
            EXPECT_FALSE(p.TreeView1->topLevelItem(0)->text(0).contains(QChar(0xFFFD)));
            Render(p, QStringLiteral("gbValueSet-") + QLatin1String(names[lang]));
        }
        TLangHost::Clear(&main);
    }
}

// A picker shown again starts as a new one: the first product, its groups and tree.
TEST_F(PickerView, ShownAgainStartsAfresh)
{
    TQuickKeySet p;
    p.show();
    Pick(p, "HYL-M", "02", "(P2-48)", 0, true);
    // The dialog is hidden and not destroyed, so the reset must come from showing it again and not
    // from its constructor.
    p.hide();
    p.show();
    EXPECT_EQ(p.Conn_Prod->count(), 20);
    EXPECT_EQ(p.Conn_Prod->currentText(), "QMX-WZ");
    EXPECT_EQ(p.CBParamGup->currentText(), "20 - Communication");
    // No node is chosen yet, so the number of the parameter picked before hiding must be gone too.
    EXPECT_EQ(p.Addr_Txt->text(), "");
}
