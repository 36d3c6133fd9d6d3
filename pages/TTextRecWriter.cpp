#include "pages/TTextRecWriter.h"

#include "KivObj/ObjAs.h"
#include "KivObj/TMsgTxt.h"
#include "KivObj/TPanelImage.h"
#include "KivObj/TStTxt.h"
#include "devices/NumTxt.h"
#include "devices/TByteWriter.h"
#include "pages/TFontNameCheck.h"
#include "pages/TObjRecHead.h"
#include "pages/TPageData.h"
#include "platform/CodePage.h"

#include <algorithm>

void TTextRecWriter::Line(TByteWriter& w, const QString& text)
{
    // As WideStrToData stores it (up to the first zero character), straight into the record.
    qsizetype n = text.indexOf(QChar(0));
    if (n < 0)
        n = text.size();
    char* d = w.Room(2 + 2 * n);
    d[0] = char(quint16(2 * n) >> 8);
    d[1] = char(2 * n);
    WideStrToData(reinterpret_cast<const char16_t*>(text.utf16()), reinterpret_cast<uchar*>(d + 2));
}

void TTextRecWriter::FontName(TByteWriter& w, const TKivObj& obj, bool counted)
{
    const QString family = obj.ObjFont.family();
    // An ASCII name, where the code page keeps ASCII, goes in as it stands: no converted copy.
    const bool ascii = std::all_of(family.cbegin(), family.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (!family.isEmpty() && ascii && CodePage::LegacyKeepsAscii()) {
        const qsizetype n = family.size();
        if (counted)
            w.U16BE(quint16(n + 1));
        char* d = w.Room(n + 1);
        for (qsizetype i = 0; i < n; ++i)
            d[i] = char(family[i].unicode());
        d[n] = 0;
        return;
    }
    const QByteArray name = CodePage::ToLegacy(family);
    if (counted)
        w.U16BE(quint16(name.size() + 1));
    w.Bytes(name);
    w.U8(0);
}

void TTextRecWriter::BeginWide(TByteWriter& w, TKivObj& obj, bool fontAsIs)
{
    obj.WideForm = true;
    TObjRecHead::Begin(w, obj, fontAsIs);
    // The face the user chose is stored as chosen, also one this desktop lacks: the drawing
    // falls back by itself, and the check names the missing face. Only a text without any
    // face takes the main window's.
    if (!fontAsIs && obj.ObjFont.family().isEmpty())
        TFontNameCheck::Apply(obj);
}

int TTextRecWriter::WriteStTxt(const TPageData& owner, TKivObj& obj, QByteArray& rec, TRunPacks& packs)
{
    auto* o = ObjAs<TStTxt>(&obj);
    if (!o)
        return 0;
    TByteWriter w(rec);
    BeginWide(w, *o, owner.StoresFontAsIs());
    w.U8(o->ObjFrame);
    w.U8(o->TxtDir);
    w.U8(o->TxtHPos);
    w.U8(o->TxtVPos);
    w.U16BE(0);  // the text block's length, known at its end
    const qsizetype block = w.Pos();
    FontName(w, *o, false);
    for (const TnvLine& l : o->Lines)
        Line(w, l.WideText.left(std::clamp<qsizetype>(l.Length, 0, l.WideText.size())));
    w.PatchU16BE(18, quint16(w.Pos() - block));
    w.U16BE(quint16(o->BmpSizeGet()));
    packs.PackPicture(rec, o->ObjBmp.Image(), o->DotWidth, o->DotHeight);  // as BmpDataGet packs it
    TObjRecHead::End(rec);
    return int(rec.size());
}

int TTextRecWriter::WriteMsgTxt(const TPageData&, TKivObj& obj, QByteArray& rec, TRunPacks& packs)
{
    auto* o = ObjAs<TMsgTxt>(&obj);
    if (!o)
        return 0;
    TByteWriter w(rec);
    BeginWide(w, *o);
    ReadDevice(w, *o);
    StateHead(w, *o);
    w.U8(o->Effect);
    w.U8(o->Interval);
    FontName(w, *o, true);
    for (int i = 0; i < o->StateTxts.size(); ++i) {
        // In bit mode the states have no range values.
        const bool ranged = o->ValKind > 15 && i < o->StateVals.size();
        w.S32BE(ranged ? qint32(o->StateVals[i]) : 0);
        Line(w, o->StateText(i));
        const QSize text = o->TxtSize(i);
        const int tw = text.width(), th = text.height();
        w.U16BE(quint16(tw));
        w.U16BE(quint16(th));
        w.U16BE(quint16(TPanelImage::PackedSize(tw, th)));
        o->MsgBmpDataGet(rec, i, tw, th, packs);
    }
    TObjRecHead::End(rec);
    return int(rec.size());
}
