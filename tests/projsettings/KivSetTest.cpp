// The panel default settings dialog: the cleared project's values, the four-character
// password window, and the password's bytes in the legacy code page.
#include "objdialogs/ViewFixture.h"
#include "platform/ui/TTrackBar.h"
#include "platform/ui/TUpDown.h"
#include "project/TPanelSetRec.h"
#include "projsettings/TFrmKivSet.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
// The project's panel settings as the main window leaves them after clearing the project.
TPanelSetRec ClearedPanelSet()
{
    TPanelSetRec r;
    // The cleared state is the record's own initial values with the panel address set to 1. Tests
    // also use it as the expected record after an OK that changes nothing.
    r.ComAddr = 1;
    return r;
}

// Runs a test body with the legacy code page forced, then restores it.
struct CodePageScope {
    // Read by the member initialiser, which runs before the constructor body. That order matters:
    // a read after qputenv would save the forced name and the destructor would put that back.
    QByteArray Old = qgetenv("KIVEDIT_CODEPAGE");
    explicit CodePageScope(const char* name) { qputenv("KIVEDIT_CODEPAGE", name); }
    ~CodePageScope()
    {
        // qgetenv returns an empty array both for an unset variable and for one set to nothing, so
        // either way the variable ends up unset.
        if (Old.isEmpty())
            qunsetenv("KIVEDIT_CODEPAGE");
        else
            qputenv("KIVEDIT_CODEPAGE", Old);
    }
};

using TBytes = std::array<quint8, 4>;
}

TEST(KivSetLogic, ClearedProjectShowsItsDefaults)
{
    TPanelSetRec rec = ClearedPanelSet();
    int modified = 0;
    // The dialog gets a pointer to the record and a callback. It edits the caller's record in
    // place, so rec has to outlive it.
    TFrmKivSetLogic d({&rec, [&] { ++modified; }});
    d.FormShow();
    EXPECT_EQ(d.HmiUnitAddr_UD, 1);
    EXPECT_EQ(d.UDBacklight, 0);
    EXPECT_EQ(d.tbContrast, 5);
    EXPECT_EQ(d.tbContrastSelEnd, 5);
    EXPECT_FALSE(d.chkBoxPassword.Checked);
    EXPECT_FALSE(d.EdtPassword.Enabled);
    EXPECT_TRUE(d.EdtPassword.Text.isEmpty());
    EXPECT_TRUE(d.chkBoxTimeSet.Checked);
    EXPECT_FALSE(d.chkBoxBuzzer.Checked);
    EXPECT_EQ(d.RgStartup.Index, 0);
    d.BtnOKClick();
    // Nothing was touched, so OK has to write the same values back, including the password bytes
    // of a record with no password. The callback still runs once: OK reports a change without
    // comparing.
    EXPECT_EQ(rec, ClearedPanelSet());
    EXPECT_EQ(modified, 1);
}

TEST(KivSetLogic, PasswordRules)
{
    CodePageScope cp("CP1252");
    struct Case {
        const char* name;
        bool on;
        const char* text;
        // Expected flag in the record. It can differ from the box: with the box ticked and an
        // empty edit, OK stores 0.
        quint8 pwdOn;
        TBytes bytes;
        const char* shown;   // the edit after reopening
    };
    // Stored letters are capitals and short passwords are filled with zeros, so "x7" becomes X, 7,
    // 0, 0. With no password the four bytes become 0xFF, not zero.
    const Case cases[] = {
        {"four letters", true, "abcd", 1, {'A', 'B', 'C', 'D'}, "ABCD"},
        {"shorter", true, "x7", 1, {'X', '7', 0, 0}, "X7"},
        {"digits and marks as typed", true, "1-2.", 1, {'1', '-', '2', '.'}, "1-2."},
        {"empty edit", true, "", 0, {0xFF, 0xFF, 0xFF, 0xFF}, ""},
        {"box unchecked", false, "abcd", 0, {0xFF, 0xFF, 0xFF, 0xFF}, ""},
        {"legacy letter", true, "é1", 1, {0xC9, '1', 0, 0}, "É1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPanelSetRec rec = ClearedPanelSet();
        rec.PwdEnabled = 1;
        // Starting from a stored "QQ" shows that OK replaces old bytes. With a blank start, a
        // skipped write could go unnoticed in the rows that end without a password.
        rec.Password = {'Q', 'Q', 0, 0};
        TFrmKivSetLogic d({&rec, {}});
        d.FormShow();
        EXPECT_TRUE(d.EdtPassword.Enabled);
        EXPECT_EQ(d.EdtPassword.Text, "QQ");
        d.SetPassword(c.on);
        EXPECT_EQ(d.EdtPassword.Enabled, c.on);
        // The text is set directly and no key or change handler is called, so the capitals
        // expected below have to come from the OK path.
        d.EdtPassword.Text = QString::fromUtf8(c.text);
        d.BtnOKClick();
        EXPECT_EQ(rec.PwdEnabled, c.pwdOn);
        EXPECT_EQ(rec.Password, c.bytes);
        // A second dialog on the same record checks the round trip: bytes written by OK must read
        // back as the text shown, and four 0xFF bytes with the flag off as an empty edit.
        TFrmKivSetLogic again({&rec, {}});
        again.FormShow();
        EXPECT_EQ(again.chkBoxPassword.Checked, c.pwdOn != 0);
        EXPECT_EQ(again.EdtPassword.Text, QString::fromUtf8(c.shown));
    }
}

TEST(KivSetLogic, PasswordNeverPassesFourBytesInTheLegacyCodePage)
{
    // CP950 stores a Chinese character in two bytes, so the limit of four counts bytes and not
    // characters.
    CodePageScope cp("CP950");
    // Two bytes each, A4 A4 and A4 E5, fill the array exactly and leave no closing zero.
    EXPECT_EQ(TFrmKivSetLogic::PasswordBytes(QStringLiteral("中文")), (TBytes{0xA4, 0xA4, 0xA4, 0xE5}));
    // A character that no longer fits ends the password whole.
    EXPECT_EQ(TFrmKivSetLogic::PasswordBytes(QStringLiteral("A中文")), (TBytes{'A', 0xA4, 0xA4, 0}));
    // Decoding stops at the zero byte, and the pair A4 A4 is read as one character. The next check
    // has no zero at all, so the end of the array must also end the text.
    EXPECT_EQ(TFrmKivSetLogic::PasswordText({0xA4, 0xA4, 'B', 0}), QStringLiteral("中B"));
    EXPECT_EQ(TFrmKivSetLogic::PasswordText({'A', 'B', 'C', 'D'}), "ABCD");
}

TEST(KivSetLogic, FifthCharacterSlidesTheWindowOnlyWhenTypedAtTheEnd)
{
    TPanelSetRec rec = ClearedPanelSet();
    TFrmKivSetLogic d({&rec, {}});
    d.FormShow();
    d.SetPassword(true);
    for (QChar k : QStringLiteral("abcde")) {
        // Imitates one keystroke in the order key press, text change, key up. The character
        // returned by the key press handler is the one that goes into the text. After the fifth
        // key there are five letters, and the first is dropped.
        d.EdtPassword.Text += d.EdtPasswordKeyPress(k);
        d.EdtPasswordChange();
        d.EdtPasswordKeyUp();
    }
    EXPECT_EQ(d.EdtPassword.Text, "BCDE");
    // Typed in the middle: the last character goes.
    d.EdtPasswordKeyPress(u'x');
    // The X sits between C and D, so the five characters BCXDE are cut at the end to BCXD. Sliding
    // here would have lost the B instead.
    d.EdtPassword.Text = QStringLiteral("BCXDE");
    d.EdtPasswordChange();
    EXPECT_EQ(d.EdtPassword.Text, "BCXD");
    EXPECT_EQ(d.EdtPasswordKeyPress(u'7'), u'7');
}

namespace {
struct KivSetView : ViewFixture {};
}

TEST_F(KivSetView, TypingAndOk)
{
    TPanelSetRec rec = ClearedPanelSet();
    int modified = 0;
    TFrmKivSet d(&Main, {&rec, [&] { ++modified; }});
    d.show();
    EXPECT_EQ(d.HmiUnitAddr_Txt->text(), "1");
    EXPECT_EQ(d.edtBackLight->text(), "0");
    EXPECT_EQ(d.tbContrast->value(), 5);
    EXPECT_EQ(d.tbContrast->SelEnd(), 5);
    EXPECT_TRUE(d.chkBoxTimeSet->isChecked());
    EXPECT_FALSE(d.EdtPassword->isEnabled());

    d.chkBoxPassword->click();
    ASSERT_TRUE(d.EdtPassword->isEnabled());
    d.EdtPassword->setFocus();
    // Real key events drive the same window as the logic test, which shows that the edit's events
    // are connected to the handlers.
    QTest::keyClicks(d.EdtPassword, "abcde");
    EXPECT_EQ(d.EdtPassword->text(), "BCDE");
    d.tbContrast->setValue(8);
    EXPECT_EQ(d.tbContrast->SelEnd(), 8);
    d.HmiUnitAddr_UD->UpBtn->click();
    d.edtBackLight->setText("12");
    d.chkBoxBuzzer->click();
    // Index 1 is the second radio button found in the group, and it is stored as StartDisp 1.
    d.RgStartup->findChildren<QRadioButton*>()[1]->click();
    SaveGrab(d, QCoreApplication::applicationDirPath() + "/FrmKivSet.png");
    d.BtnOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(rec.Password, (TBytes{'B', 'C', 'D', 'E'}));
    EXPECT_EQ(rec.PwdEnabled, 1);
    EXPECT_EQ(rec.Contrast, 8);
    EXPECT_EQ(rec.ComAddr, 2);
    EXPECT_EQ(rec.Backlight, 12);
    EXPECT_EQ(rec.Buzzer, 1);
    EXPECT_EQ(rec.StartDisp, 1);
    EXPECT_EQ(modified, 1);

    // A copy taken after OK, since rec itself is still the record the second dialog works on.
    // Cancel must leave it equal and must not raise the count above 1.
    const TPanelSetRec stored = rec;
    TFrmKivSet c(&Main, {&rec, [&] { ++modified; }});
    c.show();
    EXPECT_EQ(c.EdtPassword->text(), "BCDE");
    c.edtBackLight->setText("150");   // out of range: the up-down keeps the value in range
    c.chkBoxBuzzer->click();
    c.BtnCancel->click();
    EXPECT_EQ(rec, stored);
    EXPECT_EQ(modified, 1);
}
