// Mouse and key editing on a real page window, driven with QTest events, checked on the
// records the page stores when another page is activated. The gestures and the records
// they must leave are cases in tests/data/pages/*.cases (and KIV_TEST_CORPUS); the format
// is described at the top of tests/data/pages/gestures.cases.
#include "pages/TObjDlgMakers.h"
#include "pages/TPageCanvas.h"
#include "support/TestEnv.h"
#include "support/pages/PageFixture.h"
#include "support/pages/TFakePageHost.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTextStream>
#include <QtTest/QTest>

namespace {

struct TRec {
    int Type, L, T, R, B;
    bool operator==(const TRec&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TRec& r)
{
    return os << r.Type << ' ' << r.L << ' ' << r.T << ' ' << r.R << ' ' << r.B;
}

// The object records of a page block: type and edges in panel pixels.
std::vector<TRec> ObjRecs(const QByteArray& block)
{
    auto u16 = [&](int at) { return int(quint8(block[at])) << 8 | quint8(block[at + 1]); };
    std::vector<TRec> recs;
    for (int pos = 0; pos + 4 <= block.size();) {
        const int code = u16(pos), len = u16(pos + 2);
        if (len < 4 || pos + len > block.size())
            break;
        if (code < 1000 && len >= 12)
            recs.push_back({qint16(code), u16(pos + 4), u16(pos + 6), u16(pos + 8), u16(pos + 10)});
        pos += len;
    }
    return recs;
}

struct TCase {
    QString Name;
    QString Where;
    QString Page;
    std::vector<QStringList> Steps;
    QStringList Dialogs;
    std::vector<TRec> Records;
};

std::vector<TCase> LoadCases()
{
    QStringList files;
    auto add = [&](const QString& dir) {
        for (const QString& name : QDir(dir).entryList({"*.cases"}, QDir::Files, QDir::Name))
            files << QDir(dir).filePath(name);
    };
    if (qEnvironmentVariableIsEmpty("KIV_GESTURES_ONLY"))
        add(TestEnv::DataDir() + "/pages");
    if (const QString corpus = TestEnv::CorpusDir(); !corpus.isEmpty()) {
        add(corpus);
        add(corpus + "/pages");
    }
    std::vector<TCase> cases;
    for (const QString& path : files) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
        QTextStream in(&f);
        bool records = false;
        for (int n = 1; !in.atEnd(); ++n) {
            const QString line = in.readLine().section(u'#', 0, 0).trimmed();
            if (line.isEmpty())
                continue;
            const QStringList w = line.split(u' ', Qt::SkipEmptyParts);
            if (w[0] == u"case") {
                cases.push_back({w.value(1), QStringLiteral("%1:%2").arg(QFileInfo(path).fileName()).arg(n),
                                 QStringLiteral("empty"), {}, {}, {}});
                records = false;
            } else if (cases.empty()) {
                ADD_FAILURE() << path.toStdString() << ":" << n << ": a step before the first case";
            } else if (w[0] == u"page") {
                cases.back().Page = w.value(1);
            } else if (w[0] == u"dialogs") {
                cases.back().Dialogs = w.mid(1);
            } else if (w[0] == u"records") {
                records = true;
            } else if (records) {
                EXPECT_EQ(w.size(), 5) << path.toStdString() << ":" << n;
                cases.back().Records.push_back(
                    {w.value(0).toInt(), w.value(1).toInt(), w.value(2).toInt(), w.value(3).toInt(), w.value(4).toInt()});
            } else {
                cases.back().Steps.push_back(w);
            }
        }
    }
    return cases;
}

Qt::KeyboardModifiers Mods(const QStringList& step, int from)
{
    Qt::KeyboardModifiers m;
    for (const QString& w : step.mid(from)) {
        if (w == u"shift")
            m |= Qt::ShiftModifier;
        else if (w == u"alt")
            m |= Qt::AltModifier;
    }
    return m;
}

// A pointer movement with no button held.
void Hover(QWidget* w, QPoint p)
{
    QMouseEvent me(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &me);
}

class PageEdit : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        for (int d = int(TObjDlg::TxtEdit); d <= int(TObjDlg::ValStGet); ++d)
            TObjDlgMakers::Set(TObjDlg(d), [d](THmPage& owner, TKivObj&) {
                auto dlg = std::make_unique<QDialog>(&owner);
                dlg->setObjectName(QString::fromLatin1(TObjDlgMakers::Name(TObjDlg(d))));
                return dlg;
            });
        UiSeams::SetExecHook([this](QDialog& d) {
            Shown << d.objectName();
            return int(QDialog::Rejected);
        });
        Main().show();
        Host = std::make_unique<TFakePageHost>(*TPageHost::Current());
    }
    void TearDown() override
    {
        TObjDlgMakers::Clear();
        PageTest::TearDown();
    }

    // Runs one gesture on the canvas; false for a step this runner does not know.
    bool Run(TPageCanvas* c, THmPage* page, const QStringList& s)
    {
        auto pt = [&](int i) { return QPoint(s.value(i).toInt(), s.value(i + 1).toInt()); };
        if (s[0] == u"tool") {
            page->Tool = qint16(s.value(1).toInt());
            page->GeomKind = s.value(2).toInt();
        } else if (s[0] == u"click") {
            Hover(c, pt(1));
            QTest::mouseClick(c, Qt::LeftButton, Mods(s, 3), pt(1));
        } else if (s[0] == u"dblclick") {
            Hover(c, pt(1));
            QTest::mouseClick(c, Qt::LeftButton, {}, pt(1));
            QTest::mouseDClick(c, Qt::LeftButton, {}, pt(1));
            QTest::mouseRelease(c, Qt::LeftButton, {}, pt(1));
        } else if (s[0] == u"drag") {
            const QPoint a = pt(1), b = pt(3);
            Hover(c, a);
            QTest::mousePress(c, Qt::LeftButton, Mods(s, 5), a);
            for (int i = 1; i <= 4; ++i)
                QTest::mouseMove(c, a + (b - a) * i / 4);
            QTest::mouseRelease(c, Qt::LeftButton, Mods(s, 5), b);
        } else if (s[0] == u"key") {
            static const std::map<QString, Qt::Key> keys = {
                {"left", Qt::Key_Left}, {"right", Qt::Key_Right}, {"up", Qt::Key_Up}, {"down", Qt::Key_Down}};
            const auto k = keys.find(s.value(1));
            if (k == keys.end())
                return false;
            const int times = s.size() > 2 && s.last().toInt() > 0 ? s.last().toInt() : 1;
            for (int i = 0; i < times; ++i)
                QTest::keyClick(c, k->second, Mods(s, 2));
        } else {
            return false;
        }
        return true;
    }

    QStringList Shown;
    // Outlives the page windows, which TearDown frees.
    std::unique_ptr<TFakePageHost> Host;
};
}

TEST_F(PageEdit, GesturesLeaveTheirRecordsInTheStoredPage)
{
    const std::vector<TCase> cases = LoadCases();
    ASSERT_FALSE(cases.empty());
    for (const TCase& tc : cases) {
        SCOPED_TRACE((tc.Where + QLatin1Char(' ') + tc.Name).toStdString());
        Shown.clear();
        Main().Modified = false;
        const int a = AddPage(tc.Page == u"full" ? PageBlocks::FullPage() : QByteArray());
        const int b = AddPage({});
        THmPage* pageA = OpenPage(a);
        THmPage* pageB = OpenPage(b);
        pageA->SetHost(Host.get());
        pageA->show();
        pageA->FormActivate(pageA);
        ASSERT_EQ(pageA->Zoom, 2);
        auto* canvas = pageA->Canvas();
        for (const QStringList& step : tc.Steps)
            EXPECT_TRUE(Run(canvas, pageA, step)) << step.join(u' ').toStdString();
        EXPECT_EQ(Shown, tc.Dialogs);

        pageB->FormActivate(pageB);
        EXPECT_EQ(ObjRecs(Block(a)), tc.Records);
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
        Messages.clear();
    }
}
