#include "pages/TSharedPictures.h"

#include "KivObj/ObjAs.h"
#include "KivObj/TActBmp.h"
#include "KivObj/TCirMeter.h"
#include "KivObj/TGeom.h"
#include "KivObj/TKivBtnBase.h"
#include "KivObj/TLight.h"
#include "KivObj/TMsgTxt.h"
#include "KivObj/TRtc.h"
#include "devices/TByteWriter.h"
#include "pages/TPageEnv.h"
#include "platform/CodePage.h"
#include "platform/FontDb.h"

#include <QtEndian>
#include <bit>
#include <cstring>
#include <utility>

bool TSharedPictures::Shares(const TKivObj& o)
{
    switch (o.ObjType) {
    case 1: case 2: case 7: case 8: case 9: case 20: case 22: case 23:
        return true;
    case 17: {
        const auto* g = ObjAs<const TGeom>(&o);
        return g && g->GeomType != 11;
    }
    case 6:
        return ObjAs<const TActBmp>(&o) && !o.PaintHeld;
    case 12:
        return ObjAs<const TMsgTxt>(&o) != nullptr;
    case 16:
        return ObjAs<const TRtc>(&o) != nullptr;
    case 18:
        // A lamp held from painting keeps the picture it has.
        return ObjAs<const TLight>(&o) && !o.PaintHeld;
    default:
        return ObjAs<const TKivBtnBase>(&o) != nullptr;
    }
}

TSharedPictures& TSharedPictures::OfRuns()
{
    thread_local TSharedPictures runs;
    return runs;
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
    const quint64 fonts = FontDb::Generation();
    key.U32BE(quint32(fonts >> 32));
    key.U32BE(quint32(fonts));
    const QFont app;
    const QString codePage = CodePage::LegacyName();
    // Every page of a run comes with the fonts of the last: their data unchanged, the key is
    // too, without writing the fonts out.
    if (key.Data() == FEnvHead && env.MainFont.isCopyOf(FMainFont) && app.isCopyOf(FAppFont) && codePage == FCodePage)
        return;
    FEnvHead = key.Data();
    FMainFont = env.MainFont;
    FAppFont = app;
    FCodePage = codePage;
    QByteArray envKey = key.Data() + env.MainFont.toString().toUtf8();
    envKey += '\0';
    envKey += app.toString().toUtf8();  // the panel fonts take what they do not set from it
    envKey += '\0';
    envKey += codePage.toUtf8();
    envKey += '\0';
    if (envKey != FEnvKey) {
        Clear();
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
    if (FPics.size() > 4096 || FBytes > MaxBytes)
        Clear();
    // The project's part of the key is left out: Use empties the store when it changes.
    // The key is built in one buffer kept between calls, which a miss shares with the
    // store (the next key then takes a new one).
    FKey.resize(HeadSize + tail.size());
    char* d = FKey.data();
    const auto put32 = [&d](quint32 v) {
        qToBigEndian(v, d);
        d += 4;
    };
    qToBigEndian(quint16(t), d);
    d += 2;
    put32(std::bit_cast<quint32>(o.ObjSize));
    for (const int v : {o.DotWidth, o.DotHeight, o.Width, o.Height, o.ObjBmp.Width(), o.ObjBmp.Height()})
        put32(quint32(v));
    std::memcpy(d, tail.data(), size_t(tail.size()));
    auto* meter = t == 9 ? ObjAs<TCirMeter>(&o) : nullptr;
    const auto* button = ObjAs<const TKivBtnBase>(&o);
    if (const auto it = FPics.constFind(FKey); it != FPics.cend()) {
        // What the type's paint does besides drawing, around its picture.
        if (t != 1 && t != 8 && t != 17 && t != 6 && t != 12 && t != 18 && (!button || button->Surface != 4))
            o.FontSet(o.fontsize);
        o.ObjBmp = it->Bmp;
        if (meter)
            meter->Radius = it->Radius;
        if (auto* clock = t == 16 ? ObjAs<TRtc>(&o) : nullptr)
            clock->NamePicture();
        if (auto* pictures = t == 6 ? ObjAs<TActBmp>(&o) : nullptr)
            pictures->FitPicture();
        if (t == 20 || t == 23 || t == 18 || t == 6 || button)
            o.RecordSelRgn();
        if (t != 1 && t != 7)
            o.Invalidate();
        return;
    }
    o.BmpRePaint();
    FBytes += FKey.size() + std::as_const(o.ObjBmp).Image().sizeInBytes();
    FPics.insert(FKey, {o.ObjBmp, meter ? meter->Radius : 0});
}
