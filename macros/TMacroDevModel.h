#pragma once
#include <memory>

class TDeviceInfo;

// The device model the macro encoders and decoders convert addresses with: the device
// table of the project's driver, with the address limits of its panel model. One model
// serves a whole compile or decode; it is never the project's DevInfo, which a PLC type
// change may switch to another table meanwhile.
class TMacroDevModel final {
public:
    TMacroDevModel() = delete;

    // A new model read from the program folder's definition files.
    static std::unique_ptr<TDeviceInfo> Make(int plcType, int panelModel);
    // The model of this driver and panel model, read once from the program folder and kept
    // until Forget, so the pages of a project, and the projects opened after it, share one.
    static TDeviceInfo* For(int plcType, int panelModel);
    // Drops the kept model; the next For reads the definition files again.
    static void Forget();
};
