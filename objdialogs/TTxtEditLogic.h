#pragma once
#include "appui/TCtlState.h"

#include <QFont>

class TDlgContext;
class TStTxt;

// The static text dialog's logic: the lines in a memo, frame, direction and alignments, and
// the font the text is painted in. The font dialog's choice stays in the working font
// until OK, so Cancel leaves the object's font as it was.
class TTxtEditLogic final {
public:
    TTxtEditLogic(TDlgContext& ctx, TStTxt& obj);

    TCtlState ntMemo, Frame_Box, TxtDir_Box, TxtHPos_Box, TxtVPos_Box;
    TCtlList Controls();

    QFont WorkFont;  // the font dialog's font

    void FormShow();
    // The font dialog confirmed a font: the memo shows it, OK stores it.
    void FontTypeTake(const QFont& font);
    // Writes the object when the frame and direction lists have a selection (an object
    // that held a value outside them opens without one); true when it wrote.
    bool OkBtnClick();
    // The memo's text as the object's lines: none for an empty memo.
    static QStringList MemoLines(const QString& text);

private:
    TDlgContext& FCtx;
    TStTxt& FObj;
};
