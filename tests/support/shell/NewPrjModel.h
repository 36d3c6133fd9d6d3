#pragma once
// The new-project model dialog answered as a user takes its proposal: a KIV-31S with the
// generic PLC and one empty page, under the name proposed.
#include "pages/PgDataStr.h"
#include "shell/TVhm.h"

#include <memory>

inline bool NewPrjModel(TVhm* v)
{
    v->PlcType = 3;
    v->PanelModel = 0;
    v->LoadDevInfo();
    v->PgDataList.push_back(std::make_unique<PgDataStr>());
    v->CreatePageForm(0);
    v->setWindowTitle(v->PrjName + QStringLiteral(" - ") + v->AppTitle);
    return true;
}
