/*
 * Exercises the loading of panel models, machine lists and device tables, partly against the
 * bundled HMI files and partly against files the tests write themselves. Tests that need altered
 * files move KIVEDIT_HOME to a scratch folder while they run; bundled text still comes from the
 * home remembered before the first such move. The loaders return a result code, and after a
 * refused or missing file the tests check which members kept their values and which were emptied.
 * The default texts and name lookups depend on a loaded table, so those tests load one first.
 */
#include "devices/TDeviceInfo.h"

#include "support/TestEnv.h"
#include "platform/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QtPrint.h"

using TLoad = TDeviceInfo::TLoadResult;

namespace {

// The built program folder, taken before any test points KIVEDIT_HOME elsewhere.
QString RealHome()
{
    // Filled on the first call and kept from then on, so that call has to come before KIVEDIT_HOME
    // changes; the TScratchHome constructor makes sure of it.
    static const QString home = AppFolders::AppDir();
    return home;
}

// Points the program folder at a scratch folder for one test.
class TScratchHome {
public:
    // FOld takes the old value in the initialiser list, before the body replaces the variable.
    TScratchHome() : FOld(qgetenv("KIVEDIT_HOME"))
    {
        // Called for its effect alone: it fixes the real home before the variable is set below.
        // Without it, a later Bundled() would look for the bundled files in the scratch folder.
        RealHome();
        QDir(FDir.path()).mkpath("HMI");
        qputenv("KIVEDIT_HOME", FDir.path().toLocal8Bit());
    }
    // The body runs before the members are destroyed, so the variable has stopped naming the
    // scratch folder by the time QTemporaryDir removes it.
    ~TScratchHome() { qputenv("KIVEDIT_HOME", FOld); }
    // Writes a file into the scratch HMI folder and returns its full path for the loaders. An
    // existing file of that name is replaced, which the driver 96 test relies on in its loop. The
    // file is closed on return, so the content is complete when a loader opens it.
    QString Put(const QString& name, const QByteArray& bytes) const
    {
        const QString path = FDir.filePath("HMI/" + name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

private:
    QByteArray FOld;
    QTemporaryDir FDir;
};

// Goes through RealHome(), so it reads the bundled file even while a TScratchHome is active.
QByteArray Bundled(const QString& name)
{
    QFile f(AppFolders::FindNoCase(RealHome(), "HMI/" + name));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The bundled file with one line ("label=...") replaced.
QByteArray WithLine(QByteArray text, const QByteArray& label, const QByteArray& line)
{
    // The newline in the search ties the label to the start of a line, and the first match wins,
    // so "Name" changes the first device of a table. The + 1 steps from the newline to the label;
    // a label on the very first line has no newline before it and gives -1 + 1 = 0, the right
    // place as well.
    const qsizetype at = text.indexOf("\n" + label + "=") + 1;
    const qsizetype end = text.indexOf('\n', at);
    // The replaced stretch runs up to the '\n' and so takes the old '\r' with it; the new line
    // brings its own to keep the CRLF ending.
    return text.replace(at, end - at, line + "\r");
}

const QString HmiFile() { return AppFolders::FindNoCase(RealHome(), "HMI/HMI.hmi"); }

}  // namespace

TEST(DeviceInfo, ConstructorValues)
{
    TDeviceInfo d;
    EXPECT_EQ(d.Width, 128);
    EXPECT_EQ(d.Height, 64);
    EXPECT_EQ(d.ObjNumber, 96);
    EXPECT_EQ(d.DefStation, 1);
    EXPECT_EQ(d.ComLine1, 4);
    EXPECT_EQ(d.ComLine3, 4);
    EXPECT_TRUE(d.DevList.empty());
    EXPECT_EQ(d.AddrToDevTxt(0x3000C, 1, true, true, 0, 0), "@V12");  // internal devices need no table
}

TEST(DeviceInfo, EveryBundledModelLoadsConsistently)
{
    TDeviceInfo d;
    ASSERT_EQ(d.LoadHmiList(HmiFile()), TLoad::Ok);
    ASSERT_EQ(d.HmiList.size(), 10);
    for (int model = 0; model < 10; ++model) {
        SCOPED_TRACE(model);
        // Model 1 is loaded with memory option 1 and the others with option 0, so the checks below
        // see its larger layout.
        ASSERT_EQ(d.LoadHmiModel(HmiFile(), model, model == 1 ? 1 : 0), TLoad::Ok);
        EXPECT_EQ(d.PanelModel, model);
        EXPECT_GT(d.Width, 0);
        EXPECT_GT(d.Height, 0);
        EXPECT_GT(d.GridWidth, 0);
        EXPECT_GT(d.ObjNumber, 0);
        const int zoom = int(d.Default_PageSize);
        EXPECT_TRUE(zoom == 2 || zoom == 4);
        // Every region is a proper window; regions do not overlap.
        struct R { quint32 a, e; quint32 min; };
        // One byte holds 8 dots of a column, rounded up: 128 by 64 needs 128 * 8 = 1024 bytes, and
        // a height of 60 would need the same.
        const qint64 canvas = qint64(d.Width) * ((d.Height + 7) / 8);
        // Each entry is a start, an end and the least size the region must have. The addresses
        // come from the model just loaded.
        std::vector<R> regions = {{d.ObjDataAddr, d.ObjDataAddrEnd, 0x10000}, {d.CommCodeAddr, d.CommCodeAddrEnd, 0x4000},
                                  {d.ObjPageAddr, d.ObjPageEnd, 4 * 256}, {d.StartCanvas, d.EndCanvas, quint32(canvas)},
                                  {d.MainMenuAddr, d.MainMenuEnd, quint32(canvas)}, {d.ParaAddr, d.ParaEnd, 108}};
        if (model >= 7) {  // only these models take a recipe in the download
            regions.push_back({d.RcpAddr, d.RcpEnd, 8000});
            regions.push_back({d.RcpInfoAddr, d.RcpInfoEnd, 4});
        }
        for (size_t i = 0; i < regions.size(); ++i) {
            // Widened to 64 bits first: an end below its start then gives a negative size that
            // fails, where 32-bit unsigned arithmetic would wrap to a huge one that passes.
            EXPECT_GE(qint64(regions[i].e) - regions[i].a, regions[i].min) << "region " << i;
            // Comparing with the earlier regions alone covers each pair once. An end may equal the
            // next start, so ends count as exclusive.
            for (size_t j = 0; j < i; ++j)
                EXPECT_TRUE(regions[i].e <= regions[j].a || regions[j].e <= regions[i].a) << i << " " << j;
        }
    }
}

TEST(DeviceInfo, MemoryOptionTakesSuffixedKeysOnlyWithMemType2)
{
    TScratchHome home;
    // Every key has its own value, so the number read tells which key was used. RcpAddr_1 is a
    // decoy: 0x400 must not turn up under either option.
    const QString ini = home.Put("HMI.hmi",
        "[HMI_TYPE]\nCount=2\nHMI0=A\nHMI1=B\n"
        "[A]\nMemType=2\nObjDataAddr=0x100\nObjDataAddr_1=0x200\nRcpAddr=0x300\nRcpAddr_1=0x400\nRcpAddr_=0x500\n"
        "[B]\nObjDataAddr=0x100\nObjDataAddr_1=0x200\nRcpAddr=0x300\nRcpAddr_=0x500\n");
    TDeviceInfo d;
    d.LoadHmiModel(ini, 0, 1);
    EXPECT_EQ(d.ObjDataAddr, 0x200u);
    EXPECT_EQ(d.RcpAddr, 0x500u);     // recipe keys carry the bare "_"
    d.LoadHmiModel(ini, 0, 0);
    EXPECT_EQ(d.ObjDataAddr, 0x100u);
    EXPECT_EQ(d.RcpAddr, 0x300u);
    d.LoadHmiModel(ini, 1, 1);        // MemType 1 (default): plain keys whatever the option
    EXPECT_EQ(d.ObjDataAddr, 0x100u);
    EXPECT_EQ(d.RcpAddr, 0x300u);
    EXPECT_TRUE(d.RTC);               // defaults of missing keys
    EXPECT_EQ(d.Width, 0);
    // 0x11 & 0x0F is 1, so section [B] is read and PanelModel holds 1, not 17.
    d.LoadHmiModel(ini, 0x11, 0);     // only the low four bits choose the model
    EXPECT_EQ(d.PanelModel, 1);

    // The bundled model 1 has the larger memory as option 1.
    TDeviceInfo b;
    b.LoadHmiModel(HmiFile(), 1, 0);
    // Sizes are compared rather than addresses, so the check holds wherever the larger region
    // lies.
    const quint32 plain = b.ObjDataAddrEnd - b.ObjDataAddr;
    b.LoadHmiModel(HmiFile(), 1, 1);
    EXPECT_GT(b.ObjDataAddrEnd - b.ObjDataAddr, plain);
    EXPECT_GT(b.RcpEnd - b.RcpAddr, 8000u);
}

TEST(DeviceInfo, ModelListCountsAndMissingFiles)
{
    TScratchHome home;
    TDeviceInfo d;
    // A marker entry: it tells a list left alone from one that was emptied or filled again.
    d.HmiList = QStringList{"kept"};
    EXPECT_EQ(d.LoadHmiList(home.Put("zero.hmi", "[HMI_TYPE]\nCount=0\n")), TLoad::Ok);
    EXPECT_EQ(d.HmiList, QStringList{"kept"});
    EXPECT_EQ(d.LoadHmiList(home.Put("neg.hmi", "[HMI_TYPE]\nCount=-4\n")), TLoad::Ok);
    EXPECT_EQ(d.HmiList, QStringList{"kept"});
    // The refusal has to come before the list is touched, hence the marker is checked again
    // afterwards.
    EXPECT_EQ(d.LoadHmiList(home.Put("huge.hmi", "[HMI_TYPE]\nCount=2000000000\n")), TLoad::BadFormat);
    EXPECT_EQ(d.HmiList, QStringList{"kept"});
    // HMI1 has no line and becomes "None", which keeps the list at Count entries and its index
    // equal to the model number.
    EXPECT_EQ(d.LoadHmiList(home.Put("two.hmi", "[HMI_TYPE]\nCount=2\nHMI0=First\n")), TLoad::Ok);
    EXPECT_EQ(d.HmiList, QStringList({"First", "None"}));
    EXPECT_EQ(d.LoadHmiList("/nonexistent/HMI.hmi"), TLoad::Missing);

    d.Width = 77;
    EXPECT_EQ(d.LoadHmiModel("/nonexistent/HMI.hmi", 3, 0), TLoad::Missing);
    EXPECT_EQ(d.Width, 77);          // a missing file changes nothing
    // The requested model number is taken over even though the file is missing; the values that
    // would come from the file stay.
    EXPECT_EQ(d.PanelModel, 3);
}

TEST(DeviceInfo, MachineListsOfEveryModel)
{
    // Every machine list the program folder holds, whatever its name.
    const QDir hmi(QFileInfo(AppFolders::DataFile(QStringLiteral("HMI/HMI.hmi"))).absolutePath());
    const QStringList files = hmi.entryList({QStringLiteral("MachineList*.hmi")}, QDir::Files);
    // Keeps the loop below from passing on an empty or wrong folder.
    ASSERT_GE(files.size(), 10);
    for (const QString& f : files) {
        SCOPED_TRACE(f.toStdString());
        TDeviceInfo d;
        ASSERT_EQ(d.LoadMachineList(hmi.filePath(f)), TLoad::Ok);
        ASSERT_GT(d.MachineCount, 0);
        ASSERT_EQ(d.MachineKeys.size(), d.MachineCount);
        ASSERT_EQ(d.MachineNames.size(), d.MachineCount);
        // A key is a letter followed by the driver code: "M96" without its first character gives
        // 96. A fresh object for each driver prevents an earlier table from hiding a load that
        // failed.
        for (const QString& key : d.MachineKeys) {
            // Every listed driver has its device file, and it loads.
            TDeviceInfo dev;
            EXPECT_EQ(dev.LoadDevTable(key.mid(1).toInt()), TLoad::Ok) << key.toStdString();
            EXPECT_FALSE(dev.DevList.empty());
        }
    }
}

TEST(DeviceInfo, MachineListSelectionAndFailures)
{
    TScratchHome home;
    TDeviceInfo d;
    // The name is everything behind the first '=', so "Three = 3" keeps its own equals sign, and
    // the '\r' is not part of it.
    ASSERT_EQ(d.LoadMachineList(home.Put("ml.hmi", "Count=3\r\nM3=Three = 3\r\nM4=Four\r\nM96=Net\r\n")), TLoad::Ok);
    EXPECT_EQ(d.MachineKeys, QStringList({"M3", "M4", "M96"}));
    EXPECT_EQ(d.MachineNames, QStringList({"Three = 3", "Four", "Net"}));
    d.SelMachine(2);                  // 1-3 share the table of 3
    EXPECT_EQ(d.MachineIndex, 0);
    d.SelMachine(9);                  // 4, 5, 7-10 share the table of 4
    EXPECT_EQ(d.MachineIndex, 1);
    d.SelMachine(96);
    EXPECT_EQ(d.MachineIndex, 2);
    d.SelMachine(6);                  // no key: unchanged
    EXPECT_EQ(d.MachineIndex, 2);

    // The count may promise more than the file holds, or be negative.
    EXPECT_EQ(d.LoadMachineList(home.Put("short.hmi", "Count=5\nM3=Three\n")), TLoad::Ok);
    // The count is cut to the entries found, here 1 of 5, so that it matches the sizes of the key
    // and name lists.
    EXPECT_EQ(d.MachineCount, 1);
    EXPECT_EQ(d.LoadMachineList(home.Put("neg.hmi", "Count=-1\nM3=Three\n")), TLoad::Ok);
    EXPECT_EQ(d.MachineCount, 0);

    // "M3=" and 97 characters make a line of 100, which is refused; the one with 95 makes 98 and
    // passes. A refused list leaves no keys from the list before.
    EXPECT_EQ(d.LoadMachineList(home.Put("long.hmi", "Count=1\nM3=" + QByteArray(97, 'x') + "\n")), TLoad::BadFormat);
    EXPECT_TRUE(d.MachineKeys.isEmpty());
    EXPECT_EQ(d.LoadMachineList(home.Put("noeq.hmi", "Count=1\nM3 Three\n")), TLoad::BadFormat);
    EXPECT_EQ(d.LoadMachineList(home.Put("ok98.hmi", "Count=1\nM3=" + QByteArray(95, 'x') + "\n")), TLoad::Ok);

    // An unreadable list is the one failure the editor reports.
    d.LoadMachineList(home.Put("ml2.hmi", "Count=1\nM4=Four\n"));
    // A folder with a list's name exists but cannot be opened for reading as a file, which brings
    // about the open failure without depending on access rights.
    QDir(AppFolders::DataFile("HMI")).mkdir("dir.hmi");
    EXPECT_EQ(d.LoadMachineList(AppFolders::DataFile("HMI\\dir.hmi")), TLoad::OpenFailed);
    EXPECT_EQ(d.LastLoadError, QString::fromLatin1(TDeviceInfo::MachineListOpenFail));
    EXPECT_TRUE(d.MachineKeys.isEmpty());
    // Fills the keys again, so the missing file that follows has something to leave in place.
    d.LoadMachineList(home.Put("ml3.hmi", "Count=1\nM4=Four\n"));
    EXPECT_EQ(d.LoadMachineList(AppFolders::DataFile("HMI\\none.hmi")), TLoad::Missing);
    EXPECT_EQ(d.MachineKeys, QStringList{"M4"});   // a missing list empties the names only
    EXPECT_TRUE(d.MachineNames.isEmpty());
}

TEST(DeviceInfo, DriverCodesMapToTheirFiles)
{
    TScratchHome home;
    home.Put("M3.hmi", Bundled("M3.hmi"));
    // The content of M4.hmi is stored under the name for 6, and no M4.hmi is put here. If 6 were
    // folded into 4, the load below would report a missing file.
    home.Put("M6.hmi", Bundled("M4.hmi"));
    home.Put("M96.hmi", Bundled("M96.hmi"));
    TDeviceInfo d;
    ASSERT_EQ(d.LoadDevTable(2), TLoad::Ok);
    EXPECT_EQ(d.DrvCode, 3);
    ASSERT_EQ(d.LoadDevTable(6), TLoad::Ok);   // 6 is not folded into 4
    EXPECT_EQ(d.DrvCode, 6);
    ASSERT_EQ(d.LoadDevTable(96), TLoad::Ok);
    EXPECT_EQ(d.DrvCode, 96);
    // Driver 96 describes its devices with further counted lists: sub names, bit names and station
    // ranges. Their counts have a test of their own below.
    EXPECT_EQ(d.DevList[0].SubNames, QStringList({"MIN", "MAX", "DEF"}));
    EXPECT_EQ(d.DevList[1].BitNames.size(), 4);
    EXPECT_EQ(d.DevList[0].StationCount(), 2);
    EXPECT_EQ(d.LoadDevTable(8), TLoad::Missing);   // M4.hmi is not there
    EXPECT_EQ(d.DrvCode, 96);                       // and nothing changed
    EXPECT_EQ(TDeviceInfo::MapDrvCode(1), 3);
    EXPECT_EQ(TDeviceInfo::MapDrvCode(5), 4);
    EXPECT_EQ(TDeviceInfo::MapDrvCode(10), 4);
    EXPECT_EQ(TDeviceInfo::MapDrvCode(11), 11);
}

TEST(DeviceInfo, DriverWideValuesAndDefaultTexts)
{
    struct TCase { int Drv; const char* Word; const char* Bit; quint8 Fix; bool Strict; };
    // Driver 4 has no default bit device, hence the empty text; the end of this test checks the
    // address that goes with it.
    const TCase cases[] = {{3, "D0", "M0", 0, false}, {4, "H0", "", 0, false}, {12, "D0", "M0", 0, false},
                           {20, "W0", "B0", 0, true}, {43, "40001", "00001", 0x15, false},
                           {96, "P:1", "S:0/RN", 0, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Drv);
        TDeviceInfo d;
        ASSERT_EQ(d.LoadDevTable(c.Drv), TLoad::Ok);
        EXPECT_EQ(d.DefWordText, c.Word);
        EXPECT_EQ(d.DefBitText, c.Bit);
        EXPECT_EQ(d.FixDigits, c.Fix);
        EXPECT_EQ(d.StrictLength, c.Strict);
        EXPECT_EQ(d.DefStation, 1);
        EXPECT_TRUE(d.AddrFlag1 && d.AddrFlag2);   // address mode 0
    }
    TDeviceInfo d;
    d.LoadDevTable(4);
    // No default bit device is -1 and not 0, because 0 is a real address, that of @B0.
    EXPECT_EQ(d.DefBitAddr, -1);
    EXPECT_EQ(d.ComLine1, 0x1C);
}

TEST(DeviceInfo, AddressModeOneStartsOnPanelDevices)
{
    TScratchHome home;
    // The bundled table with just its address mode changed, so the different defaults below can
    // come from nothing else.
    const QString f = home.Put("M3.hmi", WithLine(Bundled("M3.hmi"), "AddrMode", "AddrMode=1"));
    TDeviceInfo d;
    ASSERT_EQ(d.LoadDevFile(f, 3), TLoad::Ok);
    EXPECT_EQ(d.DefBitText, "@B0");
    EXPECT_EQ(d.DefWordText, "@V0");
    EXPECT_EQ(d.DefWordAddr, 0x30000);
    EXPECT_EQ(d.DefBitAddr, 0);
    EXPECT_TRUE(d.AddrFlag1);
    EXPECT_FALSE(d.AddrFlag2);
    // Mode 0 sets both flags, 1 the first, 2 the second, and 7 neither. Testing the mode's bits
    // directly would get 0 and 7 the wrong way round.
    d.SetAddrMode(2);
    EXPECT_TRUE(!d.AddrFlag1 && d.AddrFlag2);
    d.SetAddrMode(7);
    EXPECT_TRUE(!d.AddrFlag1 && !d.AddrFlag2);
}

TEST(DeviceInfo, EmptySeparatorLineMeansNone)
{
    TDeviceInfo d;
    ASSERT_EQ(d.LoadDevTable(12), TLoad::Ok);
    // A null QChar means that there is no separator. Devices further down the same table do have
    // '.' and ':', so an empty line must not shift the values behind it.
    EXPECT_TRUE(d.DevList[0].Sep1.isNull());
    EXPECT_TRUE(d.DevList[0].Sep3.isNull());
    EXPECT_EQ(d.DevList[2].Sep3, QChar('.'));
    EXPECT_EQ(d.DevList[5].Sep2, QChar(':'));
}

// Malformed device files are refused whole; the table loaded before stays.
struct TBadFile {
    const char* Why;
    // A function rather than ready bytes: the parameters are set up before any test runs, while
    // the bundled file should be read when the test itself asks for it.
    QByteArray (*Make)();
};
class BadDevFiles : public ::testing::TestWithParam<TBadFile> {};
TEST_P(BadDevFiles, AreRefusedAndChangeNothing)
{
    const QString bundled = AppFolders::FindNoCase(RealHome(), "HMI/M3.hmi");
    TScratchHome home;
    const QString f = home.Put("M12.hmi", GetParam().Make());
    TDeviceInfo d;
    // A good table of driver 3 goes in first, so a partly applied file of driver 12 would show in
    // the device count, the driver code or the default text.
    ASSERT_EQ(d.LoadDevFile(bundled, 3), TLoad::Ok);
    const size_t devs = d.DevList.size();
    EXPECT_EQ(d.LoadDevFile(f, 12), TLoad::BadFormat) << GetParam().Why;
    EXPECT_FALSE(d.LastLoadError.isEmpty());
    EXPECT_EQ(d.DevList.size(), devs);   // never half a table
    EXPECT_EQ(d.DrvCode, 3);
    EXPECT_EQ(d.DefWordText, "D0");
}
// The makers that use WithLine damage one line of the bundled M12.hmi, and for a label that
// repeats it is the first device's. "DrvByte=" with 91 zeros is 99 characters, one more than
// allowed; 1FFFFFFFF needs 33 bits. The truncated file ends just before its AddrMode line, so the
// devices are complete and the driver-wide values are not.
INSTANTIATE_TEST_SUITE_P(Table, BadDevFiles, ::testing::Values(
    TBadFile{"line over 98 characters", [] { return WithLine(Bundled("M12.hmi"), "DrvByte", "DrvByte=" + QByteArray(91, '0')); }},
    TBadFile{"line without =", [] { return WithLine(Bundled("M12.hmi"), "Kind", "Kind 2"); }},
    TBadFile{"name of 6 characters", [] { return WithLine(Bundled("M12.hmi"), "Name", "Name=ABCDEF"); }},
    TBadFile{"empty name", [] { return WithLine(Bundled("M12.hmi"), "Name", "Name="); }},
    TBadFile{"huge device count", [] { return WithLine(Bundled("M12.hmi"), "DevCount", "DevCount=2000000000"); }},
    TBadFile{"negative device count", [] { return WithLine(Bundled("M12.hmi"), "DevCount", "DevCount=-1"); }},
    TBadFile{"count larger than the lines", [] { return WithLine(Bundled("M12.hmi"), "DevCount", "DevCount=9"); }},
    TBadFile{"huge range count", [] { return WithLine(Bundled("M12.hmi"), "RangeCount", "RangeCount=99999999"); }},
    TBadFile{"negative range count", [] { return WithLine(Bundled("M12.hmi"), "RangeCount", "RangeCount=-3"); }},
    TBadFile{"range first after last", [] { return WithLine(Bundled("M12.hmi"), "From0", "From0=FFFF"); }},
    TBadFile{"zero step", [] { return WithLine(Bundled("M12.hmi"), "Mult0", "Mult0=0"); }},
    TBadFile{"digit of the wrong base", [] { return WithLine(Bundled("M12.hmi"), "To0", "To0=3FG"); }},
    TBadFile{"number beyond 32 bits", [] { return WithLine(Bundled("M12.hmi"), "Base0", "Base0=1FFFFFFFF"); }},
    TBadFile{"not a number", [] { return WithLine(Bundled("M12.hmi"), "Kind", "Kind=two"); }},
    TBadFile{"kind out of range", [] { return WithLine(Bundled("M12.hmi"), "Kind", "Kind=16"); }},
    TBadFile{"truncated trailer", [] { QByteArray b = Bundled("M12.hmi"); return b.left(b.indexOf("AddrMode")); }},
    TBadFile{"empty file", [] { return QByteArray(); }},
    TBadFile{"binary junk", [] { return QByteArray(5000, '\xFF'); }}));

TEST(DeviceInfo, Driver96CountsAreBounded)
{
    TScratchHome home;
    TDeviceInfo d;
    for (const char* line : {"StationRanges=100000", "BitNames=-2", "SubNames=70000", "SubFields=-1"}) {
        // The part before '=' is the label to replace, so each round starts from the bundled file
        // with one bad count and overwrites the M96.hmi of the round before.
        const QByteArray l(line);
        const QString f = home.Put("M96.hmi", WithLine(Bundled("M96.hmi"), l.left(l.indexOf('=')), l));
        EXPECT_EQ(d.LoadDevFile(f, 96), TLoad::BadFormat) << line;
    }
    // No load has succeeded on this object, so not one device of the four refused files may
    // remain.
    EXPECT_TRUE(d.DevList.empty());
}

TEST(DeviceInfo, FindDevIndexTakesTheLongestName)
{
    TDeviceInfo d;
    ASSERT_EQ(d.LoadDevTable(12), TLoad::Ok);   // X M D DM L CV
    // "DM100" starts with D as well, which comes earlier in the table; taking the first match
    // would give 2.
    EXPECT_EQ(d.FindDevIndex("DM100"), 3);
    EXPECT_EQ(d.FindDevIndex("D100"), 2);
    // No device matches, and the answer is 0, the same as for X: a caller cannot tell the two
    // apart from the index.
    EXPECT_EQ(d.FindDevIndex("Q1"), 0);
    EXPECT_EQ(d.FindDevIndex("dm1"), 0);             // case-sensitive
    // This index counts the devices of the wanted kind instead of table rows, and kind 2 belongs
    // to both lists. For kind 0 the list starts X, M, D, so D is 2 there.
    EXPECT_EQ(d.FindDevKindIndex("DM100", 1), 3);    // X M D are kind 2, DM kind 1: 4th listed
    EXPECT_EQ(d.FindDevKindIndex("L5", 1), 4);
    EXPECT_EQ(d.FindDevKindIndex("M5", 0), 1);       // among X M D
    EXPECT_EQ(d.FindDevKindIndex("DM5", 0), 2);      // DM is no bit device: D matches
}
