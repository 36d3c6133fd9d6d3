// Transfers that tell the truth, over the simulated panel: Write runs the whole project
// check before anything goes out, and a port whose device goes away during the probe, a
// download or an upload is named at once, leaves the process idle and works again when
// the device is back.
#include "PrjTransferFixture.h"

#include "KivObj/TKivBtn.h"
#include "appui/TLangHost.h"
#include "appui/TMessageTable.h"
#include "link/TPortLoss.h"
#include "pages/TBtnRecWriter.h"
#include "shell/TFrmMsgShow.h"

#include <QEventLoop>
#include <QPlainTextEdit>
#include <functional>
#include <time.h>

using namespace prjtransfer;

namespace {

// CPU time the whole process has used, in ms: what a busy loop burns, whatever the clock
// on the wall says on a loaded machine.
double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

class TellsTruth : public PrjTransfer {
protected:
    void SetUp() override
    {
        PrjTransfer::SetUp();
        // The message table's own texts, so that what a message names can be read.
        Placeholders.reset();
        ASSERT_TRUE(TMessageTable::Load(TMessageTable::DefaultPath(), TLangHost::LangIndex(), Main().MsgList));
        ASSERT_TRUE(MsgText(TPortLoss::MsgLost).contains(QStringLiteral("%2")));
        TVhm::ScreenDpi = [](const TVhm*) { return 96; };
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Messages << c.Text;
            if (c.Buttons.testFlag(QMessageBox::Cancel))
                return QMessageBox::No;  // the project is not saved before it closes
            return c.Buttons.testFlag(QMessageBox::Yes) ? Answer : QMessageBox::Ok;
        });
    }
    void TearDown() override
    {
        TVhm::ScreenDpi = [](const TVhm* v) { return v->logicalDpiX(); };
        PrjTransfer::TearDown();
    }
    QString Findings() const { return FrmMsgShow ? FrmMsgShow->MemoMsg->toPlainText() : QString(); }
    // Nothing reached the line: no probe, no request.
    bool NothingSent() const { return Sim.Requests().isEmpty() && Sim.Ignored().isEmpty(); }

    QMessageBox::StandardButton Answer = QMessageBox::Yes;
};

// ---- Write runs the whole check ----------------------------------------------------------

// A button record as this editor's page writer stores it.
QByteArray Button(const std::function<void(TKivBtn&)>& set)
{
    TKivBtn b;
    b.Left = 10;
    b.Top = 20;
    b.BtnKind = 1;
    set(b);
    QByteArray rec;
    TBtnRecWriter::WriteBtn(b, rec, 0);
    return rec;
}

struct TCheckError {
    const char* Name;
    std::function<void(TVhm&)> Make;
    int Named;  // the message the finding carries
};

// Every kind of error the check finds refuses the transfer, on every way to Write: asked
// to compile first, compiled already, and after a Compile All that found the error.
TEST_F(TellsTruth, WriteRefusesEveryCheckErrorOnEveryRouteAndSendsNothing)
{
    const std::vector<TCheckError> errors = {
        {"system key at a level no password grants",
         [](TVhm& v) {
             v.Prj.SysFunKeyUsed[4] = 1;
             v.Prj.SysFunKey[4].UserLevel = 7;
         },
         107},
        {"button without an action", [](TVhm& v) { v.PgDataList[1]->PgData += Button([](TKivBtn& b) { b.BtnKind = TKivBtnBase::NoKind; }); }, 90},
        {"button at a level no password grants",
         [](TVhm& v) { v.PgDataList[0]->PgData += Button([](TKivBtn& b) { b.UserLevel = 6; }); }, 107},
        {"system key to a page past the last",
         [](TVhm& v) {
             v.Prj.SysFunKeyUsed[5] = 1;
             v.Prj.SysFunKey[5].BtnType = 11;
             v.Prj.SysFunKey[5].ValA = 3;
         },
         941},
        {"button to a page past the last",
         [](TVhm& v) {
             v.PgDataList[2]->PgData += Button([](TKivBtn& b) {
                 b.BtnKind = 11;
                 b.Value1 = 9;
             });
         },
         941},
    };
    enum class TRoute { AskedToCompile, Compiled, AfterFailedCompileAll };
    const std::pair<TRoute, const char*> routes[] = {{TRoute::AskedToCompile, "asked to compile"},
                                                     {TRoute::Compiled, "compiled"},
                                                     {TRoute::AfterFailedCompileAll, "after a failed Compile All"}};
    TVhm& v = Main();
    const std::vector<QByteArray> pages = TPrjShot::Of(v).Pages;
    const auto keys = v.Prj.SysFunKey;
    const auto used = v.Prj.SysFunKeyUsed;
    for (const TCheckError& e : errors) {
        for (const auto& [route, routeName] : routes) {
            SCOPED_TRACE(std::string(e.Name) + ", " + routeName);
            for (size_t i = 0; i < pages.size(); ++i)
                v.PgDataList[i]->PgData = pages[i];
            v.Prj.SysFunKey = keys;
            v.Prj.SysFunKeyUsed = used;
            delete FrmMsgShow.data();
            if (route == TRoute::Compiled) {
                ASSERT_TRUE(v.CompileAll());
                ASSERT_TRUE(v.BuildImage());
            }
            e.Make(v);
            v.Compiled = route == TRoute::Compiled;
            if (route == TRoute::AfterFailedCompileAll) {
                Messages.clear();
                v.TbCompAllClick(nullptr);
                ASSERT_TRUE(Shown(27)) << Messages.join(u'|').toStdString();
            }
            Sim.Clear();
            Messages.clear();
            v.MmComWrtClick(nullptr);
            WaitUntil([] { return false; }, 50);  // a probe, had one started, would be on the line
            EXPECT_EQ(Shown(81), route == TRoute::AskedToCompile);
            EXPECT_TRUE(Shown(TVhm::MsgWriteRefused)) << Messages.join(u'|').toStdString();
            EXPECT_FALSE(Shown(80));
            EXPECT_TRUE(Findings().contains(MsgText(e.Named).section(u'%', 0, 0).left(20))) << Findings().toStdString();
            EXPECT_TRUE(NothingSent());
            EXPECT_FALSE(ComProgBar);
            EXPECT_FALSE(v.LinkBusy());
            EXPECT_FALSE(v.MMICom->isOpen());
        }
    }
}

struct TCheckWarning {
    const char* Name;
    std::function<void(TVhm&)> Make;
    int Named;
};

// Warnings alone are shown and asked about once: Yes sends the project, No sends nothing.
TEST_F(TellsTruth, WriteWithWarningsOnlyAsksThenSends)
{
    const std::vector<TCheckWarning> warnings = {
        {"made on a screen of another resolution", [](TVhm& v) { v.AuthorDpi = 120; }, 118},
        {"a text in a font this computer lacks",
         [](TVhm& v) {
             QByteArray text(60, '\0');
             text[1] = 1;
             text[3] = 60;
             text[5] = 3;
             text[7] = 4;
             text.replace(20, 14, "NoSuchFont Kiv");
             v.PgDataList[2]->PgData += text;
         },
         117},
    };
    TVhm& v = Main();
    for (const TCheckWarning& w : warnings) {
        for (const bool go : {false, true}) {
            SCOPED_TRACE(std::string(w.Name) + (go ? ", Yes" : ", No"));
            v.AuthorDpi = 0;
            ASSERT_TRUE(v.CompileAll());
            ASSERT_TRUE(v.BuildImage());
            v.Compiled = true;
            w.Make(v);
            delete FrmMsgShow.data();
            Sim.Clear();
            Sim.Memory() = TSimMemory();
            Answer = go ? QMessageBox::Yes : QMessageBox::No;
            Run(&TVhm::MmComWrtClick);
            EXPECT_TRUE(Shown(TVhm::MsgWriteWarnings)) << Messages.join(u'|').toStdString();
            EXPECT_FALSE(Shown(80));  // one question, not two
            EXPECT_FALSE(Shown(TVhm::MsgWriteRefused));
            EXPECT_TRUE(Findings().contains(MsgText(w.Named).left(20))) << Findings().toStdString();
            if (!go) {
                EXPECT_TRUE(NothingSent());
                continue;
            }
            EXPECT_TRUE(Shown(68)) << Messages.join(u'|').toStdString();
            const QByteArray image = v.ImageBuf.left(v.ImageLen);
            EXPECT_EQ(Region(DevInfo->ObjDataAddr, image.size()), image);
        }
    }
}

// A project the check passes goes as before: the transfer's own question, then the panel.
TEST_F(TellsTruth, WriteOfASoundProjectAsksOnceAndSends)
{
    Run(&TVhm::MmComWrtClick);
    EXPECT_TRUE(Shown(81));
    EXPECT_TRUE(Shown(80));
    EXPECT_FALSE(Shown(TVhm::MsgWriteWarnings)) << Findings().toStdString();
    EXPECT_TRUE(Shown(68)) << Messages.join(u'|').toStdString();
}

// ---- A port that goes away --------------------------------------------------------------

class TellsTruthUnplug : public TellsTruth {
protected:
    void SetUp() override
    {
        TellsTruth::SetUp();
        Port = Sim.LinkPath();
        ASSERT_FALSE(Port.isEmpty());
        qputenv("KIVEDIT_PORTS", Port.toUtf8());
        Main().ComPortNo = TPortList::NumberOf(Port);
        ASSERT_GT(Main().ComPortNo, 0);
        // A request resent into a port that is gone falls inside the second the loss must be
        // named in, and the time-out after the resends beyond it.
        TVhm::LinkTimes = TLinkTimes{500, 3};
    }
    // Waits for the panel to go away (the command running), then for one second: the loss
    // must be named in it with the process nearly idle; the transfer has ended.
    void ExpectNamedAtOnce(TLinkJob job, bool wrote)
    {
        ASSERT_TRUE(WaitUntil([this] { return !Sim.Plugged(); }, 30000)) << "the panel never went";
        const double cpu = ProcessCpuMs();
        QEventLoop second;
        QTimer::singleShot(1000, Qt::PreciseTimer, &second, &QEventLoop::quit);
        second.exec();
        const double used = ProcessCpuMs() - cpu;
        EXPECT_LT(used, 100.0) << "ms of CPU in the second after the loss";
        EXPECT_FALSE(Main().LinkBusy());
        EXPECT_FALSE(ComProgBar);
        EXPECT_FALSE(Main().MMICom->isOpen());
        EXPECT_EQ(Main().ComJob, 0);
        EXPECT_FALSE(Shown(TLinkSession::MsgTimedOut));
        const QString named = TPortEntry{Main().ComPortNo, Port}.Text();
        const QString lost = MsgText(TPortLoss::MsgLost).section(QStringLiteral("%1"), 0, 0);
        const QString tail = MsgText(TVhm::StoppedMsg(job, wrote));
        const auto said = std::find_if(Messages.begin(), Messages.end(), [&](const QString& m) {
            return m.startsWith(lost + named) && m.contains(MsgText(TPortLoss::MsgGone)) && m.endsWith(tail);
        });
        EXPECT_NE(said, Messages.end()) << Messages.join(u'|').toStdString();
    }
    // The device is back under its name: the command completes.
    void ExpectNextCompletes(void (TVhm::*command)(QObject*))
    {
        Sim.PlugIn();
        ASSERT_TRUE(Sim.Ok());
        Sim.Clear();
        Run(command);
        EXPECT_TRUE(Shown(68)) << Messages.join(u'|').toStdString();
    }

    QString Port;
};

struct TLossPoint {
    const char* Name;
    char Command;  // the request the panel goes away on
    int After;     // requests of that command answered first
    bool Wrote;    // the panel's memory may have changed by then
};

TEST_F(TellsTruthUnplug, ALostPortDuringADownloadIsNamedAtOnceAndTheNextWriteCompletes)
{
    Run(&TVhm::MmComWrtClick);
    ASSERT_TRUE(Shown(68));
    const int writes = int(Sim.Requests(TPanelFrame::CmdWrite).size());
    ASSERT_GT(writes, 4);
    const TLossPoint points[] = {
        {"identify", '3', 0, false},
        {"set the rate", '4', 0, false},
        {"first write", '0', 0, true},
        {"half-way", '0', writes / 2, true},
        {"last write", '0', writes - 1, true},
        {"end", '2', 0, true},
    };
    for (const TLossPoint& p : points) {
        SCOPED_TRACE(p.Name);
        Main().Compiled = true;  // no compile question: the copy counter stays
        Sim.Clear();
        Sim.Inject(TSimFault::HangUp, 1, p.Command, p.After);
        Messages.clear();
        Main().MmComWrtClick(nullptr);
        ExpectNamedAtOnce(TLinkJob::Download, p.Wrote);
        ExpectNextCompletes(&TVhm::MmComWrtClick);
    }
}

TEST_F(TellsTruthUnplug, ALostPortDuringAnUploadIsNamedAtOnceAndTheNextReadCompletes)
{
    Run(&TVhm::MmComWrtClick);
    ASSERT_TRUE(Shown(68));
    Sim.Clear();
    Run(&TVhm::MmComReadClick);
    ASSERT_TRUE(Shown(68));
    const int reads = int(Sim.Requests(TPanelFrame::CmdRead).size());
    ASSERT_GT(reads, 4);
    const TLossPoint points[] = {
        {"identify", '3', 0, false},
        {"first read", '1', 0, false},
        {"half-way", '1', reads / 2, false},
        {"last read", '1', reads - 1, false},
        {"end", '2', 0, false},
    };
    for (const TLossPoint& p : points) {
        SCOPED_TRACE(p.Name);
        Sim.Clear();
        Sim.Inject(TSimFault::HangUp, 1, p.Command, p.After);
        Messages.clear();
        Main().MmComReadClick(nullptr);
        ExpectNamedAtOnce(TLinkJob::Upload, false);
        ExpectNextCompletes(&TVhm::MmComReadClick);
        EXPECT_EQ(Main().PgDataList.size(), 3u);
    }
}

// The device goes while the modem probe listens, before any request: named as well, for a
// download and an upload alike.
TEST_F(TellsTruthUnplug, ALostPortDuringTheProbeIsNamedAtOnceAndTheNextTransferCompletes)
{
    Run(&TVhm::MmComWrtClick);
    ASSERT_TRUE(Shown(68));
    const std::pair<TLinkJob, void (TVhm::*)(QObject*)> jobs[] = {{TLinkJob::Download, &TVhm::MmComWrtClick},
                                                                  {TLinkJob::Upload, &TVhm::MmComReadClick}};
    for (const auto& [job, command] : jobs) {
        SCOPED_TRACE(job == TLinkJob::Upload ? "upload" : "download");
        Main().Compiled = true;
        TVhm::ModemWaitMs = 5000;
        Sim.Clear();
        Messages.clear();
        (Main().*command)(nullptr);
        ASSERT_TRUE(WaitUntil([this] { return Sim.Ignored().contains("ATZ"); }, 5000));
        Sim.HangUp();
        ExpectNamedAtOnce(job, false);
        EXPECT_TRUE(Sim.Requests().isEmpty());
        TVhm::ModemWaitMs = 20;
        ExpectNextCompletes(command);
    }
}

// The PC numbers its ports anew once the device has gone (another adapter now first): the
// loss still names the device that went, and naming it asks the system nothing.
TEST_F(TellsTruthUnplug, ALostPortIsNamedAsItWasOpenedWhateverTheListSaysAfter)
{
    struct TListBack {
        ~TListBack() { TPortList::SetLister({}); }
    } back;
    TPortList::SetLister([this] {
        return QList<TPortEntry>{{1, Sim.Plugged() ? Port : QStringLiteral("/dev/ttyS0")}};
    });
    Main().ComPortNo = 1;
    Main().Compiled = true;
    Sim.Inject(TSimFault::HangUp, 1, '0', 0);
    Messages.clear();
    Main().MmComWrtClick(nullptr);
    ExpectNamedAtOnce(TLinkJob::Download, true);
}

// Gone before the command: the port cannot be opened, and says so; back, it works.
TEST_F(TellsTruthUnplug, APortGoneBeforeWriteIsRefusedAndWorksWhenBack)
{
    Main().Compiled = true;
    Sim.HangUp();
    Run(&TVhm::MmComWrtClick);
    EXPECT_TRUE(Shown(78)) << Messages.join(u'|').toStdString();
    EXPECT_FALSE(Main().MMICom->isOpen());
    ExpectNextCompletes(&TVhm::MmComWrtClick);
}

} // namespace
