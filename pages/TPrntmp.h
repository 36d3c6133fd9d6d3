#pragma once
#include "pages/TPageData.h"
#include "pages/TPageDecoder.h"
#include "pages/TObjFactory.h"
#include "pages/TPageEnv.h"
#include "pages/TSharedPictures.h"

#include <QByteArray>
#include <QImage>

class TRecReader;
class TScratchRun;
struct TRecEntries;

// The hidden page host: holds one page off screen, for compile-all, printing, listings,
// previews and the full-screen view, without disturbing the page windows. It decodes a
// page block as a page window does, but keeps objects exactly as read (no retyping of
// older numeric forms, no fix-ups, no placement changes), hooks no editing onto them and
// keeps no thumbnail. One decode after another may reuse a host; each empties it first.
class TPrntmp final : public TPageData {
public:
    TPrntmp();
    ~TPrntmp() override;

    float Scale = 4.0f;        // ObjSize of the hosted objects; 1.0 draws at panel size
    QImage PageBmp;            // the page as DrawPageBmp drew it last
    // Objects are painted as they are decoded. Without it (a compile that only stores the
    // page), only those whose records hold their picture are painted, when they are stored;
    // DrawPageBmp paints the rest first.
    bool PaintOnAttach = true;
    // Objects get their type's name, which listings and printouts show. A compile that only
    // stores the pages goes without.
    bool NamesObjects = true;
    // A scratch file kept open for a run of compiles; none: CompilePage makes its own.
    TScratchRun* Scratch = nullptr;
    // Set by a run that changes nothing of the project or the editor's settings while it
    // lasts (Compile All): the objects made to be copied for the rest of their type serve
    // every page it decodes in the same environment and scale, not one page only.
    bool KeepsMadeObjects = false;
    // When set, objects of the types it refuses are passed over as a page window that cannot
    // hold them passes them over (the start-up screen's).
    bool (*Takes)(TKivObjType) = nullptr;

    // Decodes data[start, end) through the record reader of the project's format. False
    // (the host then holds an empty page) when the reader cannot be loaded or the range
    // lies outside data; Result() tells how far a damaged block was read.
    bool DataToPage(const QByteArray& data, int start, int end);
    // The same with entry points the caller has loaded, for a given project.
    void DataToPage(const TRecEntries& e, const QByteArray& block, const TPageEnv& env);
    void DataToPage(const TRecEntries& e, QByteArrayView block, const TPageEnv& env);
    const TPageDecoder::TResult& Result() const { return FResult; }

    // The hosted page at panel-dot size into PageBmp.
    void DrawPageBmp();
    // Writes the page (page-level records of source, objects of the host) into block
    // PageNo of the project's page list through the scratch file. Returns the block's
    // length, or -1 with the block unchanged when the scratch file fails, an object's
    // record is too long to store or there is no such block.
    int CompilePage(const TPageData& source);
    // The same block in memory, without touching the project.
    QByteArray PageBlock(const TPageData& source) const;

    std::unique_ptr<TKivObj> CreateObj(TKivObjType t) override;
    bool RetypesOlderForms() const override { return false; }
    void FixLoadedObj(TKivObj&) override {}
    void AttachObj(std::unique_ptr<TKivObj> obj) override;
    void AttachRead(std::unique_ptr<TKivObj> obj, QByteArrayView rec) override;

private:
    void Empty(const TPageEnv& env);
    // Paints the objects not painted yet that pass the filter.
    void PaintPending(bool (*need)(TKivObjType)) const;
    // An object not painted yet and, where it may share a picture (TSharedPictures), its
    // record past the rectangle, inside FBlock.
    struct TPending {
        TKivObj* Obj;
        QByteArrayView Tail;
    };
    // Decodes block, held in FBlock while its objects wait for their paint.
    void Decode(const TRecEntries& e, const QByteArray& block, QByteArrayView part);
    // Paints p's object; in a run of compiles, through the shared pictures.
    void Paint(const TPending& p) const;

    mutable std::vector<TPending> FUnpainted;
    // The block last decoded, shared with the caller's (a copy only of a block given as a
    // view): the waiting objects' records are read from it, not copied one by one.
    QByteArray FBlock;
    QByteArrayView FPart;  // the part of FBlock decoded

    // Whether the shared pictures of the runs of compiles (Scratch set) were told of this
    // page's project, fonts and code page.
    mutable bool FSharedInUse = false;

    TPageEnv FEnv;
    // The objects of each type made for the page decoded, copied for the rest of its type;
    // in a run that keeps them, made in FMadeEnv at FMadeScale.
    TObjFactory::TMade FMade;
    TPageEnv FMadeEnv;
    float FMadeScale = 0.0f;
    TPageDecoder::TResult FResult;
    std::unique_ptr<TRecReader> FReader;  // kept loaded while the host lives
};

// The host in use, if any.
extern TPrntmp* Prntmp;
