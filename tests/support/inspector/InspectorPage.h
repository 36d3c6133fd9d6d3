#pragma once
// A main window with one open, active page: what the inspector works on in window tests.
#include "support/pages/PageFixture.h"

class InspectorPageTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        Main().resize(900, 700);
        PageNo = AddPage({});
        Page = OpenPage(PageNo);
        Page->FormActivate(Page);
    }

    // Adds an object of type t at (x, y) and makes it the page's one selected object.
    TKivObj* Select(TKivObjType t, int x, int y)
    {
        TKivObj* o = Page->AddObj(t, x, y);
        EXPECT_TRUE(o);
        Page->SelList = {o};
        Page->CurObj = o;
        return o;
    }

    int PageNo = 0;
    THmPage* Page = nullptr;
};
