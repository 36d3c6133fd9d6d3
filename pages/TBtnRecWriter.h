#pragma once
#include <QByteArray>
#include "KivObj/TPanelImage.h"

class TKivObj;
class TPageData;

// Record writer of the button (type 13). The recipe kind stores its byte only for the
// panel models of the open project that read it.
class TBtnRecWriter final {
public:
    TBtnRecWriter() = delete;

    static int WriteBtn(const TPageData& owner, TKivObj& obj, QByteArray& rec, TRunPacks& packs);
    static int WriteBtn(TKivObj& obj, QByteArray& rec, int panelModel);
    // texts: the text pictures of the caller's run (TRunPacks).
    static int WriteBtn(TKivObj& obj, QByteArray& rec, int panelModel, TRunPacks& packs);
};
