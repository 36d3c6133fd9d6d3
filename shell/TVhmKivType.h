#pragma once
class TVhm;

// The new-project dialog over the main window: machine, panel model and project name
// committed into it; false when cancelled. The editor installs it as TVhm::SelectModel.
bool RunKivType(TVhm* vhm);
