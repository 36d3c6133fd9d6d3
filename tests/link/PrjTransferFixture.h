// The fixture of the editor's own transfers end to end: the main window on a project, the
// simulated panel on the far side of a pseudo-terminal pair.
#pragma once
#include "appui/ShowMsg.h"
#include "link/TLinkSession.h"
#include "link/TModemProbe.h"
#include "link/TPortList.h"
#include "link/ui/TComProgBar.h"
#include "pages/TImagePage.h"
#include "support/TPlaceholderMsgs.h"
#include "support/WaitUntil.h"
#include "support/link/TPtyPeer.h"
#include "support/link/TSimPanel.h"
#include "support/pages/PageFixture.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>

namespace prjtransfer {

inline QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What makes two projects the same for the panel: model, driver, project-level records and
// page blocks.
struct TPrjShot {
    int PanelModel = 0, PlcType = 0;
    QByteArray SysBlock;
    std::vector<QByteArray> Pages;
    std::array<TUserPwdRec, TPrjData::UserPwdCount> UserPwd{};
    bool Modified = false, Compiled = false;

    static TPrjShot Of(TVhm& v)
    {
        TPrjShot s;
        s.PanelModel = v.PanelModel;
        s.PlcType = v.PlcType;
        s.SysBlock = TSysBlockWriter::SysToImage(v.Prj);
        for (const auto& p : v.PgDataList)
            s.Pages.push_back(p->PgData);
        s.UserPwd = v.Prj.UserPwd;
        s.Modified = v.Modified;
        s.Compiled = v.Compiled;
        return s;
    }
};

inline void ExpectSame(const TPrjShot& a, const TPrjShot& b, bool flags = true)
{
    EXPECT_EQ(a.PanelModel, b.PanelModel);
    EXPECT_EQ(a.PlcType, b.PlcType);
    EXPECT_EQ(a.SysBlock, b.SysBlock);
    EXPECT_EQ(a.Pages, b.Pages);
    for (size_t i = 0; i < a.UserPwd.size(); ++i) {
        EXPECT_EQ(a.UserPwd[i].Password, b.UserPwd[i].Password) << i;
        EXPECT_EQ(a.UserPwd[i].Level, b.UserPwd[i].Level) << i;
    }
    if (flags) {
        EXPECT_EQ(a.Modified, b.Modified);
        EXPECT_EQ(a.Compiled, b.Compiled);
    }
}

class PrjTransfer : public PageTest {
protected:
    std::optional<TPlaceholderMsgs> Placeholders;
    void SetUp() override
    {
        ASSERT_TRUE(Sim.Ok());
        OldPorts = qgetenv("KIVEDIT_PORTS");
        qputenv("KIVEDIT_PORTS", Sim.PortPath().toUtf8());
        OldWait = TVhm::ModemWaitMs;
        TVhm::ModemWaitMs = 20;  // the panel never answers the modem probe
        TVhm::LinkTimes = TLinkTimes{3000, 3};
        QDir(TVhm::LogDir()).removeRecursively();
        Fresh();
        TVhm& v = Main();
        v.PanelModel = 0;
        v.PlcType = 4;
        DevInfo = TVhm::MakeDevInfo(4, 0, false);
        v.ImageBufAlloc();
        v.Prj.UserPwd[2].Password = {'3', '1', '4', '1', '5', '9'};
        v.Prj.UserPwd[2].Level = 3;
        v.Prj.ParaData.Addr = 0x50;
        v.Prj.ParaData.NameFlag = 1;
        v.Prj.SysFunKeyUsed[2] = 1;
        AddPage(WithoutPageMacro(PageBlocks::FullPage(true)), QStringLiteral("one"));
        AddPage(PageBlocks::Clock(4, 30) + PageBlocks::Num22(60, 40));
        AddPage(QByteArray());
        v.Modified = true;
        v.Compiled = false;
    }
    // Model 0 runs no page macro, so a sound project of it holds none.
    static QByteArray WithoutPageMacro(QByteArray page)
    {
        while (page.size() >= 4 && quint8(page[0]) == 1010 >> 8 && quint8(page[1]) == (1010 & 0xFF)) {
            const int len = quint8(page[2]) << 8 | quint8(page[3]);
            if (len < 4 || len > page.size())
                break;
            page.remove(0, len);
        }
        return page;
    }
    // An editor as it starts, with no project, on the simulated panel's port at 38400.
    void Fresh()
    {
        PageTest::SetUp();
        // Questions are answered Yes, saving the project before it closes is declined.
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Messages << c.Text;
            if (c.Buttons.testFlag(QMessageBox::Cancel))
                return QMessageBox::No;
            return c.Buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
        TVhm& v = Main();
        Placeholders.emplace(v.MsgList);
        v.ComPortNo = TPortList::NumberOf(Sim.PortPath());
        ASSERT_GT(v.ComPortNo, 0);
        v.MMICom->setBaudRate(38400);
    }
    void Renew()
    {
        Placeholders.reset();
        PageTest::TearDown();
        Fresh();
    }
    // A project of the panel model with a driver bundled for firmware 110: function keys
    // (the first, one in the middle, the last of the model), passwords, a page with every
    // page setting and kinds of objects, a page with numeric displays, an empty page; every
    // object inside the smallest screen (128 x 32).
    void MakeProject(int model)
    {
        TVhm& v = Main();
        v.ClearPrj();
        const int plc = model == 3 ? 3 : 4;
        v.PanelModel = model;
        v.PlcType = plc;
        v.MemOption = model == 1;
        DevInfo = TVhm::MakeDevInfo(plc, model, model == 1);
        v.DefPlcStation = DevInfo->DefStation;
        v.Prj.ResetRecords();
        v.ImageBufAlloc();
        v.Prj.UserPwd[2].Password = {'3', '1', '4', '1', '5', '9'};
        v.Prj.UserPwd[2].Level = 3;
        v.Prj.ParaData.Addr = 0x50;
        const int keys = v.Prj.FunKeyCount();
        for (const int k : {0, keys / 2, keys - 1}) {
            TFunKeyRec& key = v.Prj.SysFunKey[k];
            key.WrAddr = 0x40 + k;
            key.BtnType = 8;  // set a constant
            key.ValType = 1;
            key.ValLen = 1;
            key.ValA = 100 + k;
        }
        using namespace PageBlocks;
        AddPage(PageRecs() + Clock(2, 2) + Lamp(50, 2) + Num22(70, 2) + Picture(2, 18, 12, 12) + Metrol(30, 14)
                    + Shape(60, 20, 90, 30, DevInfo->GridWidth),
                QStringLiteral("one"));
        AddPage(Clock(4, 2) + Num22(60, 12) + Num22(4, 22, 0x210));
        AddPage(QByteArray());
        v.PrjVersion = v.CurVersion;
        v.PagesCurrent = true;
        v.EditMode = 3;
        v.Modified = true;
        v.Compiled = false;
    }
    // The simulated panel is of the model, on firmware 110, empty and without a driver.
    void PanelIs(int model)
    {
        TSimIdent id;
        ASSERT_TRUE(id.SetModel(model, model == 1 ? 1 : 0));
        id.FwVersion = 110;
        id.PlcType = quint16(model == 3 ? 3 : 4);
        Sim.SetIdent(id);
        Sim.Clear();
        Sim.Memory() = TSimMemory();
        const std::unique_ptr<TDeviceInfo> dev = TVhm::MakeDevInfo(id.PlcType, model, model == 1);
        if (model >= 7)
            Sim.SetOwnOrderTable(dev->ObjPageAddr, dev->ObjPageEnd);
        else
            Sim.SetOwnOrderTable(0, 0);
    }
    QList<QByteArray> SentTexts() const
    {
        QList<QByteArray> out;
        for (const TSimRequest& r : Sim.Requests())
            out << r.Text;
        return out;
    }
    void TearDown() override
    {
        Placeholders.reset();
        PageTest::TearDown();
        TVhm::PcClock = &QDateTime::currentDateTime;
        TVhm::ModemWaitMs = OldWait;
        TVhm::LinkTimes = TLinkTimes{};
        qputenv("KIVEDIT_PORTS", OldPorts);
        QDir(TVhm::LogDir()).removeRecursively();
    }
    // Runs a command and waits until its transfer has ended.
    void Run(void (TVhm::*command)(QObject*))
    {
        Messages.clear();
        (Main().*command)(nullptr);
        ASSERT_TRUE(WaitUntil([this] { return !Main().LinkSession().Running() && !ComProgBar; }, 60000));
    }
    bool Shown(int n) const
    {
        return std::any_of(Messages.begin(), Messages.end(),
                           [n](const QString& m) { return m.startsWith(MsgText(n)) || m.startsWith(TMsgList::Placeholder(n)); });
    }
    QByteArray Region(quint32 start, qsizetype n) const { return Sim.Memory().Read(start, n); }

    TSimPanel Sim;
    QByteArray OldPorts;
    int OldWait = 0;
};

} // namespace prjtransfer
