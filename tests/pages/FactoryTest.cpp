#include "support/pages/PageFixture.h"

#include "KivObj/KivObj.h"
#include "KivObj/TStTxt.h"
#include "pages/TObjFactory.h"

#include <QToolBar>

namespace {
using namespace PageBlocks;
}

TEST_F(PageTest, NewObjectsArePlacedFromTheToolInsideThePage)
{
    THmPage* page = OpenPage(AddPage({}));
    page->FormActivate(page);
    Main().Modified = false;
    Main().Compiled = true;

    // The page is 512 x 256 page pixels (128 x 64 at zoom 2 with dots of 2).
    TKivObj* right = page->AddObj(16, 500, 250);
    ASSERT_TRUE(right);
    EXPECT_EQ(page->CurObj, right);
    EXPECT_EQ(right->Width, right->ObjBmp.Width() * 2);
    EXPECT_EQ(right->Left, 512 - right->Width);
    EXPECT_EQ(right->Top, 256 - right->Height);
    EXPECT_TRUE(Main().Modified);
    EXPECT_FALSE(Main().Compiled);
    TKivObj* left = page->AddObj(16, 0, 5);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->Left, 0);
    EXPECT_EQ(left->Top, 5);
    EXPECT_EQ(page->ObjCount(), 2);

    // A shape takes the drag rectangle.
    page->GeomKind = 2;
    page->DragX1 = 8;
    page->DragY1 = 8;
    page->DragX2 = 48;
    page->DragY2 = 28;
    TKivObj* rect = page->AddObj(17, 0, 0);
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->Left, 8);
    EXPECT_EQ(rect->Width, 40);

    // No object is made for the advanced lamp or unknown codes.
    EXPECT_EQ(page->AddObj(21, 10, 10), nullptr);
    EXPECT_EQ(page->AddObj(26, 10, 10), nullptr);
    EXPECT_EQ(page->ObjCount(), 3);
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(PageTest, NewObjectsTakeTheProjectsDefaults)
{
    Main().DefPlcPort = 1;
    Main().DefPlcStation = 3;
    DevInfo->AddrMode = 1;
    QFont pixelFont = Main().font();
    pixelFont.setPixelSize(12);
    Main().setFont(pixelFont);
    THmPage* page = OpenPage(AddPage({}));
    page->FormActivate(page);

    auto* clock = dynamic_cast<TRtc*>(page->AddObj(16, 0, 0));
    ASSERT_TRUE(clock);
    // The model has no clock of its own: the time comes from a controller word.
    EXPECT_EQ(clock->TimeMode & 0xF0, 0x10);
    EXPECT_EQ(clock->RdAddr, 0x100);
    EXPECT_EQ(clock->RdPort, 1);
    EXPECT_EQ(clock->RdStation, 3);
    EXPECT_EQ(clock->RdMemFlag, 1);
    EXPECT_EQ(clock->ObjVersion, 150);
    EXPECT_EQ(clock->DotWidth, 2);
    EXPECT_EQ(clock->ObjSize, 2.0f);
    EXPECT_FALSE(clock->InfoTxt.isEmpty());

    auto* text = dynamic_cast<TStTxt*>(page->AddObj(1, 0, 40));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->ObjFont.pointSize(), 10);
    EXPECT_TRUE(text->WideForm);
    TObjFactory::TOpts host;
    host.Host = true;
    auto hosted = TObjFactory::CreateObj(1, TPageEnv::FromProject(), host);
    EXPECT_EQ(hosted->ObjFont.pixelSize(), 12);
    // The host makes no parameter writes and no second buttons.
    EXPECT_EQ(TObjFactory::CreateObj(24, TPageEnv::FromProject(), host), nullptr);
    EXPECT_EQ(TObjFactory::CreateObj(25, TPageEnv::FromProject(), host), nullptr);
    EXPECT_EQ(TObjFactory::CreateObj(21, TPageEnv::FromProject(), host), nullptr);
}

TEST_F(PageTest, TheObjectLimitRefusesTheObjectPastIt)
{
    // Six counted settings: a macro line, the page-number device, the hide flag, an
    // alarm, a function key and a page-change condition.
    THmPage* page = OpenPage(AddPage(PageRecs()));
    page->FormActivate(page);
    ASSERT_EQ(page->ItemCount(), 6);
    const int limit = DevInfo->ObjNumber;
    ASSERT_EQ(limit, 96);
    for (int i = 0; i < limit - 7; ++i)
        ASSERT_TRUE(page->AddObj(5, (i % 16) * 32, (i / 16) * 32)) << i;
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_TRUE(Main().TbStTxt->isEnabled());

    // The object that reaches the limit stays; the message comes once and the tools go.
    ASSERT_TRUE(page->AddObj(5, 0, 0));
    EXPECT_EQ(page->ItemCount(), limit);
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_EQ(page->PasteForbidden, 1);
    EXPECT_FALSE(Main().TbStTxt->isEnabled());
    EXPECT_TRUE(Main().tbPointTo->isChecked() || !Main().tbPointTo->isEnabled());

    EXPECT_EQ(page->AddObj(5, 0, 0), nullptr);
    EXPECT_EQ(page->ObjCount(), limit - 6);
    EXPECT_EQ(Messages.size(), 2);

    // One object fewer re-arms the limit without a message.
    page->ObjList->pop_back();
    page->ObjNumberCheck(page);
    EXPECT_EQ(page->PasteForbidden, 0);
    EXPECT_TRUE(Main().TbStTxt->isEnabled());
    EXPECT_EQ(Messages.size(), 2);
    ASSERT_TRUE(page->AddObj(5, 0, 0));
    EXPECT_EQ(Messages.size(), 3);
}

namespace {
struct TLinkCase {
    const char* Product;
    const char* Param;
    bool Lamp;
    int BtnKind;
    int Link;
};
class QuickKeyLink : public ::testing::TestWithParam<TLinkCase> {};
}

TEST_P(QuickKeyLink, FollowsTheProductAndParameter)
{
    const TLinkCase& c = GetParam();
    TPageEnv env;
    env.QuickKey = true;
    env.QuickKeyProduct = QString::fromLatin1(c.Product);
    env.QuickKeyParam = QString::fromLatin1(c.Param);
    EXPECT_EQ(TObjFactory::QuickKeyLink(env, c.Lamp, c.BtnKind), c.Link) << c.Product << " " << c.Param;
    env.QuickKey = false;
    EXPECT_EQ(TObjFactory::QuickKeyLink(env, c.Lamp, c.BtnKind), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, QuickKeyLink, ::testing::Values(
    TLinkCase{"HQR", "0812", true, 0, 2},
    TLinkCase{"HQR", "0817", true, 0, 1},   // outside the HQR list
    TLinkCase{"HQP", "0818", false, 7, 2},
    TLinkCase{"HQS", "0815", false, 0, 2},
    TLinkCase{"HQS", "0819", false, 0, 1},  // a button of kind 0
    TLinkCase{"HQS", "0819", false, 7, 0},  // a value input button
    TLinkCase{"HQS", "0819", false, 4, 1},
    TLinkCase{"HQX", "0812", true, 0, 1})); // another product

TEST_F(PageTest, NewButtonsFollowTheControllersBitDevices)
{
    THmPage* page = OpenPage(AddPage({}));
    page->FormActivate(page);
    auto* bitBtn = dynamic_cast<TKivBtn*>(page->AddObj(13, 0, 0));
    ASSERT_TRUE(bitBtn);
    EXPECT_EQ(bitBtn->BtnKind, 0);
    EXPECT_EQ(bitBtn->TotalState, 2);
    EXPECT_EQ(bitBtn->WrAddr, 0x20);

    Main().PlcType = 4;  // a controller without bit devices
    auto* wordBtn = dynamic_cast<TKivBtn*>(page->AddObj(13, 0, 100));
    ASSERT_TRUE(wordBtn);
    EXPECT_EQ(wordBtn->BtnKind, 7);
    EXPECT_EQ(wordBtn->TotalState, 1);
    EXPECT_EQ(wordBtn->WrAddr, 0x100);
    EXPECT_EQ(wordBtn->IntNum, 5);
    EXPECT_EQ(wordBtn->DecNum, 0);
    EXPECT_EQ(wordBtn->Value1, 0xFFFF);
    EXPECT_EQ(wordBtn->Value2, 0);
    // Animated pictures watch a word there.
    auto* anim = dynamic_cast<TActBmp*>(page->AddObj(6, 100, 0));
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->RdAddr, 0x100);
    EXPECT_EQ(anim->ValKind, 0x10);
}

TEST_F(PageTest, PastedObjectsGiveUpTakenKeysAndUnknownDevices)
{
    THmPage* page = OpenPage(AddPage({}));
    page->FormActivate(page);
    page->Pasting = 1;
    auto first = page->CreateObj(13);
    auto second = page->CreateObj(23);
    static_cast<TKivBtnBase&>(*first).FunKey = 3;
    auto& input = static_cast<TKivGetValBase&>(*second);
    input.FunKey = 3;
    input.UserLevel = 255;
    input.WrAddr = -1;
    input.CallAddr = 0x7777777;
    input.CallMemFlag = 1;
    input.CallOn = 1;
    input.RdAddr = 0x7777777;
    input.RdOn = 1;
    page->FixLoadedObj(*first);
    page->FixLoadedObj(*second);
    EXPECT_EQ(static_cast<TKivBtnBase&>(*first).FunKey, 3);
    EXPECT_EQ(page->PgBtnKeyUsed[3], 1);
    EXPECT_EQ(input.FunKey, 255);
    EXPECT_EQ(input.UserLevel, 0);
    // No device for the write address, no such panel bit for the notify address; a
    // controller number the driver has no name for is kept, shown raw.
    EXPECT_EQ(input.WrAddr, 0x100);
    EXPECT_EQ(input.CallAddr, 0x20);
    EXPECT_EQ(input.RdAddr, 0x7777777);
    EXPECT_EQ(input.RdAddrTxt, "$7777777");
    EXPECT_FALSE(first->InfoTxt.isEmpty());

    // Outside a paste a key is simply taken, and an older project's ports are reset.
    page->Pasting = 0;
    Main().PrjVersion = 104;
    Main().DefPlcPort = 1;
    auto lamp = page->CreateObj(3);
    auto& l = static_cast<TKivDevBmp&>(*lamp);
    l.RdPort = 0;
    l.RdAddr = 0x7777777;
    page->FixLoadedObj(*lamp);
    EXPECT_EQ(l.RdPort, 1);
    EXPECT_EQ(l.RdAddr, 0x7777777);
}

TEST_F(PageTest, NumericObjectsAreNamedByTheirOperationChain)
{
    THmPage* page = OpenPage(AddPage({}));
    page->FormActivate(page);
    auto display = page->CreateObj(22);
    const QString plain = display->InfoTxt;
    dynamic_cast<TOpList&>(*display).OpCount = 1;
    Main().SetObjTypeName(display.get());
    EXPECT_NE(display->InfoTxt, plain);
    EXPECT_EQ(display->InfoTxt, Main().MsgList.Text(197));
}
