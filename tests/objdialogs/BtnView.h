#pragma once
// The button dialog's view tests: a button object of 40 x 20 that writes nowhere.
#include "KivObj/TKivBtn.h"

#include "ViewFixture.h"

struct BtnView : ViewFixture {
    TKivBtn Obj;
    void SetUp() override
    {
        ViewFixture::SetUp();
        Obj.SetWidth(40);
        Obj.SetHeight(20);
        Obj.WrAddr = -1;
    }
};
