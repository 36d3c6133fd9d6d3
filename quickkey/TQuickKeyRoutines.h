#pragma once

// Gives the linked object dialogs the picker's routines (number conversions, product
// names, the parameter's name as a hint, the picker in edit-link mode). The program calls
// it once at start-up; tests call it to run the dialogs with the real picker.
void InstallQuickKeyRoutines();
