#pragma once
#include "platform/ui/TKeptGrounds.h"
#include "platform/ui/TKeptLooks.h"
#include "platform/ui/TKeptTexts.h"

#include <QHash>
#include <QProxyStyle>

#include <cstddef>

class QToolBar;

// The application's style with each standard icon made once. The toolkit's style reads
// and decodes the icon's image files again for every button and window that asks: a
// message box's OK button alone decodes three pictures, a page window's frame menu five.
// The page windows' title bars and frames and the scroll areas' borders, drawn again at
// every activation of a page window in the same few looks, and the menu bar's titles and the
// tool bars' ground, drawn again whenever a menu or a tool goes grey or on, and the frames
// of group boxes, drawn again at every opening of a dialog, and the page tree's nodes, drawn
// again as a page is chosen and left, are kept as pictures by look. The texts of labels,
// titles and buttons are kept laid out and shaped, and the places of the group boxes' titles.
// A tool bar's whole paint, its ground and handle beneath its buttons, is kept by look too.
// In a dialog, its line edits' frames, its radio buttons' and check boxes' marks and its
// texts are kept with the pixels beneath them.
class TStdIconStyle final : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap sp, const QStyleOption* opt = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* opt, QPainter* p,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* opt, QPainter* p,
                     const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* opt, SubControl sc,
                         const QWidget* widget = nullptr) const override;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
    int styleHint(StyleHint hint, const QStyleOption* opt = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* ret = nullptr) const override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;

    // The widget shows no tips, nor does anything it lies in: a pointer coming to rest on it
    // wakes nothing up to ask for one.
    static void ShowsNoTips(QWidget& w);
    // The tool bar, once polished, keeps the last `looks` of its paints: as many as its
    // parts painted in turn come round. Given before the bar is polished.
    static void KeepsLooks(QToolBar& bar, size_t looks);

    // Puts the style in place of the application's own, once: the same style under it.
    static void Install();

    // The looks kept so far.
    qsizetype KeptLooks() const { return FLooks.Count(); }
    // The drawings kept with what lay beneath them so far.
    qsizetype KeptGrounds() const { return FGrounds.Count(); }
    // The lines of text kept so far.
    qsizetype KeptTexts() const { return FTexts.Count(); }

private:
    mutable QHash<int, QIcon> FIcons;  // by icon and layout direction
    mutable TKeptLooks FLooks;
    mutable TKeptTexts FTexts;
    mutable TKeptGrounds FGrounds;
    mutable QHash<QByteArray, QRect> FBoxPlaces;  // group box parts' places, by what they are worked out from
};
