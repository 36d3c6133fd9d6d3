#pragma once
#include "pages/TPageDecoder.h"

// Decodes a page block as TPageDecoder does and turns its macro lines back into text for
// the page host's macro text store, under the decoded page's own number (not the
// active page's). The page's whole text is replaced, also when the block holds no line.
// Without a host store, or for a page without a number, only the block is decoded.
class TPageMacroText final {
public:
    TPageMacroText() = delete;

    static TPageDecoder::TResult DataToPage(TPageData& page, const TRecEntries& e, QByteArrayView block,
                                            const TPageEnv& env);
};
