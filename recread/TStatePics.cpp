#include "recread/TStatePics.h"

#include "KivObj/TKivBitmap.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>

#include <cstring>

namespace {
struct TStore {
    QMutex Lock;
    QHash<QByteArray, TKivBitmap> Pics;
    QByteArray Key;  // the key of the last lookup, kept for its room
};

TStore& Store()
{
    static TStore store;
    return store;
}

// What a picture is made of besides its bytes, leading its key.
struct THead {
    TStatePics::TUnpack Unpack;
    int W, H;
};
static_assert(sizeof(THead) == sizeof(TStatePics::TUnpack) + 2 * sizeof(int), "no padding in a key");
}

void TStatePics::Set(TKivBitmap& pic, int w, int h, QByteArrayView data, TUnpack unpack)
{
    auto unpacked = [&](TKivBitmap& out) {
        out = TKivBitmap();
        out.SetSize(w, h);  // one step: the same as width, then height
        unpack(data, int(data.size()), out);
    };
    if (data.size() > MaxBytes) {
        unpacked(pic);
        return;
    }
    TStore& s = Store();
    const QMutexLocker hold(&s.Lock);
    const THead head{unpack, w, h};
    s.Key.resize(qsizetype(sizeof head) + data.size());
    std::memcpy(s.Key.data(), &head, sizeof head);
    std::memcpy(s.Key.data() + sizeof head, data.data(), size_t(data.size()));
    if (const auto it = s.Pics.constFind(s.Key); it != s.Pics.constEnd()) {
        pic = *it;
        return;
    }
    unpacked(pic);
    if (s.Pics.size() >= MaxEntries)
        s.Pics.clear();
    // A key of its own: the lookup key is written over by the next lookup.
    s.Pics.insert(QByteArray(s.Key.constData(), s.Key.size()), pic);
}
