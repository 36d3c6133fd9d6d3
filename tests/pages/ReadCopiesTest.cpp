// A page read copies the defaults of the first object of each type for the others of the
// type. After every route that changes those defaults (the panel model, the zoom, the main
// font, the controller's bit devices, the language), every object of a page opened stands
// value for value as the same record read alone, where it is the first of its type: its
// class, the record the page writes for it, its picture, corners, font, place and names.
#include "support/pages/PageFixture.h"

#include "bench/BenchPages.h"
#include "pages/TPageWriter.h"

#include <array>
#include <functional>
#include <typeinfo>

namespace {

struct TAsRead {
    QByteArray Class;
    QByteArray Written;
    QImage Picture;
    std::array<QPoint, 4> Corners;
    QString Font, InfoTxt;
    QRect Place;
    float Size = 0;
    int Dots = 0, Version = 0;
    bool Wide = false;
    bool operator==(const TAsRead&) const = default;
};

TAsRead AsRead(const THmPage& page, TKivObj& o)
{
    const std::vector<TKivObj*> one{&o};
    return {typeid(o).name(),
            TPageWriter::PageBlock(page, &one, false, page.ProjectEnv().PanelModel),
            o.ObjBmp.Image().copy(),
            {o.SelRgn[0], o.SelRgn[1], o.SelRgn[2], o.SelRgn[3]},
            o.ObjFont.toString(),
            o.InfoTxt,
            QRect(o.Left, o.Top, o.Width, o.Height),
            o.ObjSize,
            o.DotWidth * 1000 + o.DotHeight,
            o.ObjVersion,
            o.WideForm};
}

// The records of a block in turn, each by its stored length.
QList<QByteArray> Records(const QByteArray& block)
{
    QList<QByteArray> recs;
    for (qsizetype at = 0; at + 4 <= block.size();) {
        const int len = (quint8(block[at + 2]) << 8) | quint8(block[at + 3]);
        if (len < 4)
            break;
        recs << block.mid(at, len);
        at += len;
    }
    return recs;
}

class ReadCopies : public PageTest {};

}

TEST_F(ReadCopies, EveryRouteLeftAloneReadsAsEachRecordAlone)
{
    struct TRoute {
        const char* Name;
        std::function<void()> Change;
        int Zoom = 0;
    };
    const TRoute routes[] = {
        {"the large model", [] { BenchPages::UseModel(BenchPages::LargeModel); }},
        {"the same block again", [] {}},
        {"at another zoom", [] {}, 3},
        {"under another main window font", [&] {
             QFont f = Main().font();
             f.setPointSize(f.pointSize() + 4);
             f.setBold(!f.bold());
             Main().setFont(f);
         }},
        {"a controller without bit devices", [&] { Main().PlcType = 4; }},
        {"the small model", [] { BenchPages::UseModel(BenchPages::SmallModel); }},
        {"another button caption", [&] { Main().MmBtn->setText(QStringLiteral("B&utton (&B)")); }},
    };
    int n = 0;
    for (const TRoute& r : routes) {
        r.Change();
        const QByteArray block = BenchPages::MixedPage();
        const auto open = [&](const QByteArray& b) {
            THmPage* page = OpenPage(AddPage(b));
            if (r.Zoom)
                page->Zoom = r.Zoom;
            page->FormActivate(page);
            return page;
        };
        THmPage* whole = open(block);
        ASSERT_TRUE(whole->ObjList) << r.Name;
        // Each record read alone, the objects gathered in one window in block order (not
        // activated: the page active keeps its objects).
        THmPage* alone = OpenPage(AddPage(QByteArray()));
        alone->DataToPage(QByteArray(), 0, 0);
        alone->Zoom = whole->Zoom;
        for (const QByteArray& rec : Records(block))
            alone->DataToPage(rec, 0, int(rec.size()));
        ASSERT_EQ(whole->ObjList->size(), alone->ObjList->size()) << r.Name;
        ASSERT_GT(whole->ObjList->size(), 20u) << r.Name;
        const TPageEnv env = whole->ProjectEnv();
        for (size_t i = 0; i < whole->ObjList->size(); ++i) {
            TKivObj& a = *(*whole->ObjList)[i];
            TKivObj& b = *(*alone->ObjList)[i];
            // Stamped for this page and this project, not for one read before.
            EXPECT_EQ(a.ObjSize, float(whole->Zoom)) << r.Name << ": object " << i;
            EXPECT_EQ(a.DotWidth, env.GridW()) << r.Name << ": object " << i;
            EXPECT_EQ(a.DotHeight, env.GridH()) << r.Name << ": object " << i;
            EXPECT_EQ(a.ObjVersion, env.PrjVersion) << r.Name << ": object " << i;
            EXPECT_TRUE(AsRead(*whole, a) == AsRead(*alone, b))
                << r.Name << ": object " << i << ", type " << a.ObjType << " at " << a.Left << "," << a.Top;
        }
        ++n;
    }
    EXPECT_EQ(n, int(std::size(routes)));
}
