// The page picture to the clipboard and to a bitmap file, a picture file read into the
// selected picture object, and the hidden text exports of pictures.
#include "shell/TVhm.h"

#include "KivObj/KivObj.h"
#include "appui/ShowMsg.h"
#include "pages/THmPage.h"
#include "pages/TPageEnv.h"
#include "platform/AppFolders.h"
#include "platform/TSafeFile.h"
#include "platform/TUserFile.h"
#include "platform/TUserPicture.h"
#include "platform/ui/UiSeams.h"
#include "shell/TDocOpener.h"

#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QUrl>

namespace {
// One "0xHH," entry with its closing zero byte per byte.
QByteArray TextDump(const QByteArray& bytes)
{
    QByteArray out;
    out.reserve(bytes.size() * 6);
    static const char hex[] = "0123456789ABCDEF";
    for (char c : bytes) {
        const auto b = quint8(c);
        out += "0x";
        out += hex[b >> 4];
        out += hex[b & 0x0F];
        out += ',';
        out += '\0';
    }
    return out;
}

// Writes the file; false after the message when it could not be written.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    if (TSafeFile::Write(path, bytes))
        return true;
    UiSeams::MessageBox(WithWriteCause(MsgText(632).arg(ShownPath(path)), TSafeFile::LastError()));
    return false;
}
}

void TVhm::MmImageToClipBrdClick(QObject*)
{
    // The start-up and user-menu pages are not pictured here: nothing goes to the clipboard.
    THmPage* page = EditedPage();
    if (!page)
        return;
    QGuiApplication::clipboard()->setImage(page->ClientPicture().convertToFormat(QImage::Format_Mono));
}

void TVhm::MmImageToFileClick(QObject*)
{
    THmPage* page = EditedPage();
    if (!page || !SaveBmp.Execute(this) || SaveBmp.FileName.isEmpty())
        return;
    const QImage picture = page->ClientPicture().convertToFormat(QImage::Format_RGB32);
    // Encoded aside: the safe writer puts the whole file in place or keeps the old one.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "BMP")) {
        UiSeams::MessageBox(MsgText(632).arg(ShownPath(SaveBmp.FileName)));
        return;
    }
    if (WriteFile(SaveBmp.FileName, bytes))
        SaveBmp.Remember();
}

void TVhm::TbBmpReadClick(QObject*)
{
    tbPointToClick(this);
    THmPage* page = EditedPage();
    if (EditMode == 2 || !page || !page->CurObj)
        return;
    TKivObj& o = *page->CurObj;
    const int t = o.ObjType;
    if (t != 5 && t != 6 && t != 13 && t != 18)
        return;
    if (!BmpDlg.Execute(this))
        return;
    const QString file = BmpDlg.FileName;
    const int state = TbState_Box->currentIndex();
    auto* btn = dynamic_cast<TKivBtnBase*>(&o);
    const bool needsState = t == 6 || (t == 13 && btn && btn->TotalState > 1);
    if (needsState && state < 0) {
        ShowMsg(64);
        return;
    }
    // The file is read before anything of the object changes.
    if (TUserPicture::Read(file).isNull()) {
        const QString cause = ReadCauseText(TUserFile::LastError(), TUserPicture::MaxBytes);
        UiSeams::MessageBox(MsgText(630).arg(ShownPath(file)) + (cause.isEmpty() ? QString() : QStringLiteral("\n(") + cause + u')'));
        return;
    }
    const TPageEnv env = TPageEnv::FromProject();
    const QSize client = page->ClientSize();
    const int zoom = std::max(page->Zoom, 1);
    const int maxW = client.width() / zoom / std::max(env.GridW(), 1);
    const int maxH = client.height() / zoom / std::max(env.GridH(), 1);
    page->LoadObjPicture(o, [&] {
        if (auto* stb = dynamic_cast<TStBmp*>(&o)) {
            if (!stb->BmpLoad(file, maxW, maxH))
                return false;
            stb->BmpFile = file;  // the inspector's file row names it
            return true;
        }
        if (auto* act = dynamic_cast<TActBmp*>(&o)) {
            act->SetBmpPt(state);
            return act->BmpLoad(file, maxW, maxH);
        }
        if (auto* light = dynamic_cast<TLight*>(&o))
            return light->BmpLoad(file, maxW, maxH);
        if (btn) {
            const int s = btn->TotalState <= 1 ? 0 : state;
            btn->SetBtnPt(s);
            if (!btn->BmpLoad(file, maxW, maxH))
                return false;
            // Named only once its picture is in.
            if (s < btn->StateFiles.size())
                btn->StateFiles[s] = file;
            return true;
        }
        return false;
    });
}

void TVhm::MmObjBmpSaveClick(QObject*)
{
    THmPage* page = EditedPage();
    if (!page || !page->CurObj)
        return;
    QByteArray packed;
    page->CurObj->BmpDataGet(packed);
    packed.resize(page->CurObj->BmpSizeGet(), '\0');
    WriteFile(AppFolders::UserFile(QStringLiteral("aa.txt")), TextDump(packed));
}

void TVhm::MmPageSaveClick(QObject*)
{
    THmPage* page = EditedPage();
    if (!page || !page->ObjList)
        return;
    QByteArray packed(page->PackedPageSize(), '\0');
    page->PaintPageData(packed, 0);
    WriteFile(AppFolders::UserFile(QStringLiteral("Page.txt")), TextDump(packed));
}

QByteArray TVhm::RowPackedPage(const THmPage& page)
{
    const TPageEnv env = TPageEnv::FromProject();
    const int w = env.PanelWidth(), h = env.PanelHeight(), gw = env.GridW(), gh = env.GridH();
    const QImage picture = page.PageBitmap(w * gw, h * gh);
    QByteArray out;
    out.reserve(h * ((w + 7) / 8));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; x += 8) {
            quint8 b = 0;
            for (int k = 0; k < 8; ++k)
                if (x + k < w && qGray(picture.pixel((x + k) * gw, y * gh)) < 128)
                    b |= quint8(0x80 >> k);
            out += char(b);
        }
    return out;
}

void TVhm::MmPage1SaveClick(QObject*)
{
    THmPage* page = EditedPage();
    if (!page || !page->ObjList)
        return;
    const QByteArray packed = RowPackedPage(*page);
    // Nothing is written or opened after a cancel.
    if (!SaveTxt.Execute(this) || SaveTxt.FileName.isEmpty())
        return;
    if (WriteFile(SaveTxt.FileName, TextDump(packed))) {
        SaveTxt.Remember();
        TDocOpener::Open(QUrl::fromLocalFile(SaveTxt.FileName));
    }
}
