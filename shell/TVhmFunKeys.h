#pragma once
class TVhm;

// The function key dialog's maker: the project's keys (SysSetScope 1) or those of the
// page being edited, with the main window's settings.
void RegisterFunKeySetMaker(TVhm& vhm);
