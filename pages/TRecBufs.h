#pragma once
#include "KivObj/TPanelImage.h"

#include <QByteArray>

// The buffers a page's record writing reuses: the record being built (the page-level
// records first, then each object's), the text pictures (drawn in one picture, each text
// drawn once) and the block a page bound for a file is gathered in. The page writer reuses them from object to object; a run of compiles that keeps
// them (TScratchRun) from page to page as well, so that a run allocates them once.
struct TRecBufs {
    QByteArray Rec;
    TRunPacks Packs;
    QByteArray Block;
};
