#pragma once

// Editing state that the main window keeps for dialogs of several folders and that those
// dialogs reach without the main window.
namespace TEditState {
// The operand (0-3) of an operation chain or macro instruction that the address picker is
// editing; set by the opener just before it opens the picker.
extern int OperandIndex;
}
