#pragma once
#include "macros/TMarcoLine.h"

// A line that opens, continues or closes a conditional block. A condition may be cut
// over several lines: the text of complete conditions is carried from one condition line
// to the next in PendingText, and a line is judged against that joined text.
class TConditionMarcoLine final : public TMarcoLine {
public:
    TConditionMarcoLine(const QString& text, int lineNo);

    void CheckLine() override;
    // True when, reading the trimmed text from the left, the ")" read never outnumber
    // the "(" read.
    static bool ParenPrefixOk(const QString& text);

private:
    int FDepth = 0;
};
