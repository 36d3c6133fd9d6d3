/*
 * Feeds the macro records met while the block is decoded to a text decoder, so one pass fills both
 * the page and the host's macro text.
 */
#include "pages/TPageMacroText.h"

#include "macros/TMacroTextDecoder.h"
#include "pages/TPageData.h"
#include "pages/TPageHost.h"

TPageDecoder::TResult TPageMacroText::DataToPage(TPageData& page, const TRecEntries& e, QByteArrayView block,
                                                 const TPageEnv& env)
{
    TPageHost* host = TPageHost::Current();
    TMacroTextStore* store = host ? host->MacroText() : nullptr;
    if (!store || page.PageNo < 0)
        return TPageDecoder::DataToPage(page, e, block, env);
    TMacroTextDecoder text(*store, host->MacroCtx());
    text.BeginPage(page.PageNo);
    // The result is held so that text.End() runs before returning, whatever the decoder reports.
    const TPageDecoder::TResult r =
        TPageDecoder::DataToPage(page, e, block, env, [&](QByteArrayView rec, int) { text.PageLine(rec); });
    // Stored once, with the lines read so far when the block stopped early.
    text.End();
    return r;
}
