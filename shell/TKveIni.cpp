#include "shell/TKveIni.h"

#include "platform/AppFolders.h"
#include "platform/CodePage.h"
#include "platform/IniCache.h"
#include "platform/TSafeFile.h"
#include "platform/TUserFile.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace {
// The leading signed decimal number of a value, as the C run time reads it; nothing when
// the value does not begin with one.
std::optional<int> LeadingNumber(const QString& value)
{
    const QString v = value.trimmed();
    qsizetype i = 0;
    if (i < v.size() && (v[i] == QLatin1Char('-') || v[i] == QLatin1Char('+')))
        ++i;
    const qsizetype digits = i;
    while (i < v.size() && v[i].isDigit() && v[i].unicode() < 128)
        ++i;
    if (i == digits)
        return std::nullopt;
    bool ok = false;
    const qlonglong n = v.left(i).toLongLong(&ok);
    if (!ok || n < INT_MIN || n > INT_MAX)
        return std::nullopt;
    return int(n);
}

// A recent-file line the menu can show and the open can use: UTF-8 of a path's length,
// without control characters. Anything else is damage or another program's bytes.
bool ReadableRecentFile(const QByteArray& line)
{
    if (line.isEmpty() || line.size() > TKveIni::MaxPathBytes)
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(line);
    if (utf8.hasError())
        return false;
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter)
            return false;
    return true;
}

bool LogFolderHasEntries(const QString& logDir)
{
    QDir dir(logDir);
    return dir.exists() && !dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty();
}
}

QString TKveIni::ReadPath()
{
    return AppFolders::UserOrDataFile(QStringLiteral("Kve.ini"));
}

QString TKveIni::WritePath()
{
    return AppFolders::UserFile(QStringLiteral("Kve.ini"));
}

bool TKveIni::Read(const QString& fileName, const QString& appDir, const QString& logDir)
{
    QFile f;
    // Past this size no settings file is read at all; below it a damaged line is read past.
    if (!TUserFile::Open(f, fileName, qint64(128) * 1024 * 1024))
        return false;
    // Line by line, within bounds: a line longer than any setting is damage and is left
    // out, and what lies past the size of any settings file is not read.
    constexpr qint64 MaxLine = MaxPathBytes + 64, MaxFile = 1024 * 1024;
    QByteArray bytes;
    while (!f.atEnd() && bytes.size() < MaxFile) {
        QByteArray line = f.readLine(MaxLine);
        if (!line.endsWith('\n') && !f.atEnd()) {
            while (!f.atEnd()) {
                const QByteArray chunk = f.read(1024 * 1024);
                const qsizetype end = chunk.indexOf('\n');
                if (end >= 0) {
                    f.seek(f.pos() - (chunk.size() - end - 1));
                    break;
                }
            }
            line = "\n";
        }
        bytes += line;
    }
    Parse(bytes, appDir, logDir);
    return true;
}

void TKveIni::Parse(const QByteArray& bytes, const QString& appDir, const QString& logDir)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())  // written by an older editor in the legacy code page
        text = CodePage::FromLegacy(bytes);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    }
    if (!lines.isEmpty() && lines.first().startsWith(QChar(0xFEFF)))
        lines.first().remove(0, 1);

    auto find = [&](const char* key) -> std::optional<QString> {
        for (const QString& l : lines)
            if (l.startsWith(QLatin1String(key)))
                return l.mid(qsizetype(qstrlen(key)));
        return std::nullopt;
    };
    auto number = [&](const char* key) -> std::optional<int> {
        const auto v = find(key);
        return v ? LeadingNumber(*v) : std::nullopt;
    };

    // A value outside its setting's range is no value, as a missing line is.
    auto ranged = [&](const char* key, int lo, int hi) -> std::optional<int> {
        const auto n = number(key);
        return n && *n >= lo && *n <= hi ? n : std::nullopt;
    };

    Version = ranged("[Version]=", 1, MaxVersion);
    ComPort = ranged("[COM]=", 1, MaxComPort);
    Baud = number("[Baud]=");
    WindowState = number("[WindowState]=");
    Width = number("[Width]=");
    Height = number("[Height]=");
    Path = find("[Path]=");
    // Projects go where the user keeps documents: the program folder is only read.
    if (Path && Path->isEmpty())
        Path = AppFolders::DocumentsDir();
    BmpPath = find("[BmpPath]=");
    if (BmpPath && BmpPath->isEmpty())
        BmpPath = appDir + QStringLiteral("BmpGroup/darrow");

    // The recent files: the bare lines after "[Files]=", no more than it announces and never
    // past the next key, of which the menu keeps the first few readable ones. They are read
    // from the file's own bytes, line by line: a damaged line must not make the others
    // read in the legacy code page.
    RecentFiles.clear();
    const QList<QByteArray> raw = bytes.split('\n');
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (!raw[i].startsWith("[Files]="))
            continue;
        const int announced =
            std::max(0, LeadingNumber(QString::fromLatin1(raw[i].mid(8, 16))).value_or(MaxRecentFiles));
        for (qsizetype j = i + 1; j < raw.size() && j <= i + announced; ++j) {
            QByteArray line = raw[j];
            if (line.endsWith('\r'))
                line.chop(1);
            // A key, or what is left of one, ends the list.
            if (line.startsWith('['))
                break;
            if (RecentFiles.size() < MaxRecentFiles && ReadableRecentFile(line))
                RecentFiles.append(QString::fromUtf8(line));
        }
        break;
    }

    FontCht = find("[Font_CHT]=");
    FontChs = find("[Font_CHS]=");
    FontEng = find("[Font_ENG]=");
    FontGen = find("[Font_GEN]=");
    FontSize = number("[FontSize]=");
    if (const auto a = number("[AutoSave]="))
        AutoSave = *a != 0;
    else
        AutoSave.reset();
    SaveTimeInterval = ranged("[SaveTimeInterval]=", -1, MaxSaveMinutes);
    Language = ranged("[Language]=", INT_MIN, MaxLanguage);
    LogNum = number("[LogNum]=");
    if (LogNum && (*LogNum < 0 || *LogNum >= LogMax || !LogFolderHasEntries(logDir)))
        LogNum = 0;
}

QByteArray TKveIni::Text() const
{
    QString out;
    auto line = [&](const char* key, const QString& value) {
        out += QLatin1String(key) + value + QStringLiteral("\r\n");
    };
    auto num = [&](const char* key, int value) { line(key, QString::number(value)); };
    // A value with a line break would shift every following line.
    auto oneLine = [](QString v) {
        v.replace(QLatin1Char('\r'), QLatin1Char(' '));
        v.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return v;
    };
    QStringList files;
    for (const QString& f : RecentFiles)
        if (files.size() < MaxRecentFiles && ReadableRecentFile(f.toUtf8()))
            files.append(f);

    num("[Version]=", Version.value_or(150));
    num("[COM]=", ComPort.value_or(1));
    num("[Baud]=", Baud.value_or(9600));
    num("[WindowState]=", WindowState.value_or(0));
    num("[Width]=", Width.value_or(0));
    num("[Height]=", Height.value_or(0));
    line("[Path]=", oneLine(Path.value_or(QString())));
    line("[BmpPath]=", oneLine(BmpPath.value_or(QString())));
    num("[Files]=", int(files.size()));
    for (const QString& f : files)
        out += f + QStringLiteral("\r\n");
    line("[Font_CHT]=", oneLine(FontCht.value_or(QString())));
    line("[Font_CHS]=", oneLine(FontChs.value_or(QString())));
    line("[Font_ENG]=", oneLine(FontEng.value_or(QString())));
    line("[Font_GEN]=", oneLine(FontGen.value_or(QString())));
    num("[FontSize]=", FontSize.value_or(9));
    num("[AutoSave]=", AutoSave.value_or(false) ? 1 : 0);
    num("[SaveTimeInterval]=", SaveTimeInterval.value_or(0));
    num("[Language]=", Language.value_or(0));
    num("[LogNum]=", LogNum.value_or(0));
    num("[LogMax]=", LogMax);
    return out.toUtf8();
}

bool TKveIni::Write(const QString& fileName) const
{
    // Kept whole: a write that fails leaves the last whole settings.
    const bool written = TSafeFile::Write(fileName, Text());
    IniCache::Forget(fileName);
    return written;
}
