// The double click on an object: its type's setting dialog, and what depends on the
// object afterwards.
#include "pages/THmPage.h"

#include "pages/TInspectorSeam.h"
#include "pages/TObjDlgMakers.h"
#include "pages/TPageCanvas.h"
#include "pages/TPageDecoder.h"
#include "pages/TPageEnv.h"
#include "pages/TPageHost.h"
#include "platform/ui/UiSeams.h"
#include "quickkey/QKFlags.h"
#include "appui/TRecReader.h"

#include <algorithm>

namespace {
// A page of one object: the object's record read back as the page window reads it.
class TOneObjPage final : public TPageData {
public:
    explicit TOneObjPage(THmPage& page) : FPage(page) {}
    std::unique_ptr<TKivObj> Obj;

    std::unique_ptr<TKivObj> CreateObj(TKivObjType t) override { return FPage.CreateObj(t); }
    bool RetypesOlderForms() const override { return true; }
    void FixLoadedObj(TKivObj&) override {}
    void AttachObj(std::unique_ptr<TKivObj> obj) override { Obj = std::move(obj); }

private:
    THmPage& FPage;
};
}

// The older numeric input becomes a numeric input of the current form with everything it
// holds, made through its record as opening a page does; it stays as it is when the
// record reader cannot be loaded.
TKivObj* THmPage::RetypeOlderInput(TKivObj* old)
{
    if (!ObjList)
        return old;
    auto it = std::find_if(ObjList->begin(), ObjList->end(), [&](const auto& o) { return o.get() == old; });
    if (it == ObjList->end())
        return old;
    const TPageEnv env = ProjectEnv();
    const std::vector<TKivObj*> one = {old};
    const QByteArray rec = TPageWriter::PageBlock(*this, &one, false, env.PanelModel);
    TRecReader reader(env.PrjVersion);
    if (rec.isEmpty() || !reader.Load())
        return old;
    TOneObjPage tmp(*this);
    TPageDecoder::DataToPage(tmp, reader.Entries(), QByteArrayView(rec), env);
    if (!tmp.Obj || tmp.Obj->ObjType != 23)
        return old;
    TKivObj* n = tmp.Obj.get();
    n->Parent = this;
    n->OnInvalidate = old->OnInvalidate;
    n->OnInvalidatePart = old->OnInvalidatePart;
    n->Selected = old->Selected;
    n->InfoTxt = old->InfoTxt;
    n->RecordSelRgn();
    n->BmpRePaint();
    std::replace(SelList.begin(), SelList.end(), old, n);
    std::replace(OverList.begin(), OverList.end(), old, n);
    FCanvas->Forget(old);
    *it = std::move(tmp.Obj);
    return n;
}

void THmPage::OpenObjDlg(TKivObj* Sender)
{
    if (TransferGuard() || !Sender)
        return;
    if (SelList.size() > 1)
        return;
    CurObj = Sender;
    // The object stays outlined while its dialog is open.
    SetOutline(CurObj, true);
    if (CurObj->ObjType == 20)
        CurObj = RetypeOlderInput(CurObj);

    if (const TObjDlgRow* row = TObjDlgMakers::Row(CurObj->ObjType)) {
        if (row->PictureRead) {
            H().TbBmpReadClick(*this);
        } else {
            if (row->PickerFlags) {
                QKFromToolBtn = 0;
                QKFromObjDlg = 1;
            }
            if (const TObjDlgMakers::TMaker* make = TObjDlgMakers::Get(row->Dlg)) {
                std::unique_ptr<QDialog> dlg = (*make)(*this, *CurObj);
                if (dlg) {
                    if (row->Caption)
                        dlg->setWindowTitle(H().ToolHint(QString::fromLatin1(row->Caption)));
                    // The clock dialog serves one object type.
                    if (row->Type == 16)
                        dlg->setProperty("ObjType", 16);
                    UiSeams::ExecDialog(*dlg);
                }
            }
            if (CurObj && row->After == TObjDlgRow::ToolSet)
                H().ObjToolSet(*this, CurObj);
            else if (CurObj && row->After == TObjDlgRow::RePaint) {
                CurObj->BmpRePaint();
                CurObj->Invalidate();
            }
        }
    }

    if (HmPage && HmPage->CurObj)
        HmPage->H().ShowStatus(1, HmPage->ObjStatusText(*HmPage->CurObj));
    if (CurObj && CurObj->ObjType != 17) {
        InspectorSeam::Run(InspectorSeam::CommitEdit, *this, CurObj);
        InspectorSeam::Run(InspectorSeam::Reload, *this, CurObj);
    }
    SetOutline(CurObj, false);
    FCanvas->update();
}
