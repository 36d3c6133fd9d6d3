#include "recread/TRecPics.h"

#include "KivObj/TKivBitmap.h"
#include "KivObj/TKivObj.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>

#include <cstring>

namespace {
struct TStore {
    QMutex Lock;
    QHash<QByteArray, TKivBitmap> Pics;
    QByteArray Key;      // the key of the last lookup, kept for its room
    qsizetype Bytes = 0;  // of the pictures kept, about
};

TStore& Store()
{
    static TStore store;
    return store;
}

// What a picture is made of besides its bytes, leading its key.
struct THead {
    TRecPics::TUnpack Unpack;  // none for an object's own bitmap
    int W, H, DotW, DotH;
};
static_assert(sizeof(THead) == sizeof(TRecPics::TUnpack) + 4 * sizeof(int), "no padding in a key");

// pic as make leaves it, from the store when a picture of the same key was made before.
template <class F>
void Shared(TKivBitmap& pic, const THead& head, QByteArrayView data, F&& make)
{
    if (data.size() > TRecPics::MaxBytes) {
        make();
        return;
    }
    TStore& s = Store();
    const QMutexLocker hold(&s.Lock);
    s.Key.resize(qsizetype(sizeof head) + data.size());
    std::memcpy(s.Key.data(), &head, sizeof head);
    std::memcpy(s.Key.data() + sizeof head, data.data(), size_t(data.size()));
    if (const auto it = s.Pics.constFind(s.Key); it != s.Pics.constEnd()) {
        pic = *it;
        return;
    }
    make();
    // A static picture is kept at its dot size, many times its packed bytes.
    const qsizetype bytes = qsizetype(pic.Width() + 7) / 8 * pic.Height();
    if (bytes > TRecPics::MaxKeptBytes / 8)
        return;
    if (s.Pics.size() >= TRecPics::MaxEntries || s.Bytes + bytes > TRecPics::MaxKeptBytes) {
        s.Pics.clear();
        s.Bytes = 0;
    }
    s.Bytes += bytes;
    // A key of its own: the lookup key is written over by the next lookup.
    s.Pics.insert(QByteArray(s.Key.constData(), s.Key.size()), pic);
}
}

void TRecPics::State(TKivBitmap& pic, int w, int h, QByteArrayView data, TUnpack unpack)
{
    Shared(pic, THead{unpack, w, h, 0, 0}, data, [&] {
        pic = TKivBitmap();
        pic.SetSize(w, h);  // one step: the same as width, then height
        unpack(data, int(data.size()), pic);
    });
}

void TRecPics::ObjBmp(TKivObj& o, QByteArrayView data)
{
    if (data.isNull())
        return;
    const THead head{nullptr, o.ObjBmp.Width(), o.ObjBmp.Height(), o.DotWidth, o.DotHeight};
    Shared(o.ObjBmp, head, data, [&] { o.BmpDataSet(data, int(data.size())); });
}
