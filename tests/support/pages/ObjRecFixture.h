#pragma once
// Object records written by the page writer and read back through the record reader
// library, on a hidden host of the PageTest project (objects at zoom 4 on 2 x 2 dots).
#include "support/pages/PageFixture.h"

#include "appui/TRecReader.h"
#include "pages/TObjRecHead.h"
#include "pages/TObjRecWriters.h"

#include <memory>

class ObjRecTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        FHost = std::make_unique<TPrntmp>();
    }
    void TearDown() override
    {
        FHost.reset();
        PageTest::TearDown();
    }

    // A new object of type t as the host's factory makes it.
    template <class T>
    std::unique_ptr<T> Make(TKivObjType t)
    {
        std::unique_ptr<TKivObj> o = FHost->CreateObj(t);
        auto* cast = dynamic_cast<T*>(o.get());
        EXPECT_TRUE(cast) << t;
        if (!cast)
            return nullptr;
        o.release();
        return std::unique_ptr<T>(cast);
    }

    // The record the page writer stores for o; empty when it writes none.
    QByteArray Rec(TKivObj& o)
    {
        QByteArray rec;
        TObjRecWriters::Write(*FHost, o, rec);
        return rec;
    }

    // The record decoded by the host as a page of its own (the object repainted as the
    // host shows it), or null when the host keeps no object.
    TKivObj* ReadBack(const QByteArray& rec)
    {
        if (!FHost->DataToPage(rec, 0, int(rec.size())) || FHost->ObjCount() != 1)
            return nullptr;
        return FHost->ObjList->front().get();
    }
    template <class T>
    T* ReadBackAs(const QByteArray& rec)
    {
        return dynamic_cast<T*>(ReadBack(rec));
    }

    // The record read into o through the library's object entry point. The library is
    // loaded for the one call, as the host loads it for each decode.
    static int Read(TKivObj& o, const QByteArray& rec)
    {
        TRecReader reader(150);
        EXPECT_TRUE(reader.Load()) << reader.ErrorText().toStdString();
        if (!reader.Loaded())
            return -2;
        return reader.Entries().DatatoObjInfo(&o, reinterpret_cast<const uchar*>(rec.constData()), 0, 0);
    }

    // Object -> record -> object -> record: the second record is the first.
    void ExpectRoundTrip(TKivObj& o, const char* what)
    {
        const QByteArray first = Rec(o);
        ASSERT_FALSE(first.isEmpty()) << what;
        TKivObj* back = ReadBack(first);
        ASSERT_TRUE(back) << what;
        const QByteArray second = Rec(*back);
        qsizetype at = 0;
        while (at < first.size() && at < second.size() && first[at] == second[at])
            ++at;
        EXPECT_EQ(second.size(), first.size()) << what;
        EXPECT_EQ(at, first.size()) << what << ": first difference at byte " << at << ", "
                                    << second.mid(at, 16).toHex(' ').toStdString() << " for "
                                    << first.mid(at, 16).toHex(' ').toStdString();
    }

    // Sizes o to w x h panel pixels, its bitmap with it, as the reader does, and repaints.
    static void Size(TKivObj& o, int w, int h)
    {
        o.SetWidth(int(w * o.ObjSize * o.DotWidth));
        o.BmpWidthSet(int(o.Width / o.ObjSize));
        o.SetHeight(int(h * o.ObjSize * o.DotHeight));
        o.BmpHeightSet(int(o.Height / o.ObjSize));
        o.BmpRePaint();
    }

    static quint32 U32At(const QByteArray& rec, int at)
    {
        return quint32(quint8(rec[at])) << 24 | quint32(quint8(rec[at + 1])) << 16 | quint32(quint8(rec[at + 2])) << 8
               | quint8(rec[at + 3]);
    }
    static quint16 U16At(const QByteArray& rec, int at) { return quint16(quint8(rec[at]) << 8 | quint8(rec[at + 1])); }

    std::unique_ptr<TPrntmp> FHost;
};
