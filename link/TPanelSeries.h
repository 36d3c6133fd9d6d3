#pragma once
#include <QString>

// The panel series of a model index. User-menu pages and a start-up screen are made for a
// series and go to every panel of it; the user-menu files number their series 0-3.
class TPanelSeries final {
public:
    TPanelSeries() = delete;

    static constexpr int None = -1;
    // 0 Kiv-31 (the KIV-31 models 0 and 2-6), 1 Kiv-17, 2 Kiv-39, 3 Kiv-76; None for a
    // model of no series.
    static int Of(int modelIndex);
    // "Kiv-31", "Kiv-17", "Kiv-39", "Kiv-76"; empty for None.
    static QString Name(int series);
};
