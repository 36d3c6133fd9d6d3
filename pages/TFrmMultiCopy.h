#pragma once
class TFrmMultiCopy;

// The multiple-copy dialog while it is open; a paste made then is one of its copies.
extern TFrmMultiCopy* FrmMultiCopy;
