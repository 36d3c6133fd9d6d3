#include "macros/TFileMacroTextStore.h"

#include "platform/AppFolders.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/TSafeFile.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

namespace {
const QString FileNameKey = QStringLiteral("FileName");

struct TFileStamp {
    qint64 Size = -1, Node = -1, MTimeNs = -1;  // all -1 for a missing file
};

// Size, inode and nanosecond mtime: a write through a renamed temporary file changes the
// inode, an in-place write the mtime or size.
TFileStamp Stamp(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {qint64(st.st_size), qint64(st.st_ino), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}
}

TFileMacroTextStore::TFileMacroTextStore(QString folder)
    : FFolder(std::move(folder))
{
    if (!FFolder.endsWith(u'/'))
        FFolder += u'/';
    QDir().mkpath(FFolder);
}

std::unique_ptr<TFileMacroTextStore> TFileMacroTextStore::Claim()
{
    const QString base = AppFolders::UserDir() + QStringLiteral("macro/");
    QDir().mkpath(base);
    for (int n = 1;; ++n) {
        auto lock = std::make_unique<QLockFile>(base + QString::number(n) + QStringLiteral(".lock"));
        lock->setStaleLockTime(0);  // a lock of a process that is gone is taken over
        if (!lock->tryLock(0)) {
            if (n < 1000)
                continue;
            // No free set: the last one rather than none.
            lock.reset();
        }
        auto store = std::make_unique<TFileMacroTextStore>(base + QString::number(n) + u'/');
        store->FLock = std::move(lock);
        return store;
    }
}

QStringList TFileMacroTextStore::ReadLines(const QString& path, bool* ok)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return {};
    }
    if (ok)
        *ok = true;
    QString text = CodePage::FromLegacy(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(u'\n');
    if (text.endsWith(u'\n'))
        lines.removeLast();
    if (lines.size() > MacroLines)
        lines.resize(MacroLines);
    return lines;
}

bool TFileMacroTextStore::WriteLines(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += CodePage::ToLegacy(line) + "\r\n";
    return TSafeFile::Write(path, bytes);
}

IniFile& TFileMacroTextStore::Ini(const QString& name, TIniCache& cache) const
{
    const TFileStamp now = Stamp(Path(name));
    if (!cache.Ini || now.Size != cache.Size || now.Node != cache.Node || now.MTimeNs != cache.MTimeNs) {
        cache.Ini.emplace(Path(name));
        cache.OnDisk = cache.Ini->Loaded();
        // Stamped before the parse: a write in between costs one more parse, never a stale one.
        cache.Size = now.Size;
        cache.Node = now.Node;
        cache.MTimeNs = now.MTimeNs;
    }
    return *cache.Ini;
}

bool TFileMacroTextStore::Written(TIniCache& cache, bool ok) const
{
    if (!ok) {
        cache.Ini.reset();
        return false;
    }
    // Kept as a read of the written file gives it (the blanks around values dropped).
    cache.Ini->SetText(cache.Ini->Text());
    const TFileStamp now = Stamp(cache.Ini->FileName());
    cache.OnDisk = true;
    cache.Size = now.Size;
    cache.Node = now.Node;
    cache.MTimeNs = now.MTimeNs;
    return true;
}

QStringList TFileMacroTextStore::SysText() const
{
    return ReadLines(Path(SysFile));
}

bool TFileMacroTextStore::SetSysText(const QStringList& lines)
{
    return WriteLines(Path(SysFile), lines);
}

QStringList TFileMacroTextStore::PageText(int pageNo) const
{
    const IniFile& ini = Ini(PageFile, FPageIni);
    const QString section = QString::number(pageNo);
    QStringList lines;
    for (int i = 0; i < MacroLines; ++i)
        lines << ini.ReadString(section, QString::number(i), QString());
    return MacroTextTrimmed(lines);
}

bool TFileMacroTextStore::SetPageText(int pageNo, const QStringList& lines)
{
    IniFile& ini = Ini(PageFile, FPageIni);
    const QString section = QString::number(pageNo);
    const QStringList kept = MacroTextTrimmed(lines);
    QStringList values;
    if (!kept.isEmpty())
        for (int i = 0; i < MacroLines; ++i)
            values << QString::number(i) + QLatin1Char('=') + (i < kept.size() ? kept[i] : QString());
    // Every decode of a page stores its text again: a file that already holds it is left alone.
    if (FPageIni.OnDisk && ini.SectionExists(section) == !values.isEmpty() && ini.ReadSectionValues(section) == values)
        return true;
    ini.EraseSection(section);
    if (!kept.isEmpty())
        for (int i = 0; i < MacroLines; ++i)
            ini.WriteString(section, QString::number(i), i < kept.size() ? kept[i] : QString());
    return Written(FPageIni, ini.UpdateFile());
}

QString TFileMacroTextStore::PageFileName(int pageNo) const
{
    return Ini(NameFile, FNameIni).ReadString(QString::number(pageNo), FileNameKey, QString());
}

bool TFileMacroTextStore::SetPageFileName(int pageNo, const QString& title)
{
    IniFile& ini = Ini(NameFile, FNameIni);
    const QString section = QString::number(pageNo);
    if (title.trimmed().isEmpty())
        ini.EraseSection(section);
    else
        ini.WriteString(section, FileNameKey, title);
    return Written(FNameIni, ini.UpdateFile());
}

void TFileMacroTextStore::Clear()
{
    for (const QString& name : {SysFile, PageFile, NameFile})
        TSafeFile::Write(Path(name), {});
    FPageIni.Ini.reset();
    FNameIni.Ini.reset();
    Problems.clear();
}

QList<int> TFileMacroTextStore::PagesWithText() const
{
    QList<int> pages;
    for (const QString& s : Ini(PageFile, FPageIni).ReadSections() + Ini(NameFile, FNameIni).ReadSections()) {
        bool ok = false;
        const int no = s.toInt(&ok);
        if (ok && !pages.contains(no))
            pages.append(no);
    }
    return pages;
}
