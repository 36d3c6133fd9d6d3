#include "platform/ui/UiSeams.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>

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

}
