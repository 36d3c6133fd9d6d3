/*
 * Gives the shared operand index its single definition, starting at 0.
 */
#include "appui/TEditState.h"

namespace TEditState {
int OperandIndex = 0;
}
