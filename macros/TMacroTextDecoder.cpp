/*
 * Passes each record through TMarcoLine::DecodeRecord, gathers the lines in FText and gives the
 * store the whole list after each one. BeginSys or BeginPage must come before the lines: they
 * close an open block, set the page number that problem reports use and empty FText.
 */
#include "macros/TMacroTextDecoder.h"

#include "macros/TMacroTextStore.h"

#include <utility>

bool MacroTextRestart = false;

TMacroTextDecoder::TMacroTextDecoder(TMacroTextStore& store, const TMacroCtx& ctx)
    : FStore(store)
    , FCtx(ctx)
{
}

TMacroTextDecoder::~TMacroTextDecoder()
{
    End();
}

bool TMacroTextDecoder::End()
{
    // The flag is cleared first, so a repeated End, or the destructor after End, returns true
    // without a second EndBlock.
    if (!std::exchange(FInBlock, false))
        return true;
    return FStore.EndBlock();
}

QString TMacroTextDecoder::Decode(QByteArrayView rec)
{
    if (std::exchange(::MacroTextRestart, false))
        Restart();
    QString problem;
    const QString text = TMarcoLine::DecodeRecord(rec, FCtx, &problem);
    if (!problem.isEmpty()) {
        const QString where = FPageNo < 0 ? QStringLiteral("System macro") : QStringLiteral("Page %1 macro").arg(FPageNo);
        // The line is appended only after Decode returns, so FText.size() is its zero-based
        // number: 0 for the first line.
        FStore.Report(QStringLiteral("%1, line %2: %3").arg(where).arg(FText.size()).arg(problem));
    }
    return text;
}

void TMacroTextDecoder::BeginSys()
{
    End();
    FStore.BeginBlock();
    FInBlock = true;
    FPageNo = -1;
    Restart();
    FStore.SetSysText(FText);
}

void TMacroTextDecoder::SysLine(QByteArrayView rec)
{
    FText.append(Decode(rec));
    FStore.SetSysText(FText);
}

void TMacroTextDecoder::BeginPage(int pageNo)
{
    End();
    FStore.BeginBlock();
    FInBlock = true;
    FPageNo = pageNo;
    Restart();
    FStore.SetPageText(FPageNo, FText);
}

void TMacroTextDecoder::PageLine(QByteArrayView rec)
{
    FText.append(Decode(rec));
    FStore.SetPageText(FPageNo, FText);
}
