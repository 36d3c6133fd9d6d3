#pragma once
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TDeviceInfo;
class TKivObj;

// The device address texts of a page's objects written over its picture: where each one
// goes, kept inside the page at its right and bottom edges.
class TDeviceTexts final {
public:
    TDeviceTexts() = delete;

    struct TText {
        QString Text;
        QPoint At;   // top-left corner
    };
    // Text size in the font the texts are written in.
    using TMeasure = std::function<QSize(const QString&)>;
    // The text of an object's reference i (0 its device or write device, 1 read, 2 notify).
    using TTextOf = std::function<QString(TKivObj&, int)>;

    // 6 points at zoom 1, else 12.
    static int PointSize(int zoom) { return zoom == 1 ? 6 : 12; }
    // Each reference's text made from its stored address, as the dialogs show it.
    static TTextOf StoredTexts(const TDeviceInfo& dev);
    // The texts an object shows: its device's, or a button's or numeric input's write
    // device and, when in use, its read and notify devices. None for types without a device.
    static QStringList TextsOf(TKivObj& obj, const TTextOf& text);
    // Every text of objs (in z-order) and its place on a page of size page (window pixels).
    static std::vector<TText> Layout(const std::vector<TKivObj*>& objs, const QSize& page, const TMeasure& measure,
                                     const TTextOf& text);
};
