// Pastes from projects of other controllers: the records' addresses converted on the way in,
// for objects and for a whole page.
#include "shell/TVhmPageHost.h"

#include "devices/TDeviceInfo.h"
#include "projsettings/TFrmPLCAddrMapLogic.h"
#include "shell/TVhm.h"

#include <QByteArray>

QString TVhmPageHost::PrjFile() const
{
    return FVhm.PrjName.isEmpty() ? QString() : FVhm.PrjFile();
}

TPageHost::TPasteConv TVhmPageHost::ConvertPasted(QByteArray& records, int fromPlcType)
{
    TPasteConv out;
    TPlcMapEnv env;
    env.PanelModel = FVhm.PanelModel;
    env.PlcType = fromPlcType;
    env.Dev = DevInfo.get();
    env.LoadTable = [this](int code) { return TVhm::MakeDevInfo(code, FVhm.PanelModel, FVhm.MemOption); };
    TFrmPLCAddrMapLogic map(std::move(env));
    map.KeepUnfit = true;
    if (!map.MapDrivers(fromPlcType, FVhm.PlcType))
        return out;
    // Record by record, to tell which objects changed; a record not whole ends the walk as
    // it ends the paste.
    QByteArray converted;
    qsizetype p = 0;
    while (records.size() - p >= 4) {
        const int len = quint8(records[p + 2]) << 8 | quint8(records[p + 3]);
        if (len < 4 || len > records.size() - p)
            break;
        QByteArray rec = records.mid(p, len);
        bool damaged = false;
        map.Readdressed = 0;
        const bool fit = map.ConvertBlock(rec, damaged);
        // A whole page's own records (keys, jumps, alarms) are converted too; objects are
        // named. An address of the controller is the new one's now, even where its number
        // stays.
        const int code = qint16(quint8(rec[0]) << 8 | quint8(rec[1]));
        const bool object = code >= 1 && code <= 25;
        if (object && !fit)
            out.KeptRaw.push_back(converted.size());
        if (object && map.Readdressed > 0)
            out.Converted.push_back(converted.size());
        converted += rec;
        p += len;
    }
    records = converted + records.mid(p);
    return out;
}
