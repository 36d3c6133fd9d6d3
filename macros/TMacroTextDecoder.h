#pragma once
#include "macros/TMarcoLine.h"

#include <QByteArrayView>
#include <QStringList>

class TMacroTextStore;

// Set by Compile All and the upload: the next decoded macro line starts a fresh text.
extern bool MacroTextRestart;

// Turns the macro line records of a decoded block back into text, in record order, and
// hands the text to the store: the system macro's for the project-level block, the
// decoded page's own for a page block. Each block's decode replaces that macro's whole
// text, also when the block holds no line.
class TMacroTextDecoder final {
public:
    TMacroTextDecoder(TMacroTextStore& store, const TMacroCtx& ctx);

    void BeginSys();
    void SysLine(QByteArrayView rec);
    void BeginPage(int pageNo);
    void PageLine(QByteArrayView rec);
    // Starts a fresh text: the next line is the first of its macro.
    void Restart() { FText.clear(); }

    const QStringList& Text() const { return FText; }

private:
    QString Decode(QByteArrayView rec);

    TMacroTextStore& FStore;
    TMacroCtx FCtx;
    QStringList FText;
    int FPageNo = -1;   // -1 while the system block is decoded
};
