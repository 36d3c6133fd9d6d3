#include "pages/TBtnRecWriter.h"

#include "KivObj/ObjAs.h"
#include "KivObj/TKivBtn.h"
#include "KivObj/TPanelImage.h"
#include "devices/TByteWriter.h"
#include "devices/TDevRef.h"
#include "pages/TObjRecHead.h"
#include "pages/TPageEnv.h"
#include "pages/TTextRecWriter.h"

int TBtnRecWriter::WriteBtn(const TPageData&, TKivObj& obj, QByteArray& rec, TRunPacks& packs)
{
    return WriteBtn(obj, rec, TPageEnv::FromProject().PanelModel, packs);
}

int TBtnRecWriter::WriteBtn(TKivObj& obj, QByteArray& rec, int panelModel)
{
    TRunPacks packs;
    return WriteBtn(obj, rec, panelModel, packs);
}

int TBtnRecWriter::WriteBtn(TKivObj& obj, QByteArray& rec, int panelModel, TRunPacks& packs)
{
    auto* o = ObjAs<TKivBtn>(&obj);
    if (!o)
        return 0;
    o->WideForm = true;
    rec.resize(0);
    TByteWriter w(rec);
    TObjRecHead::Begin(w, *o);
    TDevRef{o->WrAddr, o->WrNameFlag, o->WrMemFlag, o->WrStation, o->WrPort, o->WrLink, o->WrBit}.Write(w, TDevRef::FlagBits);
    // Switched-off references store no address, whatever the object still holds.
    TDevRef{o->RdOn ? o->RdAddr : -1, o->RdNameFlag, o->RdMemFlag, o->RdStation, o->RdPort, 0, o->RdBit}.Write(w, TDevRef::FlagBits);
    TDevRef{o->CallOn ? o->CallAddr : -1, o->CallNameFlag, o->CallMemFlag, o->CallStation, o->CallPort, 0,
                 o->CallBit}
        .Write(w, TDevRef::FlagBits);
    // The object keeps its own "no kind": only the record holds the stored byte.
    const quint8 kind = TKivBtnBase::KindToStored(o->BtnKind);
    w.U8s({quint8((o->CallState ? 0x10 : 0) | (o->CallOrder & 0x0F)), o->TotalState, o->FunKey, 0, 0, 0, 0,
           o->Surface, o->TxtHPos, o->TxtVPos, o->BmpHPos, o->BmpVPos,
           0,  // never stored transparent
           quint8(o->UserLevel), 0, 0, quint8(o->QKProd), 0, 0, 0, 0, kind});
    switch (kind) {
    case 6:
        w.U8(quint8((o->MultiMode & 0xF0) | (o->MultiDir & 0x0F)));
        break;
    case 7:
        w.U8(o->ValType);
        w.U8(o->ValLen);
        w.U8(o->IntNum);
        w.U8(o->DecNum);
        w.S32BE(o->Value1);
        w.S32BE(o->Value2);
        break;
    case 8:
        w.U8(o->ValType);
        w.U8(o->ValLen);
        w.S32BE(o->Value1);
        break;
    case 9:
    case 10:
        w.U8(o->ValType);
        w.U8(o->ValLen);
        w.U16BE(quint16(o->Value1));
        w.S32BE(o->Value2);
        break;
    case 11:
        w.U16BE(quint16(o->Value1));
        break;
    case 13:
        w.U8(quint8(o->Value1));
        w.U8(quint8(o->Value2));
        break;
    case 14:
        if ((panelModel & 0x0F) >= 7)
            w.U8(quint8(o->Value1));
        break;
    default:
        break;
    }
    const TKivBitmap none;
    for (int i = 0; i < o->StateTxts.size(); ++i) {
        // The object's own picture, not a copy: a picture only it holds is packed as it is,
        // one that objects share once in a run (as BtnBmpDataGet packs it).
        const TKivBitmap& pic = i < o->StateBmps.size() ? o->StateBmps[i] : none;
        w.U16BE(quint16(pic.Width()));
        w.U16BE(quint16(pic.Height()));
        w.U16BE(quint16(TKivBtnBase::BtnBmpSizeGet(pic)));
        packs.PackPicture(rec, pic.Image());
        TTextRecWriter::Line(w, o->StateText(i));
        // Measured once for the fields and the picture (TxtBmpSizeGet measures the same).
        const QSize text = o->TxtSize(i);
        const int tw = text.width(), th = text.height();
        w.U16BE(quint16(tw));
        w.U16BE(quint16(th));
        w.U16BE(quint16(TPanelImage::PackedSize(tw, th)));
        o->TxtBmpDataGet(rec, i, tw, th, packs);
    }
    TObjRecHead::End(rec);
    return int(rec.size());
}
