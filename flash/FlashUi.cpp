/*
 * Puts the updater's messages, questions and choosers on screen, or hands them to a replacement
 * function. Each call first looks at its hook and opens a modal dialog only when that is empty.
 * The hooks are shared by the whole program and stay set until replaced or reset, so one test's
 * hook reaches the next unless cleared.
 */
#include "flash/FlashUi.h"

#include "platform/ui/TNameIcons.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace FlashUi {
namespace {
// Built at the first call and returned by reference, so the setters assign through it and an empty
// function tests as false.
TMsgHook& MsgHook()
{
    static TMsgHook hook;
    return hook;
}
TFileHook& FileHook()
{
    static TFileHook hook;
    return hook;
}
TPortHook& PortHook()
{
    static TPortHook hook;
    return hook;
}

int RunBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text,
           QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, caption, text, buttons, parent);
    return box.exec();
}
}

void SetMsgHook(TMsgHook hook) { MsgHook() = std::move(hook); }
void SetFileHook(TFileHook hook) { FileHook() = std::move(hook); }
void SetPortHook(TPortHook hook) { PortHook() = std::move(hook); }

void ResetHooks()
{
    MsgHook() = nullptr;
    FileHook() = nullptr;
    PortHook() = nullptr;
}

void ShowMessage(QWidget* parent, const QString& text)
{
    // The hook's answer is dropped, as a message has none.
    if (MsgHook()) {
        MsgHook()({TMsgKind::Info, text});
        return;
    }
    RunBox(parent, QMessageBox::Information, QString::fromLatin1(Caption), text, QMessageBox::Ok);
}

void ShowError(QWidget* parent, const QString& text)
{
    if (MsgHook()) {
        MsgHook()({TMsgKind::Error, text});
        return;
    }
    RunBox(parent, QMessageBox::Critical, QString::fromLatin1(Caption), text, QMessageBox::Ok);
}

bool Ask(QWidget* parent, const QString& text)
{
    if (MsgHook())
        return MsgHook()({TMsgKind::Question, text});
    // Any result but Yes, such as closing the box, counts as No.
    return RunBox(parent, QMessageBox::Question, QStringLiteral("Confirm"), text,
                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

QString GetOpenFileName(QWidget* parent, const QString& filter, const QString& defaultSuffix)
{
    // The hook sees neither the parent nor the suffix.
    if (FileHook())
        return FileHook()(filter);
    TNameIcons names;  // outlives the dialog that asks it
    QFileDialog dialog(parent);
    dialog.setIconProvider(&names);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString ChoosePort(QWidget* parent, const QStringList& ports)
{
    if (PortHook())
        return PortHook()(ports);
    // Tested after the hook, which therefore gets empty lists too.
    if (ports.isEmpty())
        return {};
    bool ok = false;
    // The first port is preselected, and the list is not editable, so only a listed port can come
    // back.
    const QString port = QInputDialog::getItem(parent, QStringLiteral("Serial Port"),
                                               QStringLiteral("Port:"), ports, 0, false, &ok);
    // A cancelled dialog still returns the preselected text, so ok must decide.
    return ok ? port : QString();
}

}
