#pragma once
class TVhm;
struct TPagePropEnv;

// The makers of the page property listing with its export and of the button label window.
void RegisterListingMakers(TVhm& vhm);
// What the page property listing reads of the open project.
TPagePropEnv PagePropEnv(TVhm& vhm);
