#pragma once
class TVhm;

// The page-change dialog's maker: the project's list (SysSetScope 1) or that of the page
// being edited, captioned by the menu item that opens it.
void RegisterPgJumpMaker(TVhm& vhm);
