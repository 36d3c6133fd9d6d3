#pragma once
#include <QIcon>
#include <QProxyStyle>
#include <map>
#include <utility>

// The application's style, keeping the icons of dialog buttons and message boxes once made:
// the style reads them from their picture files anew for every button of every box (under
// X, a sixth of what a message box costs until it is up). Every other answer is the style's.
class TKeptIconStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // Puts the style over the application's own, once.
    static void Install();

private:
    mutable std::map<std::pair<int, bool>, QIcon> FKept;  // by icon and right-to-left
};
