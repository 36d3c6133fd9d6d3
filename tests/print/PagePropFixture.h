#pragma once
// A project of panel model 0 with driver table 3, project-wide records of every kind and
// three pages (every page setting with objects of each device layout; an empty page; a
// page of 520 lamps), a start-up screen of two objects, and the page property listing
// over it.
#include "support/pages/ObjRecFixture.h"

#include "KivObj/TKivBtn.h"
#include "KivObj/TKivDevBmp.h"
#include "KivObj/TKivGetOPVal.h"
#include "KivObj/TRtc.h"
#include "KivObj/TStTxt.h"
#include "support/TestEnv.h"
#include "appui/ShowMsg.h"
#include "appui/TLangHost.h"
#include "print/TPagePropList.h"
#include "shell/TVhmListings.h"

#include <QFile>
#include <QTextStream>
#include <map>

class PagePropTest : public ObjRecTest {
protected:
    void SetUp() override
    {
        ObjRecTest::SetUp();
        DevInfo->LoadDevTable(3);
        LoadMessageTable();
        BuildProject();
    }
    void TearDown() override
    {
        StartHost.reset();
        ObjRecTest::TearDown();
    }

    TPagePropEnv Env()
    {
        TPagePropEnv env = PagePropEnv(Main());
        env.StartScreen = [this] { return WithStart ? TStartScreen{StartHost.get()} : TStartScreen{}; };
        return env;
    }

    template <class T>
    QByteArray Obj(TKivObjType t, int l, int top, const std::function<void(T&)>& set)
    {
        auto o = Make<T>(t);
        set(*o);
        Size(*o, 20, 10);
        o->Left = int(l * o->ObjSize * o->DotWidth);
        o->Top = int(top * o->ObjSize * o->DotHeight);
        return Rec(*o);
    }

    void BuildProject()
    {
        using namespace PageBlocks;
        TPrjData& prj = Main().Prj;
        prj.SysPgJump.clear();
        auto j = std::make_unique<TPgJumpRec>();
        j->Addr = 0x10;      // X20 (octal)
        j->NameFlag = 1;
        j->Station = 3;
        j->Port = 0;
        prj.SysPgJump.push_back(std::move(j));
        for (auto& k : prj.SysFunKey)
            prj.FunKeyReset(k);
        prj.SysFunKeyUsed.fill(0);
        prj.SysFunKey[0].BtnType = 0;
        prj.SysFunKey[0].WrAddr = 0x20;
        prj.SysFunKeyUsed[0] = 1;
        prj.SysFunKey[1].BtnType = 0;   // set, but not in use: left out
        prj.SysFunKey[1].WrAddr = 0x21;
        prj.SysResp[0].Addr = -1;
        prj.SysResp[1] = {};
        prj.SysResp[1].Addr = 0x30;
        prj.SysResp[1].NameFlag = 1;
        prj.SysResp[1].Station = 0;
        prj.SysResp[1].Port = 1;
        prj.ClockValSet = {};
        prj.ClockValSet.Addr = 0x400A;   // D10
        prj.ClockValSet.NameFlag = 1;
        prj.ClockValSet.Station = 1;
        prj.PowerOnMacro = {};
        prj.PowerOnMacro.Addr = 0x40;
        prj.PowerOnMacro.NameFlag = 1;
        prj.PowerOnMacro.Station = 4;
        prj.PowerOnMacro.Port = 3;       // a port the editor does not offer shows its number

        const QByteArray button = Obj<TKivBtn>(13, 10, 30, [](TKivBtn& b) {
            b.WrAddr = 0x50;
            b.RdAddr = 0x51;
            b.RdOn = 1;
            b.RdPort = 1;
            b.CallAddr = 0x52;
            b.CallOn = 1;
            b.CallStation = 7;
        });
        const QByteArray readClock = Obj<TRtc>(16, 40, 20, [](TRtc& c) {
            c.TimeMode = 0x10;   // the time is read from the device
            c.RdAddr = 0x401E;   // D30
        });
        const QByteArray panelClock = Obj<TRtc>(16, 40, 30, [](TRtc& c) {
            c.TimeMode = 0x00;   // the panel writes its time to the device
            c.RdAddr = 0x4014;   // D20
        });
        const QByteArray ownClock = Obj<TRtc>(16, 70, 30, [](TRtc& c) {
            c.TimeMode = 0x20;   // no device
            c.RdAddr = 0x61;
        });
        AddPage(FullPage(true) + button + readClock + panelClock + ownClock, QStringLiteral("Main"));
        AddPage(QByteArray(), QStringLiteral("Empty"));
        QByteArray many;
        for (int i = 0; i < 520; ++i)
            many += Lamp(quint16(i % 100), quint16(i / 100 * 10), 0x800 + i);   // M0-M519
        AddPage(many, QStringLiteral("Lamps"));

        StartHost = std::make_unique<TPrntmp>();
        auto text = Make<TStTxt>(1);
        Size(*text, 30, 8);
        StartHost->ObjList->push_back(std::move(text));
        auto lamp = Make<TKivDevBmp>(3);
        lamp->RdAddr = 0x11;
        Size(*lamp, 16, 16);
        lamp->Left = 40 * 8;
        StartHost->ObjList->push_back(std::move(lamp));
    }

    // The expected rows of the fill cases in the data file, by case name: columns 1-15.
    static std::map<QString, std::vector<QStringList>> ExpectedRows()
    {
        std::map<QString, std::vector<QStringList>> out;
        QFile f(TestEnv::DataDir() + QStringLiteral("/print/pageprop.rows"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        QTextStream in(&f);
        QString name;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty())
                continue;
            if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
                name = line.mid(1, line.size() - 2);
                out[name];
                continue;
            }
            out[name].push_back(line.split(QLatin1Char('|')));
        }
        return out;
    }

    std::unique_ptr<TPrntmp> StartHost;  // the start-up screen window's objects
    bool WithStart = true;
};
