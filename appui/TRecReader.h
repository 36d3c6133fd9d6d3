#pragma once
#include "project/TRecEntries.h"

#include <QString>

#include <memory>

class QLibrary;

// One use of a record reader library: loads the library that reads a project format
// version from the program folder, resolves every entry point by name and unloads the
// library again when it goes out of scope. A missing library or entry point is reported
// to the user once, and Load answers false.
class TRecReader final {
public:
    explicit TRecReader(int prjVersion);
    ~TRecReader();
    TRecReader(const TRecReader&) = delete;
    TRecReader& operator=(const TRecReader&) = delete;

    // Loads and resolves; false (after the message) when anything is missing.
    bool Load();
    bool Loaded() const { return FLoaded; }
    const TRecEntries& Entries() const { return FEntries; }
    // What went wrong, for the message and the log; empty after a good Load.
    const QString& ErrorText() const { return FError; }

    // Recread101 up to version 101, Recread103 for 102-103, Recread105 after.
    static QString LibName(int prjVersion);
    // The library's file in the program folder.
    static QString LibPath(int prjVersion);
    // A reader kept in held for one decoder to use again (a page window decodes the page at
    // every activation): the one held when it reads the same file, else a freshly loaded one
    // that replaces it. Null (after the message) when loading fails; held is then empty.
    static const TRecReader* Held(std::unique_ptr<TRecReader>& held, int prjVersion);

private:
    bool Fail(const QString& text);
    void Unload();

    int FVersion;
    QLibrary* FLib = nullptr;  // the process's one object for the file, while this reader uses it
    QString FPath;             // the file this reader counts a use of; empty when none
    TRecEntries FEntries;
    bool FLoaded = false;
    QString FError;
};

// Keeps a format's reader library loaded while a command that decodes page after page runs
// (listings, print page count, printing, compile all, conversions): each page's reader
// finds it loaded instead of loading and unloading it again, and the library is unloaded
// when the last of them and the command have ended. A library that cannot be loaded is
// left to the readers to report.
class TRecReaderHold final {
public:
    explicit TRecReaderHold(int prjVersion);
    ~TRecReaderHold();
    TRecReaderHold(const TRecReaderHold&) = delete;
    TRecReaderHold& operator=(const TRecReaderHold&) = delete;

    // Whether the format's library is loaded now, by a reader or a hold.
    static bool IsLoaded(int prjVersion);

private:
    QString FPath;  // the file held; empty when it could not be loaded
};
