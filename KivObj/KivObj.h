#pragma once
// Chief header of the panel object library.
#include "KivObj/OPStruct.h"
#include "KivObj/TActBmp.h"
#include "KivObj/TGeom.h"
#include "KivObj/TKivBitmap.h"
#include "KivObj/TKivBtn.h"
#include "KivObj/TKivBtnBase.h"
#include "KivObj/TKivObj.h"
#include "KivObj/TKivPage.h"
#include "KivObj/TKivParamSet.h"
#include "KivObj/TKivRes.h"
#include "KivObj/TLight.h"
#include "KivObj/TListBmp.h"
#include "KivObj/TMetrol.h"
#include "KivObj/TMonoBmp.h"
#include "KivObj/TMonoCanvas.h"
#include "KivObj/TMsgTxt.h"
#include "KivObj/TOpList.h"
#include "KivObj/TPanelFont.h"
#include "KivObj/TPanelImage.h"
#include "KivObj/TPixelText.h"
#include "KivObj/TPropBase.h"
#include "KivObj/TPropComboBmp.h"
#include "KivObj/TPropComboTxt.h"
#include "KivObj/TPropComboVal.h"
#include "KivObj/TPropFontDlg.h"
#include "KivObj/TPropGrid.h"
#include "KivObj/TPropParent.h"
#include "KivObj/TPropTxtMultiLine.h"
#include "KivObj/TPropVal.h"
#include "KivObj/TRtc.h"
#include "KivObj/TStBmp.h"
#include "KivObj/TStTxt.h"
#include "KivObj/TStateSelect.h"
#include "KivObj/TnvLine.h"

#include <QByteArray>
#include <QString>

// Texts between the legacy code page and wide text. The narrow result ends with its zero
// terminator (an empty text gives the terminator alone); characters the code page lacks
// become "?".
QByteArray WideToAnsiNew(const QString& text);
QString AnsiToWideNew(const QByteArray& text);  // up to the first zero byte
