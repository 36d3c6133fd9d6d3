#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The updater's only ways to ask or tell the user something. Each has a hook so tests
// answer without a modal loop; with no hook set the real dialog runs.
namespace FlashUi {

inline constexpr const char* Caption = "Firmware Update";

enum class TMsgKind { Info, Error, Question };
struct TMsgCall {
    TMsgKind Kind;
    QString Text;
};
// Returns the answer to a question (true = Yes); ignored for the other kinds.
using TMsgHook = std::function<bool(const TMsgCall&)>;
void SetMsgHook(TMsgHook hook);

void ShowMessage(QWidget* parent, const QString& text);
void ShowError(QWidget* parent, const QString& text);
// Yes/No question; true for Yes.
bool Ask(QWidget* parent, const QString& text);

// The file chooser: the hook gets the filter and returns a path, or empty for cancel.
using TFileHook = std::function<QString(const QString& filter)>;
void SetFileHook(TFileHook hook);
QString GetOpenFileName(QWidget* parent, const QString& filter, const QString& defaultSuffix);

// The port chooser: the hook gets the port list and returns one, or empty for cancel
// (and at once when there is no port).
using TPortHook = std::function<QString(const QStringList& ports)>;
void SetPortHook(TPortHook hook);
QString ChoosePort(QWidget* parent, const QStringList& ports);

// Clears every hook (test fixtures).
void ResetHooks();

}
