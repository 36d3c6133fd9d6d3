#pragma once
#include "print/TPrintEnv.h"

class TVhm;

// What printing reads of the main window's project.
TPrintEnv PrintEnvOf(TVhm& vhm);

// The print settings dialog as the print commands open it.
void RegisterPrintMakers(TVhm& vhm);
