#include "KivObj/TMetrol.h"
#include "KivObj/TRtc.h"
#include "KivObj/TStTxt.h"
#include "objdialogs/TMetrolSet.h"
#include "objdialogs/TOwningDlg.h"
#include "objdialogs/TRtcSet.h"
#include "objdialogs/TTxtEdit.h"

void RegisterFormDlgMakers()
{
    TObjDlgMakers::Set(TObjDlg::TxtEdit, OwningDlgMaker<TTxtEdit, TStTxt>());
    TObjDlgMakers::Set(TObjDlg::RtcSet, OwningDlgMaker<TRtcSet, TRtc>());
    TObjDlgMakers::Set(TObjDlg::MetrolSet, OwningDlgMaker<TMetrolSet, TMetrol>());
}
