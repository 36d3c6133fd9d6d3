// The demo project a newcomer opens first: every object's dialog shows its stored address and
// takes OK unchanged, and so does the system parameter dialog; nothing is refused and every
// record stays byte for byte.
#include "appui/TSetDlgMakers.h"
#include "devices/TDeviceInfo.h"
#include "pages/THmPage.h"
#include "pages/TObjDlgMakers.h"
#include "pages/TObjRefs.h"
#include "platform/ui/UiSeams.h"
#include "shell/TVhm.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The dialogs do not share one name for their OK button, so the known names are tried in turn;
// findChild also looks into nested containers. Null means that no name matched, so callers must
// test the result before they click.
QPushButton* OkButton(QDialog& d)
{
    for (const char* name : {"OkBtn", "ValStOK", "DevStOK", "BtnOk", "BtnOK"})
        if (auto* ok = d.findChild<QPushButton*>(QLatin1String(name)))
            return ok;
    return nullptr;
}

// The address edits of the dialogs, first reference first.
QString AddrShown(QDialog& d)
{
    for (const char* name : {"DevRefTxt", "DevWritTxt", "DevWriteTxt"})
        if (auto* e = d.findChild<QLineEdit*>(QLatin1String(name)))
            return e->text();
    return QStringLiteral("(no address edit)");
}

// Byte image of the object as ObjDataChx writes it. Taken before and after a dialog, it reveals a
// change in any stored field, not just in the address on show.
QByteArray Record(TKivObj& o)
{
    QByteArray rec;
    o.ObjDataChx(rec, 0);
    return rec;
}

class DemoDialogs : public ::testing::Test {
protected:
    // The box hook goes in before the window exists, so a complaint during the load lands in Boxes
    // and in the failure text instead of waiting for a user. The project is a copy in a temporary
    // folder, because one test saves over it.
    void SetUp() override
    {
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes << c.Text;
            return QMessageBox::No;
        });
        ASSERT_TRUE(TestEnv::CopyDemo(Dir.path()));
        V = std::make_unique<TVhm>();
        V->show();
        QApplication::processEvents();
        V->AutoSave = false;
        V->SaveTimeInterval = -1;
        V->OpenDlg.FileName = Dir.filePath(QStringLiteral("Demo.kve"));
        ASSERT_TRUE(V->LoadPrjFile()) << Boxes.join(u'\n').toStdString();
        ASSERT_EQ(V->PlcType, 3);
    }
    // The window goes before the global DevInfo, and the hooks go last: a box raised while the
    // window is destroyed still reaches the hook, which needs this fixture alive.
    void TearDown() override
    {
        V.reset();
        DevInfo.reset();
        UiSeams::ResetHooks();
    }

    // Gives the open window of page n or makes one. A new window belongs to the MDI area, and
    // PgFormList holds a plain pointer to it. PageNo is set before FormActivate, so the activation
    // already finds the right page number.
    THmPage* PageWindow(int n)
    {
        for (THmPage* p : V->PgFormList)
            if (p->PageNo == n)
                return p;
        auto* page = new THmPage(V->MdiArea);
        page->PageNo = n;
        V->PgFormList.append(page);
        page->FormActivate(page);
        page->show();
        return page;
    }

    QTemporaryDir Dir;
    std::unique_ptr<TVhm> V;
    QStringList Boxes;
};

}

TEST_F(DemoDialogs, EveryObjectShowsItsAddressAndKeepsItsRecord)
{
    int opened = 0;
    QStringList raw;
    for (int n = 0; n < int(V->PgDataList.size()); ++n) {
        THmPage* page = PageWindow(n);
        page->FormActivate(page);
        if (!page->ObjList)
            continue;
        // Plain pointers are collected first, so the loop over the objects does not depend on
        // iterators into ObjList while dialogs run.
        std::vector<TKivObj*> objs;
        for (const auto& o : *page->ObjList)
            objs.push_back(o.get());
        for (TKivObj* o : objs) {
            SCOPED_TRACE(testing::Message() << "page " << n << ", type " << int(o->ObjType) << " at " << o->Left
                                            << "," << o->Top);
            // Only the first device reference is checked; an object without one is skipped and
            // does not count as opened.
            const TObjRefs::TRef ref = TObjRefs::Of(*o)[0];
            if (!ref.Exists())
                continue;
            const QByteArray before = Record(*o);
            // Selection and current object are set by hand, in place of the click that would
            // choose the object.
            page->SelList = {o};
            page->CurObj = o;
            Boxes.clear();
            QString shown;
            bool pressed = false;
            // Runs in place of the dialog's own event loop. The address is read before OK is
            // clicked, so it is the stored one as first shown; a dialog without a known OK button
            // leaves pressed false and fails below.
            UiSeams::SetExecHook([&](QDialog& d) {
                d.show();
                shown = AddrShown(d);
                if (QPushButton* ok = OkButton(d)) {
                    ok->click();
                    pressed = true;
                }
                return d.result();
            });
            page->OpenObjDlg(o);
            ++opened;
            EXPECT_TRUE(pressed);
            EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
            // An address of -1 may show an empty edit; any other value must show some text.
            if (*ref.Addr != -1) {
                EXPECT_FALSE(shown.isEmpty());
            }
            if (shown.startsWith(u'$'))
                raw << shown;
            // Checked before the record is taken again: had the dialog put another object in place
            // of this one, o could no longer be read.
            ASSERT_EQ(page->CurObj, o);
            EXPECT_EQ(Record(*o).toHex(' ').toStdString(), before.toHex(' ').toStdString());
        }
    }
    // Keeps the test from passing on a demo in which hardly any dialog was opened.
    EXPECT_GE(opened, 4);
    // The display at (70,2) and the clocks read addresses the driver has no name for.
    EXPECT_TRUE(raw.contains(QStringLiteral("$200"))) << raw.join(u' ').toStdString();
    EXPECT_TRUE(raw.contains(QStringLiteral("$120"))) << raw.join(u' ').toStdString();
}

// A dialog starts with its object's tool hint as its caption, the hint the tool has now
// (another language gives the tool another hint).
TEST_F(DemoDialogs, CaptionIsTheToolHintOfNow)
{
    THmPage* page = PageWindow(0);
    page->FormActivate(page);
    ASSERT_TRUE(page->ObjList);
    TKivObj* obj = nullptr;
    const char* toolName = nullptr;
    // Takes the first object whose dialog row names a caption tool and has no PictureRead set;
    // Caption holds the object name of the QAction, which is looked up below.
    for (const auto& o : *page->ObjList)
        if (const TObjDlgRow* row = TObjDlgMakers::Row(o->ObjType); row && row->Caption && !row->PictureRead) {
            obj = o.get();
            toolName = row->Caption;
            break;
        }
    ASSERT_TRUE(obj);
    auto* tool = V->findChild<QAction*>(QLatin1String(toolName));
    ASSERT_TRUE(tool);
    QString caption;
    // The title is read at the moment of execution and the dialog is rejected without being shown,
    // so the object stays as it is for the next round.
    UiSeams::SetExecHook([&](QDialog& d) {
        caption = d.windowTitle();
        return int(QDialog::Rejected);
    });
    // The first round uses the present hint, the next two replace it. A caption remembered from
    // the first opening would fail in the second round.
    for (const QString& hint : {tool->toolTip(), QStringLiteral("Another hint"), QStringLiteral("A third hint")}) {
        tool->setToolTip(hint);
        page->SelList = {obj};
        page->OpenObjDlg(obj);
        EXPECT_EQ(caption.toStdString(), hint.toStdString());
    }
}

TEST_F(DemoDialogs, SystemParameterShowsItsRegisterAndKeepsIt)
{
    // A copy, not a reference, so the comparison at the end sees what OK did to the project's
    // record. Its address 0x50 must appear as "$50", in hexadecimal.
    const auto para = V->Prj.ParaData;
    ASSERT_EQ(para.Addr, 0x50);
    QString shown;
    UiSeams::SetExecHook([&](QDialog& d) {
        d.show();
        shown = AddrShown(d);
        if (QPushButton* ok = OkButton(d))
            ok->click();
        return d.result();
    });
    TSetDlgMakers::Exec(TSetDlg::ParaSet, V.get(), {});
    EXPECT_EQ(shown, "$50");
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    EXPECT_EQ(V->Prj.ParaData, para);
}

// The demo's bit lamp stored as a bit of its word (X20 bit 3, shown X23): OK without an edit,
// Save, and the project opened again hold it as it was stored.
TEST_F(DemoDialogs, ReadAsStoredABitAtItsWordThroughOkSaveAndOpen)
{
    TKivObj* lamp = nullptr;
    THmPage* page = nullptr;
    // The loop stops as soon as a lamp is found, which leaves page at the window that holds it.
    for (int n = 0; n < int(V->PgDataList.size()) && !lamp; ++n) {
        page = PageWindow(n);
        page->FormActivate(page);
        if (page->ObjList)
            for (const auto& o : *page->ObjList)
                if (o->ObjType == 3 && !lamp)
                    lamp = o.get();
    }
    ASSERT_TRUE(lamp);
    // The reference points into the lamp, so these writes change the object itself. X numbers are
    // octal: word address 16 is X20, and bit 3 makes 16 + 3 = 19, shown as X23. OK must not fold
    // the bit into the address and store 19 with bit 0.
    const TObjRefs::TRef ref = TObjRefs::Of(*lamp)[0];
    *ref.Addr = 16;
    *ref.Bit = 3;
    *ref.Name = 1;
    *ref.Mem = 0;
    page->FixLoadedObj(*lamp);
    // Opening the project again builds new objects, so the lamp is found afterwards by type and
    // position, not by pointer.
    const QPoint at(lamp->Left, lamp->Top);
    page->SelList = {lamp};
    page->CurObj = lamp;
    QString shown;
    UiSeams::SetExecHook([&](QDialog& d) {
        d.show();
        shown = AddrShown(d);
        if (QPushButton* ok = OkButton(d))
            ok->click();
        return d.result();
    });
    page->OpenObjDlg(lamp);
    EXPECT_EQ(shown, "X23");
    EXPECT_EQ(*ref.Addr, 16);
    EXPECT_EQ(*ref.Bit, 3);

    // Set by hand because an OK without an edit need not mark the project as changed; the flag
    // being clear afterwards shows that the save went through.
    V->Modified = true;
    V->TbSaveClick(nullptr);
    EXPECT_FALSE(V->Modified) << Boxes.join(u'\n').toStdString();
    ASSERT_TRUE(V->LoadPrjFile()) << Boxes.join(u'\n').toStdString();
    bool found = false;
    for (int n = 0; n < int(V->PgDataList.size()) && !found; ++n) {
        THmPage* p = PageWindow(n);
        p->FormActivate(p);
        if (p->ObjList)
            for (const auto& o : *p->ObjList)
                if (o->ObjType == 3 && QPoint(o->Left, o->Top) == at) {
                    const TObjRefs::TRef r = TObjRefs::Of(*o)[0];
                    EXPECT_EQ(*r.Addr, 16);
                    EXPECT_EQ(*r.Bit, 3);
                    found = true;
                }
    }
    // Without this, a lamp lost on the way through the file would skip the checks above unnoticed.
    EXPECT_TRUE(found);
}
