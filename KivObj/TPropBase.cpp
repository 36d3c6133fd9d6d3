/*
 * Decides whether a grid row shows and builds rows from their kind number. The factory hands back
 * a base pointer, and the virtual destructor lets the owner delete any row through it. Each
 * descendant's header is included because make_unique needs the complete type.
 */
#include "KivObj/TPropBase.h"

#include "KivObj/TPropBmpDlg.h"
#include "KivObj/TPropComboBmp.h"
#include "KivObj/TPropComboTxt.h"
#include "KivObj/TPropComboVal.h"
#include "KivObj/TPropFontDlg.h"
#include "KivObj/TPropParent.h"
#include "KivObj/TPropTextVal.h"
#include "KivObj/TPropTxtDlg.h"
#include "KivObj/TPropTxtMultiLine.h"
#include "KivObj/TPropVal.h"

TPropBase::~TPropBase() = default;
TPropText::~TPropText() = default;
TPropDevDlg::~TPropDevDlg() = default;

bool TPropBase::GetVisible() const
{
    // The cast gives null for a null Parent too, so a top-level row falls through to its own flag.
    if (const auto* group = dynamic_cast<const TPropParent*>(Parent))
        return group->Open != 0;
    return VisibleFlag != 0;
}

std::unique_ptr<TPropBase> CreatePropItem(quint8 kind)
{
    switch (kind) {
    case TPropBase::pkGroup: return std::make_unique<TPropParent>();
    case TPropBase::pkText: return std::make_unique<TPropText>();
    case TPropBase::pkVal: return std::make_unique<TPropVal>();
    case TPropBase::pkComboTxt: return std::make_unique<TPropComboTxt>();
    case TPropBase::pkComboBmp: return std::make_unique<TPropComboBmp>();
    case TPropBase::pkTxtDlg: return std::make_unique<TPropTxtDlg>();
    case TPropBase::pkBmpDlg: return std::make_unique<TPropBmpDlg>();
    case TPropBase::pkFontDlg: return std::make_unique<TPropFontDlg>();
    case TPropBase::pkDevDlg: return std::make_unique<TPropDevDlg>();
    case TPropBase::pkTextVal: return std::make_unique<TPropTextVal>();
    case TPropBase::pkComboVal: return std::make_unique<TPropComboVal>();
    case TPropBase::pkTxtMultiLine: return std::make_unique<TPropTxtMultiLine>();
    // Kind 12 or above ends here, so the caller must test the result before using it.
    default: return nullptr;
    }
}
