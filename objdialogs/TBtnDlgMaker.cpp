/*
 * Registers the maker of the TBtnSet dialog for TKivBtnBase objects.
 */
#include "KivObj/TKivBtnBase.h"
#include "objdialogs/TBtnSet.h"
#include "objdialogs/TOwningDlg.h"

void RegisterBtnDlgMakers()
{
    TObjDlgMakers::Set(TObjDlg::BtnSet, OwningDlgMaker<TBtnSet, TKivBtnBase>());
}
