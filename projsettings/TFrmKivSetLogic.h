#pragma once
#include "appui/TCtlState.h"

#include <QChar>
#include <QString>
#include <array>
#include <functional>

struct TPanelSetRec;

// What the panel default settings dialog works on.
struct TKivSetEnv {
    TPanelSetRec* Rec = nullptr;
    std::function<void()> MarkModified;   // Modified set, Compiled cleared
};

// The panel default settings dialog's logic. Its controls keep every value in range, so
// OK checks nothing. The panel password is at most four bytes in the legacy code page:
// letters upper-case, zero bytes after the last character, four 0xFF bytes for none.
class TFrmKivSetLogic final {
public:
    static constexpr int PwdBytes = 4;
    static constexpr int MaxContrast = 10, MaxBacklight = 99, MaxComAddr = 255;

    explicit TFrmKivSetLogic(TKivSetEnv env);

    TCtlState chkBoxBuzzer, chkBoxTimeSet, chkBoxPassword, EdtPassword, RgStartup;
    TCtlList Controls();
    int tbContrast = 0, tbContrastSelEnd = 0;   // track bar position and selection end
    int UDBacklight = 0;
    int HmiUnitAddr_UD = 1;
    QChar LastKey;

    void FormShow();
    void tbContrastChange() { tbContrastSelEnd = tbContrast; }
    void chkBoxPasswordClick() { EdtPassword.Enable(chkBoxPassword.Checked); }
    void SetPassword(bool on);  // a change of the box runs its click handler
    // The character the edit takes for a typed key.
    QChar EdtPasswordKeyPress(QChar key);
    void EdtPasswordChange();
    void EdtPasswordKeyUp();
    void BtnOKClick();

    // The password's bytes, and its text from them.
    static std::array<quint8, PwdBytes> PasswordBytes(const QString& text);
    static QString PasswordText(const std::array<quint8, PwdBytes>& bytes);

private:
    TKivSetEnv FEnv;
};
