#pragma once
// A main window with one open, active page: what the inspector works on in window tests.
#include "support/pages/PageFixture.h"

#include <functional>

// An object of one type with the fields a stored record can give it, for tables of cases.
struct TObjCase {
    const char* Name;
    TKivObjType Type;
    std::function<void(TKivObj&)> Set;  // nothing: the object as the tool makes it
};

// A setter for objects of class T; other objects are left alone.
template <class T>
std::function<void(TKivObj&)> As(std::function<void(T&)> f)
{
    return [f](TKivObj& o) {
        if (auto* t = dynamic_cast<T*>(&o))
            f(*t);
    };
}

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
