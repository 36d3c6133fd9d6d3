#include "platform/ui/TKeptHintLabel.h"

#include "platform/ui/StillLook.h"

#include <QEvent>
#include <QPicture>
#include <QPixmap>

#include <algorithm>

namespace {
// The two words of a mode label and a spare.
constexpr size_t HintsKept = 3;
}

TKeptHintLabel::TKeptHintLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    // Only its hints are its own: it paints and takes events as a label.
    StillLook::StillKind<TKeptHintLabel>();
}

QSize TKeptHintLabel::sizeHint() const
{
    return FMeasuring || !Plain() ? QLabel::sizeHint() : Hints().Hint;
}

QSize TKeptHintLabel::minimumSizeHint() const
{
    return FMeasuring || !Plain() ? QLabel::minimumSizeHint() : Hints().Least;
}

bool TKeptHintLabel::Plain() const
{
    // A pixmap, a picture, a movie, wrapped words or a buddy's key are measured by the label
    // itself every time.
    return pixmap().isNull() && picture().isNull() && !movie() && !wordWrap() && !buddy();
}

bool TKeptHintLabel::event(QEvent* e)
{
    // The same font measures otherwise on another screen, in another style or with another
    // application font.
    switch (e->type()) {
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
    case QEvent::StyleChange:
    case QEvent::ScreenChangeInternal:
        FKept.clear();
        break;
    default:
        break;
    }
    return QLabel::event(e);
}

const TKeptHintLabel::THints& TKeptHintLabel::Hints() const
{
    // All a plain label's hints are measured from.
    THints now{text(), font(), contentsMargins(), frameWidth(), margin(), indent(), int(alignment()),
               int(textFormat()), style(), {}, {}};
    const auto same = [&now](const THints& h) {
        return h.Text == now.Text && h.Font == now.Font && h.Contents == now.Contents && h.Frame == now.Frame
            && h.Margin == now.Margin && h.Indent == now.Indent && h.Align == now.Align && h.Format == now.Format
            && h.Style == now.Style;
    };
    const auto kept = std::find_if(FKept.begin(), FKept.end(), same);
    if (kept != FKept.end())
        return *kept;
    FMeasuring = true;
    now.Least = QLabel::minimumSizeHint();
    now.Hint = QLabel::sizeHint();
    FMeasuring = false;
    if (FKept.size() >= HintsKept)
        FKept.pop_back();
    FKept.insert(FKept.begin(), std::move(now));
    return FKept.front();
}
