// The function key dialog's tables: tests/data/projsettings/models.tsv (the per-model
// rules) and set.cases (Set: the first message of the check order and the stored key).
#include "FunKeyFixture.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QTextStream>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

std::string W(const QString& s) { return s.toStdString(); }

// The open is checked with EXPECT because ASSERT can't be used in a function that returns a value;
// the callers' checks on the number of lines stop a test whose table didn't load.
QStringList Lines(const QString& name)
{
    QFile f(TestEnv::DataDir() + QStringLiteral("/projsettings/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << W(name);
    QStringList out;
    QTextStream in(&f);
    while (!in.atEnd()) {
        // Only a # in the very first column makes a comment, so an indented one counts as data.
        // The line is kept untrimmed, which preserves trailing tabs and with them empty last
        // cells.
        const QString line = in.readLine();
        if (!line.trimmed().isEmpty() && !line.startsWith(u'#'))
            out << line;
    }
    return out;
}

// Empty parts are dropped, so "1,,3" gives {1, 3} and an empty cell gives an empty list. A part
// that is no number becomes 0 without failing.
std::vector<int> Ints(const QString& s)
{
    std::vector<int> v;
    for (const QString& x : s.split(u',', Qt::SkipEmptyParts))
        v.push_back(x.toInt());
    return v;
}

// Lets a table spell an empty text as two quote marks; other cells come back trimmed.
QString Cell(QString s)
{
    s = s.trimmed();
    return s == QLatin1String("\"\"") ? QString("") : s;
}

}

TEST(FunKeyModels, RulesGridAndCopiesFollowTheModelTable)
{
    const QStringList lines = Lines(QStringLiteral("models.tsv"));
    ASSERT_EQ(lines.size(), 11);
    for (const QString& line : lines) {
        // Empty parts are kept here, so a model without up/down rows still has its 9 cells.
        const QStringList c = line.split(u'\t');
        ASSERT_EQ(c.size(), 9) << W(line);
        const int model = c[0].toInt();
        const TFunKeyModel m = TFunKeyModel::Of(model);
        EXPECT_EQ(m.Copied, c[1].toInt()) << model;
        EXPECT_EQ(m.Rows, c[2].toInt()) << model;
        EXPECT_EQ(m.NameBase, c[3].toInt()) << model;
        EXPECT_EQ(int(m.TypeMsgs.size()), c[4].toInt()) << model;
        EXPECT_EQ(m.LineMax, c[5].toInt()) << model;
        EXPECT_EQ(m.GridUD, Ints(c[6])) << model;
        EXPECT_EQ(m.ChoiceUD, Ints(c[7])) << model;
        EXPECT_EQ(m.SetUD, Ints(c[8])) << model;

        // The shown dialog: its grid and type box, and what it copies in and back.
        TFunKeyFake f(model);
        // The marks must be in the project before Open, since showing the dialog copies the keys
        // in. Key 5 carries 1005, for example.
        for (int i = 0; i < TFunKeyEnv::MaxKeys; ++i) {
            f.Prj.SysFunKey[size_t(i)].ValA = 1000 + i;  // marks what came from the table
            f.Prj.SysFunKeyUsed[size_t(i)] = 0;
        }
        auto d = f.Open();
        EXPECT_EQ(d->GridNames.size(), m.Rows) << model;
        // The fixture's Msg turns message n into "#n", so the check compares message numbers and
        // needs no message texts.
        EXPECT_EQ(d->GridNames.value(0), QStringLiteral("#%1").arg(m.NameBase)) << model;
        EXPECT_EQ(d->BtnType_Box.Count, int(m.TypeMsgs.size())) << model;
        for (int r : m.GridUD)
            EXPECT_EQ(d->GridTypes.value(r), "#122") << model << " row " << r;
        // ValB marks the way back as ValA marks the way in: only the copied keys get a 1.
        for (int i = 0; i < TFunKeyEnv::MaxKeys; ++i)
            d->Keys[size_t(i)].ValB = i < m.Copied ? 1 : 0;
        // This is the first key past the copied ones. Its ValA of 0 also guards the way back: if
        // FormDestroy copied it too, the 0 would replace the project's 1000 + i below.
        const int before = d->Keys[size_t(m.Copied)].ValA;
        EXPECT_EQ(before, 0) << model;  // not copied in
        d->FormDestroy();
        for (int i = 0; i < TFunKeyEnv::MaxKeys; ++i) {
            const TFunKeyRec& k = f.Prj.SysFunKey[size_t(i)];
            EXPECT_EQ(k.ValB, i < m.Copied ? 1 : 0) << model << " key " << i;
            EXPECT_EQ(k.ValA, 1000 + i) << model << " key " << i;
        }
    }
}

// One Set case: the dialog on a fresh project, the key of the row chosen and edited.
TEST(FunKeySet, CheckOrderAndStoredKeys)
{
    using L = TFunKeySetLogic;
    // Maps the name before the equals sign to one edit of the dialog. R ticks its box before it
    // sets the text, because ticking puts a default text into the read field. "int" takes the
    // digit count and the box counts from 0, so int=5 selects index 4. "rdo" knows bit and val;
    // any other word chooses Lsb_Rdo without an error.
    const std::map<QString, std::function<void(L&, const QString&)>> ops = {
        {"W", [](L& d, const QString& v) { d.SetText(d.DevWritTxt, v); }},
        {"R", [](L& d, const QString& v) { d.Tick(d.DevRd_Chk, true); d.SetText(d.DevReadTxt, v); }},
        {"C", [](L& d, const QString& v) { d.Tick(d.Call_Chk, true); d.SetText(d.CallTxt, v); }},
        {"P", [](L& d, const QString& v) { d.PassTxt.Text = v; }},
        {"L", [](L& d, const QString& v) { d.ComboBox_UserLevel.Index = v.toInt(); }},
        {"T", [](L& d, const QString& v) { d.BtnType_Box.Index = v.toInt(); }},
        {"vt", [](L& d, const QString& v) { d.ValType_Box.Index = v.toInt(); }},
        {"len", [](L& d, const QString& v) { d.ValLen_Box.Index = v.toInt(); }},
        {"int", [](L& d, const QString& v) { d.Int_Box.Index = v.toInt() - 1; }},
        {"dec", [](L& d, const QString& v) { d.Dec_Box.Index = v.toInt(); }},
        {"max", [](L& d, const QString& v) { d.Max_Txt.Text = v; }},
        {"min", [](L& d, const QString& v) { d.Min_Txt.Text = v; }},
        {"norm", [](L& d, const QString& v) { d.Normal_Txt.Text = v; }},
        {"add", [](L& d, const QString& v) { d.AddVal_Txt.Text = v; }},
        {"bound", [](L& d, const QString& v) { d.Bound_Txt.Text = v; }},
        {"pg", [](L& d, const QString& v) { d.PgChg_Box.Index = v.toInt(); }},
        {"lines", [](L& d, const QString& v) { d.SetText(d.edtLineCnt, v); }},
        {"scroll", [](L& d, const QString& v) { d.cdScroll.Index = v.toInt(); }},
        {"rcp", [](L& d, const QString& v) { d.SetGroup(d.rgRcp, v.toInt()); }},
        {"sta", [](L& d, const QString& v) { d.StaNum_Txt.Text = v; }},
        {"dir", [](L& d, const QString& v) { d.StateToGp.Index = v.toInt(); }},
        {"rdo", [](L& d, const QString& v) { d.Choose(v == "bit" ? d.Bit_Rdo : v == "val" ? d.Val_Rdo : d.Lsb_Rdo); }},
    };
    // Reads a stored field by name, widened to qint64 so that one comparison serves all of them.
    // Password isn't here because it is compared as bytes below.
    const std::map<QString, std::function<qint64(const TFunKeyRec&)>> fields = {
        {"BtnType", [](const TFunKeyRec& k) { return k.BtnType; }},
        {"ValA", [](const TFunKeyRec& k) { return k.ValA; }},
        {"ValB", [](const TFunKeyRec& k) { return k.ValB; }},
        {"ValType", [](const TFunKeyRec& k) { return k.ValType; }},
        {"ValLen", [](const TFunKeyRec& k) { return k.ValLen; }},
        {"IntNum", [](const TFunKeyRec& k) { return k.IntNum; }},
        {"MultiKind", [](const TFunKeyRec& k) { return k.MultiKind; }},
        {"MultiDir", [](const TFunKeyRec& k) { return k.MultiDir; }},
        {"StateNum", [](const TFunKeyRec& k) { return k.StateNum; }},
        {"UserLevel", [](const TFunKeyRec& k) { return k.UserLevel; }},
        {"RdUsed", [](const TFunKeyRec& k) { return k.RdUsed; }},
        {"NtUsed", [](const TFunKeyRec& k) { return k.NtUsed; }},
        {"RdCheck", [](const TFunKeyRec& k) { return k.RdCheck; }},
        {"WrAddr", [](const TFunKeyRec& k) { return k.WrAddr; }},
        {"RdAddr", [](const TFunKeyRec& k) { return k.RdAddr; }},
        {"NtAddr", [](const TFunKeyRec& k) { return k.NtAddr; }},
        {"WrNameFlag", [](const TFunKeyRec& k) { return k.WrNameFlag; }},
        {"WrMemFlag", [](const TFunKeyRec& k) { return k.WrMemFlag; }},
        {"WrStation", [](const TFunKeyRec& k) { return k.WrStation; }},
        {"NtStation", [](const TFunKeyRec& k) { return k.NtStation; }},
    };
    const QStringList lines = Lines(QStringLiteral("set.cases"));
    ASSERT_GT(lines.size(), 40);
    QList<int> seen;
    for (const QString& line : lines) {
        // Cells by index: 1 panel model, 2 row, 3 type or "-", 4 entries, 5 expected message, 6
        // expected fields. Cell 0 isn't evaluated and shows up only in failure output with the
        // rest of the line.
        const QStringList c = line.split(u'|');
        ASSERT_EQ(c.size(), 7) << W(line);
        TFunKeyFake f(c[1].toInt());
        QStringList entries;
        for (const QString& e : c[4].trimmed().split(u';', Qt::SkipEmptyParts)) {
            const QString t = e.trimmed();
            // These words configure the fixture and not the dialog. They have to be handled before
            // Open, because Env copies EnableUD and RcpSet by value; the remaining entries need
            // the open dialog and wait in the list.
            if (t == "ud")
                f.EnableUD = true;
            else if (t == "lv3")
                f.Levels[3] = true;
            else if (t == "norcp")
                f.RcpSet = false;
            else
                entries << t;
        }
        auto d = f.Open();
        d->SelectRow(c[2].toInt());
        d->FunKey_GridClick();
        // A "-" leaves the row's type as the dialog loaded it.
        if (Cell(c[3]) != "-")
            ChooseType(*d, c[3].toInt());
        for (const QString& e : entries) {
            // Splits at the first equals sign, so max=100 gives "max" and "100" and a value may
            // contain further ones. The check for more than 0 refuses both a missing sign (-1) and
            // an empty name (0).
            const int eq = e.indexOf(u'=');
            ASSERT_GT(eq, 0) << W(line);
            const auto op = ops.find(e.left(eq));
            ASSERT_NE(op, ops.end()) << W(line);
            op->second(*d, Cell(e.mid(eq + 1)));
        }
        // Row, key and modified count are taken after all edits, as some of these write to the key
        // at once. What differs afterwards is the work of Set alone.
        const int row = d->Row();
        const TFunKeyRec before = d->Keys[size_t(row)];
        const int modified = f.Modified;
        const TDlgMsg m = d->SetBtnClick();
        const int want = c[5].trimmed().toInt();
        EXPECT_EQ(m.No, want) << W(line);
        seen << m.No;
        const TFunKeyRec& k = d->Keys[size_t(row)];
        if (m.Failed()) {
            EXPECT_EQ(k, before) << "a refused Set stored something: " << W(line);
            EXPECT_EQ(f.Modified, modified) << W(line);
        } else {
            // An accepted Set marks the project exactly once.
            EXPECT_EQ(d->Used[size_t(row)], 1) << W(line);
            EXPECT_EQ(f.Modified, modified + 1) << W(line);
        }
        // Runs for refused cases as well, where it reads the unchanged key. Names and values
        // aren't trimmed around the equals sign, so a space before it makes the name unknown.
        for (const QString& e : c[6].trimmed().split(u';', Qt::SkipEmptyParts)) {
            const QStringList kv = e.trimmed().split(u'=');
            ASSERT_EQ(kv.size(), 2) << W(line);
            if (kv[0] == "Password") {
                // Exactly four bytes are compared, zeros included, so the case has to give four
                // characters.
                EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(k.Password.data()), 4), kv[1].toLatin1()) << W(line);
                continue;
            }
            const auto fld = fields.find(kv[0]);
            ASSERT_NE(fld, fields.end()) << W(line);
            EXPECT_EQ(fld->second(k), kv[1].toLongLong()) << kv[0].toStdString() << ": " << W(line);
        }
    }
    // Uses the numbers Set really returned. The 0 in this list is a message like the others;
    // success is -1. A new message needs both a case and an entry here.
    for (int n : {122, 300, 90, 79, 107, 9, 8, 6, 104, 7, 58, 59, 2, 87, 0, 1, 10, 11, 12, 13, 230, 229, 611})
        EXPECT_TRUE(seen.contains(n)) << "no case shows message " << n;
}
