// The recipe dialog: openings, the enable box, apply sizes (checked before anything
// changes, values carried over), OK's checks, words 0-65535 shown and stored unsigned,
// Open replacing the recipe only when the file is read whole, Save, Reset, Clear, the
// cell editor and the workbook export.
#include "devices/TDeviceInfo.h"
#include "support/devices/RangeLenCases.h"
#include "objdialogs/ViewFixture.h"
#include "platform/AppFolders.h"
#include "platform/TSafeFile.h"
#include "platform/TXlsxWriter.h"
#include "platform/ui/TUpDown.h"
#include "project/TPrjData.h"
#include "project/TPrjFile.h"
#include "projsettings/TFrmRcp.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
struct RcpFake {
    TDeviceInfo Dev;
    TPrjData Prj;
    int Model;
    int Modified = 0, Checks = 0;
    QStringList Loaded, Saved;

    explicit RcpFake(int model = 7) : Model(model)
    {
        Dev.LoadHmiModel(AppFolders::FindNoCase(AppFolders::AppDir(), QStringLiteral("HMI/HMI.hmi")), model, 0);
        Dev.LoadDevTable(3);
        Prj.DefPlcStation = 4;
        Prj.RcpReset();
    }
    TRcpEnv Env()
    {
        TRcpEnv e;
        e.PanelModel = Model;
        e.PlcType = 3;
        e.Dev = &Dev;
        e.Prj = &Prj;
        e.PrjName = QStringLiteral("Demo");
        e.RecipeDir = TestEnv::UserDir() + QStringLiteral("Recipe");
        e.Msg = [](int n) { return QStringLiteral("#%1").arg(n); };
        // The project file codec stands in for the main window's routines.
        e.LoadRcpFile = [this](const QString& path) {
            Loaded << path;
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                return false;
            const auto rcp = TPrjFile::DecodeRcp(f.readAll());
            if (!rcp)
                return false;
            Prj.RcpRec->WordsPerRcp = rcp->WordsPerRcp;
            Prj.RcpRec->RcpCount = rcp->RcpCount;
            std::copy(rcp->Values.begin(), rcp->Values.end(), Prj.RcpData.begin());
            return true;
        };
        e.SaveRcpFile = [this](const QString& path) {
            Saved << path;
            // A plain file stands in for the safe writer: no cause of its own, and none an
            // earlier write left.
            TSafeFile::SetLastError(0);
            TRcpFileData d;
            d.WordsPerRcp = Prj.RcpRec->WordsPerRcp;
            d.RcpCount = Prj.RcpRec->RcpCount;
            d.Values = Prj.RcpData;
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(TPrjFile::EncodeRcp(d)) > 0;
        };
        e.MarkModified = [this] { ++Modified; };
        e.ObjNumberCheck = [this] { ++Checks; };
        return e;
    }
    // A recipe of len words in groups groups, value of (g, w) = base + 10 g + w.
    void Fill(int len, int groups, int base = 1)
    {
        Prj.RcpRec->WordsPerRcp = len;
        Prj.RcpRec->RcpCount = groups;
        for (int g = 0; g < groups; ++g)
            for (int w = 0; w < len; ++w)
                Prj.RcpData[size_t(g * len + w)] = quint16(base + 10 * g + w);
    }
    qint32 Addr(const char* text) const { return Dev.DevTxtToAddr(text, 16, false, true); }
};

QString Cell(const TFrmRcpLogic& d, int col, int row) { return d.Cells[size_t(row)][size_t(col)]; }
}

TEST(RcpLogic, WithoutRecipeEverythingIsOffAndCheckingProposesTheDefaultAddress)
{
    RcpFake f;
    TFrmRcpLogic d(f.Env());
    d.FormShow();
    EXPECT_FALSE(d.cbEnable.Checked);
    for (const TCtlState* c : {&d.gbPoint, &d.gbBlock, &d.BtnInput, &d.gbRcpContent})
        EXPECT_FALSE(c->Enabled);
    EXPECT_TRUE(d.DevRefTxt.Text.isEmpty());
    EXPECT_EQ(d.ColCount(), 1);
    EXPECT_EQ(d.RowCount(), 1);

    d.SetEnable(true);
    EXPECT_TRUE(d.gbRcpContent.Enabled);
    EXPECT_EQ(d.DevRefTxt.Text, f.Dev.DefWordText);
    // Nothing reaches the project before apply sizes or OK.
    EXPECT_EQ(f.Prj.RcpRec->Addr, -1);
    EXPECT_EQ(f.Modified, 0);
}

TEST(RcpLogic, WordsShowUnsignedAndGridChecksTakeZeroTo65535)
{
    RcpFake f;
    f.Fill(2, 2);
    f.Prj.RcpData[1] = 65535;
    f.Prj.RcpData[2] = 32768;
    TFrmRcpLogic d(f.Env());
    d.FormShow();
    EXPECT_TRUE(d.cbEnable.Checked);
    EXPECT_EQ(d.ColCount(), 3);
    EXPECT_EQ(d.RowCount(), 3);
    EXPECT_EQ(d.udLength, 2);
    EXPECT_EQ(d.edtGroup.Text, "2");
    EXPECT_EQ(Cell(d, 1, 1), "1");
    EXPECT_EQ(Cell(d, 2, 1), "65535");
    EXPECT_EQ(Cell(d, 1, 2), "32768");
    // A recipe with a length but no register proposes the default address.
    EXPECT_EQ(d.DevRefTxt.Text, f.Dev.DefWordText);

    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {{"0", true},   {"65535", true}, {"00042", true}, {"65536", false}, {"40000", true},
                          {"-1", false}, {"", false},     {" 5", false},   {"1e3", false},   {"123456", false},
                          {"٣", false}};  // an Arabic-Indic digit is no decimal digit here
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TFrmRcpLogic::ValidValue(QString::fromUtf8(c.text)), c.ok);
        d.sgRcpClick(2, 2);
        d.edtCell.Text = QString::fromUtf8(c.text);
        d.edtCellChange();
        // Leaving the cell and OK test the same way.
        EXPECT_EQ(d.edtCellExit().No, c.ok ? -1 : 328);
        EXPECT_FALSE(d.edtCell.Visible);
        EXPECT_EQ(d.BtnOkClick().No, c.ok ? -1 : 328);
    }
    d.Cells[2][2] = "40000";
    EXPECT_FALSE(d.BtnOkClick().Failed());
    EXPECT_EQ(f.Prj.RcpData[3], 40000);
    EXPECT_EQ(f.Prj.RcpData[1], 65535);
    EXPECT_EQ(f.Prj.RcpRec->Addr, f.Addr(qPrintable(f.Dev.DefWordText)));
    EXPECT_EQ(f.Modified, 5);   // every OK that passed
    EXPECT_EQ(f.Checks, 5);
}

TEST(RcpLogic, ApplySizesChecksFirstAndCarriesTheValuesOver)
{
    struct Case {
        const char* reg;
        const char* len;
        const char* groups;
        int msg;
        const char* lenAfter;     // the size texts after a refusal
        const char* groupsAfter;
    };
    const Case cases[] = {
        {"D10", "0", "3", 327, "0", "3"},
        {"D10", "3", "x", 327, "3", "x"},   // not a number: refused before anything changed
        {"D10", "", "3", 327, "", "3"},
        {"D10", "40", "3", 388, "32", "3"},
        {"D10", "3", "200", 389, "3", "125"},
        {"M5", "3", "3", 17, "3", "3"},
        {"C200", "3", "3", 104, "3", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reg) + " " + c.len + " " + c.groups);
        RcpFake f;
        f.Fill(2, 2);
        const TRcpRec rec = *f.Prj.RcpRec;
        const std::vector<quint16> data = f.Prj.RcpData;
        TFrmRcpLogic d(f.Env());
        d.FormShow();
        d.DevRefTxt.Text = c.reg;
        d.edtLength.Text = c.len;
        d.edtGroup.Text = c.groups;
        EXPECT_EQ(d.BtnInputClick().No, c.msg);
        EXPECT_EQ(*f.Prj.RcpRec, rec);
        EXPECT_EQ(f.Prj.RcpData, data);
        EXPECT_EQ(d.ColCount(), 3);
        EXPECT_EQ(d.edtLength.Text, c.lenAfter);
        EXPECT_EQ(d.edtGroup.Text, c.groupsAfter);
    }

    RcpFake f;
    f.Fill(3, 2);
    TFrmRcpLogic d(f.Env());
    d.FormShow();
    d.Cells[1][1] = "777";   // typed, not yet stored
    d.DevRefTxt.Text = " d20 ";
    d.edtLength.Text = "2";
    d.edtGroup.Text = "4";
    ASSERT_FALSE(d.BtnInputClick().Failed());
    EXPECT_EQ(f.Prj.RcpRec->WordsPerRcp, 2);
    EXPECT_EQ(f.Prj.RcpRec->RcpCount, 4);
    EXPECT_EQ(f.Prj.RcpRec->Addr, f.Addr("D20"));
    // Stored values keep their (group, word); new ones are 0.
    const std::vector<quint16> want{1, 2, 11, 12, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<quint16>(f.Prj.RcpData.begin(), f.Prj.RcpData.begin() + 8), want);
    EXPECT_EQ(d.ColCount(), 3);
    EXPECT_EQ(d.RowCount(), 5);
    EXPECT_EQ(Cell(d, 1, 1), "777");
    EXPECT_EQ(Cell(d, 2, 2), "12");
    EXPECT_EQ(Cell(d, 1, 4), "0");
    EXPECT_EQ(f.Modified, 0);

    // The largest recipe uses the whole value buffer.
    d.edtLength.Text = "32";
    d.edtGroup.Text = "125";
    d.DevRefTxt.Text.clear();
    ASSERT_FALSE(d.BtnInputClick().Failed());
    EXPECT_EQ(f.Prj.RcpRec->Addr, -1);
    EXPECT_EQ((d.ColCount() - 1) * (d.RowCount() - 1), TPrjData::RcpValues);
    d.Cells[125][32] = "65535";
    ASSERT_FALSE(d.BtnOkClick().Failed());
    EXPECT_EQ(f.Prj.RcpData.back(), 65535);
}

TEST(RcpLogic, SwitchingOffResetsAtOnceAndOkWithoutSizesStoresNoRecipe)
{
    RcpFake f;
    f.Fill(2, 2);
    f.Prj.RcpRec->Addr = f.Addr("D5");
    TFrmRcpLogic d(f.Env());
    d.FormShow();
    EXPECT_EQ(d.DevRefTxt.Text, "D5");
    d.SetEnable(false);
    EXPECT_EQ(f.Prj.RcpRec->WordsPerRcp, 0);
    EXPECT_EQ(f.Prj.RcpRec->Addr, -1);
    EXPECT_EQ(f.Prj.RcpData[0], 0);
    EXPECT_TRUE(d.DevRefTxt.Text.isEmpty());
    EXPECT_EQ(d.ColCount(), 1);

    // Switched on again but sizes never applied: OK switches it off and stores no register.
    d.SetEnable(true);
    EXPECT_FALSE(d.BtnOkClick().Failed());
    EXPECT_FALSE(d.cbEnable.Checked);
    EXPECT_EQ(f.Prj.RcpRec->Addr, -1);
    EXPECT_EQ(f.Modified, 1);
}

TEST(RcpLogic, ResetClearAndSaveGoThroughTheGridCheck)
{
    RcpFake f;
    f.Fill(2, 1);
    TFrmRcpLogic d(f.Env());
    d.FormShow();
    d.Cells[1][2] = "-3";
    d.BtnReSetClick();   // an invalid cell: nothing at all
    EXPECT_EQ(f.Prj.RcpRec->WordsPerRcp, 2);
    EXPECT_EQ(d.SaveCheck().No, 328);
    EXPECT_EQ(d.ExportCheck().No, 328);
    EXPECT_EQ(f.Prj.RcpData[0], 1);

    d.BtnClearClick();
    EXPECT_EQ(Cell(d, 2, 1), "0");
    EXPECT_EQ(f.Prj.RcpData[0], 1);   // Clear touches only the grid
    d.Cells[1][1] = "9";
    EXPECT_FALSE(d.SaveCheck().Failed());
    EXPECT_EQ(f.Prj.RcpData[0], 9);
    EXPECT_EQ(f.Modified, 0);

    QTemporaryDir dir;
    EXPECT_FALSE(d.SaveTo(dir.filePath("a.rcp")).Failed());
    EXPECT_EQ(d.SaveTo(dir.filePath("missing/a.rcp")).Text, "a.rcp #451");

    d.BtnReSetClick();
    EXPECT_FALSE(d.cbEnable.Checked);
    EXPECT_EQ(f.Prj.RcpRec->WordsPerRcp, 0);
}

TEST(RcpLogic, OpenReplacesTheRecipeOnlyWithAFileReadWhole)
{
    QTemporaryDir dir;
    RcpFake f;
    f.Fill(3, 3, 100);
    f.Prj.RcpRec->Addr = f.Addr("D5");
    const TRcpRec rec = *f.Prj.RcpRec;
    const std::vector<quint16> data = f.Prj.RcpData;

    QFile bad(dir.filePath("bad.rcp"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray(512, 0) + QByteArray("\x21\x00\x01\x00", 4));   // 33 words
    bad.close();
    TRcpFileData good;
    good.WordsPerRcp = 2;
    good.RcpCount = 1;
    good.Values = {65535, 7};
    QFile ok(dir.filePath("ok.rcp"));
    ASSERT_TRUE(ok.open(QIODevice::WriteOnly));
    ok.write(TPrjFile::EncodeRcp(good));
    ok.close();

    TFrmRcpLogic d(f.Env());
    d.FormShow();
    d.BtnOpenClick(dir.filePath("bad.rcp"));
    EXPECT_EQ(*f.Prj.RcpRec, rec);
    EXPECT_EQ(f.Prj.RcpData, data);
    EXPECT_EQ(Cell(d, 3, 3), "122");

    d.BtnOpenClick(dir.filePath("ok.rcp"));
    EXPECT_EQ(f.Prj.RcpRec->WordsPerRcp, 2);
    EXPECT_EQ(f.Prj.RcpRec->RcpCount, 1);
    EXPECT_EQ(f.Prj.RcpRec->Addr, -1);   // the project's register is reset; the edit keeps it
    EXPECT_EQ(d.DevRefTxt.Text, "D5");
    EXPECT_EQ(Cell(d, 1, 1), "65535");
    EXPECT_EQ(d.ColCount(), 3);
    EXPECT_EQ(d.RowCount(), 2);
    EXPECT_FALSE(d.BtnOkClick().Failed());
    EXPECT_EQ(f.Prj.RcpRec->Addr, f.Addr("D5"));
}

TEST(RcpLogic, ExportWritesTheGridAsStrings)
{
    if (!QFile::exists("/usr/bin/python3")
        || QProcess::execute("/usr/bin/python3", {"-c", "import openpyxl"}) != 0)
        GTEST_SKIP() << "python3-openpyxl is not installed";
    QTemporaryDir dir;
    RcpFake f;
    f.Fill(3, 2);
    TFrmRcpLogic d(f.Env());
    d.FormShow();
    d.Cells[2][3] = "65535";   // edits not yet stored are exported
    const QString path = dir.filePath("Demo_rcp.xlsx");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    ASSERT_FALSE(d.ExportTo(path).Failed());

    const char* script = R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
for row in ws.iter_rows():
    print("|".join("" if c.value is None else "%s:%s" % (c.data_type, c.value) for c in row))
)";
    QProcess py;
    py.start("/usr/bin/python3", {"-c", script, path});
    ASSERT_TRUE(py.waitForFinished(30000));
    const QString out = QString::fromUtf8(py.readAllStandardOutput()).trimmed();
    EXPECT_EQ(out, "|s:Rcp 1|s:Rcp 2|s:Rcp 3\n"
                   "s:1|s:1|s:2|s:3\n"
                   "s:2|s:11|s:12|s:65535")
        << py.readAllStandardError().toStdString();
    // Nothing of the workbook's scratch files stays beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Demo_rcp.xlsx"});
}

TEST(RcpLogic, AFailedExportLeavesTheOldFileAndSaysSo)
{
    QTemporaryDir dir;
    RcpFake f;
    f.Fill(1, 1);
    TFrmRcpLogic d(f.Env());
    d.FormShow();
    const QString path = dir.filePath("Demo_rcp.xlsx");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    TXlsxWriter::SetFailHook([](const QString&) { return false; });
    // The library names no cause of its own: the system's words stand for it.
    EXPECT_EQ(d.ExportTo(path).Text, "Demo_rcp.xlsx #451\n(#886)");
    TXlsxWriter::SetFailHook({});
    QFile back(path);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_EQ(d.ExportTo(dir.filePath("none/x.xlsx")).No, 451);
}

namespace {
struct RcpView : ViewFixture {
    QString Chosen;
    void SetUp() override
    {
        ViewFixture::SetUp();
        UiSeams::SetFileHook([this](const UiSeams::TFileCall&) { return Chosen; });
    }
};
}

TEST_F(RcpView, CellEditorAndButtons)
{
    RcpFake f;
    f.Fill(4, 3);
    auto env = f.Env();
    env.Msg = [](int n) { return TLangHost::Msg(n); };
    TFrmRcp d(&Main, env);
    d.show();
    EXPECT_TRUE(d.cbEnable->isChecked());
    EXPECT_EQ(d.sgRcp->columnCount(), 5);
    EXPECT_EQ(d.sgRcp->item(0, 2)->text(), "Rcp 2");
    EXPECT_EQ(d.sgRcp->item(3, 0)->text(), "3");
    EXPECT_EQ(d.sgRcp->item(1, 1)->text(), "1");

    d.sgRcpClick(2, 3);   // row 2 (group 2), column 3 (word 3)
    EXPECT_TRUE(d.edtCell->isVisible());
    EXPECT_EQ(d.edtCell->text(), "13");
    d.edtCell->setText("60000");
    EXPECT_EQ(d.sgRcp->item(2, 3)->text(), "60000");
    d.edtCellExit(d.edtCell);
    EXPECT_FALSE(d.edtCell->isVisible());
    EXPECT_TRUE(Boxes.isEmpty());

    // Leaving the editor for another control checks every cell once.
    d.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
    d.sgRcpClick(1, 1);
    d.edtCell->setText("-1");
    ASSERT_TRUE(d.edtCell->hasFocus());
    {
        d.BtnClear->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(Boxes, QStringList{TLangHost::Msg(328)});
        EXPECT_FALSE(d.edtCell->isVisible());
    }
    Boxes.clear();
    d.BtnClear->click();
    EXPECT_EQ(d.sgRcp->item(2, 3)->text(), "0");
    d.sgRcpClick(2, 3);
    d.edtCell->setText("60000");

    d.edtLength->setText("5");
    d.udGroup->SetPosition(4);
    d.BtnInput->click();
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("/").toStdString();
    EXPECT_EQ(d.sgRcp->columnCount(), 6);
    EXPECT_EQ(d.sgRcp->rowCount(), 5);
    EXPECT_EQ(d.sgRcp->item(2, 3)->text(), "60000");
    d.sgRcpClick(4, 5);
    d.edtCell->setText("7");
    SaveGrab(d, QCoreApplication::applicationDirPath() + "/FrmRcp.png");

    QTemporaryDir dir;
    Chosen = dir.filePath("Demo.rcp");
    d.BtnSave->click();
    EXPECT_EQ(f.Saved, QStringList{Chosen});
    EXPECT_EQ(f.Prj.RcpData[size_t(1 * 5 + 2)], 60000);
    EXPECT_EQ(f.Prj.RcpData[size_t(3 * 5 + 4)], 7);
    EXPECT_EQ(f.Prj.RcpData[size_t(3 * 5 + 3)], 0);
    EXPECT_EQ(f.Modified, 0);

    d.BtnOk->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(f.Modified, 1);
}

// A full table: wherever it is scrolled to, and however large it is made, the cells in view
// show their words and the headings stay out of the selection.
TEST_F(RcpView, AFullTableShowsEveryCellItComesTo)
{
    RcpFake f;
    f.Fill(TFrmRcpLogic::MaxLength, TFrmRcpLogic::MaxGroups);
    auto env = f.Env();
    env.Msg = [](int n) { return TLangHost::Msg(n); };
    TFrmRcp d(&Main, env);
    d.show();
    auto checkShown = [&](const char* where) {
        QTableWidget* t = d.sgRcp;
        const QSize view = t->viewport()->size();
        const int bottom = t->rowAt(view.height() - 1) < 0 ? t->rowCount() - 1 : t->rowAt(view.height() - 1);
        const int right = t->columnAt(view.width() - 1) < 0 ? t->columnCount() - 1 : t->columnAt(view.width() - 1);
        for (int r = t->rowAt(0); r <= bottom; ++r)
            for (int c = t->columnAt(0); c <= right; ++c) {
                const QTableWidgetItem* item = t->item(r, c);
                ASSERT_NE(item, nullptr) << where << " " << r << "," << c;
                const QString want = r == 0 || c == 0 ? TFrmRcpLogic::HeaderText(c, r)
                                                      : QString::number(1 + 10 * (r - 1) + (c - 1));
                EXPECT_EQ(item->text(), want) << where << " " << r << "," << c;
                EXPECT_EQ(bool(item->flags() & Qt::ItemIsSelectable), r > 0 && c > 0) << where;
            }
        for (int c = 0; c < t->columnCount(); ++c)
            ASSERT_TRUE(t->item(0, c) && !(t->item(0, c)->flags() & Qt::ItemIsSelectable)) << where << " heading " << c;
        for (int r = 0; r < t->rowCount(); ++r)
            ASSERT_TRUE(t->item(r, 0) && !(t->item(r, 0)->flags() & Qt::ItemIsSelectable)) << where << " heading " << r;
    };
    checkShown("opened");
    d.sgRcp->verticalScrollBar()->setValue(d.sgRcp->verticalScrollBar()->maximum());
    d.sgRcp->horizontalScrollBar()->setValue(d.sgRcp->horizontalScrollBar()->maximum());
    checkShown("scrolled to the end");
    d.sgRcp->verticalScrollBar()->setValue(0);
    d.sgRcp->horizontalScrollBar()->setValue(0);
    d.resize(d.width() + 300, d.height() + 200);
    QCoreApplication::processEvents();
    checkShown("made larger");
    // A word typed into a cell that came into view reaches the cell.
    const int r = d.sgRcp->rowAt(0) + 1, c = d.sgRcp->columnAt(0) + 1;
    d.sgRcpClick(r, c);
    d.edtCell->setText("777");
    EXPECT_EQ(d.sgRcp->item(r, c)->text(), "777");
}

// Enter in the grid belongs to the grid: in the cell editor it ends the edit and opens the
// next cell (along the group, then the next group's first word), on a refused value it
// stays on the cell, on the grid it opens the current cell; only Enter elsewhere (or OK)
// closes the dialog.
TEST_F(RcpView, UserWindowsEnterInTheGridMovesOnAndKeepsTheDialog)
{
    for (const int model : {7, 8}) {  // KIV-39S, KIV-76S
        SCOPED_TRACE(model);
        Boxes.clear();
        RcpFake f(model);
        f.Fill(3, 2);
        auto env = f.Env();
        env.Msg = [](int n) { return TLangHost::Msg(n); };
        TFrmRcp d(&Main, env);
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        struct TStep {
            int Row, Col;
            const char* Typed;
            int NextRow, NextCol;  // where the editor is afterwards; -1: no editor
        };
        const TStep steps[] = {
            {1, 1, "5", 1, 2},      // along the group
            {1, 3, "6", 2, 1},      // the last word: the next group's first
            {2, 2, "-1", 2, 2},     // refused: stays to be mended
            {2, 2, "7", 2, 3},
            {2, 3, "8", -1, -1},    // the last cell: the edit ends there
        };
        for (const TStep& s : steps) {
            SCOPED_TRACE(s.Typed);
            if (!d.edtCell->isVisible() || d.Logic().CurRow != s.Row || d.Logic().CurCol != s.Col)
                d.sgRcpClick(s.Row, s.Col);
            ASSERT_TRUE(d.edtCell->hasFocus());
            d.edtCell->setText(QString::fromLatin1(s.Typed));
            Boxes.clear();
            QTest::keyClick(d.edtCell, Qt::Key_Return);
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.result(), 0);
            EXPECT_EQ(d.sgRcp->item(s.Row, s.Col)->text(), s.Typed);
            EXPECT_EQ(Boxes, QString(s.Typed) == "-1" ? QStringList{TLangHost::Msg(328)} : QStringList{});
            EXPECT_EQ(d.edtCell->isVisible(), s.NextRow >= 0);
            if (s.NextRow >= 0) {
                EXPECT_EQ(d.Logic().CurRow, s.NextRow);
                EXPECT_EQ(d.Logic().CurCol, s.NextCol);
                EXPECT_EQ(d.edtCell->text(), d.sgRcp->item(s.NextRow, s.NextCol)->text());
                EXPECT_TRUE(d.edtCell->hasFocus());
            }
        }
        // Enter on the grid opens its current cell.
        d.sgRcp->setCurrentCell(1, 2);
        d.sgRcp->setFocus();
        QTest::keyClick(d.sgRcp, Qt::Key_Enter);
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.edtCell->isVisible());
        EXPECT_EQ(d.edtCell->text(), "2");
        QTest::keyClick(d.edtCell, Qt::Key_Return);
        EXPECT_EQ(d.Logic().CurCol, 3);

        // Enter in another control is OK's.
        d.edtLength->setFocus();
        QTest::keyClick(d.edtLength, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(f.Prj.RcpData[0], 5);
        EXPECT_EQ(f.Prj.RcpData[1], 2);  // opened by Enter on the grid, kept
        EXPECT_EQ(f.Prj.RcpData[2], 6);
        EXPECT_EQ(f.Prj.RcpData[4], 7);
        EXPECT_EQ(f.Prj.RcpData[5], 8);
    }
}

// The recipe register is 16-bit: every range that holds 16-bit values is taken.
TEST(RcpLogic, DefaultsKeptSixteenBitRanges)
{
    for (const TRangeLenCase& c : RangeLenCases) {
        if (c.Len != 0)
            continue;
        RcpFake f;
        MarkRange(f.Dev, c);
        TFrmRcpLogic d(f.Env());
        d.FormShow();
        d.DevRefTxt.Text = c.Addr;
        d.edtLength.Text = "3";
        d.edtGroup.Text = "3";
        EXPECT_EQ(d.BtnInputClick().No, c.Fits ? -1 : 104) << RangeLenName(c);
    }
}
