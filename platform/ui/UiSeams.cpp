#include "platform/ui/UiSeams.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>

namespace UiSeams {
namespace {
TMsgBoxHook& MsgHook()
{
    static TMsgBoxHook hook;
    return hook;
}
TExecHook& ExecHook()
{
    static TExecHook hook;
    return hook;
}
TFileHook& FileHook()
{
    static TFileHook hook;
    return hook;
}
TFontHook& FontHook()
{
    static TFontHook hook;
    return hook;
}
}

void SetMsgBoxHook(TMsgBoxHook hook) { MsgHook() = std::move(hook); }
void SetExecHook(TExecHook hook) { ExecHook() = std::move(hook); }
void SetFileHook(TFileHook hook) { FileHook() = std::move(hook); }
void SetFontHook(TFontHook hook) { FontHook() = std::move(hook); }

void ResetHooks()
{
    MsgHook() = nullptr;
    ExecHook() = nullptr;
    FileHook() = nullptr;
    FontHook() = nullptr;
}

QMessageBox::StandardButton MessageBox(const QString& text, QMessageBox::StandardButtons buttons,
                                       QMessageBox::Icon icon, const QString& caption)
{
    if (MsgHook())
        return MsgHook()({text, caption, buttons, icon});
    QMessageBox box(icon, caption, text, buttons, QApplication::activeWindow());
    return QMessageBox::StandardButton(box.exec());
}

int ExecDialog(QDialog& dialog)
{
    if (ExecHook()) {
        // Ends hidden, as exec() leaves it: a dialog destroyed while shown lays itself out
        // again half torn down.
        const int result = ExecHook()(dialog);
        dialog.hide();
        return result;
    }
    return dialog.exec();
}

QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                        const QString& filter)
{
    if (FileHook())
        return FileHook()({false, caption, dir, filter});
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                        const QString& filter)
{
    if (FileHook())
        return FileHook()({true, caption, dir, filter});
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

std::optional<QFont> GetFont(QWidget* parent, const QFont& initial)
{
    if (FontHook())
        return FontHook()(initial);
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent);
    return ok ? std::optional<QFont>(font) : std::nullopt;
}

std::optional<QFont> PickObjFont(QWidget* parent, const QFont& own, const QString& name)
{
    QFontDialog dlg(parent);
    dlg.setOption(QFontDialog::DontUseNativeDialog);
    if (!name.isEmpty())
        dlg.setObjectName(name);
    // The dialog finds its style by name, and a font that names none is looked up as
    // "Normal" or "Bold Italic": a family whose upright face is "Book" (DejaVu) has no such
    // entry and the dialog takes the first of its list, an oblique. The face the font draws
    // with names its style as the family lists it.
    QFont start = own;
    if (start.styleName().isEmpty()) {
        const QString style = QFontInfo(own).styleName();
        if (!style.isEmpty())
            start.setStyleName(style);
    }
    dlg.setCurrentFont(start);
    // Connected after the dialog has set itself up: only the user's changes count.
    bool changed = false;
    QObject::connect(&dlg, &QFontDialog::currentFontChanged, &dlg, [&changed] { changed = true; });
    if (ExecDialog(dlg) != QDialog::Accepted)
        return std::nullopt;
    // A face the dialog cannot list (a panel font's design name) would come back as the
    // face it was shown with.
    if (!changed)
        return own;
    QFont chosen = dlg.currentFont();
    // Weight and slant carry the choice; a kept style name would outrank them when the
    // object is made bold or upright later.
    chosen.setStyleName(QString());
    return chosen;
}

}
