// The QuickKey tool button and a new link's round trip: the picker opened in new-link mode;
// its OK places the linked object at the active page's top-left corner and opens that
// object's dialog filled with the link, which turns the parameter into the register.
#include "KivObj/TKivObj.h"
#include "appui/TLangHost.h"
#include "appui/TSetDlgMakers.h"
#include "objdialogs/TBtnSet.h"
#include "objdialogs/TDevStaSet.h"
#include "objdialogs/TValStaSet.h"
#include "pages/THmPage.h"
#include "pages/TObjDlgMakers.h"
#include "pages/TPageHost.h"
#include "platform/AppFolders.h"
#include "platform/ui/UiSeams.h"
#include "quickkey/QKFlags.h"
#include "quickkey/TDriveFiles.h"
#include "quickkey/TQuickKeyConv.h"
#include "quickkey/TQuickKeySet.h"
#include "shell/TVhm.h"
#include "shell/TVhmSettings.h"

#include <QLineEdit>

namespace {
// What every linked dialog takes of the picker's result.
void FillLink(TQKLink& l, const TQuickKeyResult& r)
{
    l.QKProdName = r.ProdName;
    l.QKProdIndex = r.ProdIndex;
    l.QKGroupIndex = r.GroupIndex;
    l.QKParamText = r.ParamText;
    l.QKReadMode = r.ReadMode;
    l.QKBit = r.Bit;
    l.QKParamBit = r.ParamBit;
}

void FillBtnLink(TQKLink& l, const TQuickKeyResult& r)
{
    FillLink(l, r);
    l.QKBtnKind = r.BtnKind;
    l.QKConst = r.Const;
    l.QKConstCode = int(r.ConstCode);
    l.QKChoice = {r.Choice1, r.Choice2, r.Choice3, r.Choice4};
    l.QKBitBtnType = r.BitBtnType;
    l.QKWriteBit = r.WriteBit;
    l.QKHexValueText = r.HexValueText;
}

// The dialog of the object just placed, with the link and the address edit's text.
void FillNewLinkDlg(QDialog& dlg, const TQuickKeyResult& r)
{
    if (auto* d = dynamic_cast<TDevStaSet*>(&dlg)) {
        FillLink(d->Logic().QK, r);
        d->DevRefTxt->setText(r.AddrText);
    } else if (auto* v = dynamic_cast<TValStaSet*>(&dlg)) {
        FillLink(v->Logic().QK, r);
        v->DevRefTxt->setText(r.AddrText);
    } else if (auto* b = dynamic_cast<TBtnSet*>(&dlg)) {
        FillBtnLink(b->Logic().QK, r);
        b->DevWritTxt->setText(r.AddrText);
    }
}

// The group item under which the parameter file lists a product's parameter: the group the
// picker must show to find a stored link again.
std::optional<int> GroupOf(int prodIndex, const QString& paramText)
{
    const int lang = TLangHost::LangIndex();
    const TDriveFiles files(AppFolders::AppDir(), lang);
    const QString prod = TDriveFiles::ProductItems(files.Lines(TDriveFiles::TFile::ProdList)).value(prodIndex);
    if (prod.isEmpty())
        return std::nullopt;
    const QStringList groups =
        TDriveFiles::GroupItems(files.Lines(TDriveFiles::TFile::GroupList), prod, TDriveFiles::LangCode(lang));
    const QString key = TQuickKeyConv::SearchKey(paramText, prod);
    bool inProd = false;
    QString group;
    for (const QString& line : files.Lines(TDriveFiles::TFile::Params)) {
        if (line.startsWith(QLatin1String("<prod_name>"))) {
            inProd = line.mid(11).trimmed() == prod;
        } else if (!inProd) {
            continue;
        } else if (line.contains(QLatin1String("<group>"))) {
            group = line;
        } else if (line.contains(QLatin1String("<prod_addr>")) && TDriveFiles::ParamKey(line) == key) {
            for (int i = 0; i < groups.size(); ++i)
                if (!groups[i].isEmpty() && group.contains(groups[i]))
                    return i;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void PlaceNewLink(TVhm& vhm, const TQuickKeyResult& r)
{
    THmPage* page = HmPage;
    if (!page)
        return;
    // The factory reads the product and parameter while QKNewLink is set.
    QKNewLinkProd = r.ProdName;
    QKNewLinkParam = r.ParamText;
    // A numeric display is placed in its first form; its dialog makes it the newer one
    // where the panel model has it.
    const TKivObjType type = r.ObjType == 22 ? 2 : TKivObjType(r.ObjType);
    TKivObj* obj = page->AddObj(type, 0, 0);
    // Nothing placed (the project would outgrow the panel, or the page is full): no
    // dialog, and the page's current object is left alone.
    if (!obj)
        return;
    page->RubberBand = {QPoint(obj->Left, obj->Top), QPoint(obj->Left + obj->Width, obj->Top),
                        QPoint(obj->Left + obj->Width, obj->Top + obj->Height),
                        QPoint(obj->Left, obj->Top + obj->Height)};
    page->SelObjInRgn();
    const TObjDlgRow* row = TObjDlgMakers::Row(obj->ObjType);
    const TObjDlgMakers::TMaker* make = row ? TObjDlgMakers::Get(row->Dlg) : nullptr;
    std::unique_ptr<QDialog> dlg = make ? (*make)(*page, *obj) : nullptr;
    if (!dlg)
        return;
    FillNewLinkDlg(*dlg, r);
    if (const TPageHost* host = TPageHost::Current())
        dlg->setWindowTitle(host->ToolHint(r.ToolName));
    UiSeams::ExecDialog(*dlg);
    dlg.reset();
    if (type == 3 && page->CurObj == obj)
        vhm.ObjToolSet(*page, obj);
}
}

void RegisterQuickKeyMakers(TVhm& vhm)
{
    TSetDlgMakers::Set(TSetDlg::QuickKeySet, [](QWidget* owner, const TSetDlgArgs& args) -> std::unique_ptr<QDialog> {
        auto picker = std::make_unique<TQuickKeySet>(owner);
        picker->Logic().NewLink = args.FromToolBar;
        if (args.FromToolBar) {
            QKFromToolBtn = 1;
            QKFromObjDlg = 0;
        }
        return picker;
    });
    TQuickKeySet::NewLinkHook = [&vhm](TQuickKeySet&, const TQuickKeyResult& r) { PlaceNewLink(vhm, r); };
    QKLink::Routines().GroupOf = GroupOf;
    TQuickKeySet::DefaultsHook = [&vhm](quint8 port, quint8 station) {
        vhm.DefPlcPort = port;
        vhm.DefPlcStation = station;
    };
}
