#pragma once
#include <QString>

// How the drive parameter picker was opened and what its OK left for the next dialog:
// QKFromToolBtn: opened by the tool button, a new link; QKFromObjDlg: opened from an object
// dialog for an object that is already linked; QKNewLink: the picker has just placed a
// linked object whose dialog still has to turn the parameter into its address.
extern quint8 QKNewLink;
extern quint8 QKFromToolBtn;
extern quint8 QKFromObjDlg;

// The product name and stored parameter text of the object a new link's OK places, which
// the page's object factory reads while QKNewLink is 1.
extern QString QKNewLinkProd;
extern QString QKNewLinkParam;
