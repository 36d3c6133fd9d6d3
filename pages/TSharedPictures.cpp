#include "pages/TSharedPictures.h"

#include "KivObj/ObjAs.h"
#include "KivObj/TCirMeter.h"
#include "KivObj/TGeom.h"
#include "devices/TByteWriter.h"
#include "pages/TPageEnv.h"

#include <bit>

bool TSharedPictures::Shares(const TKivObj& o)
{
    switch (o.ObjType) {
    case 1: case 2: case 7: case 8: case 9: case 20: case 22: case 23:
        return true;
    case 17: {
        const auto* g = ObjAs<const TGeom>(&o);
        return g && g->GeomType != 11;
    }
    default:
        return false;
    }
}

void TSharedPictures::Use(const TPageEnv& env)
{
    TByteWriter key;
    key.S32BE(env.PrjVersion);
    key.S32BE(env.PanelModel);
    key.S32BE(env.PlcType);
    key.U8(env.DefPlcPort);
    key.U8(env.DefPlcStation);
    key.U8(env.PagesCurrent ? 1 : 0);
    key.S32BE(env.GridW());
    key.S32BE(env.GridH());
    QByteArray envKey = key.Data() + env.MainFont.toString().toUtf8();
    envKey += '\0';
    if (envKey != FEnvKey) {
        FPics.clear();
        FEnvKey = envKey;
    }
}

void TSharedPictures::Paint(TKivObj& o, QByteArrayView tail)
{
    const TKivObjType t = o.ObjType;
    if (!Shares(o) || tail.isEmpty() || o.ObjBmp.Empty()) {
        o.BmpRePaint();
        return;
    }
    if (FPics.size() > 4096)
        FPics.clear();
    TByteWriter head;
    head.S16BE(t);
    head.U32BE(std::bit_cast<quint32>(o.ObjSize));
    head.S32BE(o.DotWidth);
    head.S32BE(o.DotHeight);
    head.S32BE(o.Width);
    head.S32BE(o.Height);
    head.S32BE(o.ObjBmp.Width());
    head.S32BE(o.ObjBmp.Height());
    QByteArray key = FEnvKey;
    key += head.Data();
    key.append(tail);
    auto* meter = t == 9 ? ObjAs<TCirMeter>(&o) : nullptr;
    if (const auto it = FPics.constFind(key); it != FPics.cend()) {
        // What the type's paint does besides drawing, around its picture.
        if (t != 1 && t != 8 && t != 17)
            o.FontSet(o.fontsize);
        o.ObjBmp = it->Bmp;
        if (meter)
            meter->Radius = it->Radius;
        if (t == 20 || t == 23)
            o.RecordSelRgn();
        if (t != 1 && t != 7)
            o.Invalidate();
        return;
    }
    o.BmpRePaint();
    FPics.insert(key, {o.ObjBmp, meter ? meter->Radius : 0});
}
