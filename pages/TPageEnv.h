#pragma once
#include <QFont>
#include <QString>

class TDeviceInfo;

// What the page codec needs to know of the open project and its panel model: the
// defaults new device references take, the format the pages are stored in and the
// model's screen. The codec reads nothing else of the project, so it runs headless.
struct TPageEnv {
    int PrjVersion = 150;
    int PanelModel = 0;        // only the low four bits are the model index
    int PlcType = 0;
    quint8 DefPlcPort = 0;
    quint8 DefPlcStation = 1;
    bool PagesCurrent = true;  // texts of new objects are wide
    QFont MainFont;            // the main window's font: the font of new text objects
    const TDeviceInfo* Dev = nullptr;

    // The drive parameter picker's request for a new object.
    bool QuickKey = false;
    QString QuickKeyProduct;   // the connected product, such as "HQP"
    QString QuickKeyParam;     // the chosen parameter number, such as "0810"

    int ModelIndex() const { return PanelModel & 0x0F; }
    // False for the controller types that have no bit devices.
    bool BitDevAllowed() const;
    // The internal flag new references get: set when the model's address mode is not 0.
    quint8 MemDefault() const;

    // The model's screen in panel pixels and its dot size; sound values without a model.
    int PanelWidth() const;
    int PanelHeight() const;
    int GridW() const;
    int GridH() const;
    int DefaultZoom() const;   // the default page zoom, 1 at least
    int ObjNumber() const;     // the most display items a page may carry
    // Bytes the panel keeps for the project-level block and every page block.
    qint64 ImageCapacity() const;

    // The function keys of a page on a panel model.
    static int FunKeyCount(int panelModel);
    int FunKeyCount() const { return FunKeyCount(PanelModel); }

    // The open project as the current page host holds it (with DevInfo).
    bool operator==(const TPageEnv&) const = default;

    static TPageEnv FromProject();
    // The QuickKey fields from the drive parameter picker's new link, if one is pending.
    void TakeQuickKey();
};
