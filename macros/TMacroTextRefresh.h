#pragma once
#include "macros/TMarcoLine.h"

#include <QStringList>

struct TMarcoData;

// Brings the address texts of macro lines in line with their line records before the
// macro editor shows them: a PLC type change rewrites the records' addresses but not the
// text. Only SETB, CLRB, MOV and BMOV lines are rewritten; every other line and every
// other word stays as it was.
class TMacroTextRefresh final {
public:
    TMacroTextRefresh() = delete;

    // The text of line for its record e. Sets e's panel-memory flags of both operands
    // for every SETB, CLRB, MOV and BMOV record, also when the text is another line's.
    static QString Line(const QString& line, TMarcoData& e, const TMacroCtx& ctx);
    // Lines 0..used-1 of text refreshed from records (text grows with empty lines to
    // used); the other lines are kept.
    static QStringList Lines(QStringList text, TMarcoData* records, int used, const TMacroCtx& ctx);
};
