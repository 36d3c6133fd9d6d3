/*
 * Ties kinds of object dialog to functions that build the dialog for a page and an object. It has
 * to run before one of these dialogs is asked for, as the makers are set nowhere else here. Most
 * kinds name one dialog class and one object class; two kinds serve a pair of object classes and
 * check the object themselves.
 */
#include "KivObj/TActBmp.h"
#include "KivObj/TCirMeter.h"
#include "KivObj/TKivCurve.h"
#include "KivObj/TKivDevBmp.h"
#include "KivObj/TLight.h"
#include "KivObj/TMetrol.h"
#include "KivObj/TMsgTxt.h"
#include "KivObj/TProgBar.h"
#include "KivObj/TRectMeter.h"
#include "KivObj/TRtc.h"
#include "KivObj/TScale.h"
#include "KivObj/TStTxt.h"
#include "KivObj/TVrgBmp.h"
#include "objdialogs/TBmpSet.h"
#include "objdialogs/TCurveSet.h"
#include "objdialogs/TDevStaSet.h"
#include "objdialogs/TMeterSet.h"
#include "objdialogs/TMetrolSet.h"
#include "objdialogs/TMsgSet.h"
#include "objdialogs/TOwningDlg.h"
#include "objdialogs/TProgBarSet.h"
#include "objdialogs/TRtcSet.h"
#include "objdialogs/TScaleSet.h"
#include "objdialogs/TTxtEdit.h"
#include "objdialogs/TVrgSet.h"

void RegisterFormDlgMakers()
{
    TObjDlgMakers::Set(TObjDlg::TxtEdit, OwningDlgMaker<TTxtEdit, TStTxt>());
    TObjDlgMakers::Set(TObjDlg::RtcSet, OwningDlgMaker<TRtcSet, TRtc>());
    TObjDlgMakers::Set(TObjDlg::MetrolSet, OwningDlgMaker<TMetrolSet, TMetrol>());
    TObjDlgMakers::Set(TObjDlg::ProgBarSet, OwningDlgMaker<TProgBarSet, TProgBar>());
    TObjDlgMakers::Set(TObjDlg::ScaleSet, OwningDlgMaker<TScaleSet, TScale>());
    TObjDlgMakers::Set(TObjDlg::DevStaSet, OwningDlgMaker<TDevStaSet, TKivDevBmp>());
    TObjDlgMakers::Set(TObjDlg::MsgSet, OwningDlgMaker<TMsgSet, TMsgTxt>());
    TObjDlgMakers::Set(TObjDlg::VrgSet, OwningDlgMaker<TVrgSet, TVrgBmp>());
    TObjDlgMakers::Set(TObjDlg::CurveSet, OwningDlgMaker<TCurveSet, TKivCurve>());
    TObjDlgMakers::Set(TObjDlg::MeterSet, [](THmPage& page, TKivObj& obj) -> std::unique_ptr<QDialog> {
        // The maker below is given only the base class TKivObj, so it cannot tell the meters from
        // other objects. The pointer casts yield null on a mismatch, and the caller then gets no
        // dialog.
        if (!dynamic_cast<TCirMeter*>(&obj) && !dynamic_cast<TRectMeter*>(&obj))
            return nullptr;
        return OwningDlgMaker<TMeterSet, TKivObj>()(page, obj);
    });
    TObjDlgMakers::Set(TObjDlg::BmpSet, [](THmPage& page, TKivObj& obj) -> std::unique_ptr<QDialog> {
        // The same check for the two classes that share TBmpSet; a new class for this dialog must
        // be added here too.
        if (!dynamic_cast<TActBmp*>(&obj) && !dynamic_cast<TLight*>(&obj))
            return nullptr;
        return OwningDlgMaker<TBmpSet, TKivObj>()(page, obj);
    });
}
