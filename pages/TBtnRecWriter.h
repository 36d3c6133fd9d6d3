#pragma once
#include <QByteArray>
#include <QImage>

class TKivObj;
class TPageData;

// Record writer of the button (type 13). The recipe kind stores its byte only for the
// panel models of the open project that read it.
class TBtnRecWriter final {
public:
    TBtnRecWriter() = delete;

    static int WriteBtn(const TPageData& owner, TKivObj& obj, QByteArray& rec, QImage& pic);
    static int WriteBtn(TKivObj& obj, QByteArray& rec, int panelModel);
    // pic: a picture kept by the caller to draw the state texts in (TMonoBmp::Scratch).
    static int WriteBtn(TKivObj& obj, QByteArray& rec, int panelModel, QImage& pic);
};
