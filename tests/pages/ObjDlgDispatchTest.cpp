// The double click on an object: which dialog opens, how it is captioned and prepared,
// what runs after it, and what is refreshed, with fake dialogs from the maker registry.
#include "KivObj/TKivGetOPVal.h"
#include "KivObj/TKivGetVal.h"
#include "pages/TInspectorSeam.h"
#include "pages/TObjDlgMakers.h"
#include "quickkey/QKFlags.h"
#include "support/pages/PageFixture.h"
#include "support/pages/TFakePageHost.h"

#include <QVariant>

namespace {

// A copy of what the exec hook sees while a dialog runs. The two QK flags are globals, so their
// values are taken at that moment and later changes to them do not show here.
struct TDlgShown {
    QString Dlg, Caption;
    int FromTool = -1, FromDlg = -1;
    int ObjTypeField = 0;
};

struct TDispatchRow {
    TKivObjType Type;
    const char* Dlg;       // "" none
    const char* Caption;   // what the dialog shows
    bool Picker;
    const char* After;     // the host call after the dialog, "" none
    // Also switches SpoilPicture on for the row, so the maker blackens the picture and only a
    // redraw after the dialog can bring it back.
    bool RePaint;          // the object is redrawn after the dialog
};

class ObjDlgDispatch : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // Covers the makers from TxtEdit to ValStGet by number, so a dialog outside that range
        // gets no fake. The loop number d is captured by value because the maker runs long after
        // the loop has ended.
        for (int d = int(TObjDlg::TxtEdit); d <= int(TObjDlg::ValStGet); ++d)
            TObjDlgMakers::Set(TObjDlg(d), [this, d](THmPage& owner, TKivObj& obj) {
                auto dlg = std::make_unique<QDialog>(&owner);
                dlg->setObjectName(QString::fromLatin1(TObjDlgMakers::Name(TObjDlg(d))));
                // Stays visible when the page sets no caption of its own, which is how the row of
                // type 10 is told from the others.
                dlg->setWindowTitle(QStringLiteral("Own caption"));
                // A dialog that leaves the picture spoilt: the page must redraw it after.
                if (SpoilPicture)
                    obj.ObjBmp.Fill(true);
                return dlg;
            });
        // Takes the place of the modal loop and answers Rejected, so every step expected after a
        // dialog has to happen on a cancelled one too. An ObjType property that was never set
        // reads as 0.
        UiSeams::SetExecHook([this](QDialog& d) {
            Shown.push_back({d.objectName(), d.windowTitle(), QKFromToolBtn, QKFromObjDlg,
                             d.property("ObjType").toInt()});
            return int(QDialog::Rejected);
        });
        InspectorSeam::SetHook([this](InspectorSeam::TStep step, THmPage&, TKivObj* obj) {
            Inspector.push_back({step, obj});
        });
        Page = OpenPage(AddPage({}));
        // The fake is built over the host current at this point, and the page gets a plain pointer
        // to it. The fixture keeps it alive until after TearDown.
        Host = std::make_unique<TFakePageHost>(*TPageHost::Current());
        Page->SetHost(Host.get());
        Page->FormActivate(Page);
        // What the activation refreshed (status bar, inspector) is not under test here.
        Host->Status.clear();
        Host->Calls.clear();
        Inspector.clear();
    }
    void TearDown() override
    {
        // The makers and the inspector hook capture this fixture, so they must go before it is
        // destroyed.
        TObjDlgMakers::Clear();
        InspectorSeam::SetHook({});
        PageTest::TearDown();
    }

    // A refused object is reported here and comes back as null; the caller decides whether to go
    // on.
    TKivObj* Add(TKivObjType t)
    {
        TKivObj* o = Page->AddObj(t, 40, 40);
        EXPECT_TRUE(o) << t;
        return o;
    }

    std::unique_ptr<TFakePageHost> Host;
    THmPage* Page = nullptr;
    std::vector<TDlgShown> Shown;
    std::vector<std::pair<InspectorSeam::TStep, TKivObj*>> Inspector;
    bool SpoilPicture = false;
};

// Alpha is ignored in the comparison. An image without pixels counts as black, so a missing
// picture also fails the redraw check.
bool AllBlackImage(const QImage& img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (QColor(img.pixel(x, y)) != QColor(Qt::black))
                return false;
    return true;
}
}

TEST_F(ObjDlgDispatch, EachTypeOpensItsDialogPreparedAsItsRowSays)
{
    const TDispatchRow rows[] = {
        {1, "TxtEdit", "Hint of TbStTxt", false, "", false},
        {22, "ValStaSet", "Hint of TbVal", true, "", false},
        {3, "DevStaSet", "Hint of TbBit", true, "ObjToolSet", false},
        {4, "VrgSet", "Hint of TbValRange", false, "", false},
        {5, "", "", false, "TbBmpReadClick", false},
        {6, "BmpSet", "Hint of TbActBmp", false, "", false},
        {7, "ScaleSet", "Hint of TbScale", false, "", false},
        {8, "ProgBarSet", "Hint of TbProgBar", false, "", false},
        {9, "MeterSet", "Hint of TbCirMeter", false, "", false},
        {10, "MeterSet", "Own caption", false, "", false},  // no tool button for the square meter
        {11, "", "", false, "", false},
        {12, "MsgSet", "Hint of TbMsg", false, "", false},
        {13, "BtnSet", "Hint of TbBtn", true, "", true},
        {14, "CurveSet", "Hint of TbCurves", false, "", false},
        {15, "CurveSet", "Hint of TbXyCurve", false, "", false},
        {16, "RtcSet", "Hint of TbRtc", false, "", false},
        {18, "BmpSet", "Hint of TbLighter", false, "", true},
        {19, "MetrolSet", "Hint of TbMetrol", false, "", false},
        {23, "ValStGet", "Hint of TbInputVal", false, "", false},
        {24, "", "", false, "", false},
    };
    // Objects of earlier rows stay on the page, all placed at the same point, so each row starts
    // by emptying the records.
    for (const TDispatchRow& r : rows) {
        SCOPED_TRACE(r.Type);
        TKivObj* o = Add(r.Type);
        if (!o)
            continue;
        Shown.clear();
        Host->Calls.clear();
        Host->Status.clear();
        Inspector.clear();
        // 7 is neither of the values a picker type sets. Type 22 must show 0 and 1 in its dialog,
        // while type 1 must leave both flags at 7.
        QKFromToolBtn = 7;
        QKFromObjDlg = 7;
        SpoilPicture = r.RePaint;
        // Counted after the object is added, so the check at the end sees only what opening the
        // dialog does to the undo list.
        const size_t undo = Page->UndoList.size();

        Page->OpenObjDlg(o);

        if (*r.Dlg) {
            ASSERT_EQ(Shown.size(), 1u);
            EXPECT_EQ(Shown[0].Dlg, QString::fromLatin1(r.Dlg));
            EXPECT_EQ(Shown[0].Caption, QString::fromLatin1(r.Caption));
            EXPECT_EQ(Shown[0].FromTool, r.Picker ? 0 : 7);
            EXPECT_EQ(Shown[0].FromDlg, r.Picker ? 1 : 7);
            EXPECT_EQ(Shown[0].ObjTypeField, r.Type == 16 ? 16 : 0);
        } else {
            EXPECT_TRUE(Shown.empty());
        }
        // The whole list is compared, so an extra host call fails the row as well as a missing
        // one.
        EXPECT_EQ(Host->Calls, *r.After ? QStringList{QString::fromLatin1(r.After)} : QStringList{});
        if (r.RePaint) {
            EXPECT_FALSE(AllBlackImage(o->ObjBmp.Image()));
        }
        EXPECT_EQ(Page->CurObj, o);
        EXPECT_EQ(Host->Status[1], Page->ObjStatusText(*o));
        EXPECT_FALSE(o->OutlineOn);
        // Must stop the test on a wrong count, since the next line reads the second entry.
        ASSERT_EQ(Inspector.size(), 2u);
        EXPECT_EQ(Inspector[1].first, InspectorSeam::Reload);
        EXPECT_EQ(Page->UndoList.size(), undo);
    }
}

TEST_F(ObjDlgDispatch, ATypeWithoutAMakerDoesEveryStepButTheDialog)
{
    TObjDlgMakers::Clear();
    TKivObj* lamp = Add(3);
    Page->OpenObjDlg(lamp);
    EXPECT_TRUE(Shown.empty());
    // For type 3 this call follows the dialog, and it comes even when no dialog was made.
    EXPECT_EQ(Host->Calls, QStringList{QStringLiteral("ObjToolSet")});
    EXPECT_EQ(Host->Status[1], Page->ObjStatusText(*lamp));
    EXPECT_EQ(Inspector.size(), 2u);
}

TEST_F(ObjDlgDispatch, AShapeUpdatesTheStatusAndLeavesTheInspectorAlone)
{
    // The drag corners and the shape kind are set before the object is added; kind 2 is the one
    // the rectangle tool sets.
    Page->DragX1 = 40;
    Page->DragY1 = 40;
    Page->DragX2 = 80;
    Page->DragY2 = 60;
    Page->GeomKind = 2;
    TKivObj* shape = Add(17);
    Page->OpenObjDlg(shape);
    EXPECT_TRUE(Shown.empty());
    EXPECT_EQ(Page->CurObj, shape);
    EXPECT_EQ(Host->Status[1], Page->ObjStatusText(*shape));
    EXPECT_TRUE(Inspector.empty());
}

TEST_F(ObjDlgDispatch, NothingHappensWithTwoSelectedOrWhileATransferRuns)
{
    TKivObj* a = Add(1);
    TKivObj* b = Add(3);
    // With two selected the call must end before the status bar or the current object is touched.
    Page->SelList = {a, b};
    Page->OpenObjDlg(a);
    EXPECT_TRUE(Shown.empty());
    EXPECT_TRUE(Host->Status.empty());
    EXPECT_NE(Page->CurObj, a);

    // The selection is emptied so that the running transfer alone can stop the second call.
    Page->SelList.clear();
    Host->Transfer = true;
    Page->OpenObjDlg(a);
    EXPECT_TRUE(Shown.empty());
    EXPECT_FALSE(Page->PopAutoPopup);
    Host->Transfer = false;
    Page->OpenObjDlg(a);
    EXPECT_TRUE(Page->PopAutoPopup);
    // One dialog in total: the two refused calls are not made up for later.
    EXPECT_EQ(Shown.size(), 1u);
}

TEST_F(ObjDlgDispatch, AnOlderNumericInputBecomesAFullNumericInputBeforeItsDialog)
{
    TKivObj* made = Add(20);
    ASSERT_TRUE(made);
    auto* old = dynamic_cast<TKivGetVal*>(made);
    ASSERT_TRUE(old) << "the factory makes the older form for type 20";
    old->WrAddr = 0x234;
    old->MaxVal = 999;
    old->MinVal = 5;
    // Copied before the call, because opening the dialog puts another object in the place of this
    // one; the old pointer is not used after it.
    const QRect place(old->Left, old->Top, old->Width, old->Height);
    // Selected on purpose: the selection holds plain pointers, so the replacement has to be
    // entered there as well as in the object list.
    Page->SelList = {old};

    Page->OpenObjDlg(old);

    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Dlg, QStringLiteral("ValStGet"));
    auto* input = dynamic_cast<TKivGetOPVal*>(Page->CurObj);
    ASSERT_TRUE(input);
    EXPECT_EQ(input->ObjType, 23);
    EXPECT_EQ(input->WrAddr, 0x234);
    EXPECT_EQ(input->MaxVal, 999u);
    EXPECT_EQ(input->MinVal, 5u);
    EXPECT_EQ(QRect(input->Left, input->Top, input->Width, input->Height), place);
    EXPECT_EQ(Page->ObjList->back().get(), input);
    EXPECT_EQ(Page->SelList, std::vector<TKivObj*>{input});
}
