// Transfers no one can bypass, over the simulated panel: user-menu pages for every panel of
// their series, the main window closed while a transfer runs, the project held while one
// runs, an upload of a panel written in part, and page changes to pages that are gone.
#include "PrjTransferFixture.h"

#include "KivObj/TKivBtn.h"
#include "KivObj/TPanelImage.h"
#include "appui/TLangHost.h"
#include "appui/TMessageTable.h"
#include "devices/TByteWriter.h"
#include "devices/TDeviceInfo.h"
#include "link/TPageTable.h"
#include "link/TPanelSeries.h"
#include "pages/TBtnRecWriter.h"
#include "pages/TPageCanvas.h"
#include "pages/TPageDecoder.h"
#include "pages/TPgListFrm.h"
#include "project/TSysBlockWriter.h"
#include "platform/ui/Tag.h"
#include "shell/TFrameTreeView.h"
#include "shell/TFrmMsgShow.h"
#include "link/ui/TInputHold.h"

#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcutEvent>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QWindow>
#include <QtTest/QTest>

using namespace prjtransfer;

namespace {

class NoBypass : public PrjTransfer {
protected:
    struct TCall {
        QString Text;
        QMessageBox::StandardButtons Buttons;
    };
    void SetUp() override
    {
        PrjTransfer::SetUp();
        RealMessages();
    }
    // The message table's own texts, so that what a message names can be read.
    void RealMessages()
    {
        Placeholders.reset();
        ASSERT_TRUE(TMessageTable::Load(TMessageTable::DefaultPath(), TLangHost::LangIndex(), Main().MsgList));
        ASSERT_TRUE(MsgText(940).contains(QStringLiteral("%1")));
        Answers();
    }
    // Every question answered from the table (Yes unless told), every call kept.
    void Answers(QMessageBox::StandardButton close = QMessageBox::Yes)
    {
        UiSeams::SetMsgBoxHook([this, close](const UiSeams::TMsgBoxCall& c) {
            Messages << c.Text;
            Calls.push_back({c.Text, c.Buttons});
            if (c.Text == MsgText(TVhm::MsgCloseStopsLink)) {
                ProgressOverQuestion = ComProgBar && ComProgBar->isVisible();
                return close;
            }
            if (c.Buttons.testFlag(QMessageBox::Cancel))
                return QMessageBox::No;
            return c.Buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
    }
    int IndexOf(const QString& start) const
    {
        for (int i = 0; i < int(Calls.size()); ++i)
            if (Calls[size_t(i)].Text.startsWith(start))
                return i;
        return -1;
    }
    int SaveQuestion() const
    {
        for (int i = 0; i < int(Calls.size()); ++i)
            if (Calls[size_t(i)].Buttons.testFlag(QMessageBox::Cancel))
                return i;
        return -1;
    }
    // The panel of model index model (memory option 1 for model 1), with the project's driver.
    void PanelOf(int model)
    {
        TSimIdent id = Sim.Ident();
        ASSERT_TRUE(id.SetModel(model, model == 1 ? 1 : 0));
        Sim.SetIdent(id);
        Sim.Clear();
        Sim.Memory() = TSimMemory();
        Sim.SetOwnOrderTable(0, 0);
    }
    // A transfer begun and waited for until the probe listens or blocks go out.
    void BeginTransfer(bool upload, bool inProbe)
    {
        Sim.Clear();
        Sim.SetSplit(2, 25);
        TVhm::ModemWaitMs = inProbe ? 4000 : 20;
        Messages.clear();
        Calls.clear();
        TVhm& v = Main();
        (v.*(upload ? &TVhm::MmComReadClick : &TVhm::MmComWrtClick))(nullptr);
        ASSERT_TRUE(ComProgBar);
        if (inProbe)
            ASSERT_TRUE(WaitUntil([&] { return Sim.Ignored().contains("ATZ\r"); }, 3000));
        else
            ASSERT_TRUE(WaitUntil([&] { return Sim.Requests(upload ? '1' : '0').size() >= 4; }, 10000));
        ASSERT_TRUE(v.LinkBusy());
    }
    void TearDown() override
    {
        if (PgListFrm == Manager.get())
            PgListFrm = nullptr;
        Manager.reset();
        PrjTransfer::TearDown();
    }
    std::vector<TCall> Calls;
    bool ProgressOverQuestion = false;  // the progress window was in sight over the close question
    std::unique_ptr<TPgListFrm> Manager;  // the page manager the tree's commands go through
};

// Each series' user menu goes to every panel of the series and is refused, with nothing
// written and a message naming the panel and the series, by a panel of another series.
TEST_F(NoBypass, UserMenuOfEachSeriesGoesToItsPanelsAndNoOther)
{
    const struct {
        int Series;
        std::vector<int> Panels;  // model indexes of the series
        int Other;                // a model of another series
    } rows[] = {{0, {0, 2, 6}, 1}, {1, {1}, 0}, {2, {7}, 8}, {3, {8}, 7}};
    for (const auto& row : rows) {
        const QString series = TPanelSeries::Name(row.Series);
        SCOPED_TRACE(series.toStdString());
        QAction item;
        SetTag(&item, row.Series);
        Main().Kiv311Click(&item);
        ASSERT_EQ(Main().EditMode, 2);
        ASSERT_FALSE(Main().UserMenuPgDataList.empty());
        const qsizetype pages = qsizetype(Main().UserMenuPgDataList.size());
        for (const int model : row.Panels) {
            SCOPED_TRACE(model);
            PanelOf(model);
            Run(&TVhm::MmUserMenuClick);
            EXPECT_TRUE(Shown(68)) << Messages.join(u'|').toStdString();
            const std::unique_ptr<TDeviceInfo> dev = TVhm::MakeDevInfo(4, model, model == 1);
            const int rows = model >= 7 ? dev->Height / 2 : dev->Height;
            EXPECT_EQ(Sim.Memory().WrittenIn(dev->MainMenuAddr, dev->MainMenuEnd),
                      pages * TPanelImage::PackedSize(dev->Width, rows));
            EXPECT_EQ(Sim.Memory().Written(), Sim.Memory().WrittenIn(dev->MainMenuAddr, dev->MainMenuEnd));
        }
        PanelOf(row.Other);
        Run(&TVhm::MmUserMenuClick);
        EXPECT_FALSE(Shown(68));
        const std::unique_ptr<TDeviceInfo> other = TVhm::MakeDevInfo(4, row.Other, row.Other == 1);
        EXPECT_TRUE(Messages.contains(MsgText(940).arg(other->HmiList.value(row.Other), series)))
            << Messages.join(u'|').toStdString();
        EXPECT_EQ(Sim.Memory().Written(), 0);
        EXPECT_FALSE(Main().MMICom->isOpen());
    }
}

// The start-up screen of a KIV-31S project goes to every panel of the Kiv-31 series and is
// refused, with nothing written, by a panel of another.
TEST_F(NoBypass, StartUpScreenGoesToEveryPanelOfItsSeries)
{
    Main().StartPgData->PgData = PageBlocks::Picture(0, 0, 16, 8);
    Main().EditMode = 1;
    for (const int model : {0, 3, 5}) {
        SCOPED_TRACE(model);
        PanelOf(model);
        Run(&TVhm::MmUserStartClick);
        EXPECT_TRUE(Shown(68)) << Messages.join(u'|').toStdString();
        const std::unique_ptr<TDeviceInfo> dev = TVhm::MakeDevInfo(4, model, false);
        EXPECT_EQ(Sim.Memory().WrittenIn(dev->StartCanvas, dev->EndCanvas), 128 * 8);
        EXPECT_EQ(Sim.Memory().Written(), 128 * 8);
    }
    PanelOf(8);
    Run(&TVhm::MmUserStartClick);
    EXPECT_TRUE(Messages.contains(MsgText(940).arg(QStringLiteral("KIV-76S"), QStringLiteral("Kiv-31"))))
        << Messages.join(u'|').toStdString();
    EXPECT_EQ(Sim.Memory().Written(), 0);
}

// A Kiv-39 user menu (its file numbers the series 2, the screen of model 2) reaches a
// KIV-39S laid into the panel's screen: 160 columns of the top 40 rows, white beyond the
// page's 128 columns.
TEST_F(NoBypass, UserMenuOfAnotherScreenIsLaidIntoThePanels)
{
    TVhm& v = Main();
    v.ClearPrj();
    v.PanelModel = 2;
    DevInfo = TVhm::MakeDevInfo(4, 2, false);
    v.ImageBufAlloc();
    for (const QByteArray& block : {PageBlocks::Picture(0, 0, 8, 8), PageBlocks::Picture(120, 36, 8, 8)}) {
        auto e = std::make_unique<PgDataStr>();
        e->PgData = block;
        v.UserMenuPgDataList.push_back(std::move(e));
    }
    v.EditMode = 2;
    const QByteArray packed = v.PackImagePages(TLinkJob::UserMenu, 0x10000);
    ASSERT_EQ(packed.size(), 2 * 128 * 8);
    QByteArray expected(2 * 160 * 5, '\0');
    for (int p = 0; p < 2; ++p)
        for (int band = 0; band < 5; ++band)
            for (int col = 0; col < 128; ++col)
                expected[p * 800 + band * 160 + col] = packed[p * 1024 + band * 128 + col];
    ASSERT_NE(expected.count('\0'), expected.size());
    PanelOf(7);
    Run(&TVhm::MmUserMenuClick);
    EXPECT_TRUE(Shown(68)) << Messages.join(u'|').toStdString();
    const std::unique_ptr<TDeviceInfo> dev = TVhm::MakeDevInfo(4, 7, false);
    EXPECT_EQ(Region(dev->MainMenuAddr, expected.size()), expected);
    EXPECT_EQ(Sim.Memory().WrittenIn(dev->MainMenuAddr, dev->MainMenuEnd), expected.size());
}

// The main window closed (a close event, the window system's close) while a download,
// an upload or the probe runs: asked first; No lets the transfer end whole, Yes stops it
// as Stop does with what the panel holds told, and only then the project asks to be saved.
TEST_F(NoBypass, MainWindowClosedDuringATransferAsksThenStops)
{
    enum TJob { Download, Upload, Probe };
    const struct {
        const char* Name;
        TJob Job;
        bool WindowSystem;
        QMessageBox::StandardButton Answer;
        int Stopped;  // the stop message
    } rows[] = {
        {"download, close event, yes", Download, false, QMessageBox::Yes, TVhm::MsgStoppedPartWritten},
        {"download, window system, no", Download, true, QMessageBox::No, 0},
        {"upload, window system, yes", Upload, true, QMessageBox::Yes, TVhm::MsgStoppedNothingRead},
        {"upload, close event, no", Upload, false, QMessageBox::No, 0},
        {"probe, window system, yes", Probe, true, QMessageBox::Yes, TVhm::MsgStoppedNothingWritten},
        {"probe, close event, no", Probe, false, QMessageBox::No, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        Renew();
        RealMessages();
        MakeProject(0);
        PanelIs(0);
        TVhm& v = Main();
        v.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
        if (row.Job == Upload) {
            Run(&TVhm::MmComWrtClick);
            ASSERT_TRUE(Shown(68));
            v.Modified = true;  // an edit since: the close asks to save it
        }
        BeginTransfer(row.Job == Upload, row.Job == Probe);
        Answers(row.Answer);
        Messages.clear();
        Calls.clear();
        // A closed main window lets its message table go.
        const QString question = MsgText(TVhm::MsgCloseStopsLink), stopText = MsgText(row.Stopped),
                      complete = MsgText(68);
        bool closed = false;
        if (row.WindowSystem) {
            v.windowHandle()->close();
            closed = !v.isVisible();
        } else {
            QCloseEvent close;
            QCoreApplication::sendEvent(&v, &close);
            closed = close.isAccepted();
        }
        const int asked = IndexOf(question);
        ASSERT_EQ(asked, 0) << Messages.join(u'|').toStdString();
        EXPECT_FALSE(ProgressOverQuestion);
        if (row.Answer == QMessageBox::No) {
            EXPECT_FALSE(closed);
            EXPECT_TRUE(ComProgBar && ComProgBar->isVisible());
            EXPECT_TRUE(v.LinkBusy());
            ASSERT_TRUE(WaitUntil([&] { return !v.LinkBusy() && !ComProgBar; }, 60000));
            EXPECT_TRUE(Shown(68)) << Messages.join(u'|').toStdString();
            EXPECT_EQ(SaveQuestion(), -1);
            if (row.Job != Upload) {
                const QByteArray sent = v.ImageBuf.left(v.ImageLen);
                EXPECT_EQ(Region(DevInfo->ObjDataAddr, sent.size()), sent) << "whole on the panel";
            }
        } else {
            EXPECT_TRUE(closed);
            EXPECT_FALSE(v.LinkBusy());
            EXPECT_FALSE(ComProgBar);
            EXPECT_FALSE(v.MMICom->isOpen());
            const int stopped = IndexOf(stopText);
            EXPECT_GT(stopped, asked) << Messages.join(u'|').toStdString();
            // The upload emptied the editor: nothing is left to save.
            if (row.Job == Upload)
                EXPECT_EQ(SaveQuestion(), -1);
            else
                EXPECT_GT(SaveQuestion(), stopped) << Messages.join(u'|').toStdString();
            EXPECT_FALSE(Messages.contains(complete));
            const qsizetype requests = Sim.Requests().size();
            WaitUntil([] { return false; }, 300);
            EXPECT_EQ(Sim.Requests().size(), requests) << "the line goes quiet";
            if (row.Job == Probe) {
                EXPECT_EQ(Sim.Memory().Written(), 0);
            }
        }
        Sim.SetSplit(1);
    }
}

// The page tree's pop-up commands that change the project, chosen with the mouse while
// the probe listens and while blocks go out, take no effect: the project stays and the
// panel ends up with one state of it, the image the transfer began with. (The main menu
// and the tool bars are held by the progress window, which other tests show.)
TEST_F(NoBypass, ProjectCommandsDuringATransferTakeNoEffect)
{
    TVhm& v = Main();
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    v.MmTreeView->setChecked(true);
    v.ShowPageTree();
    ASSERT_TRUE(FrameTreeView);
    Manager = std::make_unique<TPgListFrm>(nullptr, &v.PgListHost());
    PgListFrm = Manager.get();
    v.CreatePageForm(0);
    ASSERT_TRUE(HmPage);

    // A pop-up item of the page tree, chosen by the mouse as the user chooses it.
    auto treeItem = [&](int page, QAction* TFrameTreeView::*item) {
        QTreeWidget* t = FrameTreeView->TreeViewPage;
        const QPoint at = t->visualItemRect(FrameTreeView->PagesRoot()->child(page)).center();
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, t->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(t->viewport(), &menu);
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(FrameTreeView->*item).center());
            popup->close();
        }
    };
    const struct {
        const char* Name;
        std::function<void()> Try;
    } routes[] = {
        {"page tree pop-up: insert a page", [&] { treeItem(0, &TFrameTreeView::MmIns); }},
        {"page window: an object dragged, then moved by a key",
         [&] {
             auto* canvas = HmPage->findChild<TPageCanvas*>();
             ASSERT_TRUE(canvas && HmPage->ObjList && !HmPage->ObjList->empty());
             const TKivObj& obj = *HmPage->ObjList->front();
             const QPoint a(obj.Left + obj.Width / 2, obj.Top + obj.Height / 2), b = a + QPoint(40, 30);
             QMouseEvent hover(QEvent::MouseMove, a, canvas->mapToGlobal(a), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
             QCoreApplication::sendEvent(canvas, &hover);
             QTest::mousePress(canvas, Qt::LeftButton, {}, a);
             for (int i = 1; i <= 4; ++i)
                 QTest::mouseMove(canvas, a + (b - a) * i / 4);
             QTest::mouseRelease(canvas, Qt::LeftButton, {}, b);
             QTest::keyClick(canvas, Qt::Key_Right);
         }},
        {"page tree pop-up: delete a page", [&] { treeItem(1, &TFrameTreeView::MmDel); }},
    };
    for (const bool inProbe : {true, false}) {
        SCOPED_TRACE(inProbe ? "while the probe listens" : "while blocks go out");
        Sim.Memory() = TSimMemory();
        if (!v.Compiled) {
            v.CompileAll();
            ASSERT_TRUE(v.BuildImage());
            v.Compiled = true;
        }
        BeginTransfer(false, inProbe);
        const TPrjShot before = TPrjShot::Of(v);
        const QString title = v.windowTitle();
        for (const auto& route : routes) {
            SCOPED_TRACE(route.Name);
            route.Try();
            EXPECT_FALSE(QApplication::activePopupWidget());
            ExpectSame(TPrjShot::Of(v), before);
            EXPECT_EQ(FrameTreeView->PagesRoot()->childCount(), int(before.Pages.size()));
            EXPECT_EQ(v.windowTitle(), title);
            EXPECT_TRUE(v.LinkBusy());
        }
        ASSERT_TRUE(WaitUntil([&] { return !v.LinkBusy() && !ComProgBar; }, 60000));
        EXPECT_TRUE(Shown(68)) << Messages.join(u'|').toStdString();
        // The panel holds one state of the project: its image, its table and its count.
        const QByteArray image = v.ImageBuf.left(v.ImageLen);
        EXPECT_EQ(Region(DevInfo->ObjDataAddr, image.size()), image);
        EXPECT_EQ(Region(DevInfo->ObjPageAddr, (before.Pages.size() + 2) * 4), TPageTable::Build(v.PgOffsetList));
        EXPECT_EQ(quint8(Region(DevInfo->ParaAddr, 1)[0]), before.Pages.size() + 1);
        Sim.SetSplit(1);
    }
}

// A panel whose download stopped part-way: the upload names the damaged pages and never
// says it is complete; the pages come in as they were read, and Write refuses them.
TEST_F(NoBypass, UploadOfACutImageNamesTheDamage)
{
    TVhm& v = Main();
    Run(&TVhm::MmComWrtClick);
    ASSERT_TRUE(Shown(68));
    const QStringList offsets = v.PgOffsetList;
    ASSERT_EQ(offsets.size(), 4);
    // The second page's blocks never arrived: the panel holds erased memory there.
    const int cutAt = offsets[1].toInt() + 4;
    const int end = offsets[3].toInt();
    ASSERT_GT(end, cutAt);
    Sim.Memory().Write(DevInfo->ObjDataAddr + quint32(cutAt), QByteArray(end - cutAt, char(0xFF)));
    Run(&TVhm::MmComReadClick);
    EXPECT_FALSE(Shown(68)) << Messages.join(u'|').toStdString();
    ASSERT_EQ(v.PgDataList.size(), 3u);
    EXPECT_LT(TPageDecoder::DamagedAt(v.PgDataList[0]->PgData), 0);
    // The page holds what the panel gave, its first record whole, the rest erased.
    const int bad = TPageDecoder::DamagedAt(v.PgDataList[1]->PgData);
    EXPECT_GE(bad, 4);
    EXPECT_EQ(v.PgDataList[1]->PgData.mid(4), QByteArray(end - cutAt, char(0xFF)).left(v.PgDataList[1]->PgData.size() - 4));
    const QString named = MsgText(142) + QStringLiteral(" 1 (") + MsgText(947) + QLatin1Char(' ') + QString::number(bad) + QLatin1Char(')');
    const QString text = MsgText(TVhm::MsgUploadDamaged).arg(named);
    EXPECT_TRUE(Messages.contains(text)) << Messages.join(u'|').toStdString();

    // Nothing damaged goes back out.
    Sim.Clear();
    Messages.clear();
    v.MmComWrtClick(nullptr);
    EXPECT_TRUE(Sim.Requests().isEmpty());
    EXPECT_FALSE(Shown(68));
}

// Buttons without an action that come up from a panel, stored by this editor (15) or by
// another (255), are named by the check that ends the upload.
TEST_F(NoBypass, AButtonWithoutActionIsNamedAfterAnUploadEveryRoute)
{
    TVhm& v = Main();
    TKivBtn b;
    b.Left = 10;
    b.Top = 20;
    QByteArray own;
    TBtnRecWriter::WriteBtn(b, own, 0);
    ASSERT_EQ(uchar(own[62]), TKivBtnBase::StoredNoKind);
    QByteArray foreign = own;
    foreign[62] = char(TKivBtnBase::NoKind);
    foreign[5] = 40;  // left 40
    Run(&TVhm::MmComWrtClick);
    ASSERT_TRUE(Shown(68)) << Messages.join(u'|').toStdString();
    // Written by another editor, which has no check: the panel holds the pages with the
    // buttons, laid out as a download lays them.
    v.PgDataList[1]->PgData += own + foreign;
    ASSERT_TRUE(v.WriteImagePages());
    Sim.Memory().Write(DevInfo->ObjDataAddr, v.ImageBuf.left(v.ImageLen));
    Sim.Memory().Write(DevInfo->ObjPageAddr, TPageTable::Build(v.PgOffsetList));
    delete FrmMsgShow.data();
    Messages.clear();
    Run(&TVhm::MmComReadClick);
    ASSERT_EQ(v.PgDataList.size(), 3u);
    ASSERT_TRUE(FrmMsgShow);
    const QStringList lines = FrmMsgShow->MemoMsg->toPlainText().split(u'\n');
    const QString at = MsgText(142) + "1: " + v.ButtonTypeName();
    EXPECT_TRUE(lines.contains(at + " [10,20]" + MsgText(90))) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(at + " [40,20]" + MsgText(90))) << lines.join(u'|').toStdString();
}

// A page change to a page the project does not have, on a button, a page key, a page
// condition, a system key and a system condition: Check and Compile name each (page,
// kind, target) as an error, and Write sends nothing.
TEST_F(NoBypass, PageTargetsPastTheLastPageAreNamed)
{
    TVhm& v = Main();
    auto button = [](int target) {
        TKivBtn b;
        b.BtnKind = 11;
        b.Value1 = target;
        b.Left = 10;
        b.Top = 20;
        QByteArray rec;
        TBtnRecWriter::WriteBtn(b, rec, 0);
        return rec;
    };
    auto pageKey = [](int target) {
        TByteWriter w;
        TFunKeyRec k;
        k.WrAddr = k.RdAddr = k.NtAddr = -1;
        k.BtnType = 11;
        k.ValA = target;
        TSysBlockWriter::WriteFunKey(w, k, 4, 0);
        return w.Data();
    };
    auto pageJump = [](int target) {
        TByteWriter w;
        TPgJumpRec j{};
        j.Addr = 0x60;
        j.TargetPg = target;
        TSysBlockWriter::WritePgJmp(w, j);
        return w.Data();
    };
    const QString btn = v.MmBtn->text().remove(QLatin1Char('&'));
    const QByteArray rec = button(0);
    const QString btnAt = QStringLiteral(" [%1,%2]")
                              .arg(quint16(uchar(rec[4]) << 8 | uchar(rec[5])))
                              .arg(quint16(uchar(rec[6]) << 8 | uchar(rec[7])));
    const struct {
        const char* Name;
        std::function<void(int target)> Set;
        QString Named;
    } rows[] = {
        {"button", [&](int t) { v.PgDataList[1]->PgData += button(t); }, MsgText(142) + "1: " + btn + btnAt},
        {"page key", [&](int t) { v.PgDataList[2]->PgData += pageKey(t); }, MsgText(142) + "2: " + MsgText(109) + " 4"},
        {"page condition", [&](int t) { v.PgDataList[0]->PgData += pageJump(t); },
         MsgText(142) + "0: " + MsgText(943) + " 1"},
        {"system key",
         [&](int t) {
             v.Prj.SysFunKey[5].BtnType = 11;
             v.Prj.SysFunKey[5].ValA = t;
         },
         MsgText(108) + " 5"},
        {"system condition", [&](int t) { v.Prj.PgJmpAdd()->TargetPg = t; }, MsgText(942) + " 0"},
    };
    ASSERT_EQ(v.PgDataList.size(), 3u);
    v.CompileAll();
    ASSERT_TRUE(v.BuildImage());
    const std::vector<QByteArray> pages = TPrjShot::Of(v).Pages;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        auto reset = [&] {
            for (int i = 0; i < 3; ++i)
                v.PgDataList[size_t(i)]->PgData = pages[size_t(i)];
            v.Prj.SysPgJump.clear();
            v.Prj.SysFunKey[5].BtnType = TFunKeyRec::NotAssigned;
        };
        // The last page is a sound target.
        reset();
        row.Set(2);
        EXPECT_TRUE(v.PageTargetFindings().isEmpty());
        reset();
        row.Set(3);
        const QString line = row.Named + QStringLiteral(" - ") + MsgText(941).arg(3).arg(3);
        EXPECT_EQ(v.PageTargetFindings(), QStringList{line});
        Messages.clear();
        EXPECT_FALSE(v.CheckPrj());
        ASSERT_TRUE(FrmMsgShow);
        EXPECT_TRUE(FrmMsgShow->MemoMsg->toPlainText().contains(line));
        v.MmTranslateClick(nullptr);
        EXPECT_TRUE(Shown(27));
        EXPECT_FALSE(Shown(63));
        Sim.Clear();
        Messages.clear();
        v.Compiled = true;
        v.MmComWrtClick(nullptr);
        EXPECT_TRUE(Shown(TVhm::MsgWriteRefused));
        EXPECT_TRUE(Sim.Requests().isEmpty());
        EXPECT_FALSE(ComProgBar);
    }
}



// What the hold a transfer puts on the program lets through: every kind of input a window
// acts on, to every window but the progress window and a modal window up meanwhile (the
// close question, a message); the window system's close, every repaint and a pointer
// passing over with no button held reach every window.
TEST_F(NoBypass, InputHoldTakesEveryInputKindInEveryWindowEveryRoute)
{
    TVhm& v = Main();
    v.show();
    v.MmTreeView->setChecked(true);
    v.ShowPageTree();
    v.MmObjInspector->setChecked(true);
    v.ShowObjInspector();
    v.CreatePageForm(0);
    ASSERT_TRUE(FrameTreeView && v.ObjInspectorWindow() && HmPage);
    QWidget* inspector = v.ObjInspectorWindow()->widget();
    ASSERT_TRUE(inspector);
    QDialog open(&v);
    auto* openButton = new QPushButton(&open);
    QDialog modal(&v);
    auto* modalButton = new QPushButton(&modal);
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);
    const TInputHold hold(&open);

    QMimeData mime;
    mime.setText(QStringLiteral("5:P5"));
    const QPoint at(4, 4);
    using TMake = std::function<std::unique_ptr<QEvent>()>;
    const auto mouse = [at](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
        return TMake([=] { return std::make_unique<QMouseEvent>(type, at, at, button, held, Qt::NoModifier); });
    };
    const auto key = [](QEvent::Type type) {
        return TMake([=] { return std::make_unique<QKeyEvent>(type, Qt::Key_Down, Qt::NoModifier); });
    };
    const struct {
        const char* Name;
        TMake Make;
        bool Input;  // held away from every window but the open and the modal one
    } kinds[] = {
        {"a press", mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton), true},
        {"a release", mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton), true},
        {"a double click", mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton), true},
        {"a move with the left button held", mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton), true},
        {"a move with the right button held", mouse(QEvent::MouseMove, Qt::NoButton, Qt::RightButton), true},
        {"a move on the frame with a button held",
         mouse(QEvent::NonClientAreaMouseMove, Qt::NoButton, Qt::LeftButton), true},
        {"the wheel",
         [at] {
             return std::make_unique<QWheelEvent>(at, at, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                                                  Qt::NoScrollPhase, false);
         },
         true},
        {"a key pressed", key(QEvent::KeyPress), true},
        {"a key let go", key(QEvent::KeyRelease), true},
        {"a key a shortcut may take", key(QEvent::ShortcutOverride), true},
        {"a pop-up menu asked for",
         [at] { return std::make_unique<QContextMenuEvent>(QContextMenuEvent::Mouse, at, at); }, true},
        {"a drag entering",
         [&] {
             return std::make_unique<QDragEnterEvent>(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
         },
         true},
        {"a drag moving",
         [&] {
             return std::make_unique<QDragMoveEvent>(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
         },
         true},
        {"a drop",
         [&] { return std::make_unique<QDropEvent>(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier); },
         true},
        {"a pointer passing over", mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton), false},
        {"a repaint", [] { return std::make_unique<QEvent>(QEvent::UpdateRequest); }, false},
        {"the window system's close", [] { return std::make_unique<QCloseEvent>(); }, false},
    };
    const struct {
        const char* Name;
        QObject* Target;
        bool Held;
    } windows[] = {
        {"progress window", openButton, false},
        {"modal window", modalButton, false},
        {"page tree", FrameTreeView->TreeViewPage->viewport(), true},
        {"page tree's frame", FrameTreeView, true},
        {"inspector", inspector, true},
        {"page window", HmPage->findChild<TPageCanvas*>(), true},
        {"main window", &v, true},
        {"main menu bar", v.menuBar(), true},
    };
    for (const auto& window : windows) {
        SCOPED_TRACE(window.Name);
        ASSERT_TRUE(window.Target);
        for (const auto& kind : kinds) {
            SCOPED_TRACE(kind.Name);
            const std::unique_ptr<QEvent> event = kind.Make();
            EXPECT_EQ(hold.Lets(window.Target, *event), !(kind.Input && window.Held));
        }
    }
    // A shortcut goes to the action it starts, which no window owns.
    QShortcutEvent shortcut(QKeySequence::Save, 0);
    EXPECT_FALSE(hold.Lets(v.MmSave, shortcut));
    EXPECT_TRUE(hold.Lets(modalButton, shortcut));
    modal.hide();
    // With no modal window up, its input is held like any other.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    EXPECT_FALSE(hold.Lets(modalButton, press));
}

// The page tree during a slowed Write, driven by every kind of input it acts on: a drag
// from one page's node to another's and on to the start-up screen, the wheel, keys, a
// double click and a pop-up menu. Nothing opens, no page becomes active and the edit mode
// stays.
TEST_F(NoBypass, PageTreeTakesNoInputDuringAWriteEveryRoute)
{
    TVhm& v = Main();
    for (int i = 0; i < 3; ++i)
        AddPage(QByteArray(), QStringLiteral("P%1").arg(v.PgDataList.size()));
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    v.MmTreeView->setChecked(true);
    v.ShowPageTree();
    ASSERT_TRUE(FrameTreeView);
    Manager = std::make_unique<TPgListFrm>(nullptr, &v.PgListHost());
    PgListFrm = Manager.get();
    v.EditMode = 3;
    v.CreatePageForm(0);
    ASSERT_TRUE(HmPage);
    THmPage* active = HmPage;
    FrameTreeView->RefreshTree();
    QTreeWidget* tree = FrameTreeView->TreeViewPage;
    QWidget* port = tree->viewport();
    const auto nodeAt = [&](QTreeWidgetItem* node) { return tree->visualItemRect(node).center(); };
    const auto send = [&](QEvent&& event) { QCoreApplication::sendEvent(port, &event); };
    const auto mouse = [&](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
        send(QMouseEvent(type, p, port->mapToGlobal(p), button, held, Qt::NoModifier));
    };
    const auto drag = [&](QTreeWidgetItem* from, std::initializer_list<QTreeWidgetItem*> over) {
        mouse(QEvent::MouseButtonPress, nodeAt(from), Qt::LeftButton, Qt::LeftButton);
        QPoint last = nodeAt(from);
        for (QTreeWidgetItem* node : over) {
            last = nodeAt(node);
            mouse(QEvent::MouseMove, last, Qt::NoButton, Qt::LeftButton);
        }
        mouse(QEvent::MouseButtonRelease, last, Qt::LeftButton, Qt::NoButton);
    };
    const struct {
        const char* Name;
        std::function<void()> Try;
    } routes[] = {
        {"a drag from page 5 to page 1",
         [&] { drag(FrameTreeView->PagesRoot()->child(5), {FrameTreeView->PagesRoot()->child(3),
                                                           FrameTreeView->PagesRoot()->child(1)}); }},
        {"a drag from page 5 to the start-up screen",
         [&] { drag(FrameTreeView->PagesRoot()->child(5), {FrameTreeView->StartRoot()}); }},
        {"the wheel over page 2",
         [&] {
             const QPoint p = nodeAt(FrameTreeView->PagesRoot()->child(2));
             send(QWheelEvent(p, port->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false));
         }},
        {"keys in the tree",
         [&] {
             for (const Qt::Key k : {Qt::Key_Down, Qt::Key_End, Qt::Key_Return}) {
                 QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
                 QCoreApplication::sendEvent(tree, &press);
             }
         }},
        {"a double click on page 4",
         [&] {
             const QPoint p = nodeAt(FrameTreeView->PagesRoot()->child(4));
             mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
             mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
         }},
        {"a pop-up menu on page 3",
         [&] {
             const QPoint p = nodeAt(FrameTreeView->PagesRoot()->child(3));
             send(QContextMenuEvent(QContextMenuEvent::Mouse, p, port->mapToGlobal(p)));
         }},
    };
    ASSERT_GE(FrameTreeView->PagesRoot()->childCount(), 6);
    v.CompileAll();
    ASSERT_TRUE(v.BuildImage());
    v.Compiled = true;
    BeginTransfer(false, false);
    QTreeWidgetItem* current = tree->currentItem();
    for (const auto& route : routes) {
        SCOPED_TRACE(route.Name);
        ASSERT_TRUE(v.LinkBusy());
        route.Try();
        EXPECT_EQ(HmPage, active);
        EXPECT_EQ(v.PgFormList.size(), 1);
        EXPECT_EQ(v.EditMode, 3);
        EXPECT_FALSE(FirstPage && FirstPage->isVisible());
        EXPECT_EQ(tree->currentItem(), current);
        EXPECT_FALSE(QApplication::activePopupWidget());
    }
    ASSERT_TRUE(WaitUntil([&] { return !v.LinkBusy() && !ComProgBar; }, 60000));
    EXPECT_TRUE(Shown(68)) << Messages.join(u'|').toStdString();
    Sim.SetSplit(1);
}

}
