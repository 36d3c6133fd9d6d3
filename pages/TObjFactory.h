#pragma once
#include "KivObj/TKivObj.h"

#include <array>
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

    // The first object of each type made with it is kept, and every further one of the type
    // is a copy of it: the objects of a page come in a few types, and a copy shares the
    // defaults its first one made (state lists, font, pictures) instead of working them out
    // again. Its holder clears it before the environment or the options change (the page
    // number aside: a page number object is never copied).
    class TMade final {
    public:
        TMade();
        ~TMade();
        TMade(const TMade&) = delete;
        TMade& operator=(const TMade&) = delete;
        void Clear();

    private:
        friend class TObjFactory;
        using TCopy = std::unique_ptr<TKivObj> (*)(const TKivObj&);
        struct TEntry {
            std::unique_ptr<TKivObj> Obj;
            TCopy Copy = nullptr;
        };
        std::array<TEntry, 26> FEntries;  // by type code
    };

    struct TOpts {
        float Zoom = 1.0f;      // ObjSize of the page
        int PageNo = 0;         // shown by a page number object
        bool Host = false;      // the hidden page host's variant
        TMade* Made = nullptr;  // objects made before with these options, to copy
    };

    static std::unique_ptr<TKivObj> CreateObj(TKivObjType t, const TPageEnv& env, const TOpts& opts);
    // The link byte of a device lamp or button made by the drive parameter picker.
    static quint8 QuickKeyLink(const TPageEnv& env, bool lamp, int btnKind);
};
