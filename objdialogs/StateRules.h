#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class TDlgContext;
struct TAddrComp;
struct TDevFields;
struct TDlgMsg;

// What the multi-state dialogs (lamp, animated picture, message) share: how many states
// each selection mode allows, the address a mode starts from, and the checks of the range
// values.
namespace StateRules {
enum TMode { BitMode, ValMode, LsbMode };

// The count typed into the count edit: bit 2, LSB 16, value 1-255; -1 when the text is
// not decimal digits only (the edit then goes back to the count shown).
int Typed(int mode, const QString& text);
// The count after an up-down step: bit stays 2; value wraps within 1-255 and LSB within
// 1-16, so a dialog never ends with no state.
int Stepped(int mode, int count, int step);

// Up (38) and Down (40), on release in a state's edit, move the selected state one up or
// down within count; false for any other key.
bool StepKey(int key, int& sel, int count);

// The address text a mode starts from (kind 0 bit, 1 word, 2 either): in the mode the
// object stores (devMode: kind x 16 + length) its stored address, named or raw; in another,
// with the panel flag (kept on model 9, else as the edit's text gives it) the panel's own
// first bit or word; else the object's stored address in that kind; else the driver's
// default, for a word on a driver that tells its ranges apart by length (when byLen) its
// default word address in the chosen length.
QString ModeAddress(const TDlgContext& ctx, const TAddrComp& comp, const QString& text, const TDevFields& f,
                    int devMode, int kind, int len, bool byLen);

// Every range value valid for its type and length; state k's text is entry n-1-k when
// reverse. The first failure: message 88, the state, message 5.
TDlgMsg RangeTest(const TDlgContext& ctx, const QStringList& vals, int type, int len, bool reverse);
// Each range strictly below the one before it (ascending: not below it); equal texts pass.
// The first failing pair: message 4, its first state, message 5.
TDlgMsg OrderTest(const TDlgContext& ctx, const QStringList& vals, int type, bool ascending);

// An OK that writes nothing before its last check: an error raised on the way is message
// 21, the object as it was.
TDlgMsg GuardOk(const TDlgContext& ctx, const std::function<TDlgMsg()>& ok);
}
