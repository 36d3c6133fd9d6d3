/*
 * Defines the shared picker state, starting with no flag set.
 */
#include "quickkey/QKFlags.h"

quint8 QKNewLink = 0;
quint8 QKFromToolBtn = 0;
quint8 QKFromObjDlg = 0;
QString QKNewLinkProd;
QString QKNewLinkParam;
