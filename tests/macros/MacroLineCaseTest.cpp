// Macro line cases as data: tests/data/macros/*.cases and, when KIV_TEST_CORPUS is set,
// the *.cases files there and in its "macros" folder. The columns are described at the
// top of tests/data/macros/lines.cases.
#include "devices/TByteReader.h"
#include "devices/TByteWriter.h"
#include "devices/TDeviceInfo.h"
#include "macros/TMacroDevModel.h"
#include "macros/TMarcoLine.h"
#include "project/TMacLineCodec.h"
#include "project/TMarcoData.h"
#include "project/TPrjData.h"
#include "appui/TRecReader.h"

#include "support/TestEnv.h"
#include "support/CaseFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

using TLineCase = TCaseLine;

// The column separator is a single bar with a blank on each side, so a condition such as "IF (@V1
// || 15) ==0" stays in one column: neither of its two adjacent bars has a blank on both sides.
std::vector<TLineCase> LoadCases()
{
    // The instruction dialog's forms have a table of their own.
    return LoadCaseLines(QStringLiteral("macros"), QStringLiteral("*.cases"), QRegularExpression(QStringLiteral(" \\| ")), {QStringLiteral("instforms.cases")});
}

// Device models by driver and panel model; a driver with a fixture file under
// tests/data/macros reads that file.
TDeviceInfo* Model(int plc, int model)
{
    // The map owns the models until the process ends, so the plain pointers handed out stay valid
    // across cases. The panel model is part of the key because it is stored in the device itself.
    static std::map<std::pair<int, int>, std::unique_ptr<TDeviceInfo>> models;
    auto& m = models[{plc, model}];
    if (!m) {
        const QString fixture = TestEnv::DataDir() + QStringLiteral("/macros/M%1.hmi").arg(plc);
        if (QFile::exists(fixture)) {
            m = std::make_unique<TDeviceInfo>();
            m->PanelModel = model;
            m->LoadDevFile(fixture, plc);
        } else {
            m = TMacroDevModel::Make(plc, model);
        }
    }
    return m.get();
}

QString Hex(const QByteArray& b)
{
    return QString::fromLatin1(b.toHex()).toUpper();
}

// Gives a field in the notation of the case column. A key not listed here yields "?", so a
// mistyped key in a case file fails against its expected value instead of being skipped.
QString FieldValue(const TMarcoData& m, const QString& key)
{
    auto h = [](qint64 v) { return QStringLiteral("%1").arg(quint8(v), 2, 16, QLatin1Char('0')).toUpper(); };
    if (key == QLatin1String("op")) return h(m.OpCode);
    if (key == QLatin1String("k1")) return h(m.Kind1);
    if (key == QLatin1String("k2")) return h(m.Kind2);
    if (key == QLatin1String("k3")) return h(m.Kind3);
    if (key == QLatin1String("v1")) return QString::number(m.Value1);
    if (key == QLatin1String("v2")) return QString::number(m.Value2);
    if (key == QLatin1String("v3")) return QString::number(m.Value3);
    if (key == QLatin1String("c1")) return h(m.CondOp1);
    if (key == QLatin1String("c2")) return h(m.CondOp2);
    if (key == QLatin1String("p1")) return m.Port1;
    if (key == QLatin1String("s1")) return m.Station1;
    if (key == QLatin1String("p2")) return m.Port2;
    if (key == QLatin1String("s2")) return m.Station2;
    if (key == QLatin1String("b1")) return QString::number(m.Bit1);
    if (key == QLatin1String("bc")) return QString::number(m.BitCode);
    if (key == QLatin1String("r1")) return QString::number(m.Raw1);
    if (key == QLatin1String("r2")) return QString::number(m.Raw2);
    if (key == QLatin1String("len")) return m.LenText;
    return QStringLiteral("?");
}

// A value written as 0x... compares as its decimal.
QString Normal(const QString& key, const QString& v)
{
    // The digits are parsed in 64 bits and then narrowed to 32, so 0x80000000 becomes -2147483648
    // rather than failing as out of range. Text that does not parse is returned unchanged.
    if ((key.startsWith(u'v')) && v.startsWith(QLatin1String("0x"))) {
        bool ok = false;
        const qint64 n = v.mid(2).toLongLong(&ok, 16);
        return ok ? QString::number(qint32(n)) : v;
    }
    return v;
}

// An empty result means that the line did not compile. The reset comes first so that nothing from
// an earlier use of m reaches the record, and m stays readable by the caller for its field checks.
QByteArray Encode(const QString& text, const TMacroCtx& ctx, TMarcoData& m)
{
    TPrjData::MarcoDataReset(m);
    if (TMarcoLine::LineToData(text, m, ctx) == 0)
        return {};
    TByteWriter w;
    TMacLineCodec::WriteRecord(w, m);
    return w.Data();
}

// Takes one line through text, fields, record, decoded text and back to a record. An ASSERT here
// leaves only this function, so the caller's loop goes on with the next case.
void RunCase(const TLineCase& c, const TRecEntries& e)
{
    ASSERT_GE(c.Col.size(), 7);
    const QString text = c.Col[0];
    const bool sys = c.Col[1] == QLatin1String("sys");
    const int plc = c.Col[2].toInt();
    const int model = c.Col[3].toInt();
    const bool known = c.Col.size() > 7 && c.Col[7] == QLatin1String("known");
    const TMacroCtx ctx{Model(plc, model), plc};

    TMarcoData m;
    const QByteArray rec = Encode(text, ctx, m);
    // Each entry is key=value, split at the first equals sign. These checks come before the test
    // for an empty record, so a line that fails to compile still reports its fields.
    for (const QString& f : c.Col[4].split(u' ', Qt::SkipEmptyParts)) {
        const QString key = f.section(u'=', 0, 0);
        EXPECT_EQ(FieldValue(m, key).toStdString(), Normal(key, f.section(u'=', 1)).toStdString()) << "field " << key.toStdString();
    }
    QString wantHex = c.Col[5];
    wantHex.remove(u' ');
    EXPECT_EQ(Hex(rec).toStdString(), wantHex.toUpper().toStdString()) << "record";
    ASSERT_FALSE(rec.isEmpty());
    // A record is four bytes followed by its body, so a 12-byte record must have a LenText of 8.
    EXPECT_EQ(TMacLineCodec::NumText(m.LenText), rec.size() - 4) << "LenText counts the body";

    // One pair of quotes is taken off, which lets a case show blanks at the ends of the decoded
    // text. The size check keeps a lone quote from counting as both the opening and the closing
    // one.
    QString want = c.Col[6];
    if (want.size() >= 2 && want.startsWith(u'"') && want.endsWith(u'"'))
        want = want.mid(1, want.size() - 2);
    const QString decoded = TMarcoLine::DecodeRecord(rec, ctx);
    EXPECT_EQ(decoded.toStdString(), want.toStdString()) << "decoded text";

    TMarcoData again;
    const QByteArray back = Encode(decoded, ctx, again);
    // A case marked known must still differ, so the mark has to go once the records agree. Decoded
    // text that no longer compiles gives an empty record, which also counts as different.
    if (known) {
        EXPECT_NE(Hex(back).toStdString(), Hex(rec).toStdString()) << "listed as a known difference";
    } else {
        EXPECT_EQ(Hex(back).toStdString(), Hex(rec).toStdString()) << "decoded text compiles to the same record";
    }

    ASSERT_TRUE(e.DataToMacData);
    TMarcoData scratch[50];
    EXPECT_EQ(e.DataToMacData(scratch, reinterpret_cast<const unsigned char*>(rec.constData()), 0, 0), rec.size())
        << "_DataToMacData";

    // Writing the read-back element again and comparing bytes shows any field that the system-line
    // reader loses or changes, provided it reaches the record.
    if (sys) {
        TMarcoData read;
        TPrjData::MarcoDataReset(read);
        ASSERT_TRUE(TMarcoLine::DataToSysMacLine(rec, read));
        EXPECT_EQ(read.LenText, QString::number(rec.size() - 4));
        TByteWriter w;
        TMacLineCodec::WriteRecord(w, read);
        EXPECT_EQ(Hex(w.Data()).toStdString(), Hex(rec).toStdString()) << "system line read back";
    }
    if (qEnvironmentVariableIsSet("KIV_MACRO_CASES_PRINT"))
        printf("%s | %s | \"%s\"\n", qPrintable(text), qPrintable(Hex(rec)), qPrintable(decoded));
}
}

TEST(MacroLineCases, AllFiles)
{
    const std::vector<TLineCase> cases = LoadCases();
    // Without this check, a wrong data folder would let the test pass with nothing compared.
    ASSERT_FALSE(cases.empty());
    TRecReader reader(TPrjData::CurVersion);
    ASSERT_TRUE(reader.Load());
    for (const TLineCase& c : cases) {
        // The trace uses value(0), which gives an empty string for a row without columns, because
        // it runs before RunCase has checked the column count.
        SCOPED_TRACE(c.Where.toStdString() + ": " + c.Col.value(0).toStdString());
        RunCase(c, reader.Entries());
    }
}
