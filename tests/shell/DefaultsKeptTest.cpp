// A project's default port and station reach every record its opening resets; New starts
// every header setting from its default, whatever the project before had.
#include "devices/TDeviceInfo.h"
#include "platform/ui/UiSeams.h"
#include "project/TPrjFile.h"
#include "projsettings/TFrmSelCom.h"
#include "shell/TVhm.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class DefaultsKept : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes << c.Text;
            return QMessageBox::No;
        });
        UiSeams::SetFileHook([](const UiSeams::TFileCall&) { return QString(); });
        FreshMain();
    }
    void TearDown() override
    {
        TVhm::SelectModel = nullptr;
        V.reset();
        DevInfo.reset();
        UiSeams::ResetHooks();
    }
    // A new main window, as the program has at its start.
    void FreshMain()
    {
        V.reset();
        V = std::make_unique<TVhm>();
        V->AppTitle = QStringLiteral("KivEditor");
        V->AutoSave = false;
        V->SaveTimeInterval = -1;
    }
    // New, with the model dialog answered: PLC type 3 and this panel model.
    void New(int model)
    {
        TVhm::SelectModel = [model](TVhm* v) {
            v->PlcType = 3;
            v->PanelModel = model;
            v->LoadDevInfo();
            v->PgDataList.push_back(std::make_unique<PgDataStr>());
            v->CreatePageForm(0);
            return true;
        };
        V->OpenDlg.InitialDir = Dir.path();
        V->MmNewClick(V->MmNew);
    }
    // Tools > Default PLC port: the second port and this station, applied to every record.
    void SetDefaults(int station)
    {
        UiSeams::SetExecHook([station](QDialog& d) {
            auto* dlg = qobject_cast<TFrmSelCom*>(&d);
            EXPECT_NE(dlg, nullptr);
            if (!dlg)
                return int(QDialog::Rejected);
            d.show();
            const QList<QRadioButton*> ports = dlg->RgSelCom->findChildren<QRadioButton*>();
            EXPECT_GE(ports.size(), 2);
            if (ports.size() >= 2)
                ports[1]->click();
            dlg->UD_UID->setValue(station);
            dlg->BtnOK->click();
            return d.result();
        });
        V->MmSelPortClick(V->MmSelPort);
        UiSeams::SetExecHook(nullptr);
    }
    void SaveAs(const QString& name)
    {
        V->BuildImage();
        ASSERT_TRUE(V->SavePrjFile(Dir.filePath(name))) << Boxes.join(u'\n').toStdString();
    }
    void Open(const QString& file)
    {
        V->OpenDlg.FileName = Dir.filePath(file);
        ASSERT_TRUE(V->LoadPrjFile()) << Boxes.join(u'\n').toStdString();
    }
    TPrjHeader Header() const
    {
        const auto h = TPrjFile::DecodeHeader(V->PrjFileBytes());
        EXPECT_TRUE(h);
        return h ? *h : TPrjHeader{};
    }

    QTemporaryDir Dir;
    std::unique_ptr<TVhm> V;
    QStringList Boxes;
};

// One device reference of a project record: its port and station.
struct TRef {
    QString Name;
    quint8 Port;
    quint8 Station;
};

QList<TRef> ResetRecords(const TPrjData& p)
{
    QList<TRef> refs;
    for (int i = 0; i < p.FunKeyCount(); ++i) {
        const TFunKeyRec& k = p.SysFunKey[size_t(i)];
        refs.append({QStringLiteral("key %1 write").arg(i), k.WrPort, k.WrStation});
        refs.append({QStringLiteral("key %1 read").arg(i), k.RdPort, k.RdStation});
        refs.append({QStringLiteral("key %1 notify").arg(i), k.NtPort, k.NtStation});
    }
    refs.append({"buzzer", p.SysResp[0].Port, p.SysResp[0].Station});
    refs.append({"lamp", p.SysResp[1].Port, p.SysResp[1].Station});
    refs.append({"clock data", p.ClockValSet.Port, p.ClockValSet.Station});
    refs.append({"parameters", p.ParaData.Port, p.ParaData.Station});
    refs.append({"fast block read", p.BlkRead.Port, p.BlkRead.Station});
    refs.append({"fast block write", p.BlkWrite.Port, p.BlkWrite.Station});
    refs.append({"power-on macro", p.PowerOnMacro.Port, p.PowerOnMacro.Station});
    if (p.RcpRec)
        refs.append({"recipe", p.RcpRec->Port, p.RcpRec->Station});
    refs.append({"header reference 1", p.HdrDevRef[0].Port, p.HdrDevRef[0].Station});
    refs.append({"header reference 2", p.HdrDevRef[1].Port, p.HdrDevRef[1].Station});
    return refs;
}
}

// COM2 and station 5 saved with the project come back into every record reset at the open,
// also in an editor whose last project had other defaults.
TEST_F(DefaultsKept, ReopenedProjectResetsItsRecordsWithItsDefaults)
{
    for (int model : {0, 7}) {
        SCOPED_TRACE(model);
        FreshMain();
        New(model);
        SetDefaults(5);
        ASSERT_EQ(V->DefPlcPort, 1);
        ASSERT_EQ(V->DefPlcStation, 5);
        SaveAs(QStringLiteral("Dflt"));

        FreshMain();
        New(model);
        V->DefPlcPort = 0;
        V->DefPlcStation = 9;
        Open(QStringLiteral("Dflt.kve"));
        EXPECT_EQ(V->DefPlcPort, 1);
        EXPECT_EQ(V->DefPlcStation, 5);
        const QList<TRef> refs = ResetRecords(V->Prj);
        ASSERT_GT(refs.size(), 20);
        for (const TRef& r : refs) {
            EXPECT_EQ(r.Port, 1) << r.Name.toStdString();
            EXPECT_EQ(r.Station, 5) << r.Name.toStdString();
        }
        // What the next setting is made from follows them as well.
        const TPgJumpRec* jump = V->Prj.PgJmpAdd();
        ASSERT_TRUE(jump);
        EXPECT_EQ(jump->Port, 1);
        EXPECT_EQ(jump->Station, 5);
    }
}

// A project with every header setting changed, opened and followed by New on another model:
// the new project's header is the one New gives in a fresh editor.
TEST_F(DefaultsKept, NewStartsEveryHeaderSettingFromItsDefault)
{
    New(8);
    const TPrjHeader fresh = Header();
    EXPECT_FALSE(fresh.EnableUD);

    FreshMain();
    New(0);
    SetDefaults(5);
    V->MmEnableUD->setChecked(true);
    V->HmiStation = 7;
    V->Prj.PanelSet.Contrast = 9;
    V->Prj.PanelSet.ComAddr = 3;
    V->Prj.PanelSet.Buzzer = 1;
    V->Prj.UserPwd[2].Level = 4;
    V->Prj.UserPwd[2].Password = {'1', '2', '3', '4', '5', '6'};
    V->Prj.HdrDevRef[0].Addr = 0x100;
    DevInfo->ComLine1 = 0x45;
    SaveAs(QStringLiteral("All"));
    FreshMain();
    Open(QStringLiteral("All.kve"));
    const TPrjHeader opened = Header();
    ASSERT_TRUE(opened.EnableUD);
    ASSERT_EQ(opened.HmiStation, 7);
    ASSERT_EQ(opened.DefPlcStation, 5);

    New(8);
    const TPrjHeader next = Header();
    EXPECT_FALSE(V->MmEnableUD->isChecked());
    EXPECT_EQ(next.EnableUD, fresh.EnableUD);
    EXPECT_EQ(next.DefPlcPort, fresh.DefPlcPort);
    EXPECT_EQ(next.DefPlcStation, fresh.DefPlcStation);
    EXPECT_EQ(next.HmiStation, fresh.HmiStation);
    EXPECT_TRUE(next.PanelSet == fresh.PanelSet);
    EXPECT_TRUE(next.UserPwd == fresh.UserPwd);
    EXPECT_TRUE(next.HdrDevRef == fresh.HdrDevRef);
    EXPECT_EQ(next.ComLine1, fresh.ComLine1);
    EXPECT_TRUE(next == fresh);
}
