#pragma once
#include <QString>
#include <array>

class TDeviceInfo;
class TKivObj;
struct TPageEnv;

// The device references of the object types: [0] the object's device (the write device of
// buttons and numeric inputs), [1] their read device, [2] their notify device.
class TObjRefs final {
public:
    TObjRefs() = delete;

    // One reference, as pointers into the object's own fields; a field the object does not
    // have is none.
    struct TRef {
        qint32* Addr = nullptr;
        QString* Txt = nullptr;
        quint8* Name = nullptr;
        quint8* Mem = nullptr;
        quint8* Bit = nullptr;
        quint8* Port = nullptr;
        quint8* Station = nullptr;
        quint8* Used = nullptr;  // the use flag of a second or third reference

        bool Exists() const { return Addr != nullptr; }
    };

    static std::array<TRef, 3> Of(TKivObj& o);
    // How an object's first device is read: 0 bit, 1 word, 2 either (a word by its lowest
    // set bit).
    static int FirstKind(const TKivObj& o);
    // The object's value length (0 16-bit, 1 32-bit), 0 for objects without one.
    static int ValLen(const TKivObj& o);
    // How reference i is read: the first device by the object's kind, a button's read
    // device as its write device, a numeric input's read device as a word, notify as a bit.
    static int Kind(const TKivObj& o, int i);
    // The text of reference i as the object's dialog and the inspector show it, made from
    // the stored address; empty for none, and for a read or notify device not in use.
    static QString Text(TKivObj& o, int i, const TDeviceInfo& dev);
    // The project's default port and station, and the model's internal flag.
    static void Defaults(const TRef& r, const TPageEnv& env);
};
