#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The editor's own settings file "Kve.ini": one "[Key]=value" line per setting in a fixed
// order, the recent projects as bare lines after "[Files]=". Reading goes by whole lines
// and by key, so a long value, a missing line or a damaged number costs only that setting:
// every setting the file does not hold readably stays unset (the caller keeps its default).
class TKveIni final {
public:
    static constexpr int MaxRecentFiles = 5;
    static constexpr int LogMax = 10;
    // The ranges of the checked settings; a value outside is not taken.
    static constexpr int MaxVersion = 150;      // the newest project format
    static constexpr int MaxComPort = 255;      // a port number is kept in a byte
    static constexpr int MaxSaveMinutes = 200;  // as the auto-save dialog offers
    static constexpr int MaxLanguage = 255;     // any negative: the system's language
    static constexpr int MaxPathBytes = 4096;   // longer recent-file lines are damage

    std::optional<int> Version;
    std::optional<int> ComPort;
    std::optional<int> Baud;
    std::optional<int> WindowState;  // 0 normal, 1 minimised, 2 maximised
    std::optional<int> Width;        // client size
    std::optional<int> Height;
    std::optional<QString> Path;     // open dialog folder
    std::optional<QString> BmpPath;  // picture dialog folder
    QStringList RecentFiles;         // newest first, at most MaxRecentFiles
    std::optional<QString> FontCht;
    std::optional<QString> FontChs;
    std::optional<QString> FontEng;
    std::optional<QString> FontGen;
    std::optional<int> FontSize;
    std::optional<bool> AutoSave;
    std::optional<int> SaveTimeInterval;  // minutes, -1 before every compile
    std::optional<int> Language;
    std::optional<int> LogNum;            // 0 .. LogMax-1 after reading

    // Where the file is read from (the user's copy, else an installed one) and written to.
    static QString ReadPath();
    static QString WritePath();

    // False when the file cannot be opened; nothing is set then.
    bool Read(const QString& fileName, const QString& appDir, const QString& logDir);
    // Parses the file's text. Empty "[Path]=" and "[BmpPath]=" values become the installed
    // project and picture folders below appDir; the log number is reset to 0 when logDir is
    // missing or empty or the number is outside 0 .. LogMax-1.
    void Parse(const QByteArray& bytes, const QString& appDir, const QString& logDir);

    // Every line in the fixed order; unset settings are written with their defaults.
    QByteArray Text() const;
    // Written through a temporary file renamed over the old one; false when that fails.
    bool Write(const QString& fileName) const;
};
