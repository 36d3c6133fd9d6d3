/*
 * Holds the font row's destructor, so its virtual table is emitted once.
 */
#include "KivObj/TPropFontDlg.h"

TPropFontDlg::~TPropFontDlg() = default;
