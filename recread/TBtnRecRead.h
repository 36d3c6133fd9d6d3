#pragma once
#include <QByteArrayView>

class TKivBtn;

// Reader of the button record (type 13). The state count comes first, then the head;
// the kind decides where the state entries start, and the recipe kind's byte is read only
// for the panel models that store it. A state entry that does not lie inside the record,
// or whose picture data is smaller than its stored picture, ends the states.
class TBtnRecRead final {
public:
    TBtnRecRead() = delete;

    static int ReadBtn(TKivBtn& o, QByteArrayView rec, int panelModel);
    // Where the state entries of a kind start (the kind data at 63 before them).
    static int StatesAt(int kind, int panelModel);
};
