#pragma once
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TDeviceInfo;
struct TMarcoData;

// One entry of the IF nesting stack: the row that pushed it and what it opened.
// Kinds: 0 an instruction outside any block; 1, 2, 3 the first instruction after an IF,
// an ELSEIF, an ELSE (also the instruction on an ELSE line); 4 IF; 5 ELSEIF; 6 ELSE.
struct TBlockEntry {
    qint32 Line = 0;
    quint8 Kind = 0;
};
using TIfStack = std::vector<TBlockEntry>;

// The text of message n of the current language.
using TMsgTextFn = std::function<QString(int)>;

// What the encoders and decoders need of the project: the device model for its driver
// and panel model (one per compile or decode, never the project's own DevInfo) and the
// driver code, which decides how bit lines are shown.
struct TMacroCtx {
    TDeviceInfo* Dev = nullptr;
    int PlcType = 0;
};

// One macro text line with the word services of the macro language: the scanner, the
// line checks, the operand rules, the encoders into a TMarcoData element and the decoders
// from a stored line record back to text.
//
// Texts are compared in upper case; words are separated by blanks or commas. Positions
// inside a text are 1-based, 0 when absent.
class TMarcoLine {
public:
    static constexpr int WordCount = 46;
    static const char* const Words[WordCount];
    static constexpr int CondTemplateCount = 20;
    static const char* const CondTemplates[CondTemplateCount];
    // Word-table indexes the code tests.
    enum : int {
        WNop = 0, WAdd = 1, WMov = 15, WDMov = 16, WBMov = 17, WShr = 18, WShl = 20, WAnd = 22, WOr = 23,
        WXor = 24, WIf = 26, WElse = 29, WElseIf = 30, WEndIf = 33, WFirstOp = 34, WLastOp = 41,
        WSetB = 42, WClrB = 43, WEnd = 44, WNot = 45
    };

    TMarcoLine() = default;
    TMarcoLine(const QString& text, int lineNo);
    virtual ~TMarcoLine() = default;

    quint8 ConstOperand = 0;
    QString LineText;
    TDeviceInfo* CheckDevInfo = nullptr;   // not owned
    qint32 LineNo = 0;
    QStringList* ErrList = nullptr;         // not owned
    TIfStack* IfStack = nullptr;            // not owned
    QString PendingText;
    QString Operand;
    QString DecodedText;
    quint8 PanelOperand = 0;
    quint8 WordOperand = 0;
    quint8 DwOperand = 0;
    quint8 OperandFlag = 0;
    TMsgTextFn MsgText;

    // ---- scanner ----------------------------------------------------------------------
    // 1-based position of the first occurrence of sub, 0 when absent.
    static int TextPos(const QString& sub, const QString& text);
    static int FindWord(const QString& word);
    static QString GetWord(int n, const QString& text);
    static bool ParenBalanced(const QString& text);
    static int KeywordEnd(const QString& text);
    static int NextKeywordPos(const QString& text);
    static int ConditionEnd(const QString& text);
    // The opcode of a word-table index; 0 for the words that have none.
    static quint8 OpCodeOf(int wordIndex);

    // ---- checks -----------------------------------------------------------------------
    enum class TOpClass { Plc, Panel, Const, None };
    enum class TDevCheck { Plain, Raw, Device, Invalid };

    virtual void CheckLine();
    void CheckSyntax(const QString& text);
    void CheckLayout(const QString& text);
    void CheckOperands(const QString& text);
    void CheckSuffix(const QString& text);
    // The line upper-cased, with the outer parentheses of a condition opened and a
    // trailing suffix group cut off; not trimmed.
    QString StripSuffix(const QString& text) const;
    TOpClass OperandClass(const QString& word) const;
    TDevCheck DeviceCheck(const QString& word, int wordIndex) const;
    bool IsConditionLine(const QString& text) const;
    static bool IsInstructionLine(const QString& text);
    void CheckNesting(const QString& text, int line);
    void PushBlock(quint8 kind, int line);
    void PopBlock();
    const TBlockEntry* TopBlock() const;
    // Appends "[Marco Error](Line n): " and the text of message msg to ErrList.
    void Report(int msg);
    static QString ErrorLine(int line, const QString& text);

    // ---- operand rules ----------------------------------------------------------------
    // A trailing "( ... )" group that is neither a port and station prefix nor the
    // parentheses of a condition. Only this group gives SIGNED and DW.
    struct TSuffix {
        bool Present = false;
        bool Valid = false;     // the group holds SIGNED, DW or both and nothing else
        bool Signed = false;
        bool Dw = false;
        int Open = -1;          // index of its "(" in the text
    };
    static TSuffix FindSuffix(const QString& text);
    static bool IsCondOperator(const QString& word);
    static quint8 CondOpCode(const QString& word);      // 0 for no operator
    static quint8 OperandKind(const QString& lineText, const QString& operand);
    static quint8 PrefixedOperandKind(const QString& lineText, const QString& operand);
    static quint8 BitCodeOf(int bit);
    // A decimal constant the line record can hold: digits only, at most 4294967295.
    static bool IsConstText(const QString& text);
    // "$" and one to eight hexadecimal digits.
    static bool IsRawText(const QString& text);
    // Puts a blank between the first "==" and the first "!=" and a digit that follows it
    // directly, so the mask result of "(a && m) ==0" is a word of its own.
    static void SpreadMaskResult(QString& text);
    // The port and station prefix texts of a word; false when it has none.
    static bool PrefixParts(const QString& word, QString& port, QString& station);

    // ---- encoders ---------------------------------------------------------------------
    // Encodes one line text into el: only the fields of its instruction are written,
    // then EndCr, EndLf and LenText. Returns the body length, 0 (el untouched) for a line
    // that is empty once its suffix is cut.
    static int LineToData(const QString& rawLine, TMarcoData& el, const TMacroCtx& ctx);
    // The system and the page line encoders: line text into el, then its body into the
    // compiler's code buffer at pos. Return the body length, 0 for an empty line.
    static int SysLineToData(const QString& rawLine, TMarcoData& el, QByteArray& code, int pos,
                             const TMacroCtx& ctx);
    static int PgLineToData(const QString& rawLine, TMarcoData& el, QByteArray& code, int pos,
                            const TMacroCtx& ctx);
    // Rebuilds a stored page line from newer text, without checks; returns the body
    // length, 0 for an empty text (el unchanged).
    static int PgMacLineRecode(const QString& text, TMarcoData& el, const TMacroCtx& ctx);

    // ---- decoders ---------------------------------------------------------------------
    // The text of a line record (code, length, body). A record cut short inside its
    // stored length or with an opcode of no class gives a placeholder line and, when
    // given, a reason in problem.
    static QString DecodeRecord(QByteArrayView rec, const TMacroCtx& ctx, QString* problem = nullptr);
    // The text that stands for a line record that cannot be read.
    static QString PlaceholderLine(int opcode);
    // The five text decoders on a line as the record codec read it.
    QString CtrlDataToTxt(const TMarcoData& m);
    QString BitDataToTxt(const TMarcoData& m, const TMacroCtx& ctx);
    QString MovDataToTxt(const TMarcoData& m, const TMacroCtx& ctx);
    QString CalcDataToTxt(const TMarcoData& m, const TMacroCtx& ctx);
    QString CondDataToTxt(const TMarcoData& m, const TMacroCtx& ctx);
    // The operand of a SETB or CLRB record as its line shows it, without a port and
    // station prefix: the bit is the record's bit code.
    static QString BitOperandText(const TMarcoData& m, const TMacroCtx& ctx);
    // Sets the operand facts of a kind byte and returns its suffix.
    QString KindSuffix(quint8 kind);
    // Reads a system line record into line; false (line unchanged) when it is cut short.
    static bool DataToSysMacLine(QByteArrayView rec, TMarcoData& line);

private:
    void CheckNestingAt(const QString& text, int line, int depth);
    void ArithOperands(const QStringList& w, int idx);
    void MoveOperands(const QStringList& w, int idx);
    void BitOperands(const QStringList& w);
    void CondOperands(const QString& text);
    QString OperandText(quint8 kind, qint32 value, bool plain, int bit, const TMacroCtx& ctx);
    static QString Prefixed(const QString& text, const QString& port, const QString& station);
};
