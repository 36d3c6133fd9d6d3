/*
 * Anchors the virtual tables of two dialog rows by their destructors.
 */
#include "KivObj/TPropBmpDlg.h"
#include "KivObj/TPropTxtDlg.h"

TPropTxtDlg::~TPropTxtDlg() = default;
TPropBmpDlg::~TPropBmpDlg() = default;
