#include "flash/FlashUi.h"
#include "flash/TColorMemo.h"
#include "flash/TForm1.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "support/flash/SRecLines.h"
#include "support/flash/TFlashFormTest.h"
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
#include <QCloseEvent>
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <random>
#include <time.h>

// Readable texts and lines in failure reports.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
static void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"' << bytes.toStdString() << '"';
}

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

class FlashForm : public TFlashFormTest {};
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
    EXPECT_EQ(Messages, QStringList{"Bad S-record file " + bad + ", line 2: checksum error\nNothing was loaded."});
    EXPECT_EQ(form->StaticText1->text(), small);
    EXPECT_EQ(form->Label2->text(), QStringLiteral("CHECKSUM=0006"));
    EXPECT_EQ(form->ColorMemo1->LineCount(), 10);
    // A name holding "%2" is named as it stands.
    const QString odd = dir.filePath(QStringLiteral("bad%2.mot"));
    ASSERT_TRUE(QFile::copy(bad, odd));
    Messages.clear();
    Browse(*form, odd);
    EXPECT_EQ(Messages, QStringList{"Bad S-record file " + odd + ", line 2: checksum error\nNothing was loaded."});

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
    EXPECT_EQ(form->ColorMemo1->Lines().mid(end + 1),
              (QStringList{"Communication Time Out!",
                           "3 of 35 lines sent. The panel's firmware is not whole: update it again."}));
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
    EXPECT_EQ(form->ColorMemo1->LineCount(), lines + 1);
    EXPECT_EQ(form->ColorMemo1->Lines().back(), QStringLiteral("Update declined. Nothing was sent."));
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
    const QString notWhole = QStringLiteral(" of 35 lines sent. The panel's firmware is not whole: update it again.");
    EXPECT_EQ(form->ColorMemo1->Lines().mid(form->ColorMemo1->LineCount() - 2),
              (QStringList{"Error !!!!!!!!!", "5" + notWhole}));
    EXPECT_EQ(form->ColorMemo1->LineColor(form->ColorMemo1->LineCount() - 2), QColor(Qt::red));
    EXPECT_EQ(Messages, QStringList{"Update Firmware Now ?"});  // the question came once
    EXPECT_FALSE(form->ComboBox1->isEnabled());

    Messages.clear();
    Sim.Clear();
    script = {};
    script.GarbleAt = 4;
    Sim.SetScript(script);
    Update(*form);
    EXPECT_EQ(Messages, (QStringList{"Update Firmware Now ?", "Communication Error!"}));
    EXPECT_EQ(form->ColorMemo1->Lines().mid(form->ColorMemo1->LineCount() - 2),
              (QStringList{"Communication Error!", "5" + notWhole}));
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

    // Rebuilt with the same header and data sum (two records swapped): another file all the
    // same, asked about, then sent as it is now.
    s19.swapItemsAt(1, 2);
    put(Join(s19));
    Update(*form);
    ASSERT_EQ(Messages.size(), 2);
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("has changed since it was loaded"))) << Messages[0].toStdString();
    EXPECT_EQ(Messages[1], QStringLiteral("Update Firmware Now ?"));
    EXPECT_EQ(Sim.DataLines(), s19);
    EXPECT_EQ(form->ColorMemo1->Lines().back(), QStringLiteral("END"));
    const int shownAgain = form->ColorMemo1->LineCount();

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
    EXPECT_EQ(form->ColorMemo1->Lines().mid(shownAgain),
              (QStringList{"KIV FW S37", Mcu, "Update declined. Nothing was sent."}));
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
    EXPECT_EQ(form->ColorMemo1->Lines().mid(form->ColorMemo1->LineCount() - 2),
              (QStringList{lost, "6 of 35 lines sent. The panel's firmware is not whole: update it again."}));
    EXPECT_EQ(form->ColorMemo1->LineColor(form->ColorMemo1->LineCount() - 2), QColor(Qt::red));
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
    EXPECT_EQ(form->ColorMemo1->Lines().mid(form->ColorMemo1->LineCount() - 2),
              (QStringList{"The boot loader ended early, before the file's end.",
                           "4 of 35 lines sent. The panel's firmware is not whole: update it again."}));
    EXPECT_EQ(form->ColorMemo1->LineColor(form->ColorMemo1->LineCount() - 2), QColor(Qt::red));
    EXPECT_LT(form->ProgressBar1->value(), 100);
    EXPECT_TRUE(form->Button3->isEnabled());
}

namespace {
using SRecLines::Image;
using SRecLines::JoinWith;
using SRecLines::Rec;

// Whether the window lets itself be closed now (the title bar's close, Alt+F4, Close).
bool CloseAccepted(TForm1& form)
{
    QCloseEvent event;
    QCoreApplication::sendEvent(&form, &event);
    return event.isAccepted();
}

bool ButtonsEnabled(const TForm1& form)
{
    return form.Button1->isEnabled() && form.Button2->isEnabled() && form.Button3->isEnabled();
}

// The plain line that ends every update but a finished one.
QString SentSummary(int sent, int total)
{
    if (sent == 0)
        return QStringLiteral("Nothing was sent.");
    if (sent < total)
        return QStringLiteral("%1 of %2 lines sent. The panel's firmware is not whole: update it again.")
            .arg(sent)
            .arg(total);
    return QStringLiteral("%1 of %2 lines sent, the end not confirmed. The panel's firmware may not be whole: "
                          "update it again.")
        .arg(sent)
        .arg(total);
}

const QString NoEndText = QStringLiteral("The boot loader did not confirm the end: it asked for more lines after "
                                         "the file's end.");
const QString EarlyText = QStringLiteral("The boot loader ended early, before the file's end.");
}

// What Browse takes and refuses: every line end reads alike; a file that cannot end an update
// is refused with its line named, and the file loaded before stays and still goes out.
TEST_F(FlashForm, UpdateEndsTruthfullyBrowseTable)
{
    const QList<QByteArray> image = Image("IMG", 3, 1);  // 5 lines
    const QList<QByteArray> other = Image("OTHER", 2, 2);
    // What srec_cat writes without an execution start address: a count record, no end.
    const QList<QByteArray> unended = image.mid(0, 4) + QList<QByteArray>{Rec("S5", "0003", "")};
    const QString noEnd = QStringLiteral("line 5: the file ends without a termination record (S7, S8 or S9)");
    const QString twoImages = QStringLiteral("line 6: record after the termination record of line 5");
    struct TCase {
        const char* Name;
        QByteArray Text;
        QString Refusal;  // empty: loaded as image
    };
    const TCase cases[] = {
        {"LF", JoinWith(image, "\n"), {}},
        {"CR LF", JoinWith(image, "\r\n"), {}},
        {"CR", JoinWith(image, "\r"), {}},
        {"CR, no end after the last line", JoinWith(image, "\r").chopped(1), {}},
        {"CR, blank lines at the end", JoinWith(image, "\r") + "\r\r", {}},
        {"mixed line ends", image[0] + "\r" + image[1] + "\n" + image[2] + "\r\n" + image[3] + "\r" + image[4], {}},
        {"no termination record", JoinWith(unended, "\r\n"), noEnd},
        {"no termination record, CR", JoinWith(unended, "\r"), noEnd},
        {"no termination record, blank lines after", JoinWith(unended, "\n") + "\n\n", noEnd},
        {"header only", image[0] + "\n", "line 1: the file ends without a termination record (S7, S8 or S9)"},
        {"two images", JoinWith(image + other, "\r\n"), twoImages},
        {"two images, CR", JoinWith(image + other, "\r"), twoImages},
        {"count record after the end", JoinWith(image, "\n") + Rec("S5", "0005", "") + "\n", twoImages},
        {"LF CR is two line ends", image[0] + "\n\r" + JoinWith(image.mid(1), "\n"), "line 2: blank line"},
    };
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.mot"));
    TestFiles::Put(good, JoinWith(other, "\r\n"));
    auto form = Make();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Browse(*form, good);
        const QString sum = form->Label2->text();
        const int memo = form->ColorMemo1->LineCount();
        const QString path = dir.filePath(QStringLiteral("case.mot"));
        TestFiles::Put(path, c.Text);
        Messages.clear();
        Browse(*form, path);
        if (!c.Refusal.isEmpty()) {
            EXPECT_EQ(Messages, QStringList{"Bad S-record file " + path + ", " + c.Refusal + "\nNothing was loaded."});
            EXPECT_EQ(form->StaticText1->text(), good);
            EXPECT_EQ(form->Label2->text(), sum);
            EXPECT_EQ(form->ColorMemo1->LineCount(), memo);
        } else {
            EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
            EXPECT_EQ(form->StaticText1->text(), path);
        }
        Sim.Clear();
        Update(*form);
        EXPECT_EQ(Sim.DataLines(), c.Refusal.isEmpty() ? image : other);
        EXPECT_EQ(form->ColorMemo1->Lines().back(), QStringLiteral("END"));
    }
}

// A boot loader that answers every empty line with "S" gets a few and the update ends red.
TEST_F(FlashForm, UpdateEndsTruthfullyPastEndRed)
{
    TBootScript script;
    script.AskPastEnd = 1000000;
    Sim.SetScript(script);
    auto form = Make();
    Browse(*form, FixturePath("fw_s19.mot"));
    Update(*form);
    const QList<QByteArray> lines = FixtureLines("fw_s19.mot");
    EXPECT_EQ(Sim.DataLines(), lines + QList<QByteArray>(TFlashUpdater::MaxPastEnd, QByteArray()));
    const QStringList memo = form->ColorMemo1->Lines();
    EXPECT_EQ(memo.mid(memo.size() - 2), (QStringList{NoEndText, SentSummary(35, 35)}));
    EXPECT_EQ(form->ColorMemo1->LineColor(memo.size() - 2), QColor(Qt::red));
    EXPECT_FALSE(memo.contains(QStringLiteral("END")));
    EXPECT_TRUE(ButtonsEnabled(*form));
    EXPECT_TRUE(CloseAccepted(*form));
}

// Whatever happens while a question is open, its answer is checked against the port and the
// file as they are then: nothing goes out unless both are as they were, the memo says so,
// and the window works on.
TEST_F(FlashForm, UpdateEndsTruthfullyQuestionRechecks)
{
    enum class TEvent { None, HangUp, PlugIn, Replace, Delete };
    struct TCase {
        const char* Name;
        bool FileQuestion;  // else the boot loader's "Update Firmware Now ?"
        TEvent Event;
        bool Yes;
        QString Status;  // the red line, or its start; empty: none
        bool StartSent;
        bool Loop = false;  // the event loop runs while the question is open, as a box's does
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fw.mot"));
    const QString lost = QStringLiteral("Port ") + Sim.PortPath() + QStringLiteral(" lost: ");
    const QString changed = path + QStringLiteral(" changed while the question was open.");
    const QString gone = QStringLiteral("Cannot open file ") + path;
    const TCase cases[] = {
        {"now: hung up, yes", false, TEvent::HangUp, true, lost, true},
        {"now: hung up and told, yes", false, TEvent::HangUp, true, lost, true, true},
        {"now: new device and told, yes", false, TEvent::PlugIn, true, lost, true, true},
        {"now: new device, yes", false, TEvent::PlugIn, true, lost, true},
        {"now: file replaced, yes", false, TEvent::Replace, true, changed, true},
        {"now: file deleted, yes", false, TEvent::Delete, true, gone, true},
        {"now: hung up, no", false, TEvent::HangUp, false, {}, true},
        {"changed: hung up, yes", true, TEvent::HangUp, true, lost, false},
        {"changed: hung up and told, yes", true, TEvent::HangUp, true, lost, false, true},
        {"changed: new device and told, yes", true, TEvent::PlugIn, true, lost, false, true},
        {"changed: new device, yes", true, TEvent::PlugIn, true, lost, false},
        {"changed: file replaced again, yes", true, TEvent::Replace, true, changed, false},
        {"changed: file deleted, yes", true, TEvent::Delete, true, gone, false},
        {"changed: hung up, no", true, TEvent::HangUp, false, {}, false},
    };
    const QList<QByteArray> first = Image("FIRST", 3, 1);
    const QList<QByteArray> second = Image("SECOND", 4, 2);
    const QList<QByteArray> third = Image("THIRD", 2, 3);
    auto form = Make();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Sim.PlugIn();
        TestFiles::Put(path, JoinWith(first, "\n"));
        Browse(*form, path);
        if (c.FileQuestion)
            TestFiles::Put(path, JoinWith(second, "\n"));
        const QString question = c.FileQuestion ? path + QStringLiteral("\nhas changed") : QStringLiteral("Update Firmware Now ?");
        bool asked = false;
        OnAsk = [&](const QString& text) {
            if (!text.startsWith(question))
                return;
            asked = true;
            switch (c.Event) {
            case TEvent::None: break;
            case TEvent::HangUp: Sim.HangUp(); break;
            case TEvent::PlugIn: Sim.PlugIn(); break;
            case TEvent::Replace: TestFiles::Put(path, JoinWith(third, "\n")); break;
            case TEvent::Delete: QFile::remove(path); break;
            }
            if (c.Loop)
                Settle(50);
        };
        Answer = c.Yes;
        Sim.Clear();
        Update(*form);
        OnAsk = nullptr;
        Answer = true;
        EXPECT_TRUE(asked);
        EXPECT_EQ(form->Updater().State(), TFlashUpdater::Idle);
        EXPECT_TRUE(ButtonsEnabled(*form));
        EXPECT_TRUE(CloseAccepted(*form));
        EXPECT_TRUE(Sim.DataLines().isEmpty());
        EXPECT_EQ(Sim.Frames().size(), c.StartSent ? 1 : 0);
        const QStringList memo = form->ColorMemo1->Lines();
        if (c.Status.isEmpty()) {
            EXPECT_EQ(memo.back(), QStringLiteral("Update declined. Nothing was sent."));
        } else {
            EXPECT_EQ(memo.back(), QStringLiteral("Nothing was sent."));
            EXPECT_TRUE(memo[memo.size() - 2].startsWith(c.Status)) << memo[memo.size() - 2].toStdString();
            EXPECT_EQ(form->ColorMemo1->LineColor(memo.size() - 2), QColor(Qt::red));
        }
        // Not stuck: the next Update sends the file as it is, over the device there now.
        Sim.PlugIn();
        if (!QFile::exists(path))
            TestFiles::Put(path, JoinWith(first, "\n"));
        QString error;
        const auto now = TSRecFile::Load(path, error);
        ASSERT_TRUE(now) << error.toStdString();
        Sim.Clear();
        Update(*form);
        EXPECT_EQ(Sim.DataLines(), now->Lines());
        EXPECT_EQ(form->ColorMemo1->Lines().back(), QStringLiteral("END"));
    }
}

namespace {
// The sequence test's world. Contents the firmware file can have on disk; three hold the
// same header and sum, two cannot end an update.
struct TContent {
    const char* Name;
    QByteArray Bytes;
    QList<QByteArray> Lines;  // empty: refused
    int Key;                  // the same bytes: the same key
};

std::vector<TContent> Contents()
{
    const QList<QByteArray> a = Image("IMG A", 6, 1);
    const QList<QByteArray> b = Image("IMG B", 9, 2);
    QList<QByteArray> swapped = a;
    swapped.swapItemsAt(1, 2);
    return {
        {"A", JoinWith(a, "\n"), a, 0},
        {"A with CR", JoinWith(a, "\r"), a, 1},
        {"A rebuilt", JoinWith(swapped, "\r\n"), swapped, 2},
        {"B", JoinWith(b, "\r\n"), b, 3},
        {"no termination record", JoinWith(a.mid(0, a.size() - 1), "\n"), {}, -1},
        {"two images", JoinWith(a + b, "\n"), {}, -1},
    };
}

// Done while a question is open, or as a step of its own.
enum class TDo { Nothing, HangUp, PlugIn, Replace, Delete };

struct TAnswer {
    bool Yes = true;
    TDo Do = TDo::Nothing;
    int Content = 0;
    bool Loop = false;  // the event loop runs before the answer, as a box's does
};

// What the boot loader does in one update.
enum class TFault {
    None, TwoPastEnd, AskForever, Error, Silent, Garble, EarlyEnd, HangUp,
    GreetSilent, GreetError, GreetGarbage, GreetEnd, GreetDirect
};

struct TUpdatePlan {
    TAnswer Changed;  // to "... has changed ..."
    TAnswer Now;      // to "Update Firmware Now ?"
    TFault Fault = TFault::None;
    int At = 0;       // the data line the fault comes at
};

// The reference model: the disk, the devices and what the window holds.
struct TModel {
    int Disk = 0;  // index into the contents; -1: deleted
    bool Shown = false;
    QList<QByteArray> Held;
    int HeldKey = -1;
    bool Plugged = true;
    bool DeviceAlive = false;  // the device the port was opened on is still there
    bool PortUnanswered = false;
};

// What one Update should end with.
struct TExpect {
    QString Status;  // the red line or its start; empty with a decline and END
    bool StatusIsPrefix = false;
    bool Declined = false;
    bool StartSent = false;
    int Sent = 0;
    int Empties = 0;
    int Total = 0;
    bool AskedChanged = false;
    bool AskedNow = false;
};

const char* Name(TFault f)
{
    static const char* names[] = {"none", "two past end", "ask forever", "error", "silent", "garble",
                                  "early end", "hang-up", "greet silent", "greet error", "greet garbage",
                                  "greet end", "greet direct"};
    return names[int(f)];
}

const char* Name(TDo d)
{
    static const char* names[] = {"nothing", "hang up", "plug in", "replace", "delete"};
    return names[int(d)];
}
}

// Seeded random sequences of what a user, the disk and the devices do, each step compared
// with a small model: after every step the window works unless a transfer runs, it can be
// closed, the boot loader received exactly the lines the memo says were sent, and "END" came
// only after the boot loader confirmed the file's own termination record.
TEST_F(FlashForm, UpdateEndsTruthfullySequences)
{
    const std::vector<TContent> contents = Contents();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fw.mot"));
    const QString port = Sim.PortPath();
    for (const unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 rng(seed);
        auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
        auto chance = [&rng](int percent) { return int(rng() % 100u) < percent; };

        TModel m;
        Sim.SetScript({});
        Sim.PlugIn();
        TestFiles::Put(path, contents[0].Bytes);
        FlashUi::SetPortHook([this](const QStringList&) { return Sim.Plugged() ? Sim.PortPath() : QString(); });
        auto form = Make({}, {250, 250, 0});
        form->show();

        // While a transfer runs the window is busy: no button, no closing.
        QString busyFault;
        QObject::connect(&form->Updater(), &TFlashUpdater::ProgressChanged, form.get(), [&] {
            if (ButtonsEnabled(*form) || CloseAccepted(*form))
                busyFault = QStringLiteral("the window works during a transfer");
        });

        int diskNow = 0;  // what is on disk, as done
        auto doIt = [&](TDo d, int content) {
            switch (d) {
            case TDo::Nothing: break;
            case TDo::HangUp: Sim.HangUp(); break;
            case TDo::PlugIn: Sim.PlugIn(); break;
            case TDo::Replace: TestFiles::Put(path, contents[size_t(content)].Bytes); diskNow = content; break;
            case TDo::Delete: QFile::remove(path); diskNow = -1; break;
            }
        };
        auto model = [&](TDo d, int content) {
            switch (d) {
            case TDo::Nothing: break;
            case TDo::HangUp: m.Plugged = false; m.DeviceAlive = false; break;
            case TDo::PlugIn: m.Plugged = true; m.DeviceAlive = false; break;
            case TDo::Replace: m.Disk = content; break;
            case TDo::Delete: m.Disk = -1; break;
            }
        };
        auto pickAnswer = [&] {
            TAnswer a;
            a.Yes = chance(80);
            const int r = pick(100);
            a.Do = r < 55 ? TDo::Nothing : r < 65 ? TDo::HangUp : r < 75 ? TDo::PlugIn : r < 90 ? TDo::Replace : TDo::Delete;
            a.Content = chance(80) ? pick(4) : 4 + pick(2);
            a.Loop = chance(50);
            return a;
        };

        // The model's Update: the questions' answers applied where the window asks them.
        auto predict = [&](TUpdatePlan& p) {
            TExpect e;
            auto fail = [&e](const QString& status, bool prefix = false) {
                e.Status = status;
                e.StatusIsPrefix = prefix;
                return e;
            };
            if (m.PortUnanswered) {
                if (!m.Plugged)
                    return fail(QStringLiteral("No serial port selected!"));
                m.PortUnanswered = false;
                m.DeviceAlive = false;  // chosen again: opened anew
            }
            if (!m.Plugged)
                return fail(QStringLiteral("Cannot open port ") + port, true);
            m.DeviceAlive = true;
            if (!m.Shown)
                return fail(QStringLiteral("Please Load File!"));
            auto readFails = [&]() -> std::optional<TExpect> {
                if (m.Disk < 0)
                    return fail(QStringLiteral("Cannot open file ") + path, true);
                if (contents[size_t(m.Disk)].Lines.isEmpty())
                    return fail(QStringLiteral("Bad S-record file ") + path + QStringLiteral(", line "), true);
                return std::nullopt;
            };
            if (auto f = readFails())
                return *f;
            const TContent& disk = contents[size_t(m.Disk)];
            const bool changed = disk.Key != m.HeldKey;
            m.Held = disk.Lines;
            m.HeldKey = disk.Key;
            // What the user did while a question was open, then the answer: No ends the
            // update; Yes reads the file again, which must be the one asked about.
            auto answered = [&](const TAnswer& a) -> std::optional<TExpect> {
                model(a.Do, a.Content);
                if (!a.Yes) {
                    e.Declined = true;
                    return e;
                }
                if (auto f = readFails())
                    return *f;
                if (contents[size_t(m.Disk)].Key != m.HeldKey)
                    return fail(path + QStringLiteral(" changed while the question was open."));
                return std::nullopt;
            };
            if (changed) {
                e.AskedChanged = true;
                if (auto end = answered(p.Changed))
                    return *end;
            }
            e.Total = int(m.Held.size());
            // The fault's line lies before the termination record.
            p.At = pick(e.Total - 1);
            if (!m.DeviceAlive)
                return fail(QStringLiteral("Port ") + port + QStringLiteral(" lost: "), true);
            e.StartSent = true;
            switch (p.Fault) {
            case TFault::GreetSilent:
                m.PortUnanswered = true;
                return fail(QStringLiteral("Communication Time Out!"));
            case TFault::GreetError: return fail(QStringLiteral("Error !!!!!!!!!"));
            case TFault::GreetEnd: return fail(EarlyText);
            default: break;
            }
            if (p.Fault != TFault::GreetDirect) {
                e.AskedNow = true;
                if (auto end = answered(p.Now))
                    return *end;
                if (!m.DeviceAlive)
                    return fail(QStringLiteral("Port ") + port + QStringLiteral(" lost: "), true);
            }
            e.Sent = p.At + 1;
            switch (p.Fault) {
            case TFault::Error: return fail(QStringLiteral("Error !!!!!!!!!"));
            case TFault::Silent: return fail(QStringLiteral("Communication Time Out!"));
            case TFault::Garble: return fail(QStringLiteral("Communication Error!"));
            case TFault::EarlyEnd: return fail(EarlyText);
            case TFault::HangUp:
                m.Plugged = false;
                m.DeviceAlive = false;
                return fail(QStringLiteral("Port ") + port + QStringLiteral(" lost: "), true);
            default: break;
            }
            e.Sent = e.Total;
            if (p.Fault == TFault::AskForever) {
                e.Empties = TFlashUpdater::MaxPastEnd;
                return fail(NoEndText);
            }
            e.Empties = p.Fault == TFault::TwoPastEnd ? 2 : 0;
            return fail(QStringLiteral("END"));
        };

        QStringList steps;  // what ran, for the report of a failure
        int lateReplies = 0;
        for (int step = 0; step < 250 && !HasFailure(); ++step) {
            // A device gone is soon plugged in again, and a file that cannot go soon rebuilt,
            // as at a bench.
            const bool fileBad = m.Disk < 0 || contents[size_t(m.Disk)].Lines.isEmpty();
            const int r = !m.Plugged && chance(50) ? 90 : fileBad && chance(50) ? 65 : pick(100);
            QString what;
            if (r < 45) {
                TUpdatePlan p;
                p.Changed = pickAnswer();
                p.Now = pickAnswer();
                const int f = pick(100);
                static const std::pair<int, TFault> faults[] = {
                    // Silence costs a reply's wait: it comes seldom.
                    {31, TFault::None}, {36, TFault::TwoPastEnd}, {44, TFault::AskForever}, {52, TFault::Error},
                    {54, TFault::Silent}, {62, TFault::Garble}, {70, TFault::EarlyEnd}, {78, TFault::HangUp},
                    {79, TFault::GreetSilent}, {85, TFault::GreetError}, {92, TFault::GreetGarbage},
                    {96, TFault::GreetEnd}, {100, TFault::GreetDirect}};
                for (const auto& [limit, fault] : faults)
                    if (f < limit) {
                        p.Fault = fault;
                        break;
                    }
                const TExpect expect = predict(p);
                what = QStringLiteral("Update (changed: %1 %2%3, now: %4 %5%6, fault %7 at %8)")
                           .arg(p.Changed.Yes ? "yes" : "no", Name(p.Changed.Do), p.Changed.Loop ? " told" : "")
                           .arg(p.Now.Yes ? "yes" : "no", Name(p.Now.Do), p.Now.Loop ? " told" : "")
                           .arg(Name(p.Fault))
                           .arg(p.At);
                steps.append(what);
                SCOPED_TRACE(QStringLiteral("seed %1 step %2: ").arg(seed).arg(step).toStdString()
                             + steps.mid(std::max<qsizetype>(0, steps.size() - 8)).join(QStringLiteral(" / ")).toStdString());

                TBootScript script;
                switch (p.Fault) {
                case TFault::None: break;
                case TFault::TwoPastEnd: script.AskPastEnd = 2; break;
                case TFault::AskForever: script.AskPastEnd = 1000000; break;
                case TFault::Error: script.ErrorAt = p.At; break;
                case TFault::Silent: script.SilentFrom = p.At; break;
                case TFault::Garble: script.GarbleAt = p.At; break;
                case TFault::EarlyEnd: script.EndAt = p.At; break;
                case TFault::HangUp: script.HangUpAt = p.At; break;
                case TFault::GreetSilent: script.Greeting = ""; break;
                case TFault::GreetError: script.Greeting = "Error !!!!!!!!!"; break;
                case TFault::GreetGarbage: script.Greeting = "?x#"; break;
                case TFault::GreetEnd: script.Greeting = "S7"; break;
                case TFault::GreetDirect: script.Greeting = "S1"; break;
                }
                Sim.SetScript(script);
                Sim.Clear();
                bool askedChanged = false;
                bool askedNow = false;
                OnAsk = [&](const QString& text) {
                    const bool now = text == QStringLiteral("Update Firmware Now ?");
                    (now ? askedNow : askedChanged) = true;
                    const TAnswer& a = now ? p.Now : p.Changed;
                    Answer = a.Yes;
                    doIt(a.Do, a.Content);
                    if (a.Loop)
                        Settle(5);
                };
                const QList<QByteArray> held = m.Held;
                form->Button3->click();
                ASSERT_TRUE(WaitUntil([&] { return form->Updater().State() == TFlashUpdater::Idle; }, 10000));
                // An update that ends on a time-out may leave its last frame in the line, not
                // yet read by the boot loader: it is given the time to take what the memo counts.
                auto received = [&](int lines) {
                    WaitUntil([&] { return !Sim.Frames().isEmpty() && Sim.DataLines().size() >= lines; }, 2000);
                };
                OnAsk = nullptr;
                Answer = true;
                EXPECT_EQ(askedChanged, expect.AskedChanged);
                const QStringList memo = form->ColorMemo1->Lines();
                const int n = int(memo.size());
                const QString timeOut = QStringLiteral("Communication Time Out!");
                const bool foreseen = expect.Status == timeOut && form->Updater().FileLinesSent() == expect.Sent;
                if (expect.StartSent && memo.value(n - 2) == timeOut && !foreseen) {
                    // A loaded machine may let a reply wait out its window: a time-out the
                    // model did not foresee is a true report too, and it still counts exactly.
                    const int sent = form->Updater().FileLinesSent();
                    const int empties = form->Updater().SentCount() - sent;
                    received(sent + empties);
                    EXPECT_EQ(memo.back(), SentSummary(sent, expect.Total));
                    EXPECT_EQ(Sim.DataLines(), held.mid(0, sent) + QList<QByteArray>(empties, QByteArray()));
                    EXPECT_TRUE(sent == expect.Total || empties == 0);
                    // What the model did in a question that never came is undone.
                    m.PortUnanswered = form->Updater().SentCount() == 0;
                    m.Plugged = Sim.Plugged();
                    m.Disk = diskNow;
                    ++lateReplies;
                } else {
                    EXPECT_EQ(askedNow, expect.AskedNow);

                    // The memo's last lines: the red status, then how much went out.
                    if (expect.Declined) {
                        EXPECT_EQ(memo.back(), QStringLiteral("Update declined. Nothing was sent."));
                    } else if (expect.Status == QStringLiteral("END")) {
                        EXPECT_EQ(memo.back(), QStringLiteral("END"));
                        EXPECT_EQ(form->ColorMemo1->LineColor(n - 1), QColor(Qt::red));
                        // The boot loader's end answered the file's own termination record.
                        ASSERT_FALSE(Sim.Frames().isEmpty());
                        EXPECT_EQ(Sim.Frames().back().Reply, QByteArray("S7"));
                        ASSERT_GE(Sim.DataLines().size(), held.size());
                        EXPECT_EQ(Sim.DataLines()[held.size() - 1], held.back());
                    } else {
                        EXPECT_EQ(memo.back(), SentSummary(expect.Sent, expect.Total));
                        const QString status = memo.value(n - 2);
                        if (expect.StatusIsPrefix)
                            EXPECT_TRUE(status.startsWith(expect.Status)) << status.toStdString();
                        else
                            EXPECT_EQ(status, expect.Status);
                        EXPECT_EQ(form->ColorMemo1->LineColor(n - 2), QColor(Qt::red));
                        EXPECT_NE(status, QStringLiteral("END"));
                    }
                    // Exactly the lines the memo counts reached the boot loader.
                    if (expect.StartSent)
                        received(expect.Sent + expect.Empties);
                    EXPECT_EQ(Sim.Frames().isEmpty(), !expect.StartSent);
                    EXPECT_EQ(Sim.DataLines(),
                              held.mid(0, expect.Sent) + QList<QByteArray>(expect.Empties, QByteArray()));
                }
            } else {
                TDo d = TDo::Nothing;
                // Mostly files that go, now and then one that cannot.
                int content = chance(80) || fileBad ? pick(4) : 4 + pick(2);
                if (r < 58) {
                    what = QStringLiteral("Browse");
                    steps.append(what);
                    NextFile = path;
                    form->Button2->click();
                    if (m.Disk >= 0 && !contents[size_t(m.Disk)].Lines.isEmpty()) {
                        m.Shown = true;
                        m.Held = contents[size_t(m.Disk)].Lines;
                        m.HeldKey = contents[size_t(m.Disk)].Key;
                    }
                } else if (r < 60) {
                    what = QStringLiteral("Browse, cancelled");
                    steps.append(what);
                    NextFile.clear();
                    form->Button2->click();
                } else if (r < 95) {
                    d = r < 74 ? TDo::Replace : r < 77 ? TDo::Delete : r < 82 ? TDo::HangUp : TDo::PlugIn;
                    what = QLatin1String(Name(d)) + (d == TDo::Replace ? QStringLiteral(" with ") + contents[size_t(content)].Name : QString());
                    steps.append(what);
                    doIt(d, content);
                    model(d, content);
                } else {
                    what = QStringLiteral("Close");
                    steps.append(what);
                    form->Button1->click();
                    EXPECT_FALSE(form->isVisible()) << "seed " << seed << " step " << step;
                    form->show();
                }
                // Let the window see a device go.
                Settle(2);
            }
            SCOPED_TRACE(QStringLiteral("seed %1 step %2: ").arg(seed).arg(step).toStdString()
                         + steps.mid(std::max<qsizetype>(0, steps.size() - 8)).join(QStringLiteral(" / ")).toStdString());
            EXPECT_EQ(form->Updater().State(), TFlashUpdater::Idle);
            EXPECT_TRUE(ButtonsEnabled(*form));
            EXPECT_TRUE(CloseAccepted(*form));
            EXPECT_EQ(form->StaticText1->text().isEmpty(), !m.Shown);
            EXPECT_TRUE(busyFault.isEmpty()) << busyFault.toStdString();
        }
        // A slow machine is allowed some, not a model that times out everything.
        EXPECT_LT(lateReplies, 10) << "seed " << seed;
        FlashUi::SetPortHook([this](const QStringList&) { return Sim.PortPath(); });
    }
}

