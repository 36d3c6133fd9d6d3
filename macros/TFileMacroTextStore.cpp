#include "macros/TFileMacroTextStore.h"

#include "platform/AppFolders.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/TSafeFile.h"
#include "platform/TUserFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <utility>
#include <vector>

namespace {
const QString FileNameKey = QStringLiteral("FileName");
}

TFileMacroTextStore::TFileMacroTextStore(QString folder)
    : FFolder(std::move(folder))
{
    if (!FFolder.endsWith(u'/'))
        FFolder += u'/';
    QDir().mkpath(FFolder);
}

TFileMacroTextStore::~TFileMacroTextStore()
{
    Flush();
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

QStringList TFileMacroTextStore::ReadLines(const QString& path, bool* ok, bool* cut)
{
    if (cut)
        *cut = false;
    QFile f;
    if (!TUserFile::Open(f, path, MaxFileBytes)) {
        if (ok)
            *ok = false;
        return {};
    }
    if (ok)
        *ok = true;
    // Lines end at CR LF, CR or LF. Only the first MacroLines count, each cut to
    // MaxLineBytes: a damaged file with an endless line is never held whole. What is left
    // out (a longer line's end, text past the last line read) marks the read as cut.
    QList<QByteArray> raw;
    QByteArray cur;
    bool open = false;     // a line has begun and not ended
    bool afterCr = false;  // an LF right after a CR ends nothing more
    bool leftOut = false;
    bool past = false;  // text after the last line read: nothing more is read
    std::vector<char> buf(64 * 1024);
    while (!past) {
        const qint64 n = f.read(buf.data(), qint64(buf.size()));
        if (n <= 0)
            break;
        for (qint64 i = 0; i < n; ++i) {
            const char c = buf[size_t(i)];
            const bool end = c == '\r' || c == '\n';
            if (raw.size() >= MacroLines) {
                // Only line ends may follow the last line read.
                if (!end) {
                    leftOut = past = true;
                    break;
                }
                continue;
            }
            if (c == '\n' && afterCr) {
                afterCr = false;
                continue;
            }
            afterCr = c == '\r';
            if (end) {
                raw.append(cur);
                cur.clear();
                open = false;
                continue;
            }
            open = true;
            if (cur.size() < MaxLineBytes)
                cur.append(c);
            else
                leftOut = true;
        }
    }
    if (open && raw.size() < MacroLines)
        raw.append(cur);
    if (cut)
        *cut = leftOut;
    QStringList lines;
    lines.reserve(raw.size());
    for (const QByteArray& line : raw)
        lines.append(CodePage::FromLegacy(line));
    return lines;
}

bool TFileMacroTextStore::WriteLines(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += CodePage::ToLegacy(line) + "\r\n";
    // A file that holds these bytes already is left as it is (no rewrite, no flush to disk).
    if (TUserFile::Holds(path, bytes))
        return true;
    return TSafeFile::Write(path, bytes);
}

IniFile& TFileMacroTextStore::Ini(const QString& name, TIniCache& cache) const
{
    const TFileStamp now = TFileStamp::Of(Path(name));
    if (!cache.Ini || now != cache.Stamp) {
        cache.Ini.emplace(Path(name));
        cache.OnDisk = cache.Ini->Loaded();
        // Stamped before the parse: a write in between costs one more parse, never a stale one.
        cache.Stamp = now;
    }
    return *cache.Ini;
}

bool TFileMacroTextStore::Written(TIniCache& cache, bool ok, const QString& section) const
{
    if (!ok) {
        cache.Ini.reset();
        return false;
    }
    // Kept as a read of the written file gives it: the blanks around values dropped. Only
    // section changed since the file was last read, so only its values need it, unless one
    // holds a line break (a read splits it): then the whole file is read again.
    IniFile& ini = *cache.Ini;
    const QStringList keys = ini.ReadSection(section);
    QStringList values;
    for (const QString& key : keys)
        values << ini.ReadString(section, key, QString());
    if (std::any_of(values.cbegin(), values.cend(), [](const QString& v) { return v.contains(u'\n'); })) {
        ini.SetText(ini.Text());
    } else {
        for (qsizetype i = 0; i < keys.size(); ++i)
            if (const QString trimmed = values[i].trimmed(); trimmed.size() != values[i].size())
                ini.WriteString(section, keys[i], trimmed);
    }
    cache.OnDisk = true;
    cache.Stamp = TFileStamp::Of(ini.FileName());
    return true;
}

QStringList TFileMacroTextStore::SysText() const
{
    Flush();
    return ReadLines(Path(SysFile));
}

bool TFileMacroTextStore::SetSysText(const QStringList& lines)
{
    if (FBlocks > 0) {
        FWaitingSys = lines;
        return true;
    }
    Flush();
    return WriteLines(Path(SysFile), lines);
}

QStringList TFileMacroTextStore::PageText(int pageNo) const
{
    Flush();
    const IniFile& ini = Ini(PageFile, FPageIni);
    const QString section = QString::number(pageNo);
    QStringList lines;
    for (int i = 0; i < MacroLines; ++i)
        lines << ini.ReadString(section, QString::number(i), QString());
    return MacroTextTrimmed(lines);
}

namespace {
// A page's text as the lines of its section: none for no text, else all 50 keys.
QStringList PageValues(const QStringList& kept)
{
    QStringList values;
    if (!kept.isEmpty())
        for (int i = 0; i < TMacroTextStore::MacroLines; ++i)
            values << QString::number(i) + QLatin1Char('=') + (i < kept.size() ? kept[i] : QString());
    return values;
}
}

bool TFileMacroTextStore::PageFileHolds(const QString& section, const QStringList& values) const
{
    const IniFile& ini = Ini(PageFile, FPageIni);
    return FPageIni.OnDisk && ini.SectionExists(section) == !values.isEmpty() && ini.ReadSectionValues(section) == values;
}

bool TFileMacroTextStore::SetPageText(int pageNo, const QStringList& lines)
{
    const QStringList kept = MacroTextTrimmed(lines);
    if (FBlocks > 0) {
        // Only the last text of the block is written; whether the file changes at all is
        // settled as each text would have been stored.
        if (FWaitingPage && FWaitingPage->PageNo == pageNo) {
            if (kept != FWaitingPage->Kept) {
                FWaitingPage->Kept = kept;
                FWaitingPage->Changed = true;
            }
            return true;
        }
        const bool ok = Flush();
        FWaitingPage = TWaitingPage{pageNo, kept, !PageFileHolds(QString::number(pageNo), PageValues(kept))};
        return ok;
    }
    Flush();
    // Every decode of a page stores its text again: a file that already holds it is left alone.
    if (PageFileHolds(QString::number(pageNo), PageValues(kept)))
        return true;
    return WritePageText(pageNo, kept);
}

bool TFileMacroTextStore::WritePageText(int pageNo, const QStringList& kept) const
{
    IniFile& ini = Ini(PageFile, FPageIni);
    const QString section = QString::number(pageNo);
    ini.EraseSection(section);
    if (!kept.isEmpty())
        for (int i = 0; i < MacroLines; ++i)
            ini.WriteString(section, QString::number(i), i < kept.size() ? kept[i] : QString());
    return Written(FPageIni, ini.UpdateFile(), section);
}

void TFileMacroTextStore::BeginBlock()
{
    ++FBlocks;
}

bool TFileMacroTextStore::EndBlock()
{
    if (FBlocks > 0 && --FBlocks > 0)
        return true;
    return Flush();
}

bool TFileMacroTextStore::Flush() const
{
    bool ok = true;
    if (const std::optional<TWaitingPage> page = std::exchange(FWaitingPage, std::nullopt); page && page->Changed)
        ok = WritePageText(page->PageNo, page->Kept);
    if (const std::optional<QStringList> sys = std::exchange(FWaitingSys, std::nullopt))
        ok = WriteLines(Path(SysFile), *sys) && ok;
    return ok;
}

QString TFileMacroTextStore::PageFileName(int pageNo) const
{
    Flush();
    return Ini(NameFile, FNameIni).ReadString(QString::number(pageNo), FileNameKey, QString());
}

bool TFileMacroTextStore::SetPageFileName(int pageNo, const QString& title)
{
    Flush();
    IniFile& ini = Ini(NameFile, FNameIni);
    const QString section = QString::number(pageNo);
    if (title.trimmed().isEmpty())
        ini.EraseSection(section);
    else
        ini.WriteString(section, FileNameKey, title);
    return Written(FNameIni, ini.UpdateFile(), section);
}

void TFileMacroTextStore::Clear()
{
    // What waits would be emptied at once.
    FWaitingPage.reset();
    FWaitingSys.reset();
    // A file that is empty already is left alone (the store is cleared twice at every open).
    for (const QString& name : {SysFile, PageFile, NameFile}) {
        const QFileInfo file(Path(name));
        if (!file.isFile() || file.size() != 0)
            TSafeFile::Write(Path(name), {});
    }
    FPageIni.Ini.reset();
    FNameIni.Ini.reset();
    Problems.clear();
}

QList<int> TFileMacroTextStore::PagesWithText() const
{
    Flush();
    QList<int> pages;
    for (const QString& s : Ini(PageFile, FPageIni).ReadSections() + Ini(NameFile, FNameIni).ReadSections()) {
        bool ok = false;
        const int no = s.toInt(&ok);
        if (ok && !pages.contains(no))
            pages.append(no);
    }
    return pages;
}
