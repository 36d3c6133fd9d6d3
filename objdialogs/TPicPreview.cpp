/*
 * Turns a picture file into a one-bit panel picture and prepares a dialog's preview of it. Choose
 * gets a path, Load reads and crops the file, and ToMono converts it pixel by pixel with White.
 * TPicPreview::Show needs just the finished bitmap.
 */
#include "objdialogs/TPicPreview.h"

#include "objdialogs/TDlgContext.h"
#include "platform/ui/TFileDlg.h"

#include "platform/TUserPicture.h"

namespace PicMono {

// 0x7FFFFF has every bit below blue's top bit set, so blue alone decides: 128 and above is white,
// and pure yellow turns black.
bool White(QRgb c)
{
    const quint32 bgr = (quint32(qBlue(c)) << 16) | (quint32(qGreen(c)) << 8) | quint32(qRed(c));
    return bgr > 0x7FFFFF;
}

TKivBitmap ToMono(const QImage& picture)
{
    // The QRgb cast below needs 32-bit pixels.
    const QImage src = picture.convertToFormat(QImage::Format_RGB32);
    TKivBitmap out(src.width(), src.height());
    for (int y = 0; y < src.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        // A set pixel is black, hence the negation.
        for (int x = 0; x < src.width(); ++x)
            out.SetPixel(x, y, !White(row[x]));
    }
    return out;
}

bool Load(const QString& path, int maxW, int maxH, TKivBitmap& out, QString* errorText)
{
    QImage img = TUserPicture::Read(path, errorText);
    if (img.isNull())
        return false;
    // A picture larger than the panel screen could never be shown whole, and its record
    // would outgrow what a page can hold.
    const int w = maxW > 0 ? std::min(img.width(), maxW) : img.width();
    // The cut keeps the top left corner, without scaling.
    const int h = maxH > 0 ? std::min(img.height(), maxH) : img.height();
    if (w != img.width() || h != img.height())
        img = img.copy(0, 0, w, h);
    // A failed read never gets here, so out stays as it was.
    out = ToMono(img);
    return true;
}

bool Choose(QWidget* parent, TDlgContext& ctx, TFileDlg& dlg, QString& path)
{
    if (dlg.InitialDir.isEmpty())
        dlg.InitialDir = ctx.PicFolder();
    if (!dlg.Execute(parent))
        return false;
    ctx.SetPicFolder(dlg.InitialDir);
    path = dlg.FileName;
    return true;
}

}

void TPicPreview::Show(const TDlgContext& ctx, const TKivBitmap& picture)
{
    if (!picture.Empty()) {
        LabPic = ctx.Msg(93) + QStringLiteral(" - [ ") + QString::number(picture.Width()) + QStringLiteral(" x ")
            + QString::number(picture.Height()) + QStringLiteral(" ]");
        PanelPic.clear();
        Img = picture.Image().convertToFormat(QImage::Format_RGB32);
    } else {
        LabPic = ctx.Msg(93);
        PanelPic = QStringLiteral("[") + ctx.Msg(130) + QStringLiteral("]");
        Img = QImage();
    }
}
