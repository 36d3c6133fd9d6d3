// The editor's own transfers end to end: the Communication commands of the main window on a
// project, the simulated panel on the far side of a pseudo-terminal pair.
#include "PrjTransferFixture.h"

using namespace prjtransfer;

namespace {

TEST_F(PrjTransfer, DownloadFillsThePanelAndAnUploadGivesTheSameProject)
{
    Run(&TVhm::MmComWrtClick);
    TVhm& v = Main();
    EXPECT_TRUE(Shown(81));
    EXPECT_TRUE(Shown(80));
    EXPECT_TRUE(Shown(68)) << Messages.join(u'|').toStdString();
    EXPECT_FALSE(v.MMICom->isOpen());
    EXPECT_EQ(v.MMICom->baudRate(), 38400);
    EXPECT_TRUE(v.Compiled);
    EXPECT_TRUE(QFileInfo::exists(TVhm::LogDir() + QStringLiteral("/log_0.log")));

    // Every region holds what the project sends.
    const QByteArray image = v.ImageBuf.left(v.ImageLen);
    ASSERT_GT(v.SysBlockLen, 0);
    ASSERT_GT(image.size(), v.SysBlockLen);
    EXPECT_EQ(Region(DevInfo->ObjDataAddr, image.size()), image);
    const QString drvPath = AppFolders::DataFile(QStringLiteral("BIN/M4_04.bin"));
    const QByteArray drv = FileBytes(drvPath);
    ASSERT_FALSE(drv.isEmpty());
    EXPECT_EQ(Region(DevInfo->CommCodeAddr, drv.size()), drv);
    const QByteArray para = Region(DevInfo->ParaAddr, 90);
    EXPECT_EQ(para.left(2), QByteArray::fromHex("0400"));
    const quint32 stamp = quint32(QFileInfo(drvPath).lastModified().toSecsSinceEpoch());
    EXPECT_EQ(para.mid(10, 8), QByteArray::fromHex(QByteArray::number(qulonglong(drv.size()), 16).rightJustified(8, '0')
                                                   + QByteArray::number(stamp, 16).rightJustified(8, '0')));
    EXPECT_EQ(Region(DevInfo->ObjPageAddr, 20), TPageTable::Build(v.PgOffsetList));
    // Numeric displays go to this model in their older form; the project keeps its own.
    const qsizetype numAt = v.PgOffsetList[1].toInt() + PageBlocks::Clock(4, 30).size();
    EXPECT_EQ(image.mid(numAt, 2), QByteArray::fromHex("0002"));

    // The panel holds the older numeric kinds; the upload takes today's again.
    TPrjShot sent = TPrjShot::Of(v);

    Run(&TVhm::MmComReadClick);
    EXPECT_TRUE(Shown(68)) << Messages.join(u'|').toStdString();
    EXPECT_FALSE(v.MMICom->isOpen());
    const TPrjShot back = TPrjShot::Of(v);
    sent.Modified = false;
    ExpectSame(back, sent);
    EXPECT_FALSE(v.HasFileName);
    EXPECT_EQ(v.PgFormList.size(), 1);
}

// Write to Panel and Read from Panel show the progress window at once, its busy bar and the
// wait for the panel, while the modem probe listens on the port; the event loop runs on
// meanwhile and the transfer follows the probe.
TEST_F(PrjTransfer, UserWindowsProgressShowsWhileTheProbeListens)
{
    const int probeMs = 3000;
    const struct {
        const char* Name;
        void (TVhm::*Command)(QObject*);
    } rows[] = {{"write", &TVhm::MmComWrtClick}, {"read", &TVhm::MmComReadClick}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        TVhm::ModemWaitMs = probeMs;
        Messages.clear();
        const qsizetype probes = Sim.Ignored().count("ATZ\r");
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
        tick.start(10);
        QElapsedTimer clock;
        clock.start();
        (Main().*row.Command)(nullptr);
        // The command is back while the probe goes on.
        const QPointer<TModemProbe> probe = Main().findChild<TModemProbe*>(QStringLiteral("ModemProbe"));
        ASSERT_TRUE(probe);
        EXPECT_FALSE(probe->Done());
        ASSERT_TRUE(ComProgBar);
        EXPECT_TRUE(ComProgBar->isVisible());
        EXPECT_EQ(ComProgBar->ComBar->maximum(), 0) << "a busy bar";
        const QString port = Sim.PortPath().mid(5);  // below /dev/
        const QString wait = ComProgBar->Ratio_Lab->text();
        EXPECT_TRUE(wait.startsWith(TMsgList::Placeholder(770)) || wait == MsgText(770).arg(port))
            << wait.toStdString();
        EXPECT_FALSE(Main().Mmfile->isEnabled());
        // The probe is on the line and listening; the window's timers run meanwhile.
        EXPECT_TRUE(WaitUntil([&] { return Sim.Ignored().count("ATZ\r") > probes; }, probeMs / 2));
        // A loop the probe held would tick once at its end, after the probe is done.
        const int before = ticks;
        EXPECT_TRUE(WaitUntil([&] { return ticks > before + 5; }, 1000));
        EXPECT_TRUE(ComProgBar);
        EXPECT_FALSE(Main().LinkSession().Running());
        EXPECT_TRUE(probe && !probe->Done());
        ASSERT_TRUE(WaitUntil([this] { return !Main().LinkSession().Running() && !ComProgBar; }, 60000));
        EXPECT_GE(clock.elapsed(), probeMs);
        EXPECT_TRUE(Shown(68)) << Messages.join(u'|').toStdString();
        EXPECT_TRUE(Main().Mmfile->isEnabled());
    }
}

TEST_F(PrjTransfer, ASecondDownloadKeepsThePanelsDriver)
{
    Run(&TVhm::MmComWrtClick);
    ASSERT_TRUE(Shown(68));
    const QString drvPath = AppFolders::DataFile(QStringLiteral("BIN/M4_04.bin"));
    TSimIdent id = Sim.Ident();
    id.DrvStamp = quint32(QFileInfo(drvPath).lastModified().toSecsSinceEpoch());
    id.DrvLength = 0x4321;
    Sim.SetIdent(id);
    Sim.Memory().Clear();
    Run(&TVhm::MmComWrtClick);
    EXPECT_TRUE(Shown(68));
    EXPECT_FALSE(Shown(81));  // compiled already: no new log copy
    EXPECT_EQ(Sim.Memory().WrittenIn(DevInfo->CommCodeAddr, DevInfo->CommCodeAddrEnd), 0);
    EXPECT_EQ(Region(DevInfo->ParaAddr + 10, 4), QByteArray::fromHex("00004321"));
}

TEST_F(PrjTransfer, AnAbandonedDownloadLeavesTheProjectAndClosesThePort)
{
    TVhm::LinkTimes = TLinkTimes{100, 3};
    Main().CompileAll();
    ASSERT_TRUE(Main().BuildImage());
    const TPrjShot before = TPrjShot::Of(Main());
    Sim.Inject(TSimFault::Drop, 4, '0', 3);
    Run(&TVhm::MmComWrtClick);
    EXPECT_TRUE(Shown(62)) << Messages.join(u'|').toStdString();
    EXPECT_FALSE(Main().MMICom->isOpen());
    EXPECT_EQ(Main().ComJob, 0);
    ExpectSame(TPrjShot::Of(Main()), before);

    // A reply that turns up afterwards continues nothing.
    Messages.clear();
    WaitUntil([] { return false; }, 200);
    EXPECT_TRUE(Messages.isEmpty());
}

// Every way a download fails at the panel ends the transfer with its message, the port
// closed, the progress window gone and the project as it was.
TEST_F(PrjTransfer, EveryFailureEndsTheDownloadAndLeavesTheProject)
{
    TVhm::LinkTimes = TLinkTimes{100, 3};
    struct TRow {
        const char* Name;
        std::function<void(TSimPanel&)> Spoil;
        int Message;           // 0: Text is the whole box
        const char* Text;
        bool Written;          // blocks reached the panel before the failure
    } rows[] = {
        {"another model", [](TSimPanel& s) { TSimIdent id = s.Ident(); id.SetModel(7); s.SetIdent(id); }, 95, "", false},
        {"old firmware", [](TSimPanel& s) { TSimIdent id = s.Ident(); id.FwVersion = 89; s.SetIdent(id); }, 98, "",
         false},
        {"baud rate not taken", [](TSimPanel& s) { s.SetBaudEcho(0); }, 0, "Set Baud Rate Fail!!", false},
        {"no driver for the firmware", [](TSimPanel& s) { TSimIdent id = s.Ident(); id.FwVersion = 99; s.SetIdent(id); },
         0, "File ", false},
        {"over-long reply", [](TSimPanel& s) { s.Inject(TSimFault::OverLong, 1, '0', 2); }, 29, "", true},
        {"garbled reply", [](TSimPanel& s) { s.Inject(TSimFault::Garble, 1, '0', 2); }, 30, "", true},
        {"error reply", [](TSimPanel& s) { s.Inject(TSimFault::ErrorBit, 1, '0', 2); }, 30, "", true},
        {"no reply", [](TSimPanel& s) { s.Inject(TSimFault::Drop, 4, '0', 2); }, 62, "", true},
    };
    Main().CompileAll();
    ASSERT_TRUE(Main().BuildImage());
    Main().Compiled = true;
    const TPrjShot before = TPrjShot::Of(Main());
    const TSimIdent ident = Sim.Ident();
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        Sim.Clear();
        Sim.Memory() = TSimMemory();
        Sim.SetIdent(ident);
        Sim.SetBaudEcho(-1);
        row.Spoil(Sim);
        Run(&TVhm::MmComWrtClick);
        const QString shown = Messages.join(u'|');
        if (row.Message) {
            EXPECT_TRUE(Shown(row.Message)) << shown.toStdString();
        } else {
            EXPECT_TRUE(shown.contains(QString::fromUtf8(row.Text))) << shown.toStdString();
        }
        EXPECT_FALSE(shown.contains(MsgText(68)));
        EXPECT_EQ(Sim.Memory().Written() > 0, row.Written);
        EXPECT_FALSE(Main().MMICom->isOpen());
        EXPECT_EQ(Main().ComJob, 0);
        EXPECT_FALSE(ComProgBar);
        ExpectSame(TPrjShot::Of(Main()), before);
    }
    // The start-up screen download refuses a panel of another series.
    TSimIdent other = ident;
    ASSERT_TRUE(other.SetModel(7));
    Sim.SetIdent(other);
    Sim.Memory() = TSimMemory();
    Run(&TVhm::MmUserStartClick);
    EXPECT_TRUE(Shown(940)) << Messages.join(u'|').toStdString();
    EXPECT_EQ(Sim.Memory().Written(), 0);
    ExpectSame(TPrjShot::Of(Main()), before);
}

TEST_F(PrjTransfer, ABadReplyDuringAnUploadLeavesTheEmptyEditor)
{
    Run(&TVhm::MmComWrtClick);
    ASSERT_TRUE(Shown(68));
    Sim.Inject(TSimFault::ErrorBit, 1, '1', 2);
    Run(&TVhm::MmComReadClick);
    EXPECT_TRUE(Shown(30)) << Messages.join(u'|').toStdString();
    EXPECT_FALSE(Main().MMICom->isOpen());
    EXPECT_TRUE(Main().PgDataList.empty());
    EXPECT_TRUE(Main().PgFormList.isEmpty());
}

TEST_F(PrjTransfer, UserMenuPagesGoToTheirRegionOneAfterAnother)
{
    for (const QByteArray& block : {PageBlocks::Picture(0, 0, 8, 8), PageBlocks::Picture(2, 8, 4, 8)}) {
        auto e = std::make_unique<PgDataStr>();
        e->PgData = block;
        Main().UserMenuPgDataList.push_back(std::move(e));
    }
    Main().EditMode = 2;
    Run(&TVhm::MmUserMenuClick);
    EXPECT_TRUE(Shown(68)) << Messages.join(u'|').toStdString();
    const QByteArray packed = Main().PackImagePages(TLinkJob::UserMenu, 0x10000);
    ASSERT_EQ(packed.size(), 2 * 128 * 8);
    EXPECT_EQ(Region(DevInfo->MainMenuAddr, packed.size()), packed);
    EXPECT_EQ(packed.mid(1024 + 128 + 2, 4), PageBlocks::Picture(2, 8, 4, 8).right(4));
    EXPECT_FALSE(Main().MMICom->isOpen());
}

TEST_F(PrjTransfer, AModemIsStillFoundOnceTransfersHaveRun)
{
    Run(&TVhm::MmComWrtClick);
    ASSERT_TRUE(Shown(68));
    TPtyPeer modem("ATZ\r", "ATZ\r\r\nOK\r\n");
    ASSERT_TRUE(modem.Ok());
    qputenv("KIVEDIT_PORTS", (Sim.PortPath() + QLatin1Char(':') + modem.PortPath()).toUtf8());
    Main().ComPortNo = TPortList::NumberOf(modem.PortPath());
    TVhm::ModemWaitMs = 300;
    Run(&TVhm::MmComWrtClick);
    EXPECT_TRUE(Shown(301)) << Messages.join(u'|').toStdString();
    EXPECT_FALSE(Shown(68));
    EXPECT_FALSE(Main().MMICom->isOpen());
}

TEST_F(PrjTransfer, StartUpScreenGoesToItsRegionPacked)
{
    Main().StartPgData->PgData = PageBlocks::Picture(0, 0, 16, 8);
    Main().EditMode = 1;
    Run(&TVhm::MmUserStartClick);
    EXPECT_TRUE(Shown(68)) << Messages.join(u'|').toStdString();
    const QByteArray packed = Main().PackImagePages(TLinkJob::StartScreen, 0x400);
    ASSERT_EQ(packed.size(), 128 * 8);
    EXPECT_EQ(Region(DevInfo->StartCanvas, packed.size()), packed);
    EXPECT_EQ(packed.left(16), PageBlocks::Picture(0, 0, 16, 8).right(16));
    EXPECT_EQ(Sim.Memory().WrittenIn(DevInfo->ObjDataAddr, DevInfo->ObjDataAddrEnd), 0);
}

// What the windows show goes to the panel, saved or not: the start-up page moved one panel
// pixel right in its window, the first of two user-menu pages the same.
TEST_F(PrjTransfer, UnsavedImagePageEditsReachThePanel)
{
    const QByteArray pic = PageBlocks::Picture(0, 0, 16, 8);
    Main().StartPgData->PgData = pic;
    Main().MmStartPgClick(nullptr);
    ASSERT_TRUE(FirstPage);
    FirstPage->PopSelAllClick(FirstPage);
    quint16 right = 39;
    FirstPage->FormKeyDown(right, 0);
    Main().EditMode = 1;
    Run(&TVhm::MmUserStartClick);
    EXPECT_TRUE(Shown(68)) << Messages.join(u'|').toStdString();
    EXPECT_EQ(Main().StartPgData->PgData, pic);
    QByteArray start(128 * 8, '\0');
    start.replace(1, 16, pic.right(16));
    EXPECT_EQ(Region(DevInfo->StartCanvas, start.size()), start);
    Main().FreeImagePages();

    const QByteArray first = PageBlocks::Picture(0, 0, 8, 8), second = PageBlocks::Picture(2, 8, 4, 8);
    for (const QByteArray& block : {first, second}) {
        auto e = std::make_unique<PgDataStr>();
        e->PgData = block;
        Main().UserMenuPgDataList.push_back(std::move(e));
    }
    Main().EditMode = 2;
    Main().OpenUserMenuPages();
    ASSERT_EQ(Main().UserMenuPages.size(), 2);
    TImagePage* page = Main().UserMenuPages.front();
    page->PopSelAllClick(page);
    page->FormKeyDown(right, 0);
    Run(&TVhm::MmUserMenuClick);
    EXPECT_TRUE(Shown(68)) << Messages.join(u'|').toStdString();
    QByteArray menu(2 * 128 * 8, '\0');
    menu.replace(1, 8, first.right(8));
    menu.replace(1024 + 128 + 2, 4, second.right(4));
    EXPECT_EQ(Region(DevInfo->MainMenuAddr, menu.size()), menu);
    Main().FreeImagePages();
}

// Download, upload, save, reopen and download again: the second download sends the very
// bytes of the first, on every bundled panel model.
TEST_F(PrjTransfer, RoundTripSendsTheSameBytesOnEveryModel)
{
    TVhm::PcClock = [] { return QDateTime(QDate(2024, 5, 8), QTime(7, 8, 9)); };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int model = 0; model <= 9; ++model) {
        SCOPED_TRACE(model);
        MakeProject(model);
        PanelIs(model);
        Run(&TVhm::MmComWrtClick);
        ASSERT_TRUE(Shown(68)) << Messages.join(u'|').toStdString();
        const QList<QByteArray> first = SentTexts();

        Run(&TVhm::MmComReadClick);
        ASSERT_TRUE(Shown(68)) << Messages.join(u'|').toStdString();
        TVhm& v = Main();
        ASSERT_EQ(v.PanelModel, model);
        v.BuildImage();
        const QString base = dir.filePath(QStringLiteral("Trip%1").arg(model));
        ASSERT_TRUE(v.SavePrjFile(base)) << Messages.join(u'|').toStdString();
        v.OpenDlg.FileName = base + QStringLiteral(".kve");
        ASSERT_TRUE(v.LoadPrjFile()) << Messages.join(u'|').toStdString();

        PanelIs(model);  // the driver goes again, as the first time
        Run(&TVhm::MmComWrtClick);
        ASSERT_TRUE(Shown(68)) << Messages.join(u'|').toStdString();
        const QList<QByteArray> second = SentTexts();
        if (second.size() != first.size()) {
            for (const auto& t : first) std::cerr << "A " << t.left(40).toStdString() << "\n";
            for (const auto& t : second) std::cerr << "B " << t.left(40).toStdString() << "\n";
        }
        ASSERT_EQ(second.size(), first.size());
        for (qsizetype i = 0; i < first.size(); ++i)
            ASSERT_EQ(second[i], first[i]) << "request " << i;
    }
}

// An upload takes the panel's model before it clears the project, whatever the editor held:
// the project-level block comes back byte for byte as it was downloaded.
TEST_F(PrjTransfer, UploadIntoAnyEditorGivesTheProjectLevelBlockBack)
{
    for (const int source : {7, 2}) {
        SCOPED_TRACE(source);
        MakeProject(source);
        PanelIs(source);
        Run(&TVhm::MmComWrtClick);
        ASSERT_TRUE(Shown(68)) << Messages.join(u'|').toStdString();
        const quint32 at = DevInfo->ObjDataAddr;
        const QByteArray sys = Sim.Memory().Read(at, Main().SysBlockLen);
        ASSERT_EQ(sys, TSysBlockWriter::SysToImage(Main().Prj));
        for (int holder = -1; holder <= 9; ++holder) {
            SCOPED_TRACE(holder < 0 ? "a fresh editor" : "holding model " + std::to_string(holder));
            if (holder < 0)
                Renew();
            else
                MakeProject(holder);
            Run(&TVhm::MmComReadClick);
            ASSERT_TRUE(Shown(68)) << Messages.join(u'|').toStdString();
            EXPECT_EQ(Main().PanelModel, source);
            EXPECT_EQ(TSysBlockWriter::SysToImage(Main().Prj), sys);
        }
    }
}

// The progress window closed by the window system (close() or a close event, as its close
// button and Alt+F4 give) while the probe listens or blocks go to or come from the panel:
// the transfer stops as a refusal to go on stops it, the commands stay held until it has
// ended, the line goes quiet and the user is told what the panel holds.
TEST_F(PrjTransfer, ProgressWindowClosedAsUserSetStopsTheTransfer)
{
    enum TWhen { InProbe, InBlocks };
    const struct {
        const char* Name;
        bool Upload;
        TWhen When;
        bool Event;  // a close event rather than close()
        int Message;
    } rows[] = {
        {"write, in the probe, close()", false, InProbe, false, TVhm::MsgStoppedNothingWritten},
        {"write, in the blocks, close()", false, InBlocks, false, TVhm::MsgStoppedPartWritten},
        {"write, in the blocks, close event", false, InBlocks, true, TVhm::MsgStoppedPartWritten},
        {"read, in the probe, close event", true, InProbe, true, TVhm::MsgStoppedNothingRead},
        {"read, in the blocks, close()", true, InBlocks, false, TVhm::MsgStoppedNothingRead},
    };
    TVhm& v = Main();
    // The panel holds the project to be read back; the editor's project is compiled.
    Run(&TVhm::MmComWrtClick);
    ASSERT_TRUE(Shown(68)) << Messages.join(u'|').toStdString();
    const QByteArray image = v.ImageBuf.left(v.ImageLen);
    const TSimMemory whole = Sim.Memory();
    const TPrjShot project = TPrjShot::Of(v);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        if (!row.Upload && v.PgDataList.empty()) {
            Run(&TVhm::MmComReadClick);  // the project back from the panel
            ASSERT_TRUE(Shown(68)) << Messages.join(u'|').toStdString();
        }
        Sim.Clear();
        Sim.Memory() = row.Upload ? whole : TSimMemory();
        Sim.SetSplit(2, 25);  // every reply a little late, so the blocks take seconds
        TVhm::ModemWaitMs = row.When == InProbe ? 5000 : 20;
        Messages.clear();
        const TPrjShot before = TPrjShot::Of(v);
        (v.*(row.Upload ? &TVhm::MmComReadClick : &TVhm::MmComWrtClick))(nullptr);
        ASSERT_TRUE(ComProgBar);
        const QPointer<TComProgBar> window = ComProgBar.data();
        if (row.When == InProbe) {
            ASSERT_TRUE(WaitUntil([&] { return Sim.Ignored().contains("ATZ\r"); }, 3000));
        } else {
            const char cmd = row.Upload ? '1' : '0';
            ASSERT_TRUE(WaitUntil([&] { return Sim.Requests(cmd).size() >= 4; }, 10000));
            ASSERT_TRUE(v.LinkSession().Running());
        }
        if (row.Event) {
            QCloseEvent close;
            QCoreApplication::sendEvent(window.data(), &close);
        } else {
            window->close();
        }
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        // Held while the probe or the transfer runs; both end, the window with them.
        bool held = true;
        ASSERT_TRUE(WaitUntil([&] {
            if (v.LinkBusy())
                held = held && !v.Mmfile->isEnabled() && !v.MmCom->isEnabled() && ComProgBar == window
                       && window->isVisible();
            return !v.LinkBusy() && !ComProgBar;
        }, 10000));
        EXPECT_TRUE(held);
        EXPECT_TRUE(WaitUntil([&] { return window.isNull(); }, 2000));
        EXPECT_TRUE(v.Mmfile->isEnabled());
        EXPECT_FALSE(v.MMICom->isOpen());
        EXPECT_EQ(v.MMICom->baudRate(), 38400);
        EXPECT_EQ(v.ComJob, 0);
        EXPECT_TRUE(Shown(row.Message)) << Messages.join(u'|').toStdString();
        EXPECT_FALSE(Shown(68));
        // Nothing more reaches the line once it has stopped.
        const qsizetype requests = Sim.Requests().size();
        const QByteArray ignored = Sim.Ignored();
        WaitUntil([] { return false; }, 300);
        EXPECT_EQ(Sim.Requests().size(), requests);
        EXPECT_EQ(Sim.Ignored(), ignored);
        if (row.Upload) {
            // The project was closed for the upload; none came back in its place.
            EXPECT_TRUE(v.PgDataList.empty());
            EXPECT_TRUE(v.PgFormList.isEmpty());
        } else {
            ExpectSame(TPrjShot::Of(v), before);
            const bool panelWhole = Region(DevInfo->ObjDataAddr, image.size()) == image;
            EXPECT_FALSE(panelWhole) << "stopped half-way";
            if (row.When == InProbe) {
                EXPECT_EQ(Sim.Memory().Written(), 0);
            }
        }
        Sim.SetSplit(1);
    }
    // A transfer after all this runs whole.
    TVhm::ModemWaitMs = 20;
    Run(&TVhm::MmComReadClick);
    ASSERT_TRUE(Shown(68)) << Messages.join(u'|').toStdString();
    ExpectSame(TPrjShot::Of(v), project, false);
}

// Write to Panel (after an edit), Read from Panel and the other commands that open the
// port, asked while the probe listens or while blocks go to the panel, are refused with a
// message: the port is neither probed nor reopened, the project stays, and the running
// transfer ends whole.
TEST_F(PrjTransfer, TransferCommandsAsUserSetAreRefusedWhileOneRuns)
{
    TVhm& v = Main();
    const struct {
        const char* Name;
        void (TVhm::*Command)(QObject*);
    } commands[] = {
        {"write to panel", &TVhm::MmComWrtClick},   {"read from panel", &TVhm::MmComReadClick},
        {"start-up screen", &TVhm::MmUserStartClick}, {"user menu", &TVhm::MmUserMenuClick},
        {"port settings", &TVhm::MmComNumClick},      {"monitor", &TVhm::MmPLCMoniClick},
    };
    for (const bool inProbe : {true, false}) {
        SCOPED_TRACE(inProbe ? "while the probe listens" : "while blocks go out");
        Sim.Clear();
        Sim.Memory() = TSimMemory();
        Sim.SetSplit(2, 25);
        TVhm::ModemWaitMs = inProbe ? 1500 : 20;
        Messages.clear();
        v.MmComWrtClick(nullptr);
        ASSERT_TRUE(ComProgBar);
        const QPointer<TComProgBar> window = ComProgBar.data();
        if (inProbe)
            ASSERT_TRUE(WaitUntil([&] { return Sim.Ignored().contains("ATZ\r"); }, 1000));
        else
            ASSERT_TRUE(WaitUntil([&] { return Sim.Requests('0').size() >= 4; }, 10000));
        ASSERT_TRUE(v.LinkBusy());
        for (const auto& c : commands) {
            SCOPED_TRACE(c.Name);
            // An edit since the transfer began: a Write to Panel would compile and ask.
            v.Modified = true;
            v.Compiled = false;
            const TPrjShot before = TPrjShot::Of(v);
            const QByteArray ignored = Sim.Ignored();
            const qsizetype baud = Sim.Requests('4').size();
            Messages.clear();
            (v.*c.Command)(nullptr);
            EXPECT_EQ(Messages, QStringList{MsgText(TVhm::MsgLinkBusy)});
            EXPECT_EQ(Sim.Ignored(), ignored) << "a probe went out";
            EXPECT_EQ(Sim.Requests('4').size(), baud) << "a second transfer began";
            EXPECT_TRUE(v.MMICom->isOpen() || inProbe);
            ExpectSame(TPrjShot::Of(v), before);
            EXPECT_EQ(ComProgBar, window);
            EXPECT_TRUE(v.LinkBusy());
        }
        v.Compiled = true;
        Messages.clear();
        ASSERT_TRUE(WaitUntil([&] { return !v.LinkBusy() && !ComProgBar; }, 60000));
        EXPECT_TRUE(Shown(68)) << Messages.join(u'|').toStdString();
        // The image the transfer laid out, whole on the panel.
        const QByteArray image = v.ImageBuf.left(v.ImageLen);
        EXPECT_EQ(Region(DevInfo->ObjDataAddr, image.size()), image);
        EXPECT_EQ(Sim.Requests('4').size(), 1);
        EXPECT_EQ(Sim.Ignored().count("ATZ\r"), 1);
        Sim.SetSplit(1);
    }
}

}
