/*
 * Copies a text object's settings into editable control states and writes them back on OK.
 * FormShow has to run before OkBtnClick, which stores whatever the states and the working font
 * hold.
 */
#include "objdialogs/TTxtEditLogic.h"

#include "KivObj/TStTxt.h"
#include "objdialogs/TDlgContext.h"

TTxtEditLogic::TTxtEditLogic(TDlgContext& ctx, TStTxt& obj) : FCtx(ctx), FObj(obj)
{
    Frame_Box.Count = 6;
    TxtDir_Box.Count = 4;
    TxtHPos_Box.Count = 3;
    TxtVPos_Box.Count = 3;
}

TCtlList TTxtEditLogic::Controls()
{
    // The entries point into this object, so the list must not outlive it.
    return {{"ntMemo", &ntMemo}, {"Frame_Box", &Frame_Box}, {"TxtDir_Box", &TxtDir_Box},
            {"TxtHPos_Box", &TxtHPos_Box}, {"TxtVPos_Box", &TxtVPos_Box}};
}

void TTxtEditLogic::FormShow()
{
    WorkFont = FObj.ObjFont;
    Frame_Box.Select(FObj.ObjFrame);
    TxtDir_Box.Select(FObj.TxtDir);
    TxtHPos_Box.Select(FObj.TxtHPos);
    TxtVPos_Box.Select(FObj.TxtVPos);
    QStringList lines;
    for (const TnvLine& l : FObj.Lines)
        lines << l.WideText;
    // An object read from an older form holds its narrow lines only.
    if (FObj.Lines.isEmpty())
        lines = FObj.AnsiLines;
    ntMemo.Text = lines.join(u'\n');
}

void TTxtEditLogic::FontTypeTake(const QFont& font) { WorkFont = font; }

QStringList TTxtEditLogic::MemoLines(const QString& text)
{
    // Splitting an empty text would give one empty line instead of none.
    if (text.isEmpty())
        return {};
    QString t = text;
    t.remove(u'\r');
    // "a\r\nb\r\n" splits into "a", "b" and an empty piece that is then dropped; a lone line break
    // leaves one empty line.
    QStringList lines = t.split(u'\n');
    // A final line break starts no line of its own.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool TTxtEditLogic::OkBtnClick()
{
    // Tested before the first setter, so a refusal leaves the object wholly unchanged.
    if (Frame_Box.Index < 0 || TxtDir_Box.Index < 0)
        return false;
    FObj.SetObjFrame(quint8(Frame_Box.Index));
    FObj.SetDirect(quint8(TxtDir_Box.Index));
    // An alignment outside its list stays as stored.
    if (TxtHPos_Box.Index >= 0)
        FObj.SetHPos(quint8(TxtHPos_Box.Index));
    if (TxtVPos_Box.Index >= 0)
        FObj.SetVPos(quint8(TxtVPos_Box.Index));
    FObj.ObjFont = WorkFont;
    FObj.SetStatic_Txt(MemoLines(ntMemo.Text), WorkFont);
    // Repainting follows the setters so that the picture is made from the new values.
    FObj.BmpRePaint();
    FObj.Invalidate();
    FCtx.ObjToolSet(&FObj);
    FCtx.MarkModified();
    return true;
}
