/*
 * Reads a driver's device file through TDefLines into device records and driver-wide values.
 * Labels are not looked at, so the order of the reads is the file format and a moved read shifts
 * the values after it. A failure sticks in the reader while the remaining reads still run, and one
 * check at the end of Parse decides. After a failure the device list is empty but other fields may
 * have changed, so the object is of use only when Parse returned true.
 */
#include "devices/TDevFile.h"

#include "devices/TDefLines.h"

namespace {

// A count line: non-negative, at most max, and with at least perItem lines left for
// each item it announces.
int Count(TDefLines& in, int max, int perItem, const char* what)
{
    const qint64 n = in.Dec();
    if (!in.Ok())
        return 0;
    // The lines-left test refuses a false count before a loop starts on it: 200 items of 13 lines
    // need 2600 lines. Testing max first keeps the product small.
    if (n < 0 || n > max || n * perItem > in.Remaining()) {
        in.Fail(QStringLiteral("%1 count %2 is out of range").arg(QLatin1String(what)).arg(n));
        return 0;
    }
    return int(n);
}

quint8 Byte(TDefLines& in, int max, const char* what)
{
    const qint64 v = in.Dec();
    if (in.Ok() && (v < 0 || v > max))
        in.Fail(QStringLiteral("%1 %2 is out of range").arg(QLatin1String(what)).arg(v));
    // Gives 0 after a failure, so a value out of range is not cut down to a byte that looks valid.
    return in.Ok() ? quint8(v) : 0;
}

// Takes at least 13 lines. Driver 96 adds at least four: the station, bit-name and sub-field
// counts and ImplStation. Parse uses these minimums to test the device count, so a line added here
// changes them too.
bool ReadDevice(TDefLines& in, bool drv96, DevRec& d)
{
    in.Skip();
    d.Name = in.Value().trimmed();
    if (d.Name.isEmpty() || d.Name.size() > TDevFile::MaxNameLen) {
        in.Fail(QStringLiteral("device name \"%1\" must have 1 to %2 characters")
                    .arg(d.Name).arg(TDevFile::MaxNameLen));
        return false;
    }
    d.Kind = Byte(in, 3, "kind");
    d.NumBase = Byte(in, 3, "number base");
    if (drv96) {
        // ImplStation stands between this count and the ranges it announces, so it is read before
        // the loop.
        const int s = Count(in, TDevFile::MaxNamed, 4, "station range");
        d.ImplStation = qint32(in.Dec());
        for (int i = 0; i < s && in.Ok(); ++i) {
            d.StationFrom.push_back(quint32(in.Dec()));
            d.StationTo.push_back(quint32(in.Dec()));
            d.StationChar1.append(in.Sep().toLatin1());
            d.StationChar2.append(in.Sep().toLatin1());
        }
    }
    d.Sep1 = in.Sep();
    d.SubBase = Byte(in, 3, "sub-address base");
    d.SubMax = qint32(in.Dec());
    d.Sep2 = in.Sep();
    d.BitBase = Byte(in, 3, "bit base");
    const qint64 bits = in.Dec();
    if (in.Ok() && (bits < 0 || bits > 256))
        in.Fail(QStringLiteral("bit count %1 is out of range").arg(bits));
    d.BitCount = quint32(bits);
    d.Sep3 = in.Sep();
    if (drv96) {
        const int b = Count(in, TDevFile::MaxNamed, 2, "bit name");
        for (int i = 0; i < b && in.Ok(); ++i) {
            d.BitNameValues.push_back(qint32(in.Dec()));
            d.BitNames << in.Value().trimmed();
        }
    }
    d.Div = Byte(in, 255, "numbers per step");
    if (drv96) {
        const qint64 u = in.Dec();
        if (in.Ok() && (u < 0 || u > 256))
            in.Fail(QStringLiteral("sub-field count %1 is out of range").arg(u));
        d.SubCount = qint32(u);
        // The name count line exists only when there are sub-fields; reading it otherwise would
        // take the "range" count instead.
        if (d.SubCount > 0) {
            const int t = Count(in, TDevFile::MaxNamed, 2, "sub-field name");
            for (int i = 0; i < t && in.Ok(); ++i) {
                d.SubNameValues.push_back(qint32(in.Dec()));
                d.SubNames << in.Value().trimmed();
            }
        }
    }
    const int r = Count(in, TDevFile::MaxRanges, 5, "range");
    for (int k = 0; k < r && in.Ok(); ++k) {
        // Range numbers are written in the device's own base, so NumBase has to be read before
        // them: "1F" in base 3 is 31. The base address further down is hexadecimal for each
        // device.
        const quint32 from = in.Num(d.NumBase);
        const quint32 to = in.Num(d.NumBase);
        const quint8 attr = Byte(in, 3, "range attribute");
        const quint8 mult = Byte(in, 255, "range step");
        const quint32 base = in.Hex();
        if (in.Ok() && (from > to || mult == 0))
            in.Fail(QStringLiteral("range %1 of %2 is malformed").arg(k).arg(d.Name));
        // Also reached with a malformed range, which does no harm: ReadDevice then returns false
        // and Parse drops the record.
        d.AddRange(from, to, attr, mult, base);
    }
    return in.Ok();
}

}  // namespace

bool TDevFile::Parse(const QByteArray& bytes, bool drv96, QString* error)
{
    TDefLines in;
    Devs.clear();
    if (in.Split(bytes)) {
        // The smallest device takes 13 lines (drivers other than 96).
        const int n = Count(in, MaxDevices, drv96 ? 17 : 13, "device");
        for (int i = 0; i < n && in.Ok(); ++i) {
            DevRec d;
            if (ReadDevice(in, drv96, d))
                Devs.push_back(std::move(d));
        }
        in.Skip();
        DrvByte = quint8(in.Dec());
        in.Skip();
        DefWordAddr = in.Hex();
        DefBitAddr = in.Hex();
        in.Skip();
        DefStation = quint8(in.Hex());
        StrictLength = in.Dec() != 0;
        ComLine1 = quint8(in.Dec());
        ComLine2 = quint8(in.Dec());
        ComLine3 = quint8(in.Dec());
        ComLine4 = quint32(in.Dec()) & 0xFF;
        in.Skip();
        DrvExt1 = in.Hex(2);
        DrvExt2 = in.Hex(2);
        AddrMode = quint8(in.Dec());
        FixDigits = quint8(in.Hex(2));
    }
    if (!in.Ok()) {
        Devs.clear();
        if (error)
            *error = in.Error();
        return false;
    }
    return true;
}
