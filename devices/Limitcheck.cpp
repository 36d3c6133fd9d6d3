/*
 * Passes the range question to ValTxtTest with digit counting off; any length but 1 counts as
 * 16-bit.
 */
#include "devices/Limitcheck.h"

#include "devices/NumTxt.h"

bool ValRangeTest(const QString& text, int valType, int valLen)
{
    return ValTxtTest(text, valType, valLen == 1 ? 1 : 0, 0, false);
}
