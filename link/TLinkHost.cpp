/*
 * Copies a device model's region bounds into a plain map by value. A session holding such a map
 * keeps its addresses when the model changes, so it has to fetch a new one afterwards.
 */
#include "link/TLinkHost.h"

#include "devices/TDeviceInfo.h"

TMemMap TMemMap::From(const TDeviceInfo& dev)
{
    TMemMap m;
    m.ParaAddr = dev.ParaAddr;
    m.ParaEnd = dev.ParaEnd;
    m.ObjPageAddr = dev.ObjPageAddr;
    m.ObjPageEnd = dev.ObjPageEnd;
    m.CommCodeAddr = dev.CommCodeAddr;
    m.CommCodeAddrEnd = dev.CommCodeAddrEnd;
    m.ObjDataAddr = dev.ObjDataAddr;
    m.ObjDataAddrEnd = dev.ObjDataAddrEnd;
    m.RcpAddr = dev.RcpAddr;
    m.RcpEnd = dev.RcpEnd;
    m.RcpInfoAddr = dev.RcpInfoAddr;
    m.RcpInfoEnd = dev.RcpInfoEnd;
    m.StartCanvas = dev.StartCanvas;
    m.EndCanvas = dev.EndCanvas;
    m.MainMenuAddr = dev.MainMenuAddr;
    m.MainMenuEnd = dev.MainMenuEnd;
    return m;
}
