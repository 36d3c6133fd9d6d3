#pragma once
#include "appui/TCtlState.h"

#include <QByteArray>
#include <QString>
#include <functional>

class TPageData;
class TPrjData;

// The port and station that the default port dialog writes into device references; a part
// whose check box is off is left as it is.
struct TPortStation {
    quint8 Port = 0;
    quint8 Station = 1;
    bool SetPort = true;
    bool SetStation = true;
};

// The default PLC port and station dialog's logic: the project's defaults for new device
// references, and on OK the same port and station in every reference the project holds
// (the opener walks them through Apply).
class TFrmSelComLogic final {
public:
    struct TEnv {
        int PanelModel = 0;
        int LangIndex = 2;
        quint8 DefPlcPort = 0;
        quint8 DefPlcStation = 1;
        std::function<QString(int)> Msg;
        // OK: the new defaults and the parts to rewrite; the opener stores them.
        std::function<void(const TPortStation&)> Apply;
    };
    explicit TFrmSelComLogic(TEnv env);

    static constexpr int MaxStation = 255;

    // RgSelCom: Items the port texts, Index the chosen port. UD_UID: Index the station.
    TCtlState RgSelCom, ChkBox_Port, ChkBox_UID, GB_UID, UD_UID;
    TCtlList Controls();

    void FormShow();
    void ChkBox_UIDClick();
    void ChkBox_PortClick();
    void RgSelComClick();
    // The change OK applies (also without a check box: the defaults always change).
    TPortStation BtnOKClick();

    // Writes the port and station bytes of every device reference in a stored page block.
    // The walk ends at a record length under 4 or one that passes the block's end; a
    // record too short for its bytes is skipped.
    static void PatchBlock(QByteArray& block, const TPortStation& c);
    // The project's records: system keys of the model, responses, header references, fast
    // blocks, page-change conditions, the recipe register when recipe values exist, the
    // clock device when the model has a clock, the power-on setting and the parameters.
    static void PatchPrj(TPrjData& prj, bool hasRecipe, bool hasClock, const TPortStation& c);
    // A page window's live objects and page records (a page-number device only when set).
    static void PatchPage(TPageData& page, int keyCount, const TPortStation& c);

private:
    void UidEnabled(bool on);
    TEnv FEnv;
};
