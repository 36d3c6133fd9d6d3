#pragma once
#include "KivObj/TKivObj.h"

#include <memory>

struct TPageEnv;

// Makes the panel object of a type code with the defaults the project and the panel model
// call for: device references with the project's default port and station and the
// model's default devices, fonts, state counts, the drive link of the drive parameter
// picker; and stamps it with the page's zoom, the model's dot size, the project's format
// version and text form. The object is not attached to any page.
//
// Every type with a stored record is made so that it keeps the record it is read from
// (TKeptRec), which the page writes back for types whose record writer is not there yet.
class TObjFactory final {
public:
    TObjFactory() = delete;

    struct TOpts {
        float Zoom = 1.0f;      // ObjSize of the page
        int PageNo = 0;         // shown by a page number object
        bool Host = false;      // the hidden page host's variant
    };

    static std::unique_ptr<TKivObj> CreateObj(TKivObjType t, const TPageEnv& env, const TOpts& opts);
    // The link byte of a device lamp or button made by the drive parameter picker.
    static quint8 QuickKeyLink(const TPageEnv& env, bool lamp, int btnKind);
};
