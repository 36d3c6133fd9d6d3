#include "devices/TDeviceInfo.h"

#include "support/TestEnv.h"
#include "platform/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

#include "QtPrint.h"
#include <map>
#include <memory>

// Address cases as data: one line per text, "|" between the columns
//   driver | panel model | text | check | address | bit | formatted | next
// text:      the address text; "" for an empty one.
// check:     verdicts of DevAddrCheck, each "+" or "-" and a kind: B bit, W word,
//            L least significant bit, with "32" for a 32-bit value (W32); the first one
//            also gives the kind and length of the conversion, the formatting and the
//            step. Flags: "raw" clears the device-name flag (default: set unless the
//            text starts with "$"), "mem" sets the panel-memory flag (default: set when
//            the text holds "@"), "attr=N" the LastRangeAttr after the first good check.
// address:   DevTxtToAddr, hexadecimal ("0x1A") or -1.   bit: GetDevBit.
// formatted: AddrToDevTxt of that address and bit; "*" not tested.
// next:      NextDevAddr of it, "0x1A" or "0x1A/3" when the bit becomes 3; "*" not tested.
// Lines starting with "#" are comments. The runner reads tests/data/devices/*.addr and
// the *.addr files in $KIV_TEST_CORPUS (and its "devices" folder) when that is set.

namespace {

struct TCheck {
    int Kind = 16;
    int Len = 0;
    bool Ok = false;
};

struct TCase {
    QString Where;
    int Drv = 0, Model = 0;
    QString Text;
    std::vector<TCheck> Checks;
    bool PanelMem = false, DevName = true;
    int Attr = -1;
    qint32 Addr = -1;
    int Bit = 0;
    QString Formatted;  // null: not tested
    bool HasNext = false;
    qint32 Next = -1;
    int NextBit = 0;
};

QString Unquote(const QString& s) { return s == QLatin1String("\"\"") ? QString("") : s; }

bool ParseAddr(const QString& s, qint32& v)
{
    bool ok = false;
    if (s == QLatin1String("-1")) {
        v = -1;
        return true;
    }
    if (!s.startsWith(QLatin1String("0x")))
        return false;
    v = qint32(s.mid(2).toUInt(&ok, 16));
    return ok;
}

// Parses one line; false with a reason in *error for a malformed line.
bool ParseCase(const QString& line, TCase& c, QString* error)
{
    const QStringList col = line.split(u'|');
    if (col.size() != 8) {
        *error = QStringLiteral("expected 8 columns");
        return false;
    }
    auto cell = [&](int i) { return col[i].trimmed(); };
    bool ok1 = false, ok2 = false;
    c.Drv = cell(0).toInt(&ok1);
    c.Model = cell(1).toInt(&ok2);
    c.Text = Unquote(cell(2));
    c.PanelMem = c.Text.contains(u'@');
    c.DevName = !c.Text.startsWith(u'$');
    for (const QString& tok : cell(3).split(u' ', Qt::SkipEmptyParts)) {
        if (tok == QLatin1String("raw"))
            c.DevName = false;
        else if (tok == QLatin1String("mem"))
            c.PanelMem = true;
        else if (tok.startsWith(QLatin1String("attr=")))
            c.Attr = tok.mid(5).toInt();
        else if ((tok.startsWith(u'+') || tok.startsWith(u'-')) && tok.size() >= 2) {
            TCheck k;
            k.Ok = tok[0] == u'+';
            k.Kind = tok[1] == u'B' ? 0 : tok[1] == u'W' ? 16 : tok[1] == u'L' ? 32 : -1;
            k.Len = tok.mid(2) == QLatin1String("32") ? 1 : 0;
            if (k.Kind < 0 || !(tok.size() == 2 || tok.mid(2) == QLatin1String("32"))) {
                *error = "bad check token " + tok;
                return false;
            }
            c.Checks.push_back(k);
        } else {
            *error = "bad check token " + tok;
            return false;
        }
    }
    bool ok3 = false;
    c.Bit = cell(5).toInt(&ok3);
    if (!ok1 || !ok2 || !ok3 || c.Checks.empty() || !ParseAddr(cell(4), c.Addr)) {
        *error = QStringLiteral("bad driver, model, check, address or bit");
        return false;
    }
    if (cell(6) != QLatin1String("*"))
        c.Formatted = Unquote(cell(6));
    const QString next = cell(7);
    if (next != QLatin1String("*")) {
        c.HasNext = true;
        const QStringList parts = next.split(u'/');
        if (!ParseAddr(parts[0], c.Next)) {
            *error = QStringLiteral("bad next address");
            return false;
        }
        c.NextBit = parts.size() > 1 ? parts[1].toInt() : 0;
    }
    return true;
}

std::vector<TCase> ReadCases(const QString& path, QStringList& errors)
{
    std::vector<TCase> cases;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        errors << path + ": cannot be read";
        return cases;
    }
    QTextStream in(&f);
    for (int n = 1; !in.atEnd(); ++n) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        TCase c;
        c.Where = QStringLiteral("%1:%2").arg(QFileInfo(path).fileName()).arg(n);
        QString error;
        if (ParseCase(line, c, &error))
            cases.push_back(c);
        else
            errors << c.Where + ": " + error;
    }
    return cases;
}

QStringList CaseFiles()
{
    QStringList files;
    auto add = [&](const QString& dir) {
        for (const QString& name : QDir(dir).entryList({"*.addr"}, QDir::Files, QDir::Name))
            files << QDir(dir).filePath(name);
    };
    add(TestEnv::DataDir() + "/devices");
    const QString corpus = TestEnv::CorpusDir();
    if (!corpus.isEmpty()) {
        add(corpus);
        add(corpus + "/devices");
    }
    return files;
}

// One device model per driver and panel model, loaded from the program folder.
TDeviceInfo& Model(int drv, int model)
{
    static std::map<std::pair<int, int>, std::unique_ptr<TDeviceInfo>> cache;
    auto& slot = cache[{drv, model}];
    if (!slot) {
        slot = std::make_unique<TDeviceInfo>();
        const QString hmi = AppFolders::DataFile("HMI\\HMI.hmi");
        slot->LoadHmiList(hmi);
        EXPECT_EQ(slot->LoadDevTable(drv), TDeviceInfo::TLoadResult::Ok) << "driver " << drv;
        slot->LoadHmiModel(hmi, model, 0);
    }
    return *slot;
}

QString Hex(qint32 v) { return v == -1 ? QStringLiteral("-1") : "0x" + QString::number(quint32(v), 16).toUpper(); }

void RunCase(const TCase& c)
{
    SCOPED_TRACE(c.Where.toStdString() + " \"" + c.Text.toStdString() + "\"");
    TDeviceInfo& d = Model(c.Drv, c.Model);
    bool attrSeen = false;
    for (const TCheck& k : c.Checks) {
        const bool ok = d.DevAddrCheck(c.Text, k.Kind, c.PanelMem, c.DevName, k.Len);
        EXPECT_EQ(ok, k.Ok) << "check kind " << k.Kind << " length " << k.Len;
        if (ok && c.Attr >= 0 && !attrSeen) {
            EXPECT_EQ(d.LastRangeAttr, c.Attr);
            attrSeen = true;
        }
    }
    const TCheck& first = c.Checks.front();
    const int fmtKind = first.Kind >> 4;
    const qint32 addr = d.DevTxtToAddr(c.Text, first.Kind, c.PanelMem, c.DevName);
    EXPECT_EQ(Hex(addr), Hex(c.Addr)) << "address";
    const int bit = d.GetDevBit(c.Text, c.DevName, c.PanelMem);
    EXPECT_EQ(bit, c.Bit) << "bit";
    if (!c.Formatted.isNull()) {
        EXPECT_EQ(d.AddrToDevTxt(addr, fmtKind, c.PanelMem, c.DevName, bit, first.Len), c.Formatted) << "formatted";
    }
    if (c.HasNext) {
        int nextBit = bit;
        const qint32 next = d.NextDevAddr(addr, fmtKind, c.PanelMem, c.DevName, nextBit, first.Len);
        EXPECT_EQ(Hex(next) + "/" + QString::number(nextBit), Hex(c.Next) + "/" + QString::number(c.NextBit))
            << "next";
    }
    // Every check that passes round-trips: the formatted text checks and converts back.
    for (const TCheck& k : c.Checks) {
        if (!k.Ok)
            continue;
        const qint32 a = d.DevTxtToAddr(c.Text, k.Kind, c.PanelMem, c.DevName);
        const QString back = d.AddrToDevTxt(a, k.Kind >> 4, c.PanelMem, c.DevName, bit, k.Len);
        EXPECT_TRUE(d.DevAddrCheck(back, k.Kind, c.PanelMem, c.DevName, k.Len))
            << "round trip of kind " << k.Kind << ": \"" << back.toStdString() << "\"";
        EXPECT_EQ(Hex(d.DevTxtToAddr(back, k.Kind, c.PanelMem, c.DevName)), Hex(a)) << back.toStdString();
        if (k.Kind == 0) {
            EXPECT_EQ(d.GetDevBit(back, c.DevName, c.PanelMem), bit) << back.toStdString();
        }
    }
}

}  // namespace

TEST(AddrCases, TableFilesHold)
{
    const QStringList files = CaseFiles();
    ASSERT_FALSE(files.isEmpty());
    int count = 0;
    for (const QString& file : files) {
        QStringList errors;
        const std::vector<TCase> cases = ReadCases(file, errors);
        for (const QString& e : errors)
            ADD_FAILURE() << e.toStdString();
        for (const TCase& c : cases)
            RunCase(c);
        count += int(cases.size());
    }
    EXPECT_GT(count, 0);
}
