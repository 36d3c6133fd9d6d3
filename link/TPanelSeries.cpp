/*
 * Maps a model index to its series and a series to its display name, giving None or an empty
 * string for values outside the tables.
 */
#include "link/TPanelSeries.h"

int TPanelSeries::Of(int modelIndex)
{
    switch (modelIndex) {
    case 0:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6: return 0;
    case 1: return 1;
    case 7: return 2;
    case 8: return 3;
    default: return None;
    }
}

QString TPanelSeries::Name(int series)
{
    static const char* const names[] = {"Kiv-31", "Kiv-17", "Kiv-39", "Kiv-76"};
    return series >= 0 && series < 4 ? QLatin1String(names[series]) : QString();
}
