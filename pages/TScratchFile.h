#pragma once
#include "pages/TRecBufs.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>
#include <optional>
#include <type_traits>

class TPageSink;

// The caller's writing, called through a reference to it: unlike a std::function, passing
// it copies and allocates nothing. Valid while the function it was made from lives.
class TSinkWrite final {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, TSinkWrite> && std::is_invocable_r_v<bool, F&, TPageSink&>)
    TSinkWrite(F&& f)
        : FFn(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          FCall([](void* fn, TPageSink& out) { return bool((*static_cast<std::remove_reference_t<F>*>(fn))(out)); })
    {
    }
    bool operator()(TPageSink& out) const { return FCall(FFn, out); }

private:
    void* FFn;
    bool (*FCall)(void*, TPageSink&);
};

// The scratch file through which pages are compiled: the project's name with ".tmp" in
// the user folder. A compile writes the block into it, reads it back and deletes it.
class TScratchFile final {
public:
    TScratchFile() = delete;

    // The file for a project name; only the name's last part counts, so a name can never
    // point the file into another folder.
    static QString PathFor(const QString& prjName);
    // Runs write on the freshly created file and returns the file's contents read back;
    // none when the file cannot be created, written or read, or write answers false. The
    // file is gone afterwards in every case.
    static std::optional<QByteArray> Compile(const QString& path, TSinkWrite write);
};

// The scratch file kept open for a run of compiles (Compile All), so that the file is not
// created and removed again for every page: each compile writes it over, cuts it to the
// block's end and reads it back, so that it holds the block alone as after
// TScratchFile::Compile; the file is removed when the run ends. The run
// also lends the writer its record buffers, so pages after the first allocate none.
class TScratchRun final {
public:
    explicit TScratchRun(const QString& path);
    ~TScratchRun();
    TScratchRun(const TScratchRun&) = delete;
    TScratchRun& operator=(const TScratchRun&) = delete;

    QString Path() const { return FFile.fileName(); }
    // Whether this run's file is the scratch file of a project of that name; the answer
    // for the last name asked is kept, as every page of a run asks it.
    bool Serves(const QString& prjName) const;
    std::optional<QByteArray> Compile(TSinkWrite write);

private:
    QFile FFile;
    TRecBufs FBufs;
    qint64 FSize = 0;  // of the file, as the last compile left it; -1: not known
    mutable QString FAsked;
    mutable bool FServes = false;
    mutable bool FHasAsked = false;
};
