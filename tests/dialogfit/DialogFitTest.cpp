// Every window of the editor and of the firmware updater, opened as a user opens it, on a
// 1366 x 768 screen in each of the four languages: the window lies within the screen with
// its buttons inside it, and no label, button, group title, list entry, grid heading or
// cell is narrower than its text. The object dialogs are opened in each of their modes
// (every radio button, the mode lists), with the address picker and the state tables they
// open; the settings, macro, printing and conversion windows through their menu commands.
#include "FitCheck.h"

#include "flash/FlashUi.h"
#include "flash/TForm1.h"
#include "KivObj/TPropParent.h"
#include "inspector/TDlgProp.h"
#include "inspector/TPropGridView.h"
#include "link/ui/TComProgBar.h"
#include "link/ui/TComSet.h"
#include "macros/TDlgInst.h"
#include "objdialogs/PickerEnv.h"
#include "objdialogs/TDlgOper.h"
#include "objdialogs/TDlgOperLogic.h"
#include "objdialogs/TPageDlgContext.h"
#include "pages/TPageHost.h"
#include "pickers/TDevRefDlg.h"
#include "pickers/TDevRefLogic.h"
#include "pickers/TFrmRange.h"
#include "pickers/TFrmRangeLogic.h"
#include "appui/TLangHost.h"
#include "shell/TVhmKivType.h"
#include "support/TestEnv.h"
#include "support/inspector/InspectorPage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRegularExpression>
#include <QDockWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QSerialPort>
#include <set>

namespace {

const bool ScreenAsked = [] {
    TestEnv::OffscreenSize() = {1366, 768};
    return true;
}();

const char* const LangNames[] = {"TraditionalChinese", "SimplifiedChinese", "English", "Russian"};

// The buttons that open a window of their own: the operation chain, the print preview, the
// listing's export, the macro command.
const QSet<QString> SubWindowButtons{QStringLiteral("BtnSet"), QStringLiteral("PreviewBtn"), QStringLiteral("BtnSaveAs"),
                                     QStringLiteral("BtnInst")};

// The edits whose double click opens the state table.
const QSet<QString> StateTableEdits{QStringLiteral("Comp_Txt"), QStringLiteral("TextEdit"), QStringLiteral("Btn_Txt")};

// The lists that switch a dialog between its modes.
const QSet<QString> ModeBoxes{QStringLiteral("BtnType_Box"), QStringLiteral("ValType_Box"),
                              QStringLiteral("State_Box")};

class DialogFit : public InspectorPageTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ScreenAsked);
        InspectorPageTest::SetUp();
        UiSeams::SetMsgBoxHook([](const UiSeams::TMsgBoxCall& c) {
            if (c.Buttons.testFlag(QMessageBox::Cancel))
                return QMessageBox::Cancel;
            return c.Buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
        });
        UiSeams::SetFileHook([](const UiSeams::TFileCall&) { return QString(); });
        UiSeams::SetFontHook([](const QFont&) { return std::optional<QFont>(); });
        UiSeams::SetExecHook([this](QDialog& d) {
            Examine(d);
            return int(QDialog::Rejected);
        });
        Main().LangIndex = GetParam();
        Main().PanelModel = 7;
        Main().PlcType = 3;
        Main().LoadDevInfo();
        Main().show();
        FitCheck::Settle(&Main());
    }

    QRect Screen() const { return QGuiApplication::primaryScreen()->geometry(); }

    // A shown window checked under a name; its findings kept. The first look at each
    // window is saved as build/tests/dialogfit/<name>-<language>.png.
    void Check(QWidget& w, const QString& name)
    {
        FitCheck::Settle(&w);
        const QString cls = QString::fromLatin1(w.metaObject()->className());
        if (!Shots.contains(name) && !name.contains(u'/')) {
            Shots.insert(name);
            const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/dialogfit");
            QDir().mkpath(dir);
            QString file = name;
            file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_=-]")), QStringLiteral("_"));
            w.grab().save(dir + u'/' + file + u'-' + QLatin1String(LangNames[GetParam()]) + QStringLiteral(".png"));
        }
        Seen.insert(cls);
        for (const QString& f : FitCheck::Findings(&w, Screen()))
            if (!Reported.contains(cls + f)) {
                Reported.insert(cls + f);
                Problems << name + QStringLiteral(": ") + f;
            }
    }

    // A dialog as the user meets it: shown and checked; the dialog a command opens first
    // is also walked through its modes and the windows its reference buttons open.
    void Examine(QDialog& d)
    {
        ++Depth;
        d.show();
        QString name = QString::fromLatin1(d.metaObject()->className());
        if (Depth == 1 && !Mode.isEmpty())
            name += u'-' + Mode;
        Check(d, name);
        if (Depth == 1) {
            for (QRadioButton* r : d.findChildren<QRadioButton*>()) {
                if (!r->isVisible() || !r->isEnabled() || r->isChecked())
                    continue;
                r->click();
                Check(d, name + u'/' + r->objectName() + u'=' + r->text());
            }
            for (QComboBox* box : d.findChildren<QComboBox*>()) {
                if (!ModeBoxes.contains(box->objectName()) || !box->isVisible() || !box->isEnabled())
                    continue;
                const int was = box->currentIndex();
                for (int i = 0; i < box->count(); ++i) {
                    box->setCurrentIndex(i);
                    emit box->activated(i);
                    Check(d, name + u'/' + box->objectName() + u'=' + QString::number(i));
                }
                box->setCurrentIndex(was);
                emit box->activated(was);
            }
            // The operation chain's button waits for its check box.
            if (auto* chain = d.findChild<QCheckBox*>(QStringLiteral("chbOPSet")); chain && !chain->isChecked())
                chain->click();
            if (auto* inst = d.findChild<QAction*>(QStringLiteral("MmInstSet")))
                inst->trigger();  // the macro command window
            // The state tables open on a double click in a state's edit.
            for (QLineEdit* e : d.findChildren<QLineEdit*>())
                if (StateTableEdits.contains(e->objectName()) && e->isVisible() && e->isEnabled())
                    QTest::mouseDClick(e, Qt::LeftButton);
            for (QPushButton* b : d.findChildren<QPushButton*>()) {
                const QString n = b->objectName();
                if (b->isVisible() && b->isEnabled() && (b->text() == u"..." || n.startsWith(u"Ref") || SubWindowButtons.contains(n)))
                    b->click();
            }
        }
        --Depth;
    }

    void Expect(const QString& what)
    {
        EXPECT_TRUE(Problems.isEmpty()) << what.toStdString() << " in " << LangNames[GetParam()] << ":\n"
                                        << Problems.join(u'\n').toStdString();
        Problems.clear();
    }

    QStringList Problems;
    QSet<QString> Reported;  // a finding once per window class
    QSet<QString> Shots;
    std::set<QString> Seen;
    int Depth = 0;
    QString Mode;  // names the windows the next command opens
};

// The object types with a dialog.
const TKivObjType DialogTypes[] = {1, 22, 3, 4, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 18, 19, 23};

TEST_P(DialogFit, ObjectDialogsInEachMode)
{
    for (TKivObjType t : DialogTypes) {
        TKivObj* o = Page->AddObj(t, 20, 20);
        ASSERT_TRUE(o) << t;
        Page->OpenObjDlg(o);
    }
    for (const char* cls : {"TTxtEdit", "TValStaSet", "TDevStaSet", "TVrgSet", "TBmpSet", "TScaleSet", "TProgBarSet",
                            "TMeterSet", "TMsgSet", "TBtnSet", "TCurveSet", "TRtcSet", "TMetrolSet", "TValStGet",
                            "TDevRefDlg", "TDlgOper", "TFrmGridTable"})
        EXPECT_TRUE(Seen.count(QLatin1String(cls))) << cls << " not opened";
    Expect(QStringLiteral("object dialogs"));
}

TEST_P(DialogFit, AddressPickerInEachMode)
{
    TPageDlgContext ctx(*Page, TPageHost::Current());
    struct TMode {
        const char* Name;
        std::function<void(TDevRefLogic&)> Preset;
    };
    const TMode modes[] = {
        {"word", [](TDevRefLogic& l) { l.DevText = QStringLiteral("D100"); }},
        {"bit", [](TDevRefLogic& l) { l.DevText = QStringLiteral("M12"); l.KindSel = 1; }},
        {"panel", [](TDevRefLogic& l) { l.PlcMem = false; l.DevText = QStringLiteral("LW10"); }},
        {"constant", [](TDevRefLogic& l) {
             l.AddThird = true;
             l.ThirdType[0] = true;
             l.MemTypeOf[0] = 2;
             l.PlcMem = false;
             l.DevText = QStringLiteral("12345");
         }},
        {"hexadecimal constant", [](TDevRefLogic& l) {
             l.AddThird = true;
             l.ThirdType[0] = true;
             l.MemTypeOf[0] = 2;
             l.PlcMem = false;
             l.HexFlag = 2;
             l.DevText = QStringLiteral("FFFF");
         }},
        {"panel only", [](TDevRefLogic& l) { l.ForcePanel1 = true; l.PlcMem = false; }},
        {"no station", [](TDevRefLogic& l) { l.PanelNoPort = true; }},
    };
    for (const TMode& m : modes) {
        TDevRefLogic logic(PickerEnv(ctx));
        logic.Slot = 0;
        m.Preset(logic);
        Mode = QString::fromLatin1(m.Name).replace(u' ', u'_');
        TDevRefDlg::Run(&Main(), logic);
    }
    Mode.clear();
    TFrmRangeLogic range;
    range.GridRows = 4;
    range.UpVal = 100;
    TFrmRange r(&Main(), range);
    UiSeams::ExecDialog(r);
    TDlgOperLogic chain(ctx);
    chain.DestText = QStringLiteral("D200");
    chain.SrcText = QStringLiteral("D100");
    chain.OpCode[0] = TOpList::OpAdd;
    chain.OpEntry[0].OpKind = 2;
    chain.OpEntry[0].OpValue = 5;
    TDlgOper op(&Main(), ctx, chain);
    UiSeams::ExecDialog(op);
    Expect(QStringLiteral("address picker"));
}

TEST_P(DialogFit, Inspector)
{
    Main().MmObjInspectorClick(nullptr);
    auto* dock = Main().findChild<TDlgProp*>();
    ASSERT_NE(dock, nullptr);
    for (TKivObjType t : DialogTypes) {
        Select(t, 20, 20);
        dock->FormShow(Page);
        FitCheck::Settle(dock);
        // Every row opened, its name in the name column.
        TPropGrid& g = dock->Grid();
        for (auto& item : g.Items)
            if (auto* group = dynamic_cast<TPropParent*>(item.get()))
                group->Open = 1;
        g.SetTreeToGrid();
        g.GetRowCount();
        const QFontMetrics fm(dock->View()->font());
        for (int row = 0; row < int(g.VisItems.size()); ++row) {
            TPropBase* item = g.VisItems[size_t(row)];
            const QString name = item->WideName.isEmpty() ? QString::fromLatin1(item->Name) : item->WideName;
            const int indent = item->PropType == TPropBase::pkGroup ? 4 * item->Level + 14 : (item->Parent ? 18 : 12);
            const int need = indent + fm.horizontalAdvance(name) + 1;
            // Whole, or cut with an ellipsis where the values keep their least room.
            bool nameCut = false;
            const QString nameShown = g.CellText(0, row, &nameCut);
            if (nameCut ? !nameShown.endsWith(QChar(0x2026)) : g.ColWidths[0] < need)
                Problems << QStringLiteral("inspector of type %1: row \"%2\" %3 < %4 px")
                                .arg(t)
                                .arg(name)
                                .arg(g.ColWidths[0])
                                .arg(need);
            // The value beside it, in the value column: whole, or where it is wider than the
            // column the inspector keeps, cut with an ellipsis (and shown whole on hover),
            // never clipped without one.
            const int value = fm.horizontalAdvance(item->GetText()) + 3;
            bool cut = false;
            const QString shown = g.CellText(1, row, &cut);
            if (cut ? !shown.endsWith(QChar(0x2026)) : g.ColWidths[1] < value)
                Problems << QStringLiteral("inspector of type %1: value \"%2\" %3 < %4 px")
                                .arg(t)
                                .arg(item->GetText())
                                .arg(g.ColWidths[1])
                                .arg(value);
        }
        Check(*dock, QStringLiteral("inspector"));
    }
    Expect(QStringLiteral("inspector"));
}

TEST_P(DialogFit, SettingsMacroPrintingAndConversionWindows)
{
    AddPage(PageBlocks::FullPage(true));
    Select(13, 20, 20);
    TVhm& v = Main();
    v.MmPageSetClick(v.MmPageSet);
    v.MmGlobalSetClick(v.MmGlobalSet);
    v.MmSettingClick(v.MmSetting);
    // Multiple copy acts on the one selected object: it comes before the commands that let
    // go of the selection (a PLC type change, a new page).
    const std::initializer_list<QAction*> commands = {
        v.MmMultiCopy, v.MmPgJump, v.MmSysPgChgSet, v.MmFunKeyEt, v.MmSysFunKeySet, v.MmBuzzerSet, v.MmSysBuzzerSet, v.MmLedSet,
        v.MmSysLedSet, v.MmClock, v.MmSysPowerOnSet, v.MmPgPageWriteSet, v.MmParaset, v.MmRcp, v.MmMacroSet,
        v.MmSysMarco, v.MmComNum, v.MmHMIProto, v.MmSelPort, v.MmUserLevel, v.MmPLCSet, v.MmKivSet, v.MmKivMenuSet,
        v.MmBtnLabel, v.MmAutoSave, v.MmPLCRangeSet, v.MmTimeOut, v.MmUserStartSet, v.MmUserMenuSet,
        v.MmPrintmmPg, v.MmPgDataSave, v.TbQuickKey, v.MmAddPg, v.MmVersion};
    for (QAction* a : commands) {
        SCOPED_TRACE(a->objectName().toStdString());
        const QWidgetList before = QApplication::topLevelWidgets();
        a->setEnabled(true);
        a->trigger();
        FitCheck::Settle(&v);
        // Windows a command leaves open.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !before.contains(w) && w != &v) {
                Check(*w, a->objectName());
                w->close();
            }
    }
    // The new project's model choice.
    RunKivType(&v);
    for (const char* cls : {"TPgJump", "TFunKeySet", "TSysSet", "TFrmPLCValAddrSet", "TDlgMarco", "TDlgInst",
                            "TFrmParaSet", "TFrmRcp", "TComSet", "TFrmHMIProto", "TFrmSelCom", "TFrmUserLevel",
                            "TFrmPLCAddrMap", "TFrmKivSet", "TFrmKivMap", "TBtnLab", "TFrmAutoSaveSet", "TPrnSet",
                            "TPrnView", "TShowPagePropDlg", "TSaveAsDlg", "TQuickKeySet", "TFrmMultiCopy",
                            "TAboutBox", "TKivType"})
        EXPECT_TRUE(Seen.count(QLatin1String(cls))) << cls << " not opened";
    Expect(QStringLiteral("settings windows"));
}

TEST_P(DialogFit, LinkAndFirmwareWindows)
{
    QSerialPort port;
    quint8 station = 1;
    int portNo = 1;
    TComSet com(&Main(), {port, portNo, station});
    UiSeams::ExecDialog(com);
    TComProgBar bar(&Main(), {});
    bar.show();
    Check(bar, QStringLiteral("TComProgBar"));
    TLangHost::Clear(&Main());
    {
        // The firmware updater is its own program: its language follows its own setting.
        FlashUi::SetMsgHook([](const FlashUi::TMsgCall&) { return false; });
        FlashUi::SetFileHook([](const QString&) { return QString(); });
        FlashUi::SetPortHook([](const QStringList& ports) { return ports.value(0); });
        TForm1 flash(QStringList{});
        flash.show();
        Check(flash, QStringLiteral("TForm1"));
        FlashUi::ResetHooks();
    }
    Expect(QStringLiteral("link and firmware windows"));
}

// A message box of a short text (the compile result) shows its caption whole.
TEST_P(DialogFit, EditsKeepChoicesMessageBoxKeepsItsCaptionWhole)
{
    UiSeams::SetMsgBoxHook(nullptr);
    bool looked = false;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        FitCheck::Settle(box);
        looked = true;
        Check(*box, QStringLiteral("message box"));
        box->close();
    });
    UiSeams::MessageBox(QStringLiteral("OK"), QMessageBox::Ok, QMessageBox::Information);
    EXPECT_TRUE(looked);
    Expect(QStringLiteral("message box"));
}

INSTANTIATE_TEST_SUITE_P(Lang, DialogFit, ::testing::Values(0, 1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& i) { return std::string(LangNames[i.param]); });

}
