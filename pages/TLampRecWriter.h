#pragma once
#include <QByteArray>
#include "KivObj/TPanelImage.h"

class TKivObj;
class TPageData;

// Record writers of the lamps and pictures: device lamp (3), value-range lamp (4), static
// picture (5), animated picture (6), lamp with texts (18) and units of measure (19).
class TLampRecWriter final {
public:
    TLampRecWriter() = delete;

    static int WriteDevBmp(const TPageData& owner, TKivObj& obj, QByteArray& rec, TRunPacks& packs);
    static int WriteVrgBmp(const TPageData& owner, TKivObj& obj, QByteArray& rec, TRunPacks& packs);
    static int WriteStBmp(const TPageData& owner, TKivObj& obj, QByteArray& rec, TRunPacks& packs);
    static int WriteActBmp(const TPageData& owner, TKivObj& obj, QByteArray& rec, TRunPacks& packs);
    static int WriteLight(const TPageData& owner, TKivObj& obj, QByteArray& rec, TRunPacks& packs);
    static int WriteMetrol(const TPageData& owner, TKivObj& obj, QByteArray& rec, TRunPacks& packs);
};
