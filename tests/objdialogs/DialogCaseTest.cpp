// Case tables of the setting dialogs: tests/data/objdialogs/*.cases, and the *.cases files
// of $KIV_TEST_CORPUS (and its "objdialogs" folder) when it is set. One line per case,
// columns separated by "|", the first column naming the table (see the files' heads).
// "" is an empty text; <c x n> stands for n copies of the character c.
#include "KivObj/TKivGetOPVal.h"
#include "pickers/AddrEdit.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/TFrmGridTableLogic.h"
#include "objdialogs/TValStGetLogic.h"
#include "support/TestEnv.h"
#include "support/objdialogs/TFakeDlgContext.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

#include "CaseCells.h"
#include "BtnCases.h"
#include "QtPrint.h"

namespace {

// Columns: the table, the text, a byte in hexadecimal, the text expected back. Base 16 reads "14"
// and "0x14" alike.
void RunLimit(const QStringList& c, const QString& where)
{
    ASSERT_EQ(c.size(), 4) << W(where);
    EXPECT_EQ(LimitAddressText(Cell(c[1]), quint8(c[2].trimmed().toInt(nullptr, 16))), Cell(c[3])) << W(where);
}

// Columns: the table, value type, length, digit count, decimals, minimum, maximum, expected
// message number. A wrong column count ends this function alone; the caller goes on with the next
// line.
void RunInput(const QStringList& c, const QString& where)
{
    ASSERT_EQ(c.size(), 8) << W(where);
    TFakeDlgContext ctx(3, 4);
    TKivGetOPVal obj;
    obj.WrAddr = 0x4064;
    TValStGetLogic d(ctx, obj);
    d.PrepareLists();
    d.FormShow();
    d.ValType_Box.Index = Cell(c[1]).toInt();
    d.ValLen_Box.Index = Cell(c[2]).toInt();
    // The column holds the digit count while the list starts at one digit, so 3 becomes index 2.
    d.Int_Box.Index = Cell(c[3]).toInt() - 1;
    d.Dec_Box.Index = Cell(c[4]).toInt();
    d.Min_Txt.Text = Cell(c[5]);
    d.Max_Txt.Text = Cell(c[6]);
    const quint32 before = obj.MaxVal;
    const TDlgMsg m = d.ValStOKClick();
    EXPECT_EQ(m.No, Cell(c[7]).toInt()) << W(where);
    // A refused OK must leave the object and the modified count as they were. An accepted line is
    // checked by its message number alone.
    if (m.Failed()) {
        EXPECT_EQ(obj.MaxVal, before) << W(where);
        EXPECT_EQ(ctx.Modified, 0) << W(where);
    }
}

void RunGrid(const QStringList& c, const QString& where)
{
    ASSERT_EQ(c.size(), 7) << W(where);
    TFakeDlgContext ctx;
    QList<QByteArray> vals;
    // Empty parts are kept, so "100,,0" gives three states, the middle one without a value.
    for (const QString& v : Cell(c[4]).split(u','))
        vals << v.toLatin1();
    // The logic works on vals through a pointer, so a refusal is checked against this copy. QList
    // shares its data until one side changes, which keeps the copy as it was.
    const QList<QByteArray> before = vals;
    TFrmGridTableLogic g(ctx);
    g.StateCount = int(vals.size());
    g.ValList = &vals;
    g.Ascending = quint8(Cell(c[1]).toInt());
    g.ValType = Cell(c[2]).toInt();
    g.ValLen = Cell(c[3]).toInt();
    g.ObjType = 4;
    g.ColCount = 2;
    g.FormShow();
    const TDlgMsg m = g.Button2Click();
    EXPECT_EQ(m.No, Cell(c[5]).toInt()) << W(where);
    // The last column is compared on refusal alone, yet accepted lines need it too, because seven
    // columns are demanded above.
    if (m.Failed()) {
        EXPECT_EQ(m.Text, Cell(c[6])) << W(where);
        EXPECT_EQ(vals, before) << W(where);
    } else {
        EXPECT_EQ(g.Accepted, 1) << W(where);
    }
}

void RunPicker(const QStringList& c, const QString& where)
{
    ASSERT_EQ(c.size(), 9) << W(where);
    TFakeDlgContext ctx(Cell(c[1]).toInt(), Cell(c[2]).toInt());
    TDevRefLogic p({&ctx.Dev(), ctx.Model, ctx.Plc, [](int n) { return QStringLiteral("#%1").arg(n); }});
    const int mem = Cell(c[3]).toInt();
    p.OperandMode() = true;
    p.DevText = ctx.Dev().DefWordText;
    p.FormShow();
    // 0 is controller memory, 1 panel memory and 2 a constant.
    p.GPMemTypeClick(mem);
    p.chkBoxHex.Checked = Cell(c[4]) == QLatin1String("1");
    p.DevNum_Txt.Text = Cell(c[5]);
    // A constant stays as set above. For the other memories the column is a whole device text, so
    // the form is shown again to split it: D100 becomes the list item D and the number 100.
    if (mem != 2) {
        // A device text: the list item that starts it, the rest as the number.
        p.DevText = Cell(c[5]);
        p.FormShow();
    }
    p.ComAddr_Txt.Text = Cell(c[6]);
    const TDlgMsg m = p.OkBtnClick();
    EXPECT_EQ(m.No, Cell(c[7]).toInt()) << W(where);
    if (!m.Failed()) {
        EXPECT_EQ(p.DevText, Cell(c[8])) << W(where);
    }
}

QStringList CaseFiles()
{
    QStringList dirs = {TestEnv::DataDir() + QStringLiteral("/objdialogs")};
    // The listing below does not go into subfolders, so the corpus's own objdialogs folder is
    // named separately.
    if (const QString corpus = TestEnv::CorpusDir(); !corpus.isEmpty())
        dirs << corpus << corpus + QStringLiteral("/objdialogs");
    QStringList files;
    for (const QString& d : dirs)
        for (const QString& f : QDir(d).entryList({QStringLiteral("*.cases")}, QDir::Files, QDir::Name))
            files << d + u'/' + f;
    return files;
}

TEST(DialogCases, EveryTableLine)
{
    int cases = 0;
    for (const QString& path : CaseFiles()) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        QTextStream in(&f);
        int lineNo = 0;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            // Counted before blank and comment lines are skipped, so a failure names the line
            // number an editor shows.
            ++lineNo;
            if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#'))
                continue;
            const QStringList cols = line.split(u'|');
            const QString kind = cols[0].trimmed();
            const QString where = QStringLiteral("%1:%2").arg(path).arg(lineNo);
            SCOPED_TRACE(where.toStdString());
            ++cases;
            // The last three runners return whether the table was theirs, hence the empty
            // branches. A name that nobody takes fails the test instead of being passed over.
            if (kind == QLatin1String("limit"))
                RunLimit(cols, where);
            else if (kind == QLatin1String("input"))
                RunInput(cols, where);
            else if (kind == QLatin1String("grid"))
                RunGrid(cols, where);
            else if (kind == QLatin1String("picker"))
                RunPicker(cols, where);
            else if (RunBtnCase(kind, cols, where))
                ;
            else if (RunQKCase(kind, cols, where))
                ;
            else if (!RunFormCase(kind, cols, where))
                ADD_FAILURE() << "unknown table " << kind.toStdString();
        }
    }
    // Without this the test would pass having run nothing, for instance when the data folder holds
    // no case files.
    EXPECT_GT(cases, 0);
}

}
