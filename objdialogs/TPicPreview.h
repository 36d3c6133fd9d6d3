#pragma once
#include "KivObj/TKivBitmap.h"

#include <QImage>
#include <QRgb>
#include <QString>

class QWidget;
class TDlgContext;
class TFileDlg;

// State pictures of the setting dialogs: reading a picture file into a black-and-white
// panel picture, and the preview beside the state list.
namespace PicMono {
// A pixel is white when its colour, read as the number 0xBBGGRR (blue in the high byte),
// is above 0x7FFFFF; every other pixel is black.
bool White(QRgb c);
// The picture in black and white by that rule.
TKivBitmap ToMono(const QImage& picture);
// Reads a picture file (any format the image reader knows) in black and white, cut to
// maxW x maxH (a limit of 0 or below: none). False with errorText set when it cannot be read.
bool Load(const QString& path, int maxW, int maxH, TKivBitmap& out, QString* errorText = nullptr);
// The dialog's picture chooser: its folder starts at the main window's picture folder when
// it has none, and after a choice the main window's takes its folder. True with a path.
bool Choose(QWidget* parent, TDlgContext& ctx, TFileDlg& dlg, QString& path);
}

// The preview: the caption above it ("picture - [ w x h ]"), the panel's caption when it
// shows no picture ("[none]"), and the image.
struct TPicPreview {
    QString LabPic;    // message 93, with the size for a picture
    QString PanelPic;  // "[" + message 130 + "]" for no picture, else empty
    QImage Img;        // what the preview shows; null for no picture

    void Show(const TDlgContext& ctx, const TKivBitmap& picture);
};
