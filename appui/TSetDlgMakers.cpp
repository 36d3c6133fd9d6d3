/*
 * Keeps one maker per dialog kind in a process-wide map, so a command can open a dialog by its
 * kind; Exec looks the maker up, builds the dialog and runs it.
 */
#include "appui/TSetDlgMakers.h"

#include "platform/ui/UiSeams.h"

#include <map>

namespace {
std::map<TSetDlg, TSetDlgMakers::TMaker>& Makers()
{
    static std::map<TSetDlg, TSetDlgMakers::TMaker> makers;
    return makers;
}
}

void TSetDlgMakers::Set(TSetDlg dlg, TMaker maker)
{
    Makers()[dlg] = std::move(maker);
}

const TSetDlgMakers::TMaker* TSetDlgMakers::Get(TSetDlg dlg)
{
    const auto it = Makers().find(dlg);
    // An empty function stored for dlg counts as no maker. The returned pointer leads into the
    // map, so it must not be used after Clear.
    return it != Makers().end() && it->second ? &it->second : nullptr;
}

void TSetDlgMakers::Clear()
{
    Makers().clear();
}

int TSetDlgMakers::Exec(TSetDlg dlg, QWidget* owner, const TSetDlgArgs& args)
{
    const TMaker* make = Get(dlg);
    if (!make)
        return QDialog::Rejected;
    std::unique_ptr<QDialog> dialog = (*make)(owner, args);
    if (!dialog)
        return QDialog::Rejected;
    if (!args.Caption.isEmpty())
        dialog->setWindowTitle(args.Caption);
    return UiSeams::ExecDialog(*dialog);
}
