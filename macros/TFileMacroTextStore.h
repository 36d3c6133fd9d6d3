#pragma once
#include "macros/TMacroTextStore.h"

#include "platform/IniFile.h"
#include "platform/TFileStamp.h"

#include <QLockFile>
#include <memory>
#include <optional>

// The macro text in its exchange files: "systemp.mrc" (the system macro, one line each,
// CR LF, legacy code page), "temp.ini" (a section per page number, keys "0".."49") and
// "MarcoFileName.ini" (a section per page number, key "FileName").
//
// Each running editor has a set of its own, so two editors never write into each other's
// text: the first set in the user folder's "macro" folder whose lock is free.
class TFileMacroTextStore final : public TMacroTextStore {
public:
    // The set in folder (ending with '/'), created when missing.
    explicit TFileMacroTextStore(QString folder);
    ~TFileMacroTextStore() override;
    // A free set below the user folder, held until the store goes.
    static std::unique_ptr<TFileMacroTextStore> Claim();

    static inline const QString SysFile = QStringLiteral("systemp.mrc");
    static inline const QString PageFile = QStringLiteral("temp.ini");
    static inline const QString NameFile = QStringLiteral("MarcoFileName.ini");

    QString Folder() const { return FFolder; }
    QString Path(const QString& name) const { return FFolder + name; }

    QStringList SysText() const override;
    bool SetSysText(const QStringList& lines) override;
    QStringList PageText(int pageNo) const override;
    bool SetPageText(int pageNo, const QStringList& lines) override;
    QString PageFileName(int pageNo) const override;
    bool SetPageFileName(int pageNo, const QString& title) override;
    // Every file of the set written empty, also those that were missing.
    void Clear() override;
    // Texts set within a block are written at its end, each file once; reading the store
    // or setting anything else writes what waits first.
    void BeginBlock() override;
    bool EndBlock() override;

    // Text files of macro lines ("systemp.mrc", sub-macro files): at most 50 lines are
    // read, each cut to MaxLineBytes; writing puts every line with CR LF behind it.
    // No macro line comes near the bound: three operands of the longest address with
    // their prefixes and a condition take well under 200 characters.
    static constexpr int MaxLineBytes = 1024;
    // A file past this size is refused unread: its lines are cut, but a damaged one may
    // be large before its first line end.
    static constexpr qint64 MaxFileBytes = qint64(128) * 1024 * 1024;
    // cut: set where the file holds more than was read (a longer line, more lines).
    static QStringList ReadLines(const QString& path, bool* ok = nullptr, bool* cut = nullptr);
    static bool WriteLines(const QString& path, const QStringList& lines);

protected:
    QList<int> PagesWithText() const override;

private:
    // An ini file of the set as last parsed: every page decode reads it, so it is parsed
    // again only when the file on disk is no longer the one parsed (someone else wrote it).
    struct TIniCache {
        std::optional<IniFile> Ini;
        bool OnDisk = false;  // the file existed when parsed, or has been written since
        TFileStamp Stamp;
    };
    IniFile& Ini(const QString& name, TIniCache& cache) const;
    // After writing cache's ini, where only section changed since it was parsed: the
    // written form stays parsed, or is dropped on failure.
    bool Written(TIniCache& cache, bool ok, const QString& section) const;
    // The page file already holds these "key=value" lines as a section (none: no section).
    bool PageFileHolds(const QString& section, const QStringList& values) const;
    bool WritePageText(int pageNo, const QStringList& kept) const;
    // Writes the texts that wait for the end of a block.
    bool Flush() const;

    QString FFolder;
    std::unique_ptr<QLockFile> FLock;
    mutable TIniCache FPageIni, FNameIni;

    // Within a block: the last text set of one page, and whether any setting since the
    // block began differed from what the file held (only then is the section written
    // again, at the end of the file, as setting it puts it); the last system text.
    struct TWaitingPage {
        int PageNo = -1;
        QStringList Kept;
        bool Changed = false;
    };
    int FBlocks = 0;
    mutable std::optional<TWaitingPage> FWaitingPage;
    mutable std::optional<QStringList> FWaitingSys;
};
