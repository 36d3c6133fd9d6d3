#include "appui/TRecReader.h"

#include "platform/AppFolders.h"
#include "platform/ui/UiSeams.h"

#include <QFileInfo>
#include <QLibrary>

#include <map>
#include <memory>
#include <type_traits>

namespace {
// One library object per file for the whole process. QLibrary objects that share a file
// do not keep count between them: once one of them has unloaded the file, destroying it
// unmaps the file under the others. So every reader of a file uses the one object, the
// readers count their uses, and the last one unloads it.
struct TLoadedLib {
    QLibrary Lib;
    int Uses = 0;
    // The entry points, looked up by the first reader: the readers that follow while the
    // library stays loaded take them as they are.
    bool Resolved = false;
    TRecEntries Entries;
    QStringList Missing;
};

std::map<QString, std::unique_ptr<TLoadedLib>>& LoadedLibs()
{
    static std::map<QString, std::unique_ptr<TLoadedLib>> libs;
    return libs;
}

// One more use of the file's library, loading it when it is not; null with the loader's
// reason when it cannot be loaded.
TLoadedLib* Acquire(const QString& path, QString* why)
{
    std::unique_ptr<TLoadedLib>& lib = LoadedLibs()[path];
    if (!lib) {
        auto fresh = std::make_unique<TLoadedLib>();
        fresh->Lib.setFileName(path);
        if (!fresh->Lib.load()) {
            if (why)
                *why = fresh->Lib.errorString();
            LoadedLibs().erase(path);
            return nullptr;
        }
        lib = std::move(fresh);
    }
    ++lib->Uses;
    return lib.get();
}

// Looks the reader's entry points up in a freshly loaded library.
void ResolveEntries(TLoadedLib& lib)
{
    auto need = [&](const char* name, auto& fn) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(lib.Lib.resolve(name));
        if (!fn)
            lib.Missing << QLatin1String(name);
    };
    TRecEntries& e = lib.Entries;
    need("_DataToKivObj", e.DataToKivObj);
    need("_DataToMacPowerOn", e.DataToMacPowerOn);
    need("_DataToMacData", e.DataToMacData);
    need("_DataToBlkRW", e.DataToBlkRW);
    need("_DataToPLCValSet", e.DataToPLCValSet);
    need("_DataToParaDataSet", e.DataToParaDataSet);
    need("_DataToKivRcp", e.DataToKivRcp);
    need("_DataToPgJmp", e.DataToPgJmp);
    need("_DataToPgHide", e.DataToPgHide);
    need("_DataToPgFunKey", e.DataToPgFunKey);
    need("_DataToPgSys", e.DataToPgSys);
    need("_DatatoObjInfo", e.DatatoObjInfo);
    lib.Resolved = true;
}

// One use fewer; the last unloads the library.
void Release(const QString& path)
{
    auto it = LoadedLibs().find(path);
    if (it != LoadedLibs().end() && --it->second->Uses <= 0) {
        it->second->Lib.unload();
        LoadedLibs().erase(it);
    }
}
}

TRecReaderHold::TRecReaderHold(int prjVersion)
{
    const QString path = TRecReader::LibPath(prjVersion);
    if (QFileInfo::exists(path) && Acquire(path, nullptr))
        FPath = path;
}

TRecReaderHold::~TRecReaderHold()
{
    if (!FPath.isEmpty())
        Release(FPath);
}

bool TRecReaderHold::IsLoaded(int prjVersion) { return LoadedLibs().count(TRecReader::LibPath(prjVersion)) > 0; }

TRecReader::TRecReader(int prjVersion) : FVersion(prjVersion) {}

TRecReader::~TRecReader() { Unload(); }

void TRecReader::Unload()
{
    if (FPath.isEmpty())
        return;
    Release(FPath);
    FPath.clear();
    FLib = nullptr;
}

QString TRecReader::LibName(int prjVersion)
{
    if (prjVersion <= 101)
        return QStringLiteral("Recread101");
    if (prjVersion <= 103)
        return QStringLiteral("Recread103");
    return QStringLiteral("Recread105");
}

QString TRecReader::LibPath(int prjVersion)
{
    // Only the program folder is searched: a library elsewhere on the loader's path is
    // never picked up in its place.
    return AppFolders::AppDir() + QStringLiteral("lib") + LibName(prjVersion) + QStringLiteral(".so");
}

const TRecReader* TRecReader::Held(std::unique_ptr<TRecReader>& held, int prjVersion)
{
    if (held && held->FLoaded && held->FPath == LibPath(prjVersion))
        return held.get();
    held = std::make_unique<TRecReader>(prjVersion);
    if (!held->Load())
        held.reset();
    return held.get();
}

bool TRecReader::Fail(const QString& text)
{
    FError = text;
    FEntries = {};
    Unload();
    UiSeams::MessageBox(text);
    return false;
}

bool TRecReader::Load()
{
    if (FLoaded)
        return true;
    const QString path = LibPath(FVersion);
    // The file is looked for only to load it: a library already loaded is used as it is.
    if (LoadedLibs().count(path) == 0 && !QFileInfo::exists(path))
        return Fail(QStringLiteral("The record reader library %1 is missing from the program folder:\n%2")
                        .arg(LibName(FVersion), path));
    QString why;
    TLoadedLib* lib = Acquire(path, &why);
    if (!lib)
        return Fail(QStringLiteral("The record reader library %1 could not be loaded:\n%2").arg(LibName(FVersion), why));
    FLib = &lib->Lib;
    FPath = path;
    if (!lib->Resolved)
        ResolveEntries(*lib);
    if (!lib->Missing.isEmpty())
        return Fail(QStringLiteral("The record reader library %1 lacks the entry point %2:\n%3")
                        .arg(LibName(FVersion), lib->Missing.join(QStringLiteral(", ")), path));
    FEntries = lib->Entries;
    FLoaded = true;
    return true;
}
