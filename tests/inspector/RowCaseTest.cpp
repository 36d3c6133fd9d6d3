// Row cases: an object of a type with fields set, its rows filled, rows edited and applied,
// then the object's fields and the rows shown checked. One case a line in
// tests/data/inspector/*.cases (and KIV_TEST_CORPUS, itself or its inspector folder):
//   type | model | PlcType | fields | row edits | expected fields and rows
// Fields are name=value; rows are rowN.what=value with what one of index, value, max, min,
// count, text, visible, stem. With no edits the expectations are of the first fill.
#include "inspector/TPropRows.h"
#include "inspector/TPropTypeRows.h"

#include "KivObj/KivObj.h"
#include "KivObj/TPropComboBmp.h"
#include "KivObj/TPropComboTxt.h"
#include "KivObj/TPropGrid.h"
#include "KivObj/TPropVal.h"
#include "support/TestEnv.h"
#include "support/pages/ObjRecFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <functional>
#include <map>

namespace {

struct TCase {
    QString Where;
    QStringList Col;
};

std::vector<TCase> LoadCases()
{
    QStringList files;
    auto add = [&](const QString& dir) {
        for (const QString& name : QDir(dir).entryList({"*.cases"}, QDir::Files, QDir::Name))
            files << QDir(dir).filePath(name);
    };
    add(TestEnv::DataDir() + "/inspector");
    if (const QString corpus = TestEnv::CorpusDir(); !corpus.isEmpty()) {
        add(corpus);
        add(corpus + "/inspector");
    }
    std::vector<TCase> cases;
    for (const QString& path : files) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
        QTextStream in(&f);
        int n = 0;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            ++n;
            if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#'))
                continue;
            TCase c{QStringLiteral("%1:%2").arg(QFileInfo(path).fileName()).arg(n), {}};
            for (const QString& cell : line.split(QRegularExpression(QStringLiteral("\\s*\\|\\s*"))))
                c.Col << cell.trimmed();
            cases.push_back(c);
        }
    }
    return cases;
}

// Panel pixels of a screen extent.
int Panel(int screen, int dot, float zoom)
{
    return int(screen / dot / zoom);
}

struct TField {
    std::function<int(TKivObj&)> Get;
    std::function<void(TKivObj&, int)> Set;
};

template <class T, typename M> TField Member(M T::*m)
{
    return {[m](TKivObj& o) { return int(dynamic_cast<T&>(o).*m); },
            [m](TKivObj& o, int v) { dynamic_cast<T&>(o).*m = M(v); }};
}

const std::map<QString, TField>& Fields()
{
    static const std::map<QString, TField> fields{
        {"X", {[](TKivObj& o) { return Panel(o.Left, o.DotWidth, o.ObjSize); },
               [](TKivObj& o, int v) { o.Left = int(v * o.DotWidth * o.ObjSize); }}},
        {"Y", {[](TKivObj& o) { return Panel(o.Top, o.DotHeight, o.ObjSize); },
               [](TKivObj& o, int v) { o.Top = int(v * o.DotHeight * o.ObjSize); }}},
        {"W", {[](TKivObj& o) { return Panel(o.OWidth, o.DotWidth, o.ObjSize); },
               [](TKivObj& o, int v) { o.SetWidth(int(v * o.DotWidth * o.ObjSize)); }}},
        {"H", {[](TKivObj& o) { return Panel(o.OHeight, o.DotHeight, o.ObjSize); },
               [](TKivObj& o, int v) { o.SetHeight(int(v * o.DotHeight * o.ObjSize)); }}},
        {"ObjFrame", Member(&TKivObj::ObjFrame)},
        {"TxtDir", Member(&TStTxt::TxtDir)},
        {"TxtHPos", Member(&TStTxt::TxtHPos)},
        {"TxtVPos", Member(&TStTxt::TxtVPos)},
        {"MetrolType", Member(&TMetrol::MetrolType)},
        {"MetrolIndex", Member(&TMetrol::MetrolIndex)},
        {"Lines", {[](TKivObj& o) { return int(dynamic_cast<TStTxt&>(o).Lines.size()); }, nullptr}},
    };
    return fields;
}

// "rowN.what" of the grid as text.
QString RowProp(TPropGrid& g, int n, const QString& what)
{
    if (n < 0 || n >= int(g.Items.size()))
        return QStringLiteral("<no row %1>").arg(n);
    TPropBase& r = *g.Items[size_t(n)];
    auto* val = dynamic_cast<TPropVal*>(&r);
    auto* txt = dynamic_cast<TPropComboTxt*>(&r);
    auto* bmp = dynamic_cast<TPropComboBmp*>(&r);
    if (what == u"index")
        return QString::number(txt ? txt->ItemIndex : bmp ? bmp->BmpIndex : -2);
    if (what == u"value" && val)
        return QString::number(val->GetValue());
    if (what == u"max" && val)
        return QString::number(val->GetMax());
    if (what == u"min" && val)
        return QString::number(val->Min);
    if (what == u"count")
        return QString::number(txt ? txt->ChoiceCount : bmp ? bmp->BmpCount : -2);
    if (what == u"stem" && bmp)
        return bmp->ResStem;
    if (what == u"text")
        return r.GetText();
    if (what == u"visible")
        return QString::number(r.GetVisible() ? 1 : 0);
    return QStringLiteral("<no %1 on row %2>").arg(what).arg(n);
}

void SetRow(TPropGrid& g, int n, const QString& what, const QString& v)
{
    ASSERT_TRUE(n >= 0 && n < int(g.Items.size())) << n;
    TPropBase& r = *g.Items[size_t(n)];
    if (auto* val = dynamic_cast<TPropVal*>(&r); val && what == u"value")
        val->SetValue(v.toInt());
    else if (auto* txt = dynamic_cast<TPropComboTxt*>(&r); txt && what == u"index")
        txt->ItemIndex = v.toInt();
    else if (auto* bmp = dynamic_cast<TPropComboBmp*>(&r); bmp && what == u"index")
        bmp->BmpIndex = v.toInt();
    else if (what == u"text")
        r.SetText(v);
    else
        FAIL() << "cannot set " << what.toStdString() << " of row " << n;
}

const QRegularExpression RowKey(QStringLiteral("^row(\\d+)\\.(\\w+)$"));

class RowCaseTest : public ObjRecTest {};

}

TEST_F(RowCaseTest, CasesFromTheFiles)
{
    const std::vector<TCase> cases = LoadCases();
    ASSERT_FALSE(cases.empty());
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Where.toStdString());
        ASSERT_EQ(c.Col.size(), 6);
        const int type = c.Col[0].toInt();
        Main().PanelModel = c.Col[1].toInt();
        Main().PlcType = c.Col[2].toInt();
        std::unique_ptr<TKivObj> obj = Make<TKivObj>(TKivObjType(type));
        ASSERT_TRUE(obj);
        TKivObj& o = *obj;
        auto pairs = [](const QString& cell) {
            std::vector<std::pair<QString, QString>> out;
            for (const QString& kv : cell.split(u' ', Qt::SkipEmptyParts))
                out.emplace_back(kv.section(u'=', 0, 0), kv.section(u'=', 1));
            return out;
        };
        for (const auto& [k, v] : pairs(c.Col[3])) {
            ASSERT_TRUE(Fields().count(k) && Fields().at(k).Set) << k.toStdString();
            Fields().at(k).Set(o, v.toInt());
        }
        TPropGrid g;
        QString why;
        ASSERT_TRUE(PropRows::Load(g, AppFolders::DataFile(PropRows::DbFile(2)), type, &why)) << why.toStdString();
        const PropFill::TPageSize page{int(128 * o.DotWidth * o.ObjSize), int(64 * o.DotHeight * o.ObjSize)};
        const TPropTypeRows::TEnv env{nullptr, nullptr, [](int n) { return QStringLiteral("msg%1").arg(n); }};
        TPropTypeRows::Fill(g, o, page, env, false);
        const auto edits = pairs(c.Col[4]);
        if (!edits.empty()) {
            for (const auto& [k, v] : edits) {
                const QRegularExpressionMatch m = RowKey.match(k);
                ASSERT_TRUE(m.hasMatch()) << k.toStdString();
                SetRow(g, m.captured(1).toInt(), m.captured(2), v);
            }
            TPropTypeRows::Apply(g, o, env);
            TPropTypeRows::Fill(g, o, page, env, false);
        }
        for (const auto& [k, v] : pairs(c.Col[5])) {
            if (const QRegularExpressionMatch m = RowKey.match(k); m.hasMatch()) {
                EXPECT_EQ(RowProp(g, m.captured(1).toInt(), m.captured(2)), v) << k.toStdString();
            } else {
                ASSERT_TRUE(Fields().count(k)) << k.toStdString();
                EXPECT_EQ(Fields().at(k).Get(o), v.toInt()) << k.toStdString();
            }
        }
    }
}
