#pragma once
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

class QAbstractSpinBox;
class QComboBox;
class QLabel;
class QPaintEvent;
class QPlainTextEdit;
class QToolBar;

// What a widget's paint left where the widget shows, kept to be put back at a later paint
// that would leave the same pixels: the same look painted over the same pixels beneath. A
// label lays its text out and blends its glyphs at every paint; a copy costs a small part
// of that, and it is what the widget itself drew, whatever the style, font and rendering.
namespace KeptPaint {

// Where the part of the widget that a paint covers lies in the image the paint draws into;
// none for a paint of more than one rectangle (unless asked for such regions), or one that
// does not draw into an image pixel for pixel.
struct TPlace {
    const QImage* Store = nullptr;
    QRect At;    // in the image
    QRect Part;  // in the widget
    bool Whole = false;  // the paint may draw on all of it
    QRegion Region;      // in the widget, for a region of more than one rectangle (within Part)
};
std::optional<TPlace> PlaceOf(QWidget& w, const QPaintEvent& e, bool regions = false);
// Whether every pixel of the rectangle lies within the region.
bool Covers(const QRegion& region, const QRect& rect);
// Whether the pixels at the place are those of the image.
bool Holds(const TPlace& place, const QImage& pixels);
// The pixels put back over the part of the widget, as it paints.
void Put(QWidget& w, const TPlace& place, const QImage& shown);

// A label's paints kept, the last `looks` of them: the label paints itself where its look or
// what lies beneath it is new. Labels that show a selection, a cursor, links or a movie paint
// themselves always.
void KeepLabelPaints(QLabel& label, size_t looks = 4);
// The same for a list box that is not edited, the last `looks` of its paints.
void KeepComboPaints(QComboBox& box, size_t looks = 4);
// The same for a tool bar's ground and handle, the last `looks` of its paints.
void KeepToolBarPaints(QToolBar& bar, size_t looks = 4);
// The same for a label, a list box that is not edited, a tool or push button, the frame of
// a scroll area (a text box) around its page, which paints itself, and a tool bar's ground
// and handle beneath its buttons; a button, box or area under the pointer, held down or open,
// and a tool bar floating or opened out paint themselves.
void KeepPaints(QWidget& w);
// The widget paints itself again at every paint, as before it was kept.
void ForgetPaints(QWidget& w);
// The page of a plain text box, where its text shows: kept for each text and state it shows
// it in; the box holding the focus (the cursor), a selection or marks, or under the pointer
// paints its page itself.
void KeepTextPagePaints(QPlainTextEdit& edit);
// A number box's frame and arrows, and its line of text while the text fits it with room
// to spare: kept for each look; the box holding the focus or under the pointer paints
// itself.
void KeepSpinBoxPaints(QAbstractSpinBox& box);

}

template <class TLook>
class TKeptPaint {
public:
    // An opaque widget paints every pixel of the part it paints: what lies beneath does not
    // count.
    // With regions, a paint of a region of several rectangles (a frame around an opaque
    // child) is kept too, for that very region.
    // With cameBack, a paint is kept only when its look comes again among the last `most`
    // looks painted: a widget whose looks mostly come round after many others (the
    // inspector's grid, clicked over many kinds of objects) copies no pixels it never puts
    // back.
    explicit TKeptPaint(size_t most = 4, bool opaque = false, bool regions = false, bool cameBack = false)
        : FMost(most), FOpaque(opaque), FRegions(regions), FCameBack(cameBack)
    {
    }

    // Paints the widget for the event: put back as painted before, or painted by paint()
    // and kept. The look holds all that the paint depends on besides the pixels beneath.
    template <class TPaint>
    void Paint(QWidget& w, const QPaintEvent& e, const TLook& look, TPaint&& paint)
    {
        const std::optional<KeptPaint::TPlace> place = KeptPaint::PlaceOf(w, e, FRegions);
        if (!place) {
            paint();
            return;
        }
        // A widget that says it paints every pixel of its part is one too.
        const bool opaque = FOpaque || w.testAttribute(Qt::WA_OpaquePaintEvent);
        for (auto it = FKept.begin(); it != FKept.end(); ++it)
            if (it->Part == place->Part && it->Region == place->Region && it->Look == look
                && (opaque || KeptPaint::Holds(*place, it->Under))) {
                KeptPaint::Put(w, *place, it->Shown);
                std::rotate(FKept.begin(), it, it + 1);
                return;
            }
        if (FCameBack) {
            const auto seen = std::find_if(FSeen.begin(), FSeen.end(), [&](const TSeen& s) {
                return s.Part == place->Part && s.Region == place->Region && s.Look == look;
            });
            if (seen == FSeen.end()) {
                paint();
                if (FSeen.size() >= FMost)
                    FSeen.pop_back();
                FSeen.insert(FSeen.begin(), TSeen{look, place->Part, place->Region});
                return;
            }
            FSeen.erase(seen);
        }
        QImage under = opaque ? QImage() : place->Store->copy(place->At);
        paint();
        if (FKept.size() >= FMost)
            FKept.pop_back();
        FKept.insert(FKept.begin(),
                     TEntry{look, place->Part, place->Region, std::move(under), place->Store->copy(place->At)});
    }

private:
    struct TEntry {
        TLook Look;
        QRect Part;
        QRegion Region;
        QImage Under, Shown;
    };
    std::vector<TEntry> FKept;
    // Looks painted lately and not kept (with cameBack).
    struct TSeen {
        TLook Look;
        QRect Part;
        QRegion Region;
    };
    std::vector<TSeen> FSeen;
    size_t FMost;
    bool FOpaque, FRegions, FCameBack;
};
