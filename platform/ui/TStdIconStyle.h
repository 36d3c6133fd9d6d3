#pragma once
#include <QHash>
#include <QProxyStyle>

// The application's style with each standard icon made once. The toolkit's style reads
// and decodes the icon's image files again for every button and window that asks: a
// message box's OK button alone decodes three pictures, a page window's frame menu five.
class TStdIconStyle final : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap sp, const QStyleOption* opt = nullptr,
                       const QWidget* widget = nullptr) const override;

    // Puts the style in place of the application's own, once: the same style under it.
    static void Install();

private:
    mutable QHash<int, QIcon> FIcons;  // by icon and layout direction
};
