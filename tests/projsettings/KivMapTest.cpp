// The panel model conversion: key tables, bindings and page blocks converted by a plan,
// new names, the dialog's target lists, choice lists, key rules and OK check per model,
// and its view with the drop-down list and a render.
#include "KivObj/TPropComboTxt.h"
#include "appui/TLangHost.h"
#include "appui/TMessageTable.h"
#include "appui/TMsgList.h"
#include "platform/AppFolders.h"
#include "projsettings/TFrmKivMap.h"
#include "projsettings/TKivMapConvert.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace KivMapConvert;

namespace {
// The named blocks of tests/data/projsettings/kivmap.blocks.
QByteArray Block(const QString& name)
{
    QFile f(TestEnv::DataDir() + QStringLiteral("/projsettings/kivmap.blocks"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(u'#') || line.isEmpty())
            continue;
        QStringList parts = line.split(u'|');
        if (parts.takeFirst().trimmed() != name)
            continue;
        QByteArray block;
        for (const QString& part : parts) {
            const QStringList tokens = part.split(u' ', Qt::SkipEmptyParts);
            const QStringList head = tokens.value(0).split(u'/');
            const int code = head.value(0).toInt(), len = head.value(1).toInt();
            QByteArray rec(len, 0);
            // A short record keeps only the bytes that fit in it.
            auto put = [&rec](qsizetype at, int v) {
                if (at >= 0 && at < rec.size())
                    rec[at] = char(v);
            };
            put(0, code >> 8);
            put(1, code);
            put(2, len >> 8);
            put(3, len);
            for (const QString& t : tokens.mid(1)) {
                const QStringList kv = t.split(u'=');
                if (kv[0] == u'f') {
                    const QStringList v = kv[1].split(u',');
                    for (int i = 0; i < 4; ++i) {
                        put(4 + 2 * i, v[i].toInt() >> 8);
                        put(5 + 2 * i, v[i].toInt());
                    }
                } else {
                    put(kv[0].toInt(), kv[1].toInt());
                }
            }
            block += rec;
        }
        return block;
    }
    return {};
}

// The records of a block: {code, at}.
std::vector<std::pair<int, int>> Recs(const QByteArray& b)
{
    std::vector<std::pair<int, int>> r;
    for (int p = 0; p + 4 <= b.size();) {
        const int len = quint8(b[p + 2]) << 8 | quint8(b[p + 3]);
        r.push_back({quint8(b[p]) << 8 | quint8(b[p + 1]), p});
        p += std::max(len, 4);
    }
    return r;
}

int Word(const QByteArray& b, int at) { return quint8(b[at]) << 8 | quint8(b[at + 1]); }

TPlan Identity(int src, int dst, int names)
{
    TPlan p{src, dst, {}};
    for (int i = 0; i < SourceKeyCount(src); ++i)
        p.Choice.push_back(i < names ? i : -1);
    return p;
}

void Reset(TFunKeyRec& k)
{
    k = TFunKeyRec{};
    k.WrAddr = k.RdAddr = k.NtAddr = -1;
    k.BtnType = TFunKeyRec::NotAssigned;
}
}

TEST(KivMapConvert, NewNamesDropTheFirst39SSuffixOnly)
{
    const struct {
        const char* Name;
        int Model;
        const char* Expected;
    } cases[] = {
        {"Line_39S", 8, "Line_76S"},
        {"Line_31S-NX", 4, "Line_31S-NX_31S-RM"},
        {"A_39S_b_39S", 8, "A_76S"},
        {"Plant", 6, "Plant_31Q"},
        {"Plant", 3, "Plant_31S-NX3"},
        {"Plant", 0, "Plant_76S"},  // a model without a suffix of its own
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewPrjName(QString::fromLatin1(c.Name), c.Model), QString::fromLatin1(c.Expected)) << c.Name;
}

TEST(KivMapConvert, BlocksRescaleRebindAndKeepKeyRecordsInKeyOrder)
{
    // 39S to 76S: every object's frame grows, other records stay.
    auto frame = RemapBlock(Block("frame"), Identity(7, 8, 23));
    ASSERT_TRUE(frame);
    EXPECT_EQ(Word(*frame, 4), 15);
    EXPECT_EQ(Word(*frame, 6), 16);
    EXPECT_EQ(Word(*frame, 8), 28);
    EXPECT_EQ(Word(*frame, 10), 30);
    EXPECT_EQ(frame->mid(14), Block("frame").mid(14));

    // 14 keys to a 9-key model: key 12 has no place, its button is unbound and its record goes.
    auto nine = RemapBlock(Block("button12"), Identity(0, 2, 9));
    ASSERT_TRUE(nine);
    const auto recs = Recs(*nine);
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(quint8((*nine)[43]), 255);
    EXPECT_EQ(quint8((*nine)[48 + 43]), 255);
    EXPECT_EQ(recs[2].first, 1001);
    EXPECT_EQ(quint8((*nine)[recs[2].second + 33]), 1);
    EXPECT_EQ(Word(*nine, 4), 0);  // no rescale between the small models

    // Key 3 to 14 and key 5 to 2 on a 16-key target: the records swap places in key order.
    TPlan cross = Identity(4, 5, 16);
    cross.Choice[3] = 14;
    cross.Choice[5] = 2;
    cross.Choice[2] = -1;
    cross.Choice[14] = -1;
    auto moved = RemapBlock(Block("crossing"), cross);
    ASSERT_TRUE(moved);
    const auto m = Recs(*moved);
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(quint8((*moved)[m[0].second + 33]), 2);
    EXPECT_EQ(quint8((*moved)[m[0].second + 20]), 55);
    EXPECT_EQ(quint8((*moved)[m[1].second + 33]), 14);
    EXPECT_EQ(quint8((*moved)[m[1].second + 20]), 33);
    EXPECT_EQ(quint8((*moved)[m[2].second + 43]), 2);
    EXPECT_EQ(quint8((*moved)[m[3].second + 43]), 14);

    // A key the source has not: the binding goes, the record goes.
    auto bad = RemapBlock(Block("badkeys"), Identity(0, 8, 23));
    ASSERT_TRUE(bad);
    const auto b = Recs(*bad);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(quint8((*bad)[43]), 255);
    EXPECT_EQ(quint8((*bad)[b[1].second + 33]), 2);

    EXPECT_FALSE(RemapBlock(Block("damaged"), Identity(7, 8, 23)));
}

TEST(KivMapConvert, ObjectsBeyondTheTargetScreenAreMovedOntoItWhole)
{
    auto obj = [](int l, int t, int r, int b) {
        QByteArray rec(16, 0);
        rec[1] = 1;
        rec[3] = 16;
        const int v[] = {l, t, r, b};
        for (int i = 0; i < 4; ++i) {
            rec[4 + 2 * i] = char(v[i] >> 8);
            rec[5 + 2 * i] = char(v[i]);
        }
        return rec;
    };
    auto frame = [](const QByteArray& b, int at) {
        return std::array<int, 4>{Word(b, at + 4), Word(b, at + 6), Word(b, at + 8), Word(b, at + 10)};
    };
    const struct {
        const char* Name;
        TPlan Plan;
        TScreen Screen;
        std::array<int, 4> From, To;
        bool Moved;
    } cases[] = {
        {"inside the 39S", Identity(7, 8, 23), {240, 128}, {10, 10, 19, 19}, {15, 16, 28, 30}, false},
        {"the 39S's corner", Identity(7, 8, 23), {240, 128}, {144, 64, 159, 79}, {216, 102, 238, 126}, false},
        {"beyond the 39S", Identity(7, 8, 23), {240, 128}, {160, 40, 191, 55}, {193, 64, 239, 88}, true},
        {"across its corner", Identity(7, 8, 23), {240, 128}, {150, 70, 175, 84}, {202, 105, 239, 127}, true},
        {"larger than the screen", Identity(7, 8, 23), {240, 128}, {0, 0, 200, 10}, {0, 0, 300, 16}, false},
        {"beyond a small screen", Identity(0, 4, 16), {128, 64}, {130, 70, 139, 79}, {118, 54, 127, 63}, true},
        {"no screen given", Identity(0, 4, 16), {}, {130, 70, 139, 79}, {130, 70, 139, 79}, false},
    };
    for (const auto& c : cases) {
        int moved = 0;
        const QByteArray rec = obj(c.From[0], c.From[1], c.From[2], c.From[3]);
        const auto out = RemapBlock(rec + Block("frame"), c.Plan, c.Screen, &moved);
        ASSERT_TRUE(out) << c.Name;
        EXPECT_EQ(frame(*out, 0), c.To) << c.Name;
        EXPECT_EQ(moved, c.Moved ? 1 : 0) << c.Name;
        EXPECT_EQ(out->mid(12, 4), rec.mid(12, 4)) << c.Name;
    }
}

TEST(KivMapConvert, KeyTablesMoveDropAndLetTheHigherKeyWin)
{
    auto table = [](int n) {
        std::array<TFunKeyRec, MaxFunKeys> keys;
        std::array<quint8, MaxFunKeys> used{};
        for (auto& k : keys)
            Reset(k);
        for (int i = 0; i < n; ++i) {
            keys[size_t(i)].WrAddr = 100 + i;
            keys[size_t(i)].BtnType = 0;
            used[size_t(i)] = 1;
        }
        return std::pair{keys, used};
    };
    {  // keys 2 and 4 both to 7: key 4 ends there
        auto [keys, used] = table(14);
        TPlan p = Identity(0, 4, 16);
        p.Choice[2] = p.Choice[4] = 7;
        p.Choice[7] = 8;
        p.Choice[8] = -1;
        RemapKeyTable(keys, used, p, Reset);
        EXPECT_EQ(keys[7].WrAddr, 104);
        EXPECT_EQ(keys[7].KeyIndex, 7);
        EXPECT_EQ(keys[8].WrAddr, 107);
        EXPECT_EQ(keys[2].WrAddr, -1);
        EXPECT_EQ(keys[4].WrAddr, -1);
        EXPECT_EQ(used[2], 0);
        EXPECT_EQ(used[7], 1);
    }
    {  // 16 keys to 9, the grid untouched: keys 9-15 go
        auto [keys, used] = table(16);
        keys[4].WrAddr = 104;
        used[4] = 0;  // in use by its address alone: marked on the 9-key panel
        RemapKeyTable(keys, used, Identity(4, 2, 9), Reset);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(keys[size_t(i)].WrAddr, i < 9 ? 100 + i : -1) << i;
            EXPECT_EQ(used[size_t(i)], i < 9 ? 1 : 0) << i;
        }
    }
    {  // key 3 to 14 of a 16-key target: 3 empty, 14 holds it
        auto [keys, used] = table(4);
        TPlan p = Identity(4, 5, 16);
        p.Choice[3] = 14;
        RemapKeyTable(keys, used, p, Reset);
        EXPECT_EQ(keys[14].WrAddr, 103);
        EXPECT_EQ(used[14], 1);
        EXPECT_EQ(keys[3].WrAddr, -1);
        EXPECT_EQ(keys[3].BtnType, TFunKeyRec::NotAssigned);
        EXPECT_EQ(used[3], 0);
    }
}

TEST(KivMapConvert, ObjectBindingsFollowTheirKeysAndKeepTheirMarks)
{
    // A moves from 2 to 7 while B moves from 7 to 3: both marks stay; C's key 12 has no place.
    quint8 a = 2, b = 7, c = 12, none = 255;
    std::array<quint8, 256> marks{};
    marks[2] = marks[7] = marks[12] = 1;
    TPlan p = Identity(0, 2, 9);
    p.Choice[2] = 7;
    p.Choice[7] = 3;
    RemapObjKeys({&a, &b, &c, &none}, marks, p);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(c, 255);
    EXPECT_EQ(none, 255);
    EXPECT_EQ(marks[7], 1);
    EXPECT_EQ(marks[3], 1);
    EXPECT_EQ(marks[2], 0);
    EXPECT_EQ(marks[12], 0);
}

namespace {
struct KivMapDlg : ::testing::Test {
    QStringList Boxes;
    std::vector<TPlan> Converted;
    bool ConvertResult = true;

    TKivMapEnv Env(int model, int plc, bool ud = false)
    {
        TKivMapEnv e;
        e.PanelModel = model;
        e.PlcType = plc;
        e.EnableUD = ud;
        // The notices and the refusal of a row on an up/down key show where their names go.
        e.Msg = [](int n) {
            switch (n) {
            case TFrmKivMapLogic::MsgUpDownDropped: return QStringLiteral("M796(%1|%2)");
            case TFrmKivMapLogic::MsgBoundDropped: return QStringLiteral("M797(%1)");
            case TFrmKivMapLogic::MsgUpDownRow: return QStringLiteral("M852[%1>%2]");
            case TFrmKivMapLogic::MsgSharedTarget: return QStringLiteral("M1001[%1+%2>%3]");
            default: return QStringLiteral("M%1").arg(n);
            }
        };
        e.DataFile = [](const QString& rel) { return AppFolders::FindNoCase(AppFolders::AppDir(), rel); };
        e.ShowText = [this](const QString& t) { Boxes << t; };
        e.Convert = [this](const TPlan& p) {
            Converted.push_back(p);
            return ConvertResult;
        };
        return e;
    }
    static void Choose(TFrmKivMapLogic& l, const QString& target)
    {
        l.CB_KivType.Select(int(l.CB_KivType.Items.indexOf(target)));
        l.CB_KivTypeChange();
    }
};
}

TEST_F(KivMapDlg, TargetListsFollowTheModelAndTheMachineLists)
{
    const struct {
        int Model, Plc;
        const char* Targets;
    } cases[] = {
        {0, 3, "Kiv31S-NX Kiv31S-NX3 Kiv31S-RM-HV Kiv31Q Kiv39S Kiv76S"},
        {0, 12, "Kiv31S-NX Kiv31S-NX3 Kiv31S-RM Kiv39S Kiv76S"},
        {1, 97, ""},  // a driver of no list: nothing to offer
        {2, 12, "Kiv31S-NX3 Kiv31S-RM Kiv31S-RM-HV Kiv31Q Kiv76S"},
        {2, 60, "Kiv31S-RM Kiv31S-RM-HV Kiv31Q Kiv76S"},
        {3, 12, "Kiv31S-NX Kiv31S-RM Kiv31S-RM-HV Kiv31Q Kiv76S"},
        {3, 60, "Kiv76S"},
        {4, 3, "Kiv31S-NX Kiv31S-NX3 Kiv31S-RM-HV Kiv31Q Kiv76S"},
        {5, 3, "Kiv31S-NX Kiv31S-NX3 Kiv31S-RM Kiv31Q Kiv76S"},
        {7, 3, "Kiv76S"},
    };
    for (const auto& c : cases) {
        TFrmKivMapLogic l(Env(c.Model, c.Plc));
        l.FormShow();
        EXPECT_EQ(l.CB_KivType.Items.join(u' ').toStdString(), c.Targets) << c.Model << " " << c.Plc;
        EXPECT_EQ(l.CB_KivType.Index, l.CB_KivType.Items.isEmpty() ? -1 : 0);
        EXPECT_EQ(int(l.StrGridKivMap.VisItems.size()), SourceKeyCount(c.Model));
    }
    EXPECT_TRUE(Boxes.isEmpty());
}

TEST_F(KivMapDlg, ChoiceListsByTargetFamily)
{
    const struct {
        int Model;
        const char* Target;
        int Rows, Names, ListSize;
        const char *Left0, *Entry0, *LastName;
        QList<int> UpDown;  // rows that would land on the target's up/down keys
    } cases[] = {
        {0, "Kiv31S-NX", 14, 9, 14, "M271", "M404", "M412", {5, 6}},
        {0, "Kiv31S-RM", 14, 16, 16, "M271", "M426", "M441", {}},
        {0, "Kiv31Q", 14, 15, 15, "M271", "M426", "M441", {}},  // position 14 named as the 16-key ENT
        {0, "Kiv39S", 14, 23, 23, "M271", "M304", "M326", {}},
        {2, "Kiv31S-RM", 9, 16, 16, "M404", "M426", "M441", {}},
        {2, "Kiv31S-NX3", 9, 9, 9, "M404", "M404", "M412", {}},  // the source's own up/down keys
        {4, "Kiv31S-NX", 16, 9, 16, "M426", "M404", "M412", {5, 6}},
        {4, "Kiv31Q", 16, 15, 16, "M426", "M455", "M469", {}},
        {7, "Kiv76S", 23, 23, 23, "M304", "M304", "M326", {}},
    };
    for (const auto& c : cases) {
        TFrmKivMapLogic l(Env(c.Model, 4));
        l.FormShow();
        Choose(l, QString::fromLatin1(c.Target));
        ASSERT_EQ(l.RowCount(), c.Rows) << c.Target;
        const TPropComboTxt* row0 = l.RowItem(0);
        ASSERT_NE(row0, nullptr);
        EXPECT_EQ(row0->WideName, c.Left0);
        EXPECT_EQ(row0->List.size(), c.ListSize) << c.Model << c.Target;
        EXPECT_EQ(row0->List[0], c.Entry0);
        EXPECT_EQ(row0->List[c.Names - 1], c.LastName);
        EXPECT_EQ(l.NameCount(), c.Names);
        EXPECT_EQ(l.UpDownRows(), c.UpDown) << c.Model << c.Target;
        // Every row starts on its own position, but a row on the target's up/down keys on "NULL".
        for (int i = 0; i < c.Rows; ++i) {
            const bool kept = i < c.Names && !c.UpDown.contains(i);
            EXPECT_EQ(l.Choice(i), c.UpDown.contains(i) ? c.Names : i) << c.Model << c.Target << i;
            EXPECT_EQ(l.RowItem(i)->GetText(), kept ? l.RowItem(i)->List[i] : QStringLiteral("NULL"));
        }
        // "NULL" rows drop their keys.
        const TPlan p = l.Plan();
        for (int i = 0; i < c.Rows; ++i)
            EXPECT_EQ(p.Choice[size_t(i)], i < c.Names && !c.UpDown.contains(i) ? i : -1);
    }
}

TEST_F(KivMapDlg, KeyRulesSendUpDownMovesBack)
{
    TFrmKivMapLogic l(Env(0, 4));
    l.FormShow();
    Choose(l, QStringLiteral("Kiv31S-RM"));
    l.SetChoice(3, 10);  // onto the target's up key
    l.CheckKeyRules();
    EXPECT_EQ(l.Choice(3), 3);
    EXPECT_EQ(Boxes, QStringList{"M122"});
    l.SetChoice(10, 2);  // the source's up key moves
    l.CheckKeyRules();
    EXPECT_EQ(l.Choice(10), 10);
    EXPECT_EQ(l.Choice(11), 11);
    EXPECT_EQ(Boxes.size(), 2);
    // A change of target puts every row back on its own position.
    l.SetChoice(4, 7);
    Choose(l, QStringLiteral("Kiv39S"));
    EXPECT_EQ(l.Choice(4), 4);

    TFrmKivMapLogic free(Env(0, 4, true));
    free.FormShow();
    Choose(free, QStringLiteral("Kiv31S-RM"));
    free.SetChoice(3, 10);
    free.CheckKeyRules();
    EXPECT_EQ(free.Choice(3), 10);
    EXPECT_EQ(Boxes.size(), 2);
}

TEST_F(KivMapDlg, OkRefusesKeysLeftOnTheTargetsUpDownKeysAndAnEmptyTarget)
{
    {  // 14 keys to 9: rows 5 and 6 start on "NULL", a row put back on the panel's own
       // up/down keys is refused
        TFrmKivMapLogic l(Env(0, 4));
        l.FormShow();
        Choose(l, QStringLiteral("Kiv31S-NX"));
        l.SetChoice(5, 5);
        l.SetChoice(6, 6);
        EXPECT_FALSE(l.BtnOKClick());
        l.SetChoice(5, 0);
        EXPECT_FALSE(l.BtnOKClick());
        const QString r5 = l.RowItem(5)->WideName, r6 = l.RowItem(6)->WideName;
        EXPECT_EQ(Boxes, (QStringList{"M852[" + r5 + ">M409]\nM852[" + r6 + ">M410]", "M852[" + r6 + ">M410]"}));
        l.SetChoice(6, 1);
        EXPECT_FALSE(l.BtnOKClick());  // rows 5 and 6 now share rows 0's and 1's positions
        l.SetChoice(6, l.NameCount());
        EXPECT_FALSE(l.BtnOKClick());
        l.SetChoice(0, l.NameCount());
        EXPECT_TRUE(l.BtnOKClick());
        ASSERT_EQ(Converted.size(), 1u);
        EXPECT_EQ(Converted[0].DstModel, 2);
        EXPECT_EQ(Converted[0].Choice[0], -1);
        EXPECT_EQ(Converted[0].Choice[5], 0);
        EXPECT_EQ(Converted[0].Choice[12], -1);
    }
    Boxes.clear();
    Converted.clear();
    for (int model : {0, 4}) {  // the grid as shown converts: the keys on the up/down keys go
        TFrmKivMapLogic l(Env(model, 3));
        l.FormShow();
        Choose(l, QStringLiteral("Kiv31S-NX3"));
        EXPECT_TRUE(l.BtnOKClick()) << model;
        ASSERT_EQ(Converted.size(), 1u);
        EXPECT_EQ(Converted[0].Choice[5], -1);
        EXPECT_EQ(Converted[0].Choice[6], -1);
        EXPECT_EQ(Converted[0].Choice[4], 4);
        Converted.clear();
    }
    EXPECT_TRUE(Boxes.isEmpty());
    {  // redefinable up/down keys: no refusal
        TFrmKivMapLogic l(Env(0, 4, true));
        l.FormShow();
        Choose(l, QStringLiteral("Kiv31S-NX"));
        EXPECT_TRUE(l.BtnOKClick());
        EXPECT_TRUE(Boxes.isEmpty());
    }
    {  // no target: refused, nothing converted
        Converted.clear();
        TFrmKivMapLogic l(Env(1, 97));
        l.FormShow();
        EXPECT_EQ(l.RowItem(0)->List.size(), 23);
        EXPECT_FALSE(l.BtnOKClick());
        EXPECT_EQ(Boxes, QStringList{"M792"});
        EXPECT_TRUE(Converted.empty());
    }
    {  // a failed conversion keeps the dialog open
        ConvertResult = false;
        TFrmKivMapLogic l(Env(7, 3));
        l.FormShow();
        EXPECT_FALSE(l.BtnOKClick());
        EXPECT_EQ(Converted.size(), 1u);
    }
}

TEST_F(KivMapDlg, RowsOnTheTargetsUpDownKeysStartOnNullAndNameWhatTheyDrop)
{
    TKivMapEnv env = Env(4, 3);
    env.BoundTo = [](int key) { return key == 5 ? QStringList{"0: B (4, 4)", "2: N (8, 0)"} : QStringList{}; };
    TFrmKivMapLogic l(env);
    l.FormShow();
    Choose(l, QStringLiteral("Kiv31S-NX"));
    EXPECT_EQ(l.Label1.Text, "M796(M431, M432|Kiv31S-NX)\nM797(0: B (4, 4); 2: N (8, 0))");
    EXPECT_TRUE(l.Label1.Visible);
    // F6 given a place: only F7 is named, nothing is bound to it.
    l.SetChoice(5, 0);
    EXPECT_EQ(l.Label1.Text, "M796(M432|Kiv31S-NX)");
    Choose(l, QStringLiteral("Kiv31S-RM"));
    EXPECT_TRUE(l.Label1.Text.isEmpty());
    EXPECT_FALSE(l.Label1.Visible);

    // Redefinable up/down keys: every row keeps its own position.
    TFrmKivMapLogic free(Env(4, 3, true));
    free.FormShow();
    Choose(free, QStringLiteral("Kiv31S-NX"));
    EXPECT_EQ(free.Choice(5), 5);
    EXPECT_TRUE(free.UpDownRows().isEmpty());
    EXPECT_TRUE(free.Label1.Text.isEmpty());

    // The view shows the note under the target box.
    TFrmKivMap dlg(nullptr, env);
    dlg.show();
    QApplication::processEvents();
    dlg.CB_KivType->setCurrentIndex(dlg.CB_KivType->findText(QStringLiteral("Kiv31S-NX")));
    emit dlg.CB_KivType->activated(dlg.CB_KivType->currentIndex());
    EXPECT_TRUE(dlg.Label1->isVisible());
    EXPECT_TRUE(dlg.Label1->text().startsWith("M796(M431, M432"));
    EXPECT_TRUE(dlg.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/FrmKivMap_NX.png")));
}

TEST_F(KivMapDlg, TheViewPicksFromTheListAndRenders)
{
    TFrmKivMap dlg(nullptr, Env(0, 4));
    dlg.show();
    QApplication::processEvents();
    dlg.CB_KivType->setCurrentIndex(dlg.CB_KivType->findText(QStringLiteral("Kiv31S-RM")));
    emit dlg.CB_KivType->activated(dlg.CB_KivType->currentIndex());
    TPropGrid& g = dlg.Logic().StrGridKivMap;
    EXPECT_EQ(g.ColWidths[0], dlg.StrGridKivMap->width() / 2 - 3);
    // The button at the right end of row 4's choice cell opens the list over it.
    const QRect cell = g.CellRect(1, 4);
    const QPoint at(cell.right() - 5, cell.center().y());
    QTest::mousePress(dlg.StrGridKivMap, Qt::LeftButton, {}, at);
    QTest::mouseRelease(dlg.StrGridKivMap, Qt::LeftButton, {}, at);
    ASSERT_TRUE(dlg.ListShown());
    EXPECT_EQ(dlg.FList->count(), 16);
    EXPECT_EQ(dlg.FList->currentRow(), 4);
    EXPECT_TRUE(dlg.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/FrmKivMap.png")));
    dlg.ListMouseDown(8);
    EXPECT_FALSE(dlg.ListShown());
    EXPECT_EQ(dlg.Logic().Choice(4), 8);
    // A pick onto the target's up key goes back at once.
    QTest::mousePress(dlg.StrGridKivMap, Qt::LeftButton, {}, at);
    QTest::mouseRelease(dlg.StrGridKivMap, Qt::LeftButton, {}, at);
    dlg.ListMouseDown(10);
    EXPECT_EQ(dlg.Logic().Choice(4), 4);
    EXPECT_EQ(Boxes, QStringList{"M122"});
    // A press on the name column's edge drags the splitter.
    const int edge = g.ColWidths[0];
    QTest::mousePress(dlg.StrGridKivMap, Qt::LeftButton, {}, QPoint(edge, 5));
    QTest::mouseMove(dlg.StrGridKivMap, QPoint(edge + 20, 5));
    QTest::mouseRelease(dlg.StrGridKivMap, Qt::LeftButton, {}, QPoint(edge + 20, 5));
    EXPECT_EQ(g.ColWidths[0], edge + 20);
}

TEST_F(KivMapDlg, TwentyThreeRowsScrollWhenTheyDoNotFit)
{
    TKivMapEnv env = Env(7, 3);
    // The render shows the real key names.
    QWidget main;
    int lang = 2;
    TMsgList msgs;
    ASSERT_TRUE(TMessageTable::Load(TMessageTable::DefaultPath(), lang, msgs));
    TLangHost::Set(&main, &lang, &msgs);
    env.Msg = [](int n) { return TLangHost::Msg(n); };
    TFrmKivMap dlg(nullptr, std::move(env));
    dlg.show();
    QApplication::processEvents();
    EXPECT_EQ(dlg.Logic().StrGridKivMap.RowCount, 23);
    EXPECT_TRUE(dlg.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/FrmKivMap_39S.png")));
    dlg.resize(312, 300);
    QApplication::processEvents();
    ASSERT_TRUE(dlg.FScroll->isVisible());
    dlg.FScroll->setValue(dlg.FScroll->maximum());
    TPropGrid& g = dlg.Logic().StrGridKivMap;
    EXPECT_GT(g.TopRow, 0);
    // A press on the last shown row opens row 22's list.
    const QRect cell = g.CellRect(1, 22);
    QTest::mousePress(dlg.StrGridKivMap, Qt::LeftButton, {}, QPoint(cell.right() - 5, cell.center().y()));
    ASSERT_TRUE(dlg.ListShown());
    dlg.ListMouseDown(21);
    EXPECT_EQ(dlg.Logic().Choice(22), 21);
    TLangHost::Clear(&main);
}

// Two keys chosen for one position: OK names both keys and the position, and nothing is
// converted until one of them goes elsewhere.
TEST_F(KivMapDlg, LeftAloneTwoKeysOnOnePositionAreRefusedByName)
{
    TFrmKivMapLogic l(Env(7, 3));
    l.FormShow();
    Choose(l, QStringLiteral("Kiv76S"));
    ASSERT_GT(l.RowCount(), 3);
    const QStringList list = l.ChoiceList();
    l.SetChoice(3, 1);
    EXPECT_FALSE(l.BtnOKClick());
    EXPECT_TRUE(Converted.empty());
    EXPECT_EQ(Boxes, QStringList{"M1001[" + l.RowItem(1)->WideName + "+" + l.RowItem(3)->WideName + ">" + list.value(1) + "]"});
    l.SetChoice(3, 3);
    EXPECT_TRUE(l.BtnOKClick());
    ASSERT_EQ(Converted.size(), 1u);
    EXPECT_EQ(Converted[0].Choice[1], 1);
    EXPECT_EQ(Converted[0].Choice[3], 3);
}

// A button stored without a kind is named before a conversion only where the target reads
// its byte as a kind of its own: model 6, whose 15 is the System menu.
TEST(KivMapConvert, NoKindButtonsAreNamedWhereTheTargetReadsTheirByteAsAKind)
{
    for (int src = 0; src <= 9; ++src)
        for (int dst = 0; dst <= 9; ++dst)
            for (int stored : {0, 14, 15, 16, 255}) {
                SCOPED_TRACE(testing::Message() << src << " to " << dst << ", stored " << stored);
                QByteArray rec(80, '\0');
                rec[1] = 13;
                rec[3] = 80;
                rec[5] = 20;  // left
                rec[7] = 12;  // top
                rec[62] = char(stored);
                const QByteArray block = QByteArray(rec).append(rec);
                const auto found = KivMapConvert::NoKindBecomingKind(block, src, dst);
                const bool named = stored == 15 && src != 6 && dst == 6;
                ASSERT_EQ(found.size(), named ? 2u : 0u);
                if (named) {
                    EXPECT_EQ(found[0].Left, 20);
                    EXPECT_EQ(found[0].Top, 12);
                }
            }
}
