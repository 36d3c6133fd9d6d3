#pragma once
class TVhm;

// The makers of the dialogs on the project's own panel records: the system parameters
// with the fast blocks, the recipe, and the panel's default settings.
void RegisterParaRcpMakers(TVhm& vhm);
