// The instruction dialog: its forms as a case table, the nested runs of its change
// handlers, the line checks and what insert, replace and delete do to the editor's rows.
#include "macros/TDlgInst.h"
#include "support/TestEnv.h"
#include "support/macros/TFakeMarcoHost.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {
// One row of the case table. Where is file name and line number, for failure messages. Col has ten
// columns: 0 and 1 the type and instruction index, 2 the boxes to tick, 3 to 5 the operand texts,
// 6 the expected line, 7 the button captions, 8 the row states, 9 the boxes left enabled.
struct TInstCase {
    QString Where;
    QStringList Col;
};

// A file that does not open is skipped silently, so the caller has to check how many rows came
// back. The corpus file joins in only when CorpusDir gives a path.
std::vector<TInstCase> LoadInstCases()
{
    QStringList files{TestEnv::DataDir() + QStringLiteral("/macros/instforms.cases")};
    if (const QString corpus = TestEnv::CorpusDir(); !corpus.isEmpty())
        files << corpus + QStringLiteral("/macros/instforms.cases");
    std::vector<TInstCase> cases;
    for (const QString& path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream in(&f);
        // Blank and # lines are counted too, since continue still runs the increment; that keeps
        // the number in Where equal to the line in the file.
        for (int n = 1; !in.atEnd(); ++n) {
            const QString line = in.readLine();
            if (line.trimmed().isEmpty() || line.startsWith(u'#'))
                continue;
            cases.push_back({QStringLiteral("%1:%2").arg(path.section(u'/', -1)).arg(n), line.split(u'|')});
        }
    }
    return cases;
}

// The members build on each other in declaration order: Editor takes Host, and Dlg takes the
// address of Editor. FormShow is called by hand once the lines are in, so no window has to appear.
struct Dialog {
    TFakeMarcoHost Host;
    TDlgMarcoLogic Editor{Host};
    TDlgInst Dlg{&Editor};
    explicit Dialog(const QStringList& lines = {})
    {
        Editor.SetLines(lines);
        Dlg.FormShow(&Dlg);
    }
};

// Gives the 50 rows of the editor with the first ones used: Numbered(3) is L0, L1, L2 and 47 empty
// rows.
QStringList Numbered(int used)
{
    QStringList l;
    for (int i = 0; i < 50; ++i)
        l << (i < used ? QStringLiteral("L%1").arg(i) : QString());
    return l;
}
}

TEST(DlgInst, EveryInstructionFormFromTheCaseTable)
{
    const auto cases = LoadInstCases();
    // Without a minimum, a missing case file would leave the loop empty and the test would pass
    // without checking anything.
    ASSERT_GE(cases.size(), 40u);
    for (const TInstCase& c : cases) {
        ASSERT_EQ(c.Col.size(), 10) << c.Where.toStdString();
        Dialog d;
        d.Dlg.InstItemClick(c.Col[0].toInt(), c.Col[1].toInt());
        // A ~ leaves the text the form put there, while an empty column sets an empty text.
        for (int i = 0; i < 3; ++i)
            if (c.Col[3 + i] != QLatin1String("~"))
                d.Dlg.edtVal[size_t(i)]->setText(c.Col[3 + i]);
        // Ticks come after the operand texts, because a change of operand can untick the boxes
        // again.
        if (c.Col[2].contains(u'S'))
            d.Dlg.chbSign->setChecked(true);
        if (c.Col[2].contains(u'D'))
            d.Dlg.chbDB->setChecked(true);
        const std::string where = c.Where.toStdString();
        QString line = c.Col[6];
        // Drops the first and last character of the column, which enclose the text. Blanks at the
        // end of a built line are part of it and must match.
        line = line.mid(1, line.size() - 2);
        EXPECT_EQ(d.Dlg.edtMarcoList->text(), line) << where;
        const QStringList caps = c.Col[7].split(u',');
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(d.Dlg.BtnDev[size_t(i)]->text(), caps[i]) << where << " button " << i;
            EXPECT_EQ(d.Dlg.edtVal[size_t(i)]->isEnabled(), c.Col[8][i] == u'O') << where << " row " << i;
            // Any letter but O expects a closed row; C expects it to be empty as well.
            if (c.Col[8][i] == u'C') {
                EXPECT_TRUE(d.Dlg.edtVal[size_t(i)]->text().isEmpty()) << where << " row " << i;
            }
        }
        EXPECT_EQ(d.Dlg.chbSign->isEnabled(), c.Col[9].contains(u'S')) << where;
        EXPECT_EQ(d.Dlg.chbDB->isEnabled(), c.Col[9].contains(u'D')) << where;
    }
}

TEST(DlgInst, ChangeHandlersNestInTheirOrderAndAnUnchangedTextRaisesNothing)
{
    Dialog d;
    QStringList trace;
    // Trace is a static pointer to a local list, so it has to be reset before the test ends or
    // later dialogs would write to a dead object.
    TDlgInst::Trace = &trace;
    d.Dlg.cbType->setCurrentIndex(0);
    d.Dlg.cbTypeChange(d.Dlg.cbType);
    // The type change sets the three operand texts: each runs the instruction change,
    // whose form builder finds the other rows still empty and fills them, nested.
    EXPECT_EQ(trace.first(), "cbTypeChange");
    EXPECT_EQ(trace.mid(1, 4), (QStringList{"cbInstChange", "BuildInstLine", "cbInstChange", "BuildInstLine"}));
    EXPECT_EQ(trace.back(), "BuildInstLine");
    EXPECT_EQ(d.Dlg.edtMarcoList->text(), "ADD  Var1  Var2  Var3 ");

    trace.clear();
    d.Dlg.edtVal[0]->setText(QStringLiteral("Var1"));
    EXPECT_TRUE(trace.isEmpty()) << "an edit set to its own text raises nothing";

    // Unticking a box inside the instruction change runs the box handler there.
    d.Dlg.chbSign->setChecked(true);
    d.Dlg.PickDone = true;
    trace.clear();
    d.Dlg.edtVal[0]->setText(QStringLiteral("@V1"));
    // The box handler runs nested but adds no BuildInstLine of its own, so the line is built once,
    // after the box is cleared.
    EXPECT_EQ(trace, (QStringList{"cbInstChange", "chbSignDWClick", "BuildInstLine"}));
    EXPECT_FALSE(d.Dlg.chbSign->isChecked());
    EXPECT_EQ(d.Dlg.edtMarcoList->text(), "ADD  @V1  Var2  Var3 ");

    // An emptied row is refilled at once with its name.
    d.Dlg.edtVal[1]->setText(QString());
    EXPECT_EQ(d.Dlg.edtVal[1]->text(), "Var2");
    TDlgInst::Trace = nullptr;
}

TEST(DlgInst, ANewDialogRefusesEveryInsert)
{
    Dialog d(Numbered(3));
    EXPECT_FALSE(d.Dlg.tbInsert->isEnabled());
    EXPECT_FALSE(d.Dlg.tbUpdata->isEnabled());
    EXPECT_FALSE(d.Dlg.edtVal[0]->isEnabled());
    // The menu action still fires while the tool buttons are disabled, so the refusal must come
    // from the line check. No operand is named, as no instruction was chosen.
    d.Dlg.Mminsert->trigger();
    EXPECT_EQ(d.Host.Boxes, QStringList{"[392] \n[393]"});
    EXPECT_EQ(d.Editor.Lines, Numbered(3));

    d.Dlg.InstItemClick(0, 0);
    d.Host.Boxes.clear();
    d.Dlg.tbInsertClick(nullptr);
    // All three operands are still placeholders, but the box names just the first and the check
    // stops there.
    EXPECT_EQ(d.Host.Boxes, QStringList{"[392] Var1\n[393]"});
    d.Dlg.edtVal[0]->setText(QStringLiteral("var1"));
    d.Dlg.edtVal[1]->setText(QStringLiteral("@V2"));
    d.Dlg.edtVal[2]->setText(QStringLiteral("@V3"));
    d.Host.Boxes.clear();
    d.Dlg.tbInsertClick(nullptr);
    EXPECT_TRUE(d.Host.Boxes.isEmpty()) << "a name in other letter case passes";
}

TEST(DlgInst, InsertReplaceAndDeleteOnTheEditorsRows)
{
    Dialog d(Numbered(21));
    d.Editor.SelectRow(10);
    d.Dlg.InstItemClick(5, 0);   // NOP
    d.Dlg.tbInsertClick(nullptr);
    QStringList expect = Numbered(21);
    // The editor keeps 50 rows: an insert at 10 pushes the later rows down and the last one, empty
    // here, drops off.
    expect.insert(10, QStringLiteral("NOP"));
    expect.removeLast();
    EXPECT_EQ(d.Editor.Lines, expect);
    EXPECT_EQ(d.Editor.Row, 10);
    EXPECT_TRUE(d.Editor.NeedsCheck);
    EXPECT_FALSE(d.Editor.SubSaved);
    EXPECT_TRUE(d.Host.Modified);
    EXPECT_FALSE(d.Host.Compiled);

    // Replace writes over the row and moves one down.
    d.Dlg.InstItemClick(5, 1);   // END
    // Row 10 is still current after the insert, so END overwrites the NOP and the old L10 stays in
    // row 11.
    d.Dlg.tbUpdataClick(nullptr);
    EXPECT_EQ(d.Editor.Lines[10], "END");
    EXPECT_EQ(d.Editor.Row, 11);

    // Replace in an empty row 49 stays there.
    d.Editor.SelectRow(49);
    d.Dlg.tbUpdataClick(nullptr);
    EXPECT_EQ(d.Editor.Lines[49], "END");
    EXPECT_EQ(d.Editor.Row, 49);

    // With row 49 used nothing goes in.
    d.Host.Boxes.clear();
    const QStringList before = d.Editor.Lines;
    // Row 49 is still current and END has no operands to fail on, so both refusals come from the
    // used last row.
    d.Dlg.tbInsertClick(nullptr);
    d.Dlg.tbUpdataClick(nullptr);
    EXPECT_EQ(d.Host.Boxes, (QStringList{"[353]", "[353]"}));
    EXPECT_EQ(d.Editor.Lines, before);

    // Delete with row 49 current empties it and moves nothing.
    d.Dlg.tbDelClick(nullptr);
    EXPECT_TRUE(d.Editor.Lines[49].isEmpty());
    EXPECT_EQ(d.Editor.Lines[48], before[48]);
    d.Editor.SelectRow(3);
    d.Dlg.tbDelClick(nullptr);
    // Away from the last row, delete closes the gap: the text of row 4 moves up to row 3.
    EXPECT_EQ(d.Editor.Lines[3], before[4]);
}

// BtnReplaceClick and BtnInsertClick are a second way to the same edits and must keep the same
// rules: refuse placeholders, then mark the editor for checking and the host as modified.
TEST(DlgInst, TheSecondCommandSetChecksAndMarksItsLinesToo)
{
    Dialog d(Numbered(2));
    d.Dlg.InstItemClick(0, 0);
    d.Editor.SelectRow(1);
    d.Dlg.BtnReplaceClick(nullptr);
    EXPECT_EQ(d.Editor.Lines[1], "L1") << "a placeholder name is refused";
    EXPECT_EQ(d.Host.Boxes.size(), 1);
    d.Dlg.InstItemClick(5, 1);
    d.Dlg.BtnInsertClick(nullptr);
    EXPECT_EQ(d.Editor.Lines[1], "END");
    EXPECT_EQ(d.Editor.Lines[2], "L1");
    EXPECT_TRUE(d.Editor.NeedsCheck) << "the line is checked again at close";
    EXPECT_TRUE(d.Host.Modified);
}

TEST(DlgInst, MenuItemsAndOptionBoxes)
{
    Dialog d;
    // Actions are found by object name, and findChild returns null for an unknown one, so these
    // names must match those the dialog sets.
    d.Dlg.findChild<QAction*>(QStringLiteral("SHL1"))->trigger();
    EXPECT_EQ(d.Dlg.cbType->currentIndex(), 1);
    EXPECT_EQ(d.Dlg.cbInst->currentIndex(), 5);
    EXPECT_EQ(d.Dlg.cbInst->currentText(), "SHL");

    d.Dlg.findChild<QAction*>(QStringLiteral("AND1"))->trigger();
    EXPECT_FALSE(d.Dlg.chbSign->isEnabled());
    EXPECT_TRUE(d.Dlg.chbDB->isEnabled());
    d.Dlg.chbDB->setChecked(true);
    EXPECT_TRUE(d.Dlg.edtMarcoList->text().endsWith(" (DW)"));

    d.Dlg.findChild<QAction*>(QStringLiteral("BMOV1"))->trigger();
    EXPECT_EQ(d.Dlg.gbSource2->title(), "[424]");
    EXPECT_EQ(d.Dlg.gbTarget->title(), "[425]");
    // MOV follows BMOV on purpose of order: the group titles must be set again for each form, or
    // those of BMOV would remain.
    d.Dlg.findChild<QAction*>(QStringLiteral("MOV1"))->trigger();
    EXPECT_EQ(d.Dlg.gbSource2->title(), "[423]");
    EXPECT_EQ(d.Dlg.gbTarget->title(), "[424]");

    // After IF == the ON form keeps the first row's text and closes the others.
    d.Dlg.findChild<QAction*>(QStringLiteral("IF2"))->trigger();
    d.Dlg.edtVal[0]->setText(QStringLiteral("@B1"));
    // Index 14 is chosen within the type that IF2 selected. The handler is then called directly,
    // so the form is rebuilt whether or not the index change raised it.
    d.Dlg.cbInst->setCurrentIndex(14);
    d.Dlg.cbInstChange(d.Dlg.cbInst);
    EXPECT_EQ(d.Dlg.edtVal[0]->text(), "@B1");
    EXPECT_FALSE(d.Dlg.edtVal[1]->isEnabled());
    EXPECT_EQ(d.Dlg.edtMarcoList->text(), "IF  @B1 == ON ");
}

TEST(DlgInst, APickGetsItsPresetsAndPortPrefix)
{
    Dialog d;
    QList<TInstPick> seen;
    // The picker is static and captures seen by reference, so it is cleared at the end of the
    // test. It copies p before changing it; seen therefore holds the presets, not the answers.
    TDlgInst::SetPicker([&](QWidget*, TInstPick& p) {
        seen << p;
        p.AddrText = QStringLiteral("D100");
        p.PlcChosen = true;
        p.PortText = QStringLiteral("COM1");
        p.StationText = QStringLiteral(" 2");
        p.Station = 2;
        return true;
    });
    d.Dlg.findChild<QAction*>(QStringLiteral("MOV1"))->trigger();
    d.Dlg.chbSign->setChecked(true);
    // One handler serves the three buttons and takes the slot from its sender: BtnDev[2] gives
    // slot 2, the target row, as MOV leaves the middle row out of its line.
    d.Dlg.BtnDev0Click(d.Dlg.BtnDev[2]);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].Slot, 2);
    EXPECT_EQ(seen[0].Option, TInstPick::PanelNoStation);
    EXPECT_EQ(seen[0].MemChoice, 1);
    EXPECT_EQ(seen[0].AddrText, "Var3");
    // The prefix joins port and station: COM1 and station 2 give (1#2%) before the address D100.
    EXPECT_EQ(d.Dlg.edtVal[2]->text(), "(1#2%)D100");
    EXPECT_FALSE(d.Dlg.chbSign->isChecked()) << "the prefix unticks the boxes";
    EXPECT_EQ(d.Dlg.edtMarcoList->text(), "MOV  Var1  (1#2%)D100 ");
    EXPECT_EQ(d.Dlg.OpStation[2], 2);

    // The next pick of the operand opens as this one left it; ticking a box and then
    // changing an operand unticks it again.
    d.Dlg.BtnDev0Click(d.Dlg.BtnDev[2]);
    EXPECT_EQ(seen[1].Station, 2);
    EXPECT_TRUE(seen[1].PlcChosen);
    d.Dlg.chbSign->setChecked(true);
    EXPECT_TRUE(d.Dlg.edtMarcoList->text().endsWith("(Signed)"));
    d.Dlg.edtVal[0]->setText(QStringLiteral("5"));
    EXPECT_FALSE(d.Dlg.chbSign->isChecked());
    EXPECT_FALSE(d.Dlg.edtMarcoList->text().contains("(Signed)"));

    // ADD's first operand: panel memory or a constant only.
    d.Dlg.findChild<QAction*>(QStringLiteral("ADD1"))->trigger();
    // The picker still answers with a PLC, port and station here, so the missing prefix is decided
    // by the instruction and not by the answer.
    d.Dlg.BtnDev0Click(d.Dlg.BtnDev[0]);
    EXPECT_EQ(seen.back().Option, TInstPick::NoPlc);
    EXPECT_EQ(d.Dlg.edtVal[0]->text(), "D100") << "no prefix outside data move and bit set";

    // A cancelled pick only trims the edit.
    TDlgInst::SetPicker([](QWidget*, TInstPick&) { return false; });
    d.Dlg.edtVal[1]->setText(QStringLiteral("  @V7 "));
    d.Dlg.BtnDev0Click(d.Dlg.BtnDev[1]);
    EXPECT_EQ(d.Dlg.edtVal[1]->text(), "@V7");
    TDlgInst::SetPicker({});
}
