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
//
// The text is set after every line, so a decode that stops early keeps the lines read so
// far; the store writes its files once, when the block ends (End, the next Begin, or the
// decoder going).
class TMacroTextDecoder final {
public:
    TMacroTextDecoder(TMacroTextStore& store, const TMacroCtx& ctx);
    ~TMacroTextDecoder();
    TMacroTextDecoder(const TMacroTextDecoder&) = delete;
    TMacroTextDecoder& operator=(const TMacroTextDecoder&) = delete;

    void BeginSys();
    void SysLine(QByteArrayView rec);
    void BeginPage(int pageNo);
    void PageLine(QByteArrayView rec);
    // The block's lines are all read (or as many as could be): its text is stored.
    bool End();
    // Starts a fresh text: the next line is the first of its macro.
    void Restart() { FText.clear(); }

    const QStringList& Text() const { return FText; }

private:
    QString Decode(QByteArrayView rec);

    TMacroTextStore& FStore;
    TMacroCtx FCtx;
    QStringList FText;
    int FPageNo = -1;   // -1 while the system block is decoded
    bool FInBlock = false;
};
