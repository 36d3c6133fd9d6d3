/*
 * Answers what the page code asks about the panel model, reading Dev and falling back to fixed
 * values when it is null. Callers can therefore use the sizes without a null check of their own.
 */
#include "pages/TPageEnv.h"

#include "devices/TDeviceInfo.h"
#include "pages/TPageHost.h"
#include "project/TPrjData.h"
#include "quickkey/QKFlags.h"

#include <algorithm>

bool TPageEnv::BitDevAllowed() const
{
    return PlcType != 4 && PlcType != 6 && PlcType != 41 && PlcType != 42;
}

quint8 TPageEnv::MemDefault() const
{
    return Dev && Dev->AddrMode != 0 ? 1 : 0;
}

int TPageEnv::PanelWidth() const
{
    return Dev ? std::max(Dev->Width, 1) : 128;
}

int TPageEnv::PanelHeight() const
{
    return Dev ? std::max(Dev->Height, 1) : 64;
}

int TPageEnv::GridW() const
{
    return Dev ? std::max(Dev->GridWidth, 1) : 1;
}

int TPageEnv::GridH() const
{
    return Dev ? std::max(Dev->GridHeight, 1) : 1;
}

int TPageEnv::DefaultZoom() const
{
    return Dev ? std::max(int(Dev->Default_PageSize), 1) : 1;
}

int TPageEnv::ObjNumber() const
{
    return Dev ? Dev->ObjNumber : 96;
}

qint64 TPageEnv::ImageCapacity() const
{
    // An address range that is empty or reversed gets the fallback too, so the result is always
    // positive.
    if (!Dev || Dev->ObjDataAddrEnd <= Dev->ObjDataAddr)
        return 0x30000;
    return qint64(Dev->ObjDataAddrEnd) - qint64(Dev->ObjDataAddr);
}

int TPageEnv::FunKeyCount(int panelModel)
{
    return TPrjData::FunKeyCount(panelModel);
}

TPageEnv TPageEnv::FromProject()
{
    if (const TPageHost* host = TPageHost::Current())
        return host->Env();
    // Without a host, only Dev and the QuickKey fields are filled; the rest keep the struct's
    // defaults, such as PrjVersion 150.
    TPageEnv env;
    env.Dev = DevInfo.get();
    env.TakeQuickKey();
    return env;
}

void TPageEnv::TakeQuickKey()
{
    // Reads the link without clearing it, so a later call takes it again.
    QuickKey = QKNewLink != 0;
    QuickKeyProduct = QuickKey ? QKNewLinkProd : QString();
    QuickKeyParam = QuickKey ? QKNewLinkParam : QString();
}
