#include "flash/FlashUi.h"
#include "flash/TColorMemo.h"
#include "flash/TForm1.h"
#include "support/TestEnv.h"
#include "support/flash/TSimBootLoader.h"
#include "support/WaitUntil.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <gtest/gtest.h>
#include <memory>
#include <time.h>

namespace {
const QString Mcu = QStringLiteral("MCU : KVM710R (Romless Type)");

QString FixturePath(const char* name)
{
    return TestEnv::DataDir() + QStringLiteral("/flash/") + QLatin1String(name);
}

QList<QByteArray> FixtureLines(const char* name)
{
    QString error;
    const auto file = TSRecFile::Load(FixturePath(name), error);
    return file ? file->Lines() : QList<QByteArray>();
}

QByteArray Join(const QList<QByteArray>& lines)
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// Processor time this process spends over ms of waiting in the event loop.
double CpuSecondsWhileWaiting(int ms)
{
    auto now = [] {
        timespec t {};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    };
    const double start = now();
    WaitUntil([] { return false; }, ms);
    return now() - start;
}

// Counts pixels of one line of the memo that are clearly of the given hue.
int PixelsOfLine(TColorMemo& memo, int line, QRgb hue)
{
    QTextCursor cursor(memo.document()->findBlockByNumber(line));
    const QRect rect = memo.cursorRect(cursor);
    const QImage image = memo.viewport()->grab().toImage();
    int count = 0;
    for (int y = std::max(0, rect.top()); y <= rect.bottom() && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int want[3] = {qRed(hue), qGreen(hue), qBlue(hue)};
            const int got[3] = {c.red(), c.green(), c.blue()};
            bool match = true;
            for (int i = 0; i < 3; ++i)
                match = match && (want[i] ? got[i] > 150 : got[i] < 90);
            count += match;
        }
    return count;
}

// The window with its seams answered: messages are recorded, questions get Answer.
class FlashForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Sim.Ok());
        FlashUi::SetMsgHook([this](const FlashUi::TMsgCall& call) {
            Messages.append(call.Text);
            return Answer;
        });
        FlashUi::SetFileHook([this](const QString& filter) {
            Filters.append(filter);
            return NextFile;
        });
        FlashUi::SetPortHook([this](const QStringList& ports) {
            Ports = ports;
            return Sim.PortPath();
        });
    }
    void TearDown() override { FlashUi::ResetHooks(); }

    std::unique_ptr<TForm1> Make(const QStringList& args = {}, TFlashTimes times = {300, 300, 0})
    {
        return std::make_unique<TForm1>(args, times);
    }
    void Browse(TForm1& form, const QString& path)
    {
        NextFile = path;
        form.Button2->click();
    }
    // Presses Update and waits until Close is enabled again.
    void Update(TForm1& form)
    {
        form.Button3->click();
        ASSERT_TRUE(WaitUntil([&] { return form.Button1->isEnabled(); }, 10000));
    }

    TSimBootLoader Sim;
    QStringList Messages;
    QStringList Filters;
    QStringList Ports;
    QString NextFile;
    bool Answer = true;
};
}

TEST(FlashColorMemo, ColoursChosenLines)
{
    TColorMemo memo;
    memo.resize(300, 200);
    for (const char* text : {"alpha", "bravo", "charlie"})
        memo.AddLine(QLatin1String(text));
    // Nothing chosen: a plain memo.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(memo.LineColor(i).isValid());
    EXPECT_EQ(PixelsOfLine(memo, 0, qRgb(255, 0, 0)), 0);

    memo.SetFirstLine(0);
    memo.SetFirstColor(Qt::blue);
    memo.SetSecondLine(2);
    memo.SetThirdLine(2);
    memo.SetThirdColor(Qt::green);
    EXPECT_EQ(memo.LineColor(0), QColor(Qt::blue));
    EXPECT_EQ(memo.LineColor(2), QColor(Qt::green));  // the later pair wins
    EXPECT_GT(PixelsOfLine(memo, 0, qRgb(0, 0, 255)), 0);
    EXPECT_EQ(PixelsOfLine(memo, 1, qRgb(0, 0, 255)), 0);
    EXPECT_GT(PixelsOfLine(memo, 2, qRgb(0, 255, 0)), 0);
    EXPECT_EQ(PixelsOfLine(memo, 2, qRgb(255, 0, 0)), 0);

    // A line chosen before it exists takes its colour when added; the line left behind
    // shows the second pair's colour (red by default) again.
    memo.SetThirdLine(memo.LineCount());
    memo.SetThirdColor(Qt::blue);
    EXPECT_EQ(memo.LineColor(2), QColor(Qt::red));
    memo.AddLine(QStringLiteral("delta"));
    EXPECT_EQ(memo.Lines(), (QStringList{"alpha", "bravo", "charlie", "delta"}));
    EXPECT_GT(PixelsOfLine(memo, 3, qRgb(0, 0, 255)), 0);
    EXPECT_GT(PixelsOfLine(memo, 2, qRgb(255, 0, 0)), 0);
    EXPECT_EQ(PixelsOfLine(memo, 2, qRgb(0, 255, 0)), 0);
}

TEST_F(FlashForm, StartsWithHeaderAndAsksForPort)
{
    qputenv("KIVEDIT_PORTS", Sim.PortPath().toLocal8Bit());
    auto form = Make();
    qunsetenv("KIVEDIT_PORTS");
    EXPECT_TRUE(Ports.contains(Sim.PortPath()));
    EXPECT_EQ(form->Updater().PortName(), Sim.PortPath());
    EXPECT_FALSE(form->Updater().IsOpen());  // opened once to try it, then closed
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" Firmware Update V 1.0 "));
    EXPECT_EQ(form->ColorMemo1->Lines(), (QStringList{Mcu, "Firmware Update"}));
    EXPECT_EQ(form->ColorMemo1->LineColor(0), QColor(Qt::blue));
    EXPECT_EQ(form->ColorMemo1->LineColor(1), QColor(Qt::blue));
    EXPECT_FALSE(form->ComboBox1->isEnabled());
    EXPECT_TRUE(form->CheckBox1->isHidden());
    form->ComboBox1Change();
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" Firmware Update V 1.0 "));
}

TEST_F(FlashForm, BootLoaderOption)
{
    auto form = Make({"x", "/A"});
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Firmware Update V 1.00 ALL"));
    EXPECT_FALSE(form->CheckBox1->isHidden());
    Browse(*form, FixturePath("fw_s19.mot"));
    form->ComboBox1Change();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Firmware Update V 2.01 ALL"));
    EXPECT_TRUE(form->StaticText1->text().isEmpty());  // a file must be chosen again

    // With the box ticked the start command announces the boot loader.
    Browse(*form, FixturePath("fw_s19.mot"));
    form->CheckBox1->setChecked(true);
    Update(*form);
    ASSERT_FALSE(Sim.Frames().isEmpty());
    EXPECT_EQ(Sim.Frames()[0].Text, QByteArray("0077000188"));
}

TEST_F(FlashForm, BrowseShowsHeaderAndSum)
{
    auto form = Make();
    Browse(*form, FixturePath("fw_s37.mot"));
    EXPECT_EQ(Filters, QStringList{"*.mot"});
    EXPECT_EQ(form->StaticText1->text(), FixturePath("fw_s37.mot"));
    EXPECT_EQ(form->Label2->text(), QStringLiteral("CHECKSUM=F254"));
    EXPECT_EQ(form->ColorMemo1->Lines(), (QStringList{Mcu, "Firmware Update", "KIV FW S37", Mcu}));

    // An S0 without text still gives its (empty) line; each Browse appends below the
    // lines already there.
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("small.mot"));
    QFile f(small);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("S0030000FC\r\nS1060000010203F3\r\nS9030000FC\r\n");
    f.close();
    Browse(*form, small);
    EXPECT_EQ(form->Label2->text(), QStringLiteral("CHECKSUM=0006"));
    const QStringList two{Mcu, "Firmware Update", "KIV FW S37", Mcu, "", Mcu};
    EXPECT_EQ(form->ColorMemo1->Lines(), two);
    Browse(*form, FixturePath("fw_s37.mot"));
    Browse(*form, small);
    EXPECT_EQ(form->ColorMemo1->Lines(), two + QStringList({"KIV FW S37", Mcu, "", Mcu}));
    EXPECT_EQ(form->ColorMemo1->LineColor(0), QColor(Qt::blue));
    EXPECT_FALSE(form->ColorMemo1->LineColor(3).isValid());

    // A bad file is refused with its line named, and the loaded file stays.
    const QString bad = dir.filePath(QStringLiteral("bad.mot"));
    QFile g(bad);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("S0030000FC\nS1060000010203F4\n");
    g.close();
    Browse(*form, bad);
    EXPECT_EQ(Messages, QStringList{"Bad S-record file, line 2: checksum error"});
    EXPECT_EQ(form->StaticText1->text(), small);
    EXPECT_EQ(form->Label2->text(), QStringLiteral("CHECKSUM=0006"));
    EXPECT_EQ(form->ColorMemo1->LineCount(), 10);

    // Cancel changes nothing.
    Browse(*form, QString());
    EXPECT_EQ(form->StaticText1->text(), small);
}

TEST_F(FlashForm, UpdateWithoutFile)
{
    auto form = Make();
    form->Button3->click();
    EXPECT_EQ(Messages, QStringList{"Please Load File!"});
    EXPECT_TRUE(form->Button1->isEnabled());
    EXPECT_TRUE(form->Button2->isEnabled());
    EXPECT_TRUE(form->Button3->isEnabled());
    EXPECT_FALSE(form->ComboBox1->isEnabled());
    EXPECT_TRUE(Sim.Frames().isEmpty());
}

// A whole update, then a timed-out one: the red mark moves to the newest status line.
TEST_F(FlashForm, UpdateEndsWithStatusLine)
{
    auto form = Make();
    Browse(*form, FixturePath("fw_s28_crlf.mot"));
    Update(*form);
    EXPECT_EQ(Messages, QStringList{"Update Firmware Now ?"});
    const int end = form->ColorMemo1->LineCount() - 1;
    EXPECT_EQ(form->ColorMemo1->Lines().back(), QStringLiteral("END"));
    EXPECT_EQ(form->ColorMemo1->LineColor(end), QColor(Qt::red));
    EXPECT_EQ(form->ProgressBar1->value(), 100);
    EXPECT_TRUE(form->Button2->isEnabled());
    EXPECT_TRUE(form->Button3->isEnabled());
    EXPECT_FALSE(form->ComboBox1->isEnabled());
    EXPECT_EQ(Sim.DataLines().size(), 35);

    Messages.clear();
    Sim.Clear();
    TBootScript silent;
    silent.SilentFrom = 2;
    Sim.SetScript(silent);
    Update(*form);
    EXPECT_EQ(Messages, (QStringList{"Update Firmware Now ?", "Communication Time Out!"}));
    EXPECT_EQ(form->ColorMemo1->Lines().back(), QStringLiteral("Communication Time Out!"));
    EXPECT_EQ(form->ColorMemo1->LineColor(end + 1), QColor(Qt::red));
    EXPECT_FALSE(form->ColorMemo1->LineColor(end).isValid());
    EXPECT_TRUE(form->ComboBox1->isEnabled());

    // The next Browse appends below the status lines, which stay, the newest still red.
    Browse(*form, FixturePath("fw_s19.mot"));
    const QStringList lines = form->ColorMemo1->Lines();
    EXPECT_EQ(lines.indexOf(QStringLiteral("END")), end);
    EXPECT_EQ(lines.indexOf(QStringLiteral("Communication Time Out!")), end + 1);
    EXPECT_EQ(lines.back(), Mcu);
    EXPECT_EQ(form->ColorMemo1->LineColor(end + 1), QColor(Qt::red));
    for (int i = end + 2; i < lines.size(); ++i)
        EXPECT_FALSE(form->ColorMemo1->LineColor(i).isValid()) << i;
}

TEST_F(FlashForm, DeclinedUpdateFreesModelBox)
{
    auto form = Make();
    Browse(*form, FixturePath("fw_s19.mot"));
    Answer = false;
    const int lines = form->ColorMemo1->LineCount();
    Update(*form);
    EXPECT_TRUE(form->ComboBox1->isEnabled());
    EXPECT_EQ(form->ColorMemo1->LineCount(), lines);
    EXPECT_TRUE(Sim.DataLines().isEmpty());
}

TEST_F(FlashForm, ErrorReplyAndGarbledReply)
{
    auto form = Make();
    Browse(*form, FixturePath("fw_s19.mot"));
    TBootScript script;
    script.ErrorAt = 4;
    Sim.SetScript(script);
    Update(*form);
    EXPECT_EQ(form->ColorMemo1->Lines().back(), QStringLiteral("Error !!!!!!!!!"));
    EXPECT_EQ(form->ColorMemo1->LineColor(form->ColorMemo1->LineCount() - 1), QColor(Qt::red));
    EXPECT_EQ(Messages, QStringList{"Update Firmware Now ?"});  // the question came once
    EXPECT_FALSE(form->ComboBox1->isEnabled());

    Messages.clear();
    Sim.Clear();
    script = {};
    script.GarbleAt = 4;
    Sim.SetScript(script);
    Update(*form);
    EXPECT_EQ(Messages, (QStringList{"Update Firmware Now ?", "Communication Error!"}));
    EXPECT_EQ(form->ColorMemo1->Lines().back(), QStringLiteral("Communication Error!"));
    EXPECT_EQ(Sim.DataLines().size(), 5);
}

// Update sends the file as it is on disk now, not as it was at Browse.
TEST_F(FlashForm, FirmwareAsOnDiskReadAgainAtUpdate)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("work.mot"));
    auto put = [&](const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    QList<QByteArray> s19 = FixtureLines("fw_s19.mot");
    ASSERT_GT(s19.size(), 4);
    put(Join(s19));
    auto form = Make();
    Browse(*form, path);
    const int shown = form->ColorMemo1->LineCount();

    // Rebuilt with the same header and data sum (two records swapped): sent as it is now.
    s19.swapItemsAt(1, 2);
    put(Join(s19));
    Update(*form);
    EXPECT_EQ(Messages, QStringList{"Update Firmware Now ?"});
    EXPECT_EQ(Sim.DataLines(), s19);
    EXPECT_EQ(form->ColorMemo1->Lines().back(), QStringLiteral("END"));

    // Another build: the window shows its header and sum and asks; No sends nothing.
    put(Join(FixtureLines("fw_s37.mot")));
    Messages.clear();
    Sim.Clear();
    Answer = false;
    Update(*form);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(path + QStringLiteral("\nhas changed since it was loaded: KIV FW S37, CHECKSUM=F254.")))
        << Messages[0].toStdString();
    EXPECT_EQ(form->Label2->text(), QStringLiteral("CHECKSUM=F254"));
    EXPECT_EQ(form->ColorMemo1->Lines().mid(shown + 1), (QStringList{"KIV FW S37", Mcu}));
    EXPECT_TRUE(Sim.Frames().isEmpty());
    EXPECT_TRUE(form->Button3->isEnabled());

    // The file as shown now goes without that question.
    Messages.clear();
    Answer = true;
    Update(*form);
    EXPECT_EQ(Messages, QStringList{"Update Firmware Now ?"});
    EXPECT_EQ(Sim.DataLines(), FixtureLines("fw_s37.mot"));

    // Gone: named, and nothing goes to the boot loader.
    ASSERT_TRUE(QFile::remove(path));
    Messages.clear();
    Sim.Clear();
    Update(*form);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Cannot open file ") + path)) << Messages[0].toStdString();
    EXPECT_TRUE(Messages[0].endsWith(QStringLiteral("Nothing was sent."))) << Messages[0].toStdString();
    EXPECT_TRUE(Sim.Frames().isEmpty());
    EXPECT_TRUE(form->Button2->isEnabled());
    EXPECT_TRUE(form->Button3->isEnabled());
}

// A device that goes away, between two updates or in the middle of one, closes the port
// without a busy loop; plugged in again it is reached by the next Update.
TEST_F(FlashForm, FirmwareAsOnDiskPortHungUp)
{
    const QList<QByteArray> lines = FixtureLines("fw_s19.mot");
    // Long waits: a lost port must show as lost, not as a time-out.
    auto form = Make({}, {5000, 5000, 0});
    Browse(*form, FixturePath("fw_s19.mot"));
    Update(*form);
    ASSERT_EQ(form->ColorMemo1->Lines().back(), QStringLiteral("END"));
    ASSERT_TRUE(form->Updater().IsOpen());

    Sim.HangUp();
    EXPECT_TRUE(WaitUntil([&] { return !form->Updater().IsOpen(); }, 2000));
    EXPECT_LT(CpuSecondsWhileWaiting(2000), 0.5);
    Sim.PlugIn();
    Sim.Clear();
    Messages.clear();
    Update(*form);
    EXPECT_EQ(Messages, QStringList{"Update Firmware Now ?"});
    EXPECT_EQ(Sim.DataLines(), lines);
    EXPECT_EQ(form->ColorMemo1->Lines().back(), QStringLiteral("END"));

    TBootScript script;
    script.HangUpAt = 5;
    Sim.SetScript(script);
    Sim.Clear();
    Messages.clear();
    QElapsedTimer clock;
    clock.start();
    Update(*form);
    EXPECT_LT(clock.elapsed(), 4000);
    ASSERT_EQ(Messages.size(), 2);
    const QString lost = Messages[1];
    EXPECT_TRUE(lost.startsWith(QStringLiteral("Port ") + Sim.PortPath() + QStringLiteral(" lost: ")))
        << lost.toStdString();
    EXPECT_TRUE(lost.endsWith(QStringLiteral(". The panel's firmware is not whole: update it again.")))
        << lost.toStdString();
    EXPECT_EQ(form->ColorMemo1->Lines().back(), lost);
    EXPECT_EQ(form->ColorMemo1->LineColor(form->ColorMemo1->LineCount() - 1), QColor(Qt::red));
    EXPECT_FALSE(form->Updater().IsOpen());
    EXPECT_EQ(form->Updater().State(), TFlashUpdater::Idle);
    EXPECT_LT(CpuSecondsWhileWaiting(2000), 0.5);

    Sim.SetScript({});
    Sim.PlugIn();
    Sim.Clear();
    Messages.clear();
    Update(*form);
    EXPECT_EQ(Messages, QStringList{"Update Firmware Now ?"});
    EXPECT_EQ(Sim.DataLines(), lines);
    EXPECT_EQ(form->ColorMemo1->Lines().back(), QStringLiteral("END"));
}

// A port that cannot be opened is chosen again at Update, without a restart.
TEST_F(FlashForm, FirmwareAsOnDiskWrongPortChanged)
{
    const QString wrong = QStringLiteral("/nonexistent/ttyWrong");
    QStringList choices{wrong, wrong, QString(), Sim.PortPath()};
    int asked = 0;
    FlashUi::SetPortHook([&](const QStringList&) {
        ++asked;
        return choices.isEmpty() ? QString() : choices.takeFirst();
    });
    auto form = Make();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Cannot open port ") + wrong)) << Messages[0].toStdString();
    Browse(*form, FixturePath("fw_s19.mot"));

    // Cancelled at the chooser: nothing happens.
    Messages.clear();
    form->Button3->click();
    ASSERT_EQ(Messages.size(), 2);
    EXPECT_TRUE(Messages[1].startsWith(QStringLiteral("Cannot open port ") + wrong));
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(form->Button3->isEnabled());
    EXPECT_TRUE(Sim.Frames().isEmpty());

    Messages.clear();
    Update(*form);
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(form->Updater().PortName(), Sim.PortPath());
    EXPECT_EQ(Messages.mid(1), QStringList{"Update Firmware Now ?"});
    EXPECT_EQ(Sim.DataLines(), FixtureLines("fw_s19.mot"));
    EXPECT_EQ(form->ColorMemo1->Lines().back(), QStringLiteral("END"));
}

// A port that opens but where nothing answers the start command is offered for a change at
// the next Update, itself first in the list.
TEST_F(FlashForm, FirmwareAsOnDiskSilentPortChanged)
{
    TBootScript none;
    none.Greeting = "";
    TSimBootLoader silent(none);
    ASSERT_TRUE(silent.Ok());
    QStringList choices{silent.PortPath(), Sim.PortPath()};
    QStringList offered;
    FlashUi::SetPortHook([&](const QStringList& ports) {
        offered = ports;
        return choices.isEmpty() ? QString() : choices.takeFirst();
    });
    auto form = Make();
    Browse(*form, FixturePath("fw_s19.mot"));
    Update(*form);
    EXPECT_EQ(Messages, QStringList{"Communication Time Out!"});
    EXPECT_EQ(silent.Frames().size(), 1);

    Messages.clear();
    Update(*form);
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_EQ(offered.first(), silent.PortPath());
    EXPECT_EQ(form->Updater().PortName(), Sim.PortPath());
    EXPECT_EQ(Messages, QStringList{"Update Firmware Now ?"});
    EXPECT_EQ(Sim.DataLines(), FixtureLines("fw_s19.mot"));

    // A port that answered is not asked for again.
    Sim.Clear();
    Messages.clear();
    offered.clear();
    Update(*form);
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_EQ(Sim.DataLines(), FixtureLines("fw_s19.mot"));
}

// An early end is a red failure line, not "END".
TEST_F(FlashForm, FirmwareAsOnDiskEarlyEnd)
{
    auto form = Make();
    Browse(*form, FixturePath("fw_s19.mot"));
    TBootScript script;
    script.EndAt = 3;
    Sim.SetScript(script);
    Update(*form);
    const QString text = QStringLiteral("The boot loader ended early: 4 of %1 lines sent. The panel's firmware "
                                        "is not whole: update it again.")
                             .arg(FixtureLines("fw_s19.mot").size());
    EXPECT_EQ(form->ColorMemo1->Lines().back(), text);
    EXPECT_EQ(form->ColorMemo1->LineColor(form->ColorMemo1->LineCount() - 1), QColor(Qt::red));
    EXPECT_LT(form->ProgressBar1->value(), 100);
    EXPECT_TRUE(form->Button3->isEnabled());
}
