#pragma once
#include <QFont>

// Font properties set as QFont's own setters set them, but without giving the font a copy of
// its data when the property already has the value: the setter's only other effect, marking
// the property as set, is made directly. Objects start out sharing a panel font, and the
// records read into them mostly repeat its properties, or change them as many others do.
class TFontProps final {
public:
    TFontProps() = delete;

    static void SetBold(QFont& font, bool on);
    static void SetItalic(QFont& font, bool on);
    static void SetUnderline(QFont& font, bool on);
    static void SetStrikeOut(QFont& font, bool on);
    static void SetPointSize(QFont& font, int size);
    // The setters' results made from a font are kept for the next copy of that font (with
    // the same properties marked as set), which then shares the result instead of getting
    // data of its own; so are the results of these.
    static void SetFamily(QFont& font, const QString& family);
    static void SetFamiliesAndSize(QFont& font, const QStringList& families, int pointSize);
    // Bold, italic, underline and strike-out as the style bits of a record head say (1, 2,
    // 4, 8), then the point size where it is above 0: what those setters give one after
    // the other, looked up once.
    static void SetStyleAndSize(QFont& font, int style, int size);
};
