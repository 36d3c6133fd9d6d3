/*
 * Loads the model list, the machine list, a driver's device table and a panel's memory map, and
 * converts controller addresses between number and text. LoadDevFile fills the device list that
 * the checks, the conversions and the stepping share, so it comes before them. DevAddrCheck judges
 * a text, DevTxtToAddr and GetDevBit take its address and bit, and AddrToDevTxt goes the other
 * way. Driver 96, panel memory and raw numbers branch off to rules of their own. The checks take
 * kind as 0, 16 or 32 for bit, word and either, while the conversions back to text and the
 * stepping take 0, 1 or 2.
 */
#include "devices/TDeviceInfo.h"

#include "devices/NumTxt.h"
#include "devices/TDefLines.h"
#include "devices/TDevFile.h"
#include "platform/AppFolders.h"
#include "platform/IniCache.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Keeps to ASCII, where QChar::isDigit would also accept the digits of other scripts.
bool IsDecDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

bool IsBaseDigit(QChar c, int base)
{
    const ushort u = c.unicode();
    switch (base) {
    case 1: return u >= '0' && u <= '7';
    case 2: return u >= '0' && u <= '9';
    case 3: return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f');
    default: return false;
    }
}

// An unknown base code gives 10 here, not an error; ParseBase and FmtBase refuse such codes before
// they call it.
int Radix(int base) { return base == 1 ? 8 : base == 3 ? 16 : 10; }

// A whole text as a number of the base (1 octal, 2 decimal, 3 hex); false for an empty
// text, a base of 0, a foreign character or more than 32 bits.
bool ParseBase(const QString& s, int base, quint32& v)
{
    if (s.isEmpty() || base < 1 || base > 3)
        return false;
    // The characters are tested first because toULongLong would also accept blanks around the
    // number, a plus sign or a "0x" prefix.
    for (QChar c : s)
        if (!IsBaseDigit(c, base))
            return false;
    bool ok = false;
    const qulonglong n = s.toULongLong(&ok, Radix(base));
    if (!ok || n > 0xFFFFFFFFull)
        return false;
    v = quint32(n);
    return true;
}

// An empty result means the number cannot be written, and AddrToDevTxt passes that on as "no
// name". 255 in base 3 gives "FF".
QString FmtBase(quint64 v, int base)
{
    if (base < 1 || base > 3 || v > 0xFFFFFFFFull)
        return {};
    return QString::number(v, Radix(base)).toUpper();
}

// The run of digits at p (decimal, or hex when hex is set); p moves past it.
QString DigitRun(const QString& t, int& p, bool hex = false)
{
    // Without a digit at p the run is empty and p stays where it is.
    const int start = p;
    while (p < t.size() && (hex ? IsBaseDigit(t[p], 3) : IsDecDigit(t[p])))
        ++p;
    return t.mid(start, p - start);
}

// Leaves v alone on failure, an empty text included. TxtToAddr96 and GetDevBit start from 0 and
// rely on that when no digits follow a separator.
bool ToU32(const QString& digits, int radix, quint32& v)
{
    bool ok = false;
    const qulonglong n = digits.toULongLong(&ok, radix);
    if (!ok || n > 0xFFFFFFFFull)
        return false;
    v = quint32(n);
    return true;
}

// Gives the last address of the range, itself included. Numbers 0 to 31 at base 100 with
// multiplier 1 and step 16 end at 100 + 31 / 16 = 101. The sum is kept in 64 bits so a range near
// the top of the address space does not wrap.
quint64 LastAddr(const DevRec& d, int k)
{
    const quint64 span = d.RangeTo[k] >= d.RangeFrom[k] ? d.RangeTo[k] - d.RangeFrom[k] : 0;
    return quint64(d.RangeBase[k]) + span * d.RangeMult[k] / d.Step();
}

// A stored multiplier of 0 counts as 1: AddrToDevTxt divides by this value, and NextDevAddr would
// not move with 0.
quint32 Mult(const DevRec& d, int k) { return d.RangeMult[k] ? d.RangeMult[k] : 1; }

bool Holds(const DevRec& d, int k, quint32 a)
{
    return a >= d.RangeBase[k] && a <= LastAddr(d, k);
}

// Both ends belong to the range. Where ranges overlap the first in table order wins, for the
// checks and the conversions alike.
int FirstRangeOf(const DevRec& d, quint32 n)
{
    for (int k = 0; k < d.RangeCount(); ++k)
        if (n >= d.RangeFrom[k] && n <= d.RangeTo[k])
            return k;
    return -1;
}

// A memory map value: decimal, "0x" or "$" hexadecimal; anything else is def.
quint32 ReadAddr(const IniFile& ini, const QString& section, const QString& key)
{
    const QString v = ini.ReadString(section, key, QString()).trimmed();
    bool ok = false;
    qulonglong n = 0;
    if (v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        n = v.mid(2).toULongLong(&ok, 16);
    else if (v.startsWith(QLatin1Char('$')))
        n = v.mid(1).toULongLong(&ok, 16);
    else
        n = v.toULongLong(&ok, 10);
    return ok && n <= 0xFFFFFFFFull ? quint32(n) : 0;
}

DevRec MakeInternal(const char* name, quint8 kind, quint32 to, quint32 base)
{
    DevRec d;
    d.Name = QString::fromLatin1(name);
    d.Kind = kind;
    d.NumBase = 2;
    d.SubBase = 1;
    d.BitBase = 1;
    d.Div = 1;
    d.AddRange(0, to, 0, 1, base);
    return d;
}

}  // namespace

std::unique_ptr<TDeviceInfo> DevInfo;

// ---------------------------------------------------------------------------------
// Loading

TDeviceInfo::TDeviceInfo() = default;

// Built once, on the first call. The order matters, as other methods take index 0 for the bit
// device and index 1 for the word device. The kinds here are the check codes 0 and 16, not the
// codes of a driver table.
const std::array<DevRec, 2>& TDeviceInfo::InternalDev()
{
    // Their ranges run to 1024 and 2048 exclusive of the end ("@B" 0-1023, "@V" 0-2047).
    static const std::array<DevRec, 2> devs = {MakeInternal("@B", 0, 1024, 0),
                                               MakeInternal("@V", 16, 2048, PanelWordBase)};
    return devs;
}

// Folds drivers that share a device file into one code: 1 to 3 become 3, while 4, 5 and 7 to 10
// become 4. Driver 6 keeps its own code. After LoadDevTable, DrvCode holds the folded code.
int TDeviceInfo::MapDrvCode(int drvCode)
{
    if (drvCode >= 1 && drvCode <= 3)
        return 3;
    if (drvCode == 4 || drvCode == 5 || (drvCode >= 7 && drvCode <= 10))
        return 4;
    return drvCode;
}

// Mode 0 sets both flags, 1 only the first and 2 only the second; other modes clear both.
void TDeviceInfo::SetAddrMode(quint8 mode)
{
    AddrFlag1 = mode == 0 || mode == 1;
    AddrFlag2 = mode == 0 || mode == 2;
}

void TDeviceInfo::ClearDevList()
{
    DevList.clear();
}

TDeviceInfo::TLoadResult TDeviceInfo::LoadHmiList(const QString& fileName)
{
    // The model list is read at every open: parsed once while the file stays as it is.
    const std::shared_ptr<const IniFile> kept = IniCache::Read(fileName);
    if (!kept->Loaded() && !QFileInfo::exists(fileName))
        return TLoadResult::Missing;
    const IniFile& ini = *kept;
    const int count = ini.ReadInteger(QStringLiteral("HMI_TYPE"), QStringLiteral("Count"), 0);
    if (count <= 0)
        return TLoadResult::Ok;  // the list stays as it was
    // Tested before the list is cleared, so a bad count leaves the old list in place.
    if (count > 256) {
        LastLoadError = QStringLiteral("model count %1 is out of range").arg(count);
        return TLoadResult::BadFormat;
    }
    // A missing entry becomes "None" and is not left out, so a list position stays equal to the
    // number in the "HMI" key.
    HmiList.clear();
    for (int i = 0; i < count; ++i)
        HmiList << ini.ReadString(QStringLiteral("HMI_TYPE"), QStringLiteral("HMI%1").arg(i),
                                  QStringLiteral("None"));
    return TLoadResult::Ok;
}

TDeviceInfo::TLoadResult TDeviceInfo::LoadMachineList(const QString& fileName)
{
    MachineNames.clear();
    if (!QFileInfo::exists(fileName))
        return TLoadResult::Missing;
    MachineKeys.clear();
    MachineCount = 0;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        LastLoadError = QString::fromLatin1(MachineListOpenFail);
        return TLoadResult::OpenFailed;
    }
    TDefLines in;
    // Asks for one byte more than the limit, so Split still refuses a file that grew after its
    // size was taken.
    if (f.size() > TDefLines::MaxFile || !in.Split(f.read(TDefLines::MaxFile + 1))) {
        // Ok() is still true when the size test stopped before Split ran, which tells the two
        // causes apart.
        LastLoadError = in.Ok() ? QStringLiteral("file too large") : in.Error();
        return TLoadResult::BadFormat;
    }
    // The count line, then up to that many "key=name" lines (fewer when the file ends).
    const qint64 count = in.Dec();
    if (!in.Ok()) {
        LastLoadError = in.Error();
        return TLoadResult::BadFormat;
    }
    QStringList keys, names;
    // A count larger than the file is no error here, and a negative one gives an empty list.
    for (qint64 i = 0; i < count && in.Remaining() > 0; ++i) {
        // Label has to come first: Value moves on to the next line.
        keys << in.Label().trimmed();
        names << in.Value();
    }
    MachineKeys = keys;
    MachineNames = names;
    MachineCount = int(keys.size());
    return TLoadResult::Ok;
}

// A key is one character followed by a driver code, so "M4" matches code 4, and driver 7 finds it
// too through MapDrvCode. The first match wins; without one MachineIndex stays as it was.
void TDeviceInfo::SelMachine(int drvCode)
{
    const int code = MapDrvCode(drvCode);
    for (int i = 0; i < MachineKeys.size(); ++i) {
        bool ok = false;
        // A key without a number reads as 0, and ok keeps it from matching code 0.
        if (MachineKeys[i].mid(1).toInt(&ok, 10) == code && ok) {
            MachineIndex = i;
            return;
        }
    }
}

TDeviceInfo::TLoadResult TDeviceInfo::LoadDevTable(int drvCode)
{
    const int code = MapDrvCode(drvCode);
    return LoadDevFile(AppFolders::DataFile(QStringLiteral("HMI\\M%1.hmi").arg(code)), code);
}

// The file is parsed into a separate object, so a failure changes at most LastLoadError and the
// previous table stays in use. drvCode must already be the folded code; 96 selects the longer file
// format.
TDeviceInfo::TLoadResult TDeviceInfo::LoadDevFile(const QString& fileName, int drvCode)
{
    if (!QFileInfo::exists(fileName))
        return TLoadResult::Missing;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return TLoadResult::OpenFailed;
    TDevFile file;
    QString error;
    if (f.size() > TDefLines::MaxFile || !file.Parse(f.read(TDefLines::MaxFile + 1), drvCode == 96, &error)) {
        // The message is empty when the size test failed, because Parse was then not called.
        LastLoadError = QStringLiteral("%1: %2").arg(QFileInfo(fileName).fileName(),
                                                     error.isEmpty() ? QStringLiteral("file too large") : error);
        return TLoadResult::BadFormat;
    }
    // These members must be set before the default texts are made below: AddrToDevTxt reads the
    // device list, DrvCode, StrictLength and FixDigits.
    DrvCode = drvCode;
    ClearDevList();
    DevList = std::move(file.Devs);
    DrvByte = file.DrvByte;
    DefWordAddr = qint32(file.DefWordAddr);
    DefBitAddr = qint32(file.DefBitAddr);
    DefStation = file.DefStation;
    StrictLength = file.StrictLength;
    ComLine1 = file.ComLine1;
    ComLine2 = file.ComLine2;
    ComLine3 = file.ComLine3;
    ComLine4 = file.ComLine4;
    DrvExt1 = file.DrvExt1;
    DrvExt2 = file.DrvExt2;
    AddrMode = file.AddrMode;
    FixDigits = file.FixDigits;
    SetAddrMode(AddrMode);
    // Modes 0 and 2 keep the default addresses of the file. The other modes replace them with the
    // first number of each panel device, which gives the texts "@B0" and "@V0".
    if (AddrMode != 0 && AddrMode != 2) {
        // Drivers that address panel memory by default start on the panel's own devices.
        DefBitAddr = qint32(InternalDev()[0].RangeBase[0]);
        DefWordAddr = qint32(InternalDev()[1].RangeBase[0]);
        DefBitText = AddrToDevTxt(DefBitAddr, 0, true, true, 0, 0);
        DefWordText = AddrToDevTxt(DefWordAddr, 1, true, true, 0, 0);
    } else {
        DefBitText = AddrToDevTxt(DefBitAddr, 0, false, true, 0, 0);
        DefWordText = AddrToDevTxt(DefWordAddr, 1, false, true, 0, 0);
    }
    return TLoadResult::Ok;
}

TDeviceInfo::TLoadResult TDeviceInfo::LoadHmiModel(const QString& fileName, int modelIndex, quint8 memOption)
{
    // Only the low four bits choose a model, so index 18 reads "HMI2". PanelModel is set even when
    // the file turns out to be missing.
    PanelModel = modelIndex & 15;
    const std::shared_ptr<const IniFile> kept = IniCache::Read(fileName);
    if (!kept->Loaded() && !QFileInfo::exists(fileName))
        return TLoadResult::Missing;
    const IniFile& ini = *kept;
    // The "HMI_TYPE" entry holds the name of the model's own section, from which the other values
    // are read.
    const QString sec = ini.ReadString(QStringLiteral("HMI_TYPE"), QStringLiteral("HMI%1").arg(modelIndex & 15),
                                       QString());
    const int memType = ini.ReadInteger(sec, QStringLiteral("MemType"), 1);
    Width = ini.ReadInteger(sec, QStringLiteral("Width"), 0);
    Height = ini.ReadInteger(sec, QStringLiteral("Height"), 0);
    Default_PageSize = float(ini.ReadInteger(sec, QStringLiteral("Default_PageSize"), 0));
    GridWidth = ini.ReadInteger(sec, QStringLiteral("GridWidth"), 0);
    GridHeight = ini.ReadInteger(sec, QStringLiteral("GridHeight"), 0);
    RTC = ini.ReadBool(sec, QStringLiteral("RTC"), true);
    ObjNumber = ini.ReadInteger(sec, QStringLiteral("ObjNumber"), 0);

    // A model with a memory option keeps a second map under suffixed keys; its recipe
    // keys carry the bare "_".
    const bool opt = memOption != 0 && memType != 1;
    // With memory option 2 the ordinary keys are read as "ObjDataAddr_2", the recipe keys as
    // "RcpAddr_".
    const QString sfx = opt ? QStringLiteral("_%1").arg(memOption) : QString();
    const QString rcpSfx = opt ? QStringLiteral("_") : QString();
    // A key that is absent or malformed gives 0, as ReadAddr does.
    auto rd = [&](const char* key, const QString& s) { return ReadAddr(ini, sec, QLatin1String(key) + s); };
    ObjDataAddr = rd("ObjDataAddr", sfx);
    ObjDataAddrEnd = rd("ObjDataAddrEnd", sfx);
    CommCodeAddr = rd("CommCodeAddr", sfx);
    CommCodeAddrEnd = rd("CommCodeAddrEnd", sfx);
    ObjPageAddr = rd("ObjPageAddr", sfx);
    ObjPageEnd = rd("ObjPageEnd", sfx);
    StartCanvas = rd("StartCanvas", sfx);
    EndCanvas = rd("EndCanvas", sfx);
    MainMenuAddr = rd("MainMenuAddr", sfx);
    MainMenuEnd = rd("MainMenuEnd", sfx);
    ParaAddr = rd("ParaAddr", sfx);
    ParaEnd = rd("ParaEnd", sfx);
    RcpAddr = rd("RcpAddr", rcpSfx);
    RcpEnd = rd("RcpEnd", rcpSfx);
    RcpInfoAddr = rd("RcpInfoAddr", rcpSfx);
    RcpInfoEnd = rd("RcpInfoEnd", rcpSfx);
    return TLoadResult::Ok;
}

// ---------------------------------------------------------------------------------
// Address syntax

// A fixed-digit driver's bare number padded to its digit count and given the device
// name for the kind ("*BIT" for 0, "*VAL" for 16, otherwise by the first digit: coils
// and inputs 0/1, registers above). A text that already names the device stays.
QString TDeviceInfo::FixedText(const QString& text, int kind, bool* tooLong) const
{
    *tooLong = false;
    const QString t = text.trimmed();
    const QString up = t.toUpper();
    if (up.startsWith(QLatin1String("*BIT")) || up.startsWith(QLatin1String("*VAL")))
        return t;
    // The low four bits of FixDigits are the digit count. A longer text is reported through
    // tooLong and not cut, since cutting it would name another address.
    const int digits = FixDigits & 15;
    if (t.size() > digits) {
        *tooLong = true;
        return t;
    }
    // With five digits and kind 32, "12" becomes "*BIT00012" and "40001" becomes "*VAL40001". Kind
    // 0 or 16 decides the name whatever the first digit is.
    const QString padded = t.rightJustified(digits, QLatin1Char('0'));
    const bool bit = kind == 0 || (kind != 16 && (padded.startsWith(u'0') || padded.startsWith(u'1')));
    return (bit ? QStringLiteral("*BIT") : QStringLiteral("*VAL")) + padded;
}

bool TDeviceInfo::CheckPanel(const QString& text, int kind, bool devName) const
{
    const QString t = text.toUpper();
    if (devName) {
        const bool isB = t.startsWith(QLatin1String("@B"));
        const bool isV = t.startsWith(QLatin1String("@V"));
        // A bit use needs "@B", a word use "@V", and kind 32 takes either.
        if (!(kind == 0 && isB) && !(kind == 16 && isV) && !(kind == 32 && (isB || isV)))
            return false;
        quint32 n = 0;
        if (!ParseBase(t.mid(2), 2, n))
            return false;
        // Models 2 to 6 accept numbers up to 255 for both devices; the others go to 1023 for "@B"
        // and 2047 for "@V".
        const quint32 max = PanelModel >= 2 && PanelModel <= 6 ? 255 : isB ? 1023 : 2047;
        return n <= max;
    }
    if (PanelModel == 9)
        return true;  // this model's raw panel addresses reach a drive's memory
    // The first character is dropped without being looked at, as RawTxtToAddr does.
    const QString hex = t.mid(1);
    if (hex.isEmpty() || !IsHexTxt(hex))
        return false;
    const double v = HexToFloat(hex);
    const bool inB = v <= 1023;
    const bool inV = v >= PanelWordBase && v <= PanelWordBase + 2047;
    return (kind == 0 && inB) || (kind == 16 && inV) || (kind == 32 && (inB || inV));
}

// Takes the text apart in order: name, Sep1, number, sub-address, bit. t must already be in upper
// case, because only the device name is raised here. attr is written on success only, so
// DevAddrCheck can try device after device.
bool TDeviceInfo::CheckDevice(const DevRec& d, const QString& t, int kind, int valLen, quint8& attr) const
{
    const bool is32 = valLen != 0;
    const int nr = d.RangeCount();
    // Which kinds of use the device serves.
    if (d.Kind == 0 && kind != 0 && kind != 32)
        return false;
    if (d.Kind == 1 && kind != 16 && kind != 32)
        return false;
    // With StrictLength, 16-bit and 32-bit registers have separate names, and the attribute of the
    // first range stands for the whole device. A word use needs attribute 1 for a 32-bit value and
    // 0 for a 16-bit one.
    if (StrictLength) {
        if (kind == 32 && (d.Kind == 0 || (nr > 0 && d.RangeAttr[0] == 1)))
            return false;
        if (kind == 16 && (nr == 0 || d.RangeAttr[0] != (is32 ? 1 : 0)))
            return false;
    }
    const QString name = d.Name.toUpper();
    if (!t.startsWith(name))
        return false;
    const int nameEnd = int(name.size());

    // Split off the sub-address or the bit part.
    int subPos = d.Sep2.isNull() ? -1 : int(t.indexOf(d.Sep2, nameEnd));
    int bitPos = -1;
    // Without a sub-address the bit separator is looked for right after the name: a bit use must
    // have one, a word use must not. With a sub-address it is looked for further down, behind that
    // part.
    if (subPos < 0 && !d.Sep3.isNull()) {
        bitPos = int(t.indexOf(d.Sep3, nameEnd));
        if ((kind == 0 && bitPos < 0) || (kind == 16 && bitPos >= 0))
            return false;
    }
    int numStart = nameEnd;
    if (!d.Sep1.isNull()) {
        if (nameEnd >= t.size() || t[nameEnd] != d.Sep1)
            return false;
        ++numStart;
    }
    const int numEnd = subPos >= 0 ? subPos : bitPos >= 0 ? bitPos : int(t.size());
    // Happens when Sep2 or Sep3 is the same character as Sep1 and was found in its place.
    if (numEnd < numStart)
        return false;
    const QString num = t.mid(numStart, numEnd - numStart);
    quint32 n = 0;
    // Only a hexadecimal device may leave its number out, which then counts as 0; DevTxtToAddr
    // reads it the same way.
    if (num.isEmpty()) {
        if (d.NumBase != 3)
            return false;
    } else if (!ParseBase(num, d.NumBase, n)) {
        return false;
    }

    // Only the first range that holds the number counts.
    const int k = FirstRangeOf(d, n);
    if (k < 0)
        return false;
    // With a range up to 99 and step 1, a 32-bit value may start at 98 but not at 99.
    if (d.RangeAttr[k] == 0 && is32 && d.Kind != 0 && kind != 0) {
        // A 32-bit value in 16-bit registers takes the next word too, which must still
        // lie in the range.
        if (quint64(n) + d.Step() > d.RangeTo[k])
            return false;
    }

    if (subPos >= 0) {
        int subEnd = d.Sep3.isNull() ? -1 : int(t.indexOf(d.Sep3, subPos + 1));
        if (subEnd < 0)
            subEnd = int(t.size());
        quint32 sub = 0;
        // SubMax itself is still allowed, and a negative SubMax counts as 0, so only sub-address 0
        // passes.
        if (!ParseBase(t.mid(subPos + 1, subEnd - subPos - 1), d.SubBase, sub) || sub > quint32(qMax(0, d.SubMax)))
            return false;
        // Hands the position of the bit separator behind the sub-address to the bit test below, or
        // -1 when the text ends there.
        bitPos = subEnd < t.size() ? subEnd : -1;
    }
    if (d.Sep3.isNull()) {
        // Sixteen bits read as a word must all lie in the range.
        if (kind == 32 && d.Kind == 0 && quint64(n) + 16 > d.RangeTo[k])
            return false;
    } else if (bitPos >= 0) {
        quint32 bit = 0;
        if (!ParseBase(t.mid(bitPos + 1), d.BitBase, bit) || bit >= d.BitCount)
            return false;
        // Sixteen bits that start in the last number fit only from bit 0; a later start would run
        // past the range.
        if (kind == 32 && d.Kind == 0 && n == d.RangeTo[k] && bit != 0)
            return false;
    }
    attr = d.RangeAttr[k];
    return true;
}

// Walks the text once with p: name letter, optional station, Sep1, number, optional "." part, then
// the bit. Whatever is left over at the end fails the text, which is also how a word use refuses a
// bit.
bool TDeviceInfo::Check96(const QString& text, int kind, int valLen)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const DevRec* d = nullptr;
    // Only the first character of a name is compared, so of two devices with the same letter the
    // first in the table is used.
    for (const DevRec& dev : DevList)
        if (!dev.Name.isEmpty() && dev.Name[0] == t[0]) {
            d = &dev;
            break;
        }
    if (!d)
        return false;
    int p = 1;
    const QString station = DigitRun(t, p);
    // A text without a station stands for ImplStation. One that is given must equal ImplStation or
    // lie in a station range, both ends included.
    if (!station.isEmpty()) {
        quint32 st = 0;
        if (!ToU32(station, 10, st))
            return false;
        if (d->StationCount() <= 0) {
            if (st != quint32(d->ImplStation))
                return false;
        } else if (st != quint32(d->ImplStation)) {
            bool inRange = false;
            for (int r = 0; r < d->StationCount(); ++r)
                inRange = inRange || (st >= d->StationFrom[r] && st <= d->StationTo[r]);
            if (!inRange)
                return false;
        }
    }
    if (d->Sep1.isNull() || p >= t.size() || t[p] != d->Sep1)
        return false;
    ++p;
    // The number is required: a text without one would convert to nothing.
    quint32 n = 0;
    if (!ToU32(DigitRun(t, p), 10, n))
        return false;
    const int k = FirstRangeOf(*d, n);
    if (k < 0)
        return false;
    // A 32-bit value needs a second 16-bit number, so it cannot start at the last one of the
    // range.
    if (kind == 16 && valLen != 0 && (d->Kind == 1 || d->Kind == 2) && n == d->RangeTo[k] && d->RangeAttr[k] == 0)
        return false;
    if (p < t.size() && t[p] == u'.') {
        if (d->SubCount <= 0)
            return false;
        ++p;
        // The part after "." is either a number below SubCount or a name of exactly three
        // characters; digits are tried first.
        const QString digits = DigitRun(t, p);
        if (!digits.isEmpty()) {
            quint32 sub = 0;
            if (!ToU32(digits, 10, sub) || sub >= quint32(d->SubCount))
                return false;
        } else {
            const QString three = t.mid(p, 3);
            if (three.size() < 3 || !d->SubNames.mid(0, d->SubNameCount()).contains(three))
                return false;
            p += 3;
        }
    }
    // The either kind needs a bit here as well, so AddrToTxt96 writes one for its kind 2.
    if (kind == 0 || kind == 32) {
        if (d->Sep3.isNull() || p >= t.size() || t[p] != d->Sep3)
            return false;
        ++p;
        const QString digits = DigitRun(t, p);
        if (!digits.isEmpty()) {
            quint32 bit = 0;
            if (!ToU32(digits, 10, bit) || bit >= d->BitCount)
                return false;
        } else {
            // Bit names take exactly two characters, so a longer name in the table can not match.
            const QString two = t.mid(p, 2);
            if (d->BitNameCount() <= 0 || two.size() < 2 || !d->BitNames.mid(0, d->BitNameCount()).contains(two))
                return false;
            p += 2;
        }
    }
    if (p != t.size())
        return false;
    LastRangeAttr = d->RangeAttr[k];
    return true;
}

// Tests in a fixed order: length, driver 96, panel memory, raw number, then the table. Driver 96
// comes before the raw case, so its texts are checked in full even with devName false.
// LastRangeAttr changes only when driver 96 or a table device accepts the text; panel and raw
// texts leave it as it was.
bool TDeviceInfo::DevAddrCheck(const QString& text, int kind, bool panelMem, bool devName, int valLen)
{
    if (text.trimmed().size() > MaxAddrText)
        return false;
    if (Is96() && !panelMem)
        return Check96(text, kind, valLen);
    if (panelMem)
        return CheckPanel(text, kind, devName);
    if (!devName)
        return true;  // a raw number is taken as it stands
    QString t = text;
    if (Fixed()) {
        bool tooLong = false;
        t = FixedText(text, kind, &tooLong);
        if (tooLong)
            return false;
    }
    t = t.toUpper();
    // A device with a shorter name may also start the text. It is refused when the rest does not
    // fit its syntax, and the search goes on.
    for (const DevRec& d : DevList) {
        quint8 attr = 0;
        if (CheckDevice(d, t, kind, valLen, attr)) {
            LastRangeAttr = attr;
            return true;
        }
    }
    return false;
}

qint32 TDeviceInfo::TxtToAddr96(const QString& t) const
{
    for (const DevRec& d : DevList) {
        if (d.Name.isEmpty() || t.isEmpty() || d.Name[0] != t[0] || !t.contains(d.Name))
            continue;
        quint32 v = d.RangeCount() > 0 ? d.RangeBase[0] : 0;
        int p = 1;
        quint32 st = quint32(d.ImplStation);
        const QString station = DigitRun(t, p);
        if (!station.isEmpty() && !ToU32(station, 10, st))
            continue;
        // The separator is passed over whatever it is; testing it is the work of Check96. At the
        // end of the text p now stands one too far, which the test below catches.
        ++p;  // the separator
        quint32 n = 0;
        if (p > t.size() || !ToU32(DigitRun(t, p), 10, n))
            continue;  // no number: not this device
        // Packs the station into bits 24 to 31 and the number into bits 8 to 15; bits 16 to 23
        // come from the range base and tell the devices apart. Base 0x00840000, station 2 and
        // number 10 give 0x02840A00, and sub-field 3 then makes it 0x02840A03.
        v = (v & 0x00FF00FFu) | (st & 0xFF) << 24 | (n & 0xFF) << 8;
        if (d.SubCount > 0 && p < t.size() && t[p] == u'.') {
            ++p;
            quint32 sub = 0;
            const QString three = t.mid(p, 3);
            // A name is tried before digits. When neither fits, sub keeps its 0.
            const int named = int(d.SubNames.mid(0, d.SubNameCount()).indexOf(three));
            if (three.size() == 3 && named >= 0)
                sub = quint32(d.SubNameValues[named]);
            else
                ToU32(DigitRun(t, p), 10, sub);
            v = (v & 0xFFFFFF00u) | (sub & 0xFF);
        }
        return qint32(v);
    }
    return -1;
}

// Drops the first character, written as "$" by AddrToDevTxt, and reads the rest as hexadecimal:
// "$1F" is 31. An empty or overlong text gives -1.
qint32 TDeviceInfo::RawTxtToAddr(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > MaxAddrText)
        return -1;
    return qint32(HexToInt(t.toUpper().mid(1)));
}

// Reads the bit that MakeStoredAddrTxt writes behind a raw number. "$1F.5" gives 5 and "$1F" gives
// 0, while "$1F." and "$1F.256" give -1.
int TDeviceInfo::RawTxtBit(const QString& text)
{
    const QString t = text.trimmed();
    const qsizetype dot = t.indexOf(u'.');
    if (dot < 0)
        return 0;
    const QString digits = t.mid(dot + 1);
    quint32 bit = 0;
    if (digits.isEmpty() || digits.size() > 3 || !ParseBase(digits, 2, bit) || bit > 255)
        return -1;
    return int(bit);
}

// Gives -1 when the text cannot be converted. For table devices it does not test the kind, the
// sub-address or what follows the number; DevAddrCheck does that.
qint32 TDeviceInfo::DevTxtToAddr(const QString& text, int kind, bool panelMem, bool devName, int /*bit*/) const
{
    if (text.isEmpty() || text.trimmed().size() > MaxAddrText)
        return -1;
    if (Is96() && !panelMem)
        return TxtToAddr96(text.toUpper());
    QString t = text;
    // A text with "@" names a panel device and must not be padded into a "*BIT" or "*VAL" name.
    if (Fixed() && devName && !t.contains(u'@')) {
        bool tooLong = false;
        t = FixedText(text, kind, &tooLong);
        if (tooLong)
            return -1;
    }
    t = t.toUpper();
    if (devName && panelMem) {
        auto panel = [&](int i) -> qint32 {
            const DevRec& d = InternalDev()[i];
            quint32 n = 0;
            // RangeTo is exclusive for the panel's devices, unlike in a driver table: "@B1023"
            // passes and "@B1024" gives -1.
            if (!t.startsWith(d.Name) || !ParseBase(t.mid(2), 2, n) || n >= d.RangeTo[0])
                return -1;
            return qint32(d.RangeBase[0] + n);
        };
        if (kind == 0)
            return panel(0);
        if (kind == 1)
            return panel(1);
        const qint32 w = panel(1);
        return w != -1 ? w : panel(0);
    }
    if (!devName)
        return RawTxtToAddr(t);
    for (size_t i = 0; i < DevList.size(); ++i) {
        const DevRec& d = DevList[i];
        const QString name = d.Name.toUpper();
        if (!t.startsWith(name))
            continue;
        // With "D" listed before "DX", the text "DX10" must not be read as "D". Only later devices
        // need a look, as earlier ones have had their turn.
        bool longerLater = false;
        for (size_t j = i + 1; j < DevList.size() && !longerLater; ++j)
            longerLater = DevList[j].Name.size() > name.size() && t.contains(DevList[j].Name.toUpper());
        if (longerLater)
            continue;
        int p = int(name.size());
        if (!d.Sep1.isNull()) {
            if (p >= t.size() || t[p] != d.Sep1)
                continue;
            ++p;
        }
        if (d.NumBase < 1 || d.NumBase > 3)
            return -1;
        // Leading digits only, so sub-address and bit parts are ignored.
        const QString digits = DigitRun(t, p, d.NumBase == 3);
        quint32 n = 0;
        if (!digits.isEmpty()) {
            if (d.NumBase == 1) {
                n = OctToInt(digits);
                // Thirty-two bits need at most 11 octal digits, so a longer run is refused.
                if (digits.size() > 11)
                    return -1;
            } else if (!ToU32(digits, Radix(d.NumBase), n)) {
                return -1;
            }
        }
        const int k = FirstRangeOf(d, n);
        if (k < 0)
            return -1;
        // Turns the number into whole steps before scaling. With RangeFrom 0, step 16, multiplier
        // 2 and base 0x100, number 35 is 2 steps in and gives 0x104. The remainder is lost here;
        // GetDevBit returns it as the bit, 3 when Div is 16.
        return qint32(quint32(d.RangeBase[k] + quint64((n - d.RangeFrom[k]) / d.Step()) * d.RangeMult[k]));
    }
    return -1;
}

// Gives 0 for bit 0, for a missing bit and for one the device does not have, so the result alone
// does not prove the text valid. MakeStoredAddrTxt compares it with the bit it wanted.
quint8 TDeviceInfo::Bit96(const QString& t) const
{
    for (const DevRec& d : DevList) {
        if (d.Name.isEmpty() || t.isEmpty() || d.Name[0] != t[0] || !t.contains(d.Name))
            continue;
        // The search starts at the second character, so a name letter equal to the separator is
        // not taken for it.
        const int s3 = d.Sep3.isNull() ? -1 : int(t.indexOf(d.Sep3, 1));
        if (s3 < 0)
            return 0;
        int p = s3 + 1;
        const QString digits = DigitRun(t, p);
        if (!digits.isEmpty()) {
            quint32 bit = 0;
            return ToU32(digits, 10, bit) && bit < d.BitCount ? quint8(bit) : 0;
        }
        // Without digits, the whole rest of the text has to equal a bit name.
        const int named = int(d.BitNames.mid(0, d.BitNameCount()).indexOf(t.mid(s3 + 1)));
        return named >= 0 ? quint8(d.BitNameValues[named]) : 0;
    }
    return 0;
}

// Returns 0 for panel and raw texts without reading them; the bit behind a raw number is read by
// RawTxtBit.
quint8 TDeviceInfo::GetDevBit(const QString& text, bool devName, bool panelMem) const
{
    if (panelMem || !devName || text.trimmed().size() > MaxAddrText)
        return 0;
    const QString t = text.toUpper();
    if (Is96())
        return Bit96(t);
    for (const DevRec& d : DevList) {
        const QString name = d.Name.toUpper();
        if (!t.startsWith(name))
            continue;
        int p = int(name.size());
        if (d.Div >= 2) {
            // Bits packed into words: the bit is the number's place within its word.
            if (!d.Sep1.isNull()) {
                if (p >= t.size() || t[p] != d.Sep1)
                    continue;
                ++p;
            }
            const QString digits = [&] {
                int q = p;
                while (q < t.size() && IsBaseDigit(t[q], d.NumBase))
                    ++q;
                return t.mid(p, q - p);
            }();
            quint32 n = 0;
            if (digits.isEmpty() || !ToU32(digits, Radix(d.NumBase), n))
                continue;
            const int k = FirstRangeOf(d, n);
            // Counted from the start of the range: with RangeFrom 0 and Div 16, number 35 is bit 3
            // of its word.
            return k >= 0 ? quint8((n - d.RangeFrom[k]) % d.Div) : quint8(n);
        }
        // This device has no bit part, but a longer name further down may also start the text, so
        // the search goes on.
        if (d.Sep3.isNull())
            continue;
        // The bit separator counts only behind the sub-address separator. Without a sub-address
        // the bit is taken as 0.
        if (!d.Sep2.isNull()) {
            const int s2 = int(t.indexOf(d.Sep2, p));
            if (s2 < 0)
                return 0;
            p = s2 + 1;
        }
        const int s3 = int(t.indexOf(d.Sep3, p));
        if (s3 < 0)
            continue;
        // Stops at the first character outside the bit base. An empty run leaves bit at 0.
        int q = s3 + 1;
        while (q < t.size() && IsBaseDigit(t[q], d.BitBase))
            ++q;
        quint32 bit = 0;
        ToU32(t.mid(s3 + 1, q - s3 - 1), Radix(d.BitBase), bit);
        return quint8(bit);
    }
    return 0;
}

// Compares only bits 16 to 23, the part TxtToAddr96 takes from the range base; station, number and
// sub-field may be anything. Null when no device has that value.
const DevRec* TDeviceInfo::Dev96(quint32 addr) const
{
    for (const DevRec& d : DevList)
        if (d.RangeCount() > 0 && ((d.RangeBase[0] ^ addr) & 0x00FF0000u) == 0)
            return &d;
    return nullptr;
}

// Unpacks what TxtToAddr96 packs. With name letter "M", Sep1 "/", ImplStation 1 and no sub-field
// names, a word address 0x02840A03 gives "M2/10.3".
QString TDeviceInfo::AddrToTxt96(quint32 a, int kind, int bit) const
{
    const DevRec* d = Dev96(a);
    if (!d || d->Name.isEmpty())
        return {};
    QString s = d->Name.left(1);
    const quint32 st = a >> 24;
    // The implied station is left out, since a text without one reads back as ImplStation. Station
    // 0 is left out too; where ImplStation differs the text reads back as another address, and
    // MakeStoredAddrTxt then drops it.
    if (st != 0 && st != quint32(d->ImplStation))
        s += QString::number(st);
    if (!d->Sep1.isNull())
        s += d->Sep1;
    s += QString::number((a >> 8) & 0xFF);
    // Sub-field 0 is not written. A name from the table is preferred to the number.
    if (const int sub = int(a & 0xFF)) {
        const int named = int(std::find(d->SubNameValues.begin(), d->SubNameValues.begin() + d->SubNameCount(), sub)
                              - d->SubNameValues.begin());
        s += u'.' + (named < d->SubNameCount() ? d->SubNames[named] : QString::number(sub));
    }
    // A bit for bit addresses, and for either-kind ones, whose check needs it here.
    if ((kind == 0 || kind == 2) && !d->Sep3.isNull()) {
        const int named = int(std::find(d->BitNameValues.begin(), d->BitNameValues.begin() + d->BitNameCount(), bit)
                              - d->BitNameValues.begin());
        s += d->Sep3 + (named < d->BitNameCount() ? d->BitNames[named] : QString::number(bit));
    }
    return s;
}

// StoredAddrTxt keeps its texts while at least one of these objects is open. Only the outermost
// compares the driver table with the one the texts were made from, so the table must not change
// while one is open, or old texts would be returned.
TDeviceInfo::TTextMemo::TTextMemo(const TDeviceInfo& info) : FInfo(info)
{
    TTextKeep& k = FInfo.FTexts;
    if (k.Open++ > 0)
        return;
    // Equal settings let the texts of an earlier run be used again. A setting that AddrToDevTxt
    // reads must be part of this comparison, or texts made before its change would survive.
    if (k.Devs == FInfo.DevList && k.Drv == FInfo.DrvCode && k.Strict == FInfo.StrictLength
        && k.Fix == FInfo.FixDigits && k.Model == FInfo.PanelModel)
        return;
    k.Texts.clear();
    k.Devs = FInfo.DevList;
    k.Drv = FInfo.DrvCode;
    k.Strict = FInfo.StrictLength;
    k.Fix = FInfo.FixDigits;
    k.Model = FInfo.PanelModel;
}

TDeviceInfo::TTextMemo::~TTextMemo()
{
    // Only the count goes down; the texts stay for the next run.
    --FInfo.FTexts.Open;
}

QString TDeviceInfo::StoredAddrTxt(qint32 addr, int kind, bool panelMem, bool devName, int bit, int valLen) const
{
    // Questions of the usual ranges are kept, in one number.
    if (FTexts.Open <= 0 || kind < 0 || kind > 3 || bit < 0 || bit > 255 || valLen < 0 || valLen > 15)
        return MakeStoredAddrTxt(addr, kind, panelMem, devName, bit, valLen);
    // Address in bits 0 to 31, kind in 32 and 33, the two flags in 34 and 35, bit in 36 to 43,
    // length from 44. The limits tested above keep each value inside its place, so two different
    // questions cannot share a key.
    const quint64 key = quint64(quint32(addr)) | quint64(kind) << 32 | quint64(panelMem) << 34
                        | quint64(devName) << 35 | quint64(bit) << 36 | quint64(valLen) << 44;
    QHash<quint64, QString>& texts = FTexts.Texts;
    if (const auto it = texts.constFind(key); it != texts.cend())
        return *it;
    const QString t = MakeStoredAddrTxt(addr, kind, panelMem, devName, bit, valLen);
    // Emptied as a whole at 65536 texts, which bounds the memory; dropped texts are simply made
    // again.
    if (texts.size() >= 1 << 16)
        texts.clear();
    texts.insert(key, t);
    return t;
}

// Gives a text for each address but -1: the device name where there is one, else the raw number.
// Address 31 without a name and with bit 5 becomes "$1F.5", whose bit RawTxtBit reads back.
QString TDeviceInfo::MakeStoredAddrTxt(qint32 addr, int kind, bool panelMem, bool devName, int bit, int valLen) const
{
    QString t = AddrToDevTxt(addr, kind, panelMem, devName, bit, valLen);
    // A drive-network name that reads back as another number or bit (a station the text
    // cannot carry, a bit past the device's) is no name for it.
    if (Is96() && devName && !panelMem && !t.isEmpty()
        && (TxtToAddr96(t.toUpper()) != addr || ((kind == 0 || kind == 2) && Bit96(t.toUpper()) != bit)))
        t.clear();
    if (addr == -1 || (!t.isEmpty() && devName))
        return t;
    if (t.isEmpty())
        t = AddrToDevTxt(addr, kind, panelMem, false, bit, valLen);
    // The raw number has no place for a bit; a stored one follows it, or it would be lost.
    if (bit > 0 && bit <= 255)
        t += u'.' + QString::number(bit);
    return t;
}

// An empty result means the address has no name of this kind and length. The raw form is handled
// before panel memory, so devName false gives "$" and hexadecimal digits there too. A valLen of 2
// or 3 asks for a 32-bit value.
QString TDeviceInfo::AddrToDevTxt(qint32 addr, int kind, bool panelMem, bool devName, int bit, int valLen) const
{
    if (addr == -1)
        return {};
    const quint32 a = quint32(addr);
    if (!devName)
        return u'$' + QString::number(a, 16).toUpper();
    if (panelMem) {
        for (const DevRec& d : InternalDev()) {
            const quint32 base = d.RangeBase[0];
            // The first test keeps the unsigned difference from wrapping. The end is exclusive, so
            // "@B" covers offsets 0 to 1023.
            if (a >= base && a - base < d.RangeTo[0] - d.RangeFrom[0])
                return d.Name + QString::number(a - base);
        }
        return {};
    }
    if (Is96())
        return AddrToTxt96(a, kind, bit);

    // A kind of 2, asked for or held by the device, goes with any other.
    auto fits = [&](const DevRec& d) { return kind == d.Kind || kind == 2 || d.Kind == 2; };
    const DevRec* dev = nullptr;
    int k = -1;
    // Ranges of 32-bit registers first, so a number held by both forms names the 32-bit
    // one. An either-kind (least significant bit) address reads one word: with separate
    // 16- and 32-bit names it keeps its 16-bit name, the only one its check accepts.
    const bool wordRead = StrictLength && kind == 2;
    // The first fitting range in table order wins. TAddrDevLookup::Find repeats both passes over
    // its own range list and has to follow a change made here.
    for (const DevRec& d : DevList) {
        for (int r = 0; r < d.RangeCount() && !dev && !wordRead; ++r)
            if (Holds(d, r, a) && (d.RangeAttr[r] == 1 || valLen == 2 || valLen == 3) && fits(d)
                && (!StrictLength || d.RangeAttr[r] == valLen)) {
                dev = &d;
                k = r;
            }
        if (dev)
            break;
    }
    // The second pass leaves out ranges with attribute 1, so an address held only by a 32-bit
    // range has no 16-bit name. With StrictLength a bit device is no answer for kind 2, as
    // CheckDevice would refuse it.
    if (!dev) {
        for (const DevRec& d : DevList) {
            for (int r = 0; r < d.RangeCount() && !dev; ++r)
                if (Holds(d, r, a) && d.RangeAttr[r] != 1 && fits(d) && !(StrictLength && d.Kind == 0 && kind == 2)) {
                    dev = &d;
                    k = r;
                }
            if (dev)
                break;
        }
    }
    if (!dev)
        return {};
    const DevRec& d = *dev;
    const quint64 off = (a - d.RangeBase[k]) / Mult(d, k);
    // Without a bit separator the bit goes into the number: offset 2, step 16, RangeFrom 0 and bit
    // 3 give 35, which DevTxtToAddr and GetDevBit split again. With a separator the number counts
    // offsets alone and the bit is added further down.
    const quint64 num = d.Sep3.isNull() ? off * d.Step() + d.RangeFrom[k] + quint64(qMax(0, bit))
                                        : off + d.RangeFrom[k];
    const QString digits = FmtBase(num, d.NumBase);
    if (digits.isEmpty())
        return {};
    QString s = d.Name + (d.Sep1.isNull() ? QString() : QString(d.Sep1)) + digits;
    // Fixed-digit drivers show the bare number: with five digits "*VAL1" becomes "00001".
    // FixedText puts the name back when such a text is read.
    if (Fixed() && ((s.startsWith(QLatin1String("*BIT")) && d.Kind == 0)
                    || (s.startsWith(QLatin1String("*VAL")) && d.Kind == 1)))
        s = s.mid(4).rightJustified(FixDigits & 15, QLatin1Char('0'));
    // For the either kind only a bit device gets its bit written; a word device keeps its plain
    // register name.
    if ((kind == 0 || (kind == 2 && d.Kind == 0)) && !d.Sep3.isNull()) {
        QString b = FmtBase(quint32(qMax(0, bit)), d.BitBase);
        if (b.isEmpty())
            return {};
        s += d.Sep3 + (d.BitBase == 3 ? b.right(4) : b);
    }
    return s;
}

// Looks at neither kind nor register length, unlike AddrToDevTxt, so the first range in table
// order that holds the address is taken. dev and range stay untouched when none does.
bool TDeviceInfo::FindRange(quint32 addr, int& dev, int& range) const
{
    for (size_t i = 0; i < DevList.size(); ++i)
        for (int k = 0; k < DevList[i].RangeCount(); ++k)
            if (Holds(DevList[i], k, addr)) {
                dev = int(i);
                range = k;
                return true;
            }
    return false;
}

qint32 TDeviceInfo::NextPanel(quint32 a, int /*kind*/, int& /*bit*/) const
{
    // The panel's own devices have no bits; past the last number the step wraps to the
    // device's first, as a driver's step falls back to its default address.
    for (const DevRec& d : InternalDev()) {
        const quint32 base = d.RangeBase[0];
        const quint32 size = d.RangeTo[0] - d.RangeFrom[0];
        // From "@B1023" the next is "@B0", as 1023 + 1 is no longer below 1024. An address outside
        // both devices comes back unchanged.
        if (a >= base && a - base < size)
            return qint32(a - base + 1 < size ? a + 1 : base);
    }
    return qint32(a);
}

// Steps the smallest part first: the bit, then the sub-field, the number and last the station. The
// caller's bit is updated in place and goes back to 0 when it carries, so with 16 bits, bit 15 is
// followed by bit 0 of the next sub-field or number.
qint32 TDeviceInfo::Next96(quint32 a, int kind, int& bit) const
{
    const DevRec* d = Dev96(a);
    if (!d)
        return qint32(a);
    if (kind == 0 && d->BitCount > 0) {
        if (bit >= 0 && quint32(bit) + 1 < d->BitCount) {
            ++bit;
            return qint32(a);
        }
        bit = 0;
    }
    const quint32 sub = a & 0xFF;
    // Compared as signed numbers: with SubCount 0 the limit is -1 and no sub-field is stepped,
    // where an unsigned limit would wrap to a huge one.
    if (qint64(sub) < qint64(d->SubCount) - 1)
        return qint32((a & 0xFFFFFF00u) | (sub + 1));
    // The number steps, keeping the sub-field.
    quint32 num = (a >> 8) & 0xFF;
    const int k = FirstRangeOf(*d, num);
    if (k < 0)
        return qint32(a);
    if (num < d->RangeTo[k])
        return qint32((a & 0xFFFF00FFu) | ((num + 1) & 0xFF) << 8);
    // At the end of a range the number jumps to the start of the next one in the table, so gaps
    // between ranges are passed over.
    if (k + 1 < d->RangeCount())
        return qint32((a & 0xFFFF00FFu) | (d->RangeFrom[k + 1] & 0xFF) << 8);
    // Past the last number: the next station of the station ranges, from the first number.
    const quint32 st = a >> 24;
    qint64 next = -1;
    // Finds the lowest station above the present one over the station ranges, which need not be
    // sorted. With ranges 1-3 and 8-10, station 5 is followed by 8. A station above 255 would not
    // fit its byte.
    for (int r = 0; r < d->StationCount(); ++r) {
        const qint64 cand = qMax<qint64>(st + 1, d->StationFrom[r]);
        if (cand <= d->StationTo[r] && cand <= 255 && (next < 0 || cand < next))
            next = cand;
    }
    if (next >= 0 && d->RangeCount() > 0)
        return qint32((a & 0x00FF00FFu) | quint32(next) << 24 | (d->RangeFrom[0] & 0xFF) << 8);
    return kind == 1 ? DefWordAddr : DefBitAddr;
}

// Tries the next bit of the same address, then the next address, then the next range or device,
// and last the default address. bit is read and updated, so the caller has to pass the same
// variable on from step to step.
qint32 TDeviceInfo::NextDevAddr(qint32 addr, int kind, bool panelMem, bool devName, int& bit, int valLen) const
{
    const quint32 a = quint32(addr);
    if (addr == -1)
        return addr;
    if (panelMem)
        return NextPanel(a, kind, bit);
    if (Is96())
        return Next96(a, kind, bit);
    int di = -1, k = -1;
    if (!FindRange(a, di, k))
        return addr;
    const DevRec& d = DevList[size_t(di)];
    if (kind == 0 && (d.BitCount > 0 || d.Div > 1)) {
        // Devices without a bit count but with several numbers per word step through Div places
        // instead.
        const int limit = d.BitCount > 0 ? int(d.BitCount) : int(d.Div);
        ++bit;
        if (bit < limit) {
            if (!AddrToDevTxt(addr, kind, panelMem, devName, bit, valLen).isEmpty())
                return addr;
        } else {
            bit = 0;
        }
    }
    // Added in 64 bits, so a step past the top of the address space is seen and does not wrap to a
    // low address.
    const quint64 grown = quint64(a) + Mult(d, k);
    if (grown <= 0xFFFFFFFFull && !AddrToDevTxt(qint32(quint32(grown)), kind, panelMem, devName, bit, valLen).isEmpty())
        return qint32(quint32(grown));
    // At the end of a range the device's next range follows, then the first range of a later
    // device that serves this kind, then the driver's default address.
    if (a == LastAddr(d, k)) {
        if (k + 1 < d.RangeCount())
            return qint32(d.RangeBase[k + 1]);
        for (size_t j = size_t(di) + 1; j < DevList.size(); ++j)
            if ((DevList[j].Kind == kind || DevList[j].Kind == 2) && DevList[j].RangeCount() > 0)
                return qint32(DevList[j].RangeBase[0]);
        return kind == 1 ? DefWordAddr : DefBitAddr;
    }
    return qint32(quint32(grown));
}

// Kind -1 turns the kind filter off, so the index counts the whole device list.
int TDeviceInfo::FindDevIndex(const QString& text) const
{
    return FindDevKindIndex(text, -1);
}

// The longest name that starts the text wins, and the earlier one on a tie. The result is a
// position among the devices that pass the kind filter, not in DevList: for device kinds 0, 1, 1
// and kind 1, the second device is index 0. An empty text or one without a match gives 0 as well,
// so 0 does not prove a match.
int TDeviceInfo::FindDevKindIndex(const QString& text, int kind) const
{
    int best = 0, bestLen = 0, pos = 0;
    for (const DevRec& d : DevList) {
        if (kind >= 0 && d.Kind != kind && d.Kind != 2)
            continue;
        if (!d.Name.isEmpty() && d.Name.size() > bestLen && text.startsWith(d.Name)) {
            best = pos;
            bestLen = int(d.Name.size());
        }
        ++pos;
    }
    return best;
}
