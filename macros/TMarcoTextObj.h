#pragma once
#include "macros/TMarcoLine.h"

#include <QByteArray>
#include <QStringList>

struct TMarcoData;
class TPrjData;

// Where a compile stores its lines: the 50 elements of a macro and its used-line count
// (the system macro of the project, or a page's macro and its stored line count).
struct TMacroTarget {
    TMarcoData* Lines = nullptr;   // 50 elements
    int* UsedLines = nullptr;
    bool Sys = false;              // the system macro: its line encoder and code serialiser

    static TMacroTarget SysMacro(TPrjData& prj);
};

// The byte code of a compiled macro: every stored line's body, one behind the other.
struct TCompileResult {
    QByteArray Code;
    int Length = 0;
};

// Checks and compiles one macro: the 50 line texts of the macro editor's grid, row n
// being line n. The caller hands in the lines, the device model for the project's
// driver and panel model, and for the check the error list and the message texts.
class TMarcoTextObj final {
public:
    static constexpr int MacroLines = 50;
    static constexpr int CodeBufSize = 4096;

    TMarcoTextObj() = default;

    TIfStack IfStack;
    const QStringList* Lines = nullptr;     // not owned
    TMacroCtx Ctx;                          // CheckDevInfo is Ctx.Dev
    QStringList* ErrList = nullptr;         // not owned
    TMsgTextFn MsgText;
    QByteArray CodeBuf;

    // Every non-empty line's checks, then an IF block left open (370) and a macro with
    // lines but no END (384), both on the last used line.
    void Check();
    // Encodes the non-empty lines in row order into the target's elements 0..k-1 and
    // their bodies into the code; the used-line count becomes k and the other elements
    // are reset. Returns k.
    int Compile(const TMacroTarget& target, TCompileResult& result);
    // Encodes line i into el and its body at pos of buf; the body length, 0 when empty.
    int CompileLine(QByteArray& buf, int pos, int i, TMarcoData& el, bool sys);
    int LastUsedLine() const;
    bool IsConditionText(const QString& text) const;
    void ClearBlocks() { IfStack.clear(); }
    const TBlockEntry* TopBlock() const { return IfStack.empty() ? nullptr : &IfStack.back(); }

private:
    QString Line(int i) const;
};
