#include "shell/TKveIni.h"

#include "platform/AppFolders.h"
#include "platform/CodePage.h"
#include "platform/IniCache.h"
#include "platform/TSafeFile.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace {
// The keys in file order; the recent files follow "[Files]=".
const char* const KeyOrder[] = {
    "[Version]=", "[COM]=", "[Baud]=", "[WindowState]=", "[Width]=", "[Height]=", "[Path]=",
    "[BmpPath]=", "[Files]=", "[Font_CHT]=", "[Font_CHS]=", "[Font_ENG]=", "[Font_GEN]=",
    "[FontSize]=", "[AutoSave]=", "[SaveTimeInterval]=", "[Language]=", "[LogNum]=", "[LogMax]=",
};

bool IsKeyLine(const QString& line)
{
    for (const char* key : KeyOrder)
        if (line.startsWith(QLatin1String(key)))
            return true;
    return false;
}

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
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    Parse(f.readAll(), appDir, logDir);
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
    // past the next key, of which the menu keeps the first few.
    RecentFiles.clear();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(QLatin1String("[Files]=")))
            continue;
        const int announced = std::max(0, LeadingNumber(lines[i].mid(8)).value_or(MaxRecentFiles));
        for (qsizetype j = i + 1; j < lines.size() && j <= i + announced; ++j) {
            // A key, or what is left of one, ends the list.
            if (IsKeyLine(lines[j]) || lines[j].startsWith(QLatin1Char('[')))
                break;
            if (!lines[j].isEmpty() && RecentFiles.size() < MaxRecentFiles)
                RecentFiles.append(lines[j]);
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
        if (!f.isEmpty() && !f.contains(QLatin1Char('\n')) && !f.contains(QLatin1Char('\r'))
            && files.size() < MaxRecentFiles)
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
