#include "macros/TFileMacroTextStore.h"

#include "platform/AppFolders.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/TSafeFile.h"

#include <QDir>
#include <QFile>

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
    const IniFile ini(Path(PageFile));
    const QString section = QString::number(pageNo);
    QStringList lines;
    for (int i = 0; i < MacroLines; ++i)
        lines << ini.ReadString(section, QString::number(i), QString());
    return MacroTextTrimmed(lines);
}

bool TFileMacroTextStore::SetPageText(int pageNo, const QStringList& lines)
{
    IniFile ini(Path(PageFile));
    const QString section = QString::number(pageNo);
    const QStringList kept = MacroTextTrimmed(lines);
    QStringList values;
    if (!kept.isEmpty())
        for (int i = 0; i < MacroLines; ++i)
            values << QString::number(i) + QLatin1Char('=') + (i < kept.size() ? kept[i] : QString());
    // Every decode of a page stores its text again: a file that already holds it is left alone.
    if (ini.Loaded() && ini.SectionExists(section) == !values.isEmpty() && ini.ReadSectionValues(section) == values)
        return true;
    ini.EraseSection(section);
    if (!kept.isEmpty())
        for (int i = 0; i < MacroLines; ++i)
            ini.WriteString(section, QString::number(i), i < kept.size() ? kept[i] : QString());
    return ini.UpdateFile();
}

QString TFileMacroTextStore::PageFileName(int pageNo) const
{
    return IniFile(Path(NameFile)).ReadString(QString::number(pageNo), FileNameKey, QString());
}

bool TFileMacroTextStore::SetPageFileName(int pageNo, const QString& title)
{
    IniFile ini(Path(NameFile));
    const QString section = QString::number(pageNo);
    if (title.trimmed().isEmpty())
        ini.EraseSection(section);
    else
        ini.WriteString(section, FileNameKey, title);
    return ini.UpdateFile();
}

void TFileMacroTextStore::Clear()
{
    for (const QString& name : {SysFile, PageFile, NameFile})
        TSafeFile::Write(Path(name), {});
    Problems.clear();
}

QList<int> TFileMacroTextStore::PagesWithText() const
{
    QList<int> pages;
    for (const QString& name : {PageFile, NameFile})
        for (const QString& s : IniFile(Path(name)).ReadSections()) {
            bool ok = false;
            const int no = s.toInt(&ok);
            if (ok && !pages.contains(no))
                pages.append(no);
        }
    return pages;
}
