/*
 * Copies the panel settings from the record into control states and, on OK, back again. FormShow
 * limits what it reads, the password handlers hold the text to four characters while it is edited,
 * and BtnOKClick is the one place that writes the record. Without a record both do nothing.
 */
#include "projsettings/TFrmKivSetLogic.h"

#include "platform/CodePage.h"
#include "project/TPanelSetRec.h"

#include <QLocale>
#include <algorithm>

TFrmKivSetLogic::TFrmKivSetLogic(TKivSetEnv env) : FEnv(std::move(env)) {}

TCtlList TFrmKivSetLogic::Controls()
{
    return {{"chkBoxBuzzer", &chkBoxBuzzer},
            {"chkBoxTimeSet", &chkBoxTimeSet},
            {"chkBoxPassword", &chkBoxPassword},
            {"EdtPassword", &EdtPassword},
            {"RgStartup", &RgStartup}};
}

std::array<quint8, TFrmKivSetLogic::PwdBytes> TFrmKivSetLogic::PasswordBytes(const QString& text)
{
    // Starts as zeros, so a short password is already padded: "AB" gives 41 42 00 00 in hex.
    std::array<quint8, PwdBytes> out{};
    size_t n = 0;
    // Whole characters only: one that no longer fits the four bytes ends the password.
    for (QChar c : text) {
        const QByteArray b = CodePage::ToLegacy(QString(c));
        // After three single-byte characters, a two-byte one would need five bytes and is left out
        // whole.
        if (b.isEmpty() || n + size_t(b.size()) > out.size())
            break;
        for (char byte : b)
            out[n++] = quint8(byte);
    }
    return out;
}

QString TFrmKivSetLogic::PasswordText(const std::array<quint8, PwdBytes>& bytes)
{
    QByteArray b;
    for (quint8 byte : bytes) {
        // Zero ends the text; a password of four bytes has no terminator.
        if (byte == 0)
            break;
        b.append(char(byte));
    }
    return CodePage::FromLegacy(b);
}

void TFrmKivSetLogic::SetPassword(bool on)
{
    if (chkBoxPassword.Checked == on)
        return;
    chkBoxPassword.Checked = on;
    chkBoxPasswordClick();
}

void TFrmKivSetLogic::FormShow()
{
    const TPanelSetRec* r = FEnv.Rec;
    if (!r)
        return;
    tbContrast = tbContrastSelEnd = std::min<int>(r->Contrast, MaxContrast);
    UDBacklight = std::min<int>(r->Backlight, MaxBacklight);
    HmiUnitAddr_UD = r->ComAddr;
    chkBoxBuzzer.Checked = r->Buzzer != 0;
    SetPassword(r->PwdEnabled != 0);
    chkBoxTimeSet.Checked = r->PcTime != 0;
    EdtPassword.Text = r->PwdEnabled ? PasswordText(r->Password) : QString();
    // Set here as well, because SetPassword skips the click handler when the box already has the
    // wanted state.
    EdtPassword.Enable(r->PwdEnabled != 0);
    RgStartup.Count = 2;
    RgStartup.Select(r->StartDisp ? 1 : 0);
}

QChar TFrmKivSetLogic::EdtPasswordKeyPress(QChar key)
{
    LastKey = key;
    if (key >= u'a' && key <= u'z')
        return key.toUpper();
    return key;
}

void TFrmKivSetLogic::EdtPasswordChange()
{
    QString& t = EdtPassword.Text;
    if (t.size() < 5)
        return;
    // Typing at the end slides the four-character window; elsewhere the last one goes.
    const QChar typed = LastKey >= u'a' && LastKey <= u'z' ? LastKey.toUpper() : LastKey;
    // Typing X between "12" and "34" gives "12X34"; the last character is 4, not X, so the result
    // is "12X3".
    if (t[4] == typed)
        t.remove(0, 1);
    else
        t.remove(4, 1);
}

void TFrmKivSetLogic::EdtPasswordKeyUp()
{
    if (EdtPassword.Text.size() >= 5)
        EdtPassword.Text.truncate(4);
}

void TFrmKivSetLogic::BtnOKClick()
{
    TPanelSetRec* r = FEnv.Rec;
    if (!r)
        return;
    // Clamped before the cast, since a value such as 256 would wrap to 0 in a byte.
    r->Contrast = quint8(std::clamp(tbContrast, 0, MaxContrast));
    r->Backlight = quint8(std::clamp(UDBacklight, 0, MaxBacklight));
    r->ComAddr = quint8(std::clamp(HmiUnitAddr_UD, 0, MaxComAddr));
    r->PcTime = chkBoxTimeSet.Checked ? 1 : 0;
    r->Buzzer = chkBoxBuzzer.Checked ? 1 : 0;
    r->PwdEnabled = chkBoxPassword.Checked ? 1 : 0;
    r->StartDisp = RgStartup.Index != 0 ? 1 : 0;
    if (chkBoxPassword.Checked) {
        // Also covers letters outside a to z and pasted text, which the key handler does not
        // convert.
        EdtPassword.Text = QLocale().toUpper(EdtPassword.Text);
        r->Password = PasswordBytes(EdtPassword.Text);
        // A ticked box with no text counts as no password.
        if (EdtPassword.Text.isEmpty()) {
            r->PwdEnabled = 0;
            r->Password.fill(0xFF);
        }
    } else {
        r->Password.fill(0xFF);
    }
    if (FEnv.MarkModified)
        FEnv.MarkModified();
}
