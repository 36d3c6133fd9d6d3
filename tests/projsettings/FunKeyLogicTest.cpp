// The function key dialog's logic: both scopes and the copy back, Clear and Clear all,
// the spinner, the state count key-up, the digit limit, the check boxes and the faults
// the dialog no longer has.
#include "FunKeyFixture.h"
#include "devices/KindValRules.h"
#include "support/devices/RangeLenCases.h"

#include <gtest/gtest.h>

namespace {
// A set ON key with read and notify devices on stations and ports of their own.
TFunKeyRec Key(const TFunKeyFake& f)
{
    // The reset gives the fields not named here their defaults. Stations 3, 4 and 5 differ from
    // each other and from the fixture's default 7, so a swapped or defaulted reference shows up in
    // the checks.
    TFunKeyRec k;
    f.Prj.FunKeyReset(k);
    k.BtnType = 0;
    k.WrAddr = 2048 + 5;
    k.WrStation = 3;
    k.WrPort = 0;
    k.RdUsed = 1;
    k.RdAddr = 2048 + 6;
    k.RdStation = 4;
    k.RdPort = 1;
    k.NtUsed = 1;
    k.NtAddr = 2048 + 7;
    k.NtStation = 5;
    k.NtPort = 1;
    k.NtState = 1;
    return k;
}
}

TEST(FunKeyScopes, EachScopeEditsItsOwnSetAndGetsItBackOnDestroy)
{
    for (int scope : {0, 1}) {
        TFunKeyFake f(7);
        // Only scope 0 takes notice of this: its grid shows message 14 for key 2, while scope 1
        // leaves the row empty and accepts the key.
        f.ObjKeys[2] = 1;  // a button of the page holds key 2
        auto d = f.Open(scope);
        EXPECT_EQ(d->Caption, scope ? "#108" : "#109");
        EXPECT_EQ(d->GridTypes[2], scope ? "" : "#14") << scope;
        d->SelectRow(2);
        ChooseType(*d, 0);
        if (scope == 0) {  // the page's objects keep the key
            EXPECT_EQ(d->Notices.value(0), 14);
            EXPECT_EQ(d->Type(), -1);
            d->SelectRow(3);
            ChooseType(*d, 0);
        }
        ASSERT_FALSE(d->SetBtnClick().Failed());
        // Row 3 in scope 0, which had to move on from the refused key, and row 2 in scope 1.
        const int row = d->Row();
        // Set writes to the dialog's own copy. Both tables keep 255, the type of a reset key,
        // until FormDestroy copies the edited set back.
        EXPECT_EQ(f.Prj.SysFunKey[size_t(row)].BtnType, 255);  // nothing until destroy
        EXPECT_EQ(f.Pg[size_t(row)].BtnType, 255);
        d->FormDestroy();
        const TFunKeyRec& sys = f.Prj.SysFunKey[size_t(row)];
        const TFunKeyRec& pg = f.Pg[size_t(row)];
        EXPECT_EQ((scope ? sys : pg).BtnType, 0) << scope;
        EXPECT_EQ((scope ? pg : sys).BtnType, 255) << scope;
        EXPECT_EQ(scope ? f.Prj.SysFunKeyUsed[size_t(row)] : f.PgUsed[size_t(row)], 1);
    }
}

TEST(FunKeyScopes, OpenAndCloseWithoutSetLeavesTheTablesAndRunsTheObjectCheck)
{
    TFunKeyFake f(7);
    f.Prj.SysFunKey[4] = Key(f);
    f.Prj.SysFunKeyUsed[4] = 1;
    const auto before = f.Prj.SysFunKey;
    auto d = f.Open();
    EXPECT_EQ(d->Row(), 4);  // showing selects the last key in use
    EXPECT_EQ(d->GridTypes[4], "#332");
    // The object check belongs to closing and the copy back to destroying, so the two are called
    // and checked one after the other.
    d->FormClose();
    EXPECT_EQ(f.Checks, 1);
    d->FormDestroy();
    EXPECT_EQ(f.Prj.SysFunKey, before);
    EXPECT_EQ(f.Modified, 0);
}

TEST(FunKeyLoad, TheKeysOwnReferencesSurviveLoadingAndAPlainSet)
{
    TFunKeyFake f(9);  // model 9: the memory flags come only from the key or a picker
    TFunKeyRec k = Key(f);
    k.WrMemFlag = k.RdMemFlag = k.NtMemFlag = 1;  // panel memory, which show does not give
    k.WrAddr = f.Dev.DevTxtToAddr("@B3", 0, true, true);
    k.RdAddr = f.Dev.DevTxtToAddr("@B4", 0, true, true);
    k.NtAddr = f.Dev.DevTxtToAddr("@B5", 0, true, true);
    f.Prj.SysFunKey[0] = Key(f);
    f.Prj.SysFunKey[1] = k;
    f.Prj.SysFunKeyUsed[0] = f.Prj.SysFunKeyUsed[1] = 1;
    auto d = f.Open();
    d->SelectRow(1);
    // The fixture's default station is 7, so 4 and 5 can only have come from the key.
    EXPECT_EQ(d->Rd.Station, 4);
    EXPECT_EQ(d->Call.Station, 5);
    EXPECT_EQ(d->Rd.MemType, 1);
    EXPECT_EQ(d->Wr.MemType, 1);
    EXPECT_EQ(d->DevReadTxt.Text, "@B4");
    // Nothing was edited, so Set has to accept the key and store stations, ports and memory flags
    // as they were loaded.
    ASSERT_EQ(d->SetBtnClick().No, -1);
    const TFunKeyRec& s = d->Keys[1];
    EXPECT_EQ(s.RdStation, 4);
    EXPECT_EQ(s.RdPort, 1);
    EXPECT_EQ(s.NtStation, 5);
    EXPECT_EQ(s.NtPort, 1);
    EXPECT_EQ(s.WrMemFlag, 1);
    EXPECT_EQ(s.RdMemFlag, 1);
    EXPECT_EQ(s.NtMemFlag, 1);
}

TEST(FunKeyLoad, TickingReadCopiesTheWriteReferenceAndFillsTheDefaultText)
{
    TFunKeyFake f(7);
    auto d = f.Open();
    ChooseType(*d, 0);
    // A station other than the default 7 proves that ticking copies it from the write reference.
    d->Wr.Station = 9;
    // With the write text empty, the text that ticking puts in can only be the device's default.
    d->SetText(d->DevWritTxt, "");
    d->Tick(d->DevRd_Chk, true);
    EXPECT_EQ(d->DevReadTxt.Text, f.Dev.DefBitText);
    EXPECT_EQ(d->Rd.Station, 9);
    // The default text follows the type: type 0 gets the bit device's, type 7 the word device's.
    ChooseType(*d, 7);
    d->SetText(d->DevWritTxt, "");
    d->Tick(d->DevRd_Chk, true);
    EXPECT_EQ(d->DevReadTxt.Text, f.Dev.DefWordText);
    d->Tick(d->DevRd_Chk, false);
    EXPECT_EQ(d->DevReadTxt.Text, "");
    EXPECT_FALSE(d->RefRBtn.Enabled);
}

TEST(FunKeyClear, ClearResetsTheRowAndClearAllOnlyTheKeysInUse)
{
    TFunKeyFake f(7);
    f.Prj.SysFunKey[1] = Key(f);
    f.Prj.SysFunKey[3] = Key(f);
    f.Prj.SysFunKeyUsed[1] = f.Prj.SysFunKeyUsed[3] = 1;
    f.Prj.SysFunKey[5].WrStation = 42;  // not in use: Clear all leaves it alone
    auto d = f.Open();
    d->SelectRow(3);
    // Clear puts the defaults back (type 255, station 7, read address -1), drops the key from
    // those in use and selects the last one that remains, here key 1.
    d->DelBtnClick();
    EXPECT_EQ(d->Keys[3].BtnType, 255);
    EXPECT_EQ(d->Keys[3].WrStation, 7);
    EXPECT_EQ(d->Keys[3].RdAddr, -1);
    EXPECT_EQ(d->Used[3], 0);
    EXPECT_EQ(d->Row(), 1);  // the last key still in use
    EXPECT_EQ(d->Type(), 0);
    EXPECT_EQ(f.Modified, 1);
    d->SelectRow(6);  // a key not in use is still reset and marks the project
    d->DelBtnClick();
    EXPECT_EQ(f.Modified, 2);
    // Key 1 is the only key still in use. Clear all marks the project once for the whole run,
    // which takes the count from 2 to 3.
    d->DelAllBtnClick();
    EXPECT_EQ(d->Keys[1].BtnType, 255);
    EXPECT_EQ(d->Keys[5].WrStation, 42);
    EXPECT_EQ(d->Type(), -1);
    EXPECT_EQ(f.Modified, 3);
}

TEST(FunKeyStates, SpinnerWrapsAndKeyUpFollowsTheCount)
{
    TFunKeyFake f(7);
    auto d = f.Open();
    ChooseType(*d, 6);
    d->Choose(d->Val_Rdo);
    struct TCase {
        TCtlState* Rdo;
        int Pos;
        int Shown;
    };
    // Each choice has its own range: up to 256 for Val_Rdo, 16 for Lsb_Rdo and 2 for Bit_Rdo. A
    // position of -1 wraps to the top, and 17 or 3 wraps to 0 in the latter two; 256 is still
    // valid for Val_Rdo.
    const TCase cases[] = {{&d->Val_Rdo, -1, 256}, {&d->Val_Rdo, 256, 256}, {&d->Lsb_Rdo, 17, 0},
                           {&d->Lsb_Rdo, -1, 16}, {&d->Bit_Rdo, 3, 0}, {&d->Bit_Rdo, -1, 2}};
    for (const TCase& c : cases) {
        d->Choose(*c.Rdo);
        d->StaNumPos = c.Pos;
        d->StaNum_UDClick();
        EXPECT_EQ(d->StaNum_Txt.Text, QString::number(c.Shown)) << c.Pos;
    }
    // Holds because the last case above chose Bit_Rdo; reordering the cases would break this
    // check.
    EXPECT_FALSE(d->StaNum_UD.Enabled);  // Bit
    // Typing a count while Bit_Rdo is chosen switches to Val_Rdo. Key-up also writes the count to
    // the key and fills the state box at once, without waiting for Set.
    d->StaNum_Txt.Text = "3";
    d->StaNum_TxtKeyUp();
    EXPECT_TRUE(d->Val_Rdo.Checked);
    EXPECT_EQ(d->Keys[size_t(d->Row())].StateNum, 3);
    EXPECT_EQ(d->State_Box.Count, 3);
    // Key-up accepts less than the spinner: a typed 256 falls back to 1, and so does a text that
    // is no number.
    d->StaNum_Txt.Text = "256";
    d->StaNum_TxtKeyUp();
    EXPECT_EQ(d->StaNum_Txt.Text, "1");
    d->StaNum_Txt.Text = "x";
    d->StaNum_TxtKeyUp();
    EXPECT_EQ(d->StaNum_Txt.Text, "1");
    // The count of 1 left in the key comes from the steps before, so this check depends on their
    // order.
    d->StaNum_Txt.Text = "0";  // stays for Set to refuse; the key keeps its count
    d->StaNum_TxtKeyUp();
    EXPECT_EQ(d->Keys[size_t(d->Row())].StateNum, 1);
    EXPECT_EQ(d->SetBtnClick().No, 611);
}

TEST(FunKeyEdits, AFixedDigitCountCutsTheAddressTexts)
{
    TFunKeyFake f(7);
    // With this value the limit is four digits: 12345 becomes 1234.
    f.Dev.FixDigits = 0x14;
    auto d = f.Open();
    ChooseType(*d, 0);
    for (TCtlState* e : {&d->DevWritTxt, &d->DevReadTxt, &d->CallTxt}) {
        e->Text = "12345";
        // Each field has its own change handler, so the pointer decides which one to call.
        e == &d->DevWritTxt ? d->DevWritTxtChange() : e == &d->DevReadTxt ? d->DevReadTxtChange() : d->CallTxtChange();
        EXPECT_EQ(e->Text, "1234");
        // A text starting with $ is exempt from the limit. Running all three handlers shows that
        // none of them cuts it.
        e->Text = "$12345";
        d->DevWritTxtChange();
        d->DevReadTxtChange();
        d->CallTxtChange();
        EXPECT_EQ(e->Text, "$12345");
    }
}

TEST(FunKeyTypes, UpDownRowsRefuseAndTheRecipeNeedsItsRegister)
{
    TFunKeyFake f(7);
    auto d = f.Open();
    // Row 16 of panel model 7 takes no type while EnableUD is false: the dialog shows notice 122
    // and the type goes back to -1.
    d->SelectRow(16);
    ChooseType(*d, 0);
    EXPECT_EQ(d->Notices.last(), 122);
    EXPECT_EQ(d->Type(), -1);
    // Needs a second dialog, because the first received its own copy of RcpSet when it was opened.
    f.RcpSet = false;
    auto r = f.Open();
    ChooseType(*r, 14);
    EXPECT_EQ(r->Notices.last(), 230);
    EXPECT_FALSE(r->DevWritTxt.Enabled);
    EXPECT_FALSE(r->rgRcp.Enabled);
    // The reset range goes up to 65535, which has five digits, hence index 4 in a box that counts
    // from 0.
    ChooseType(*r, 7);  // the input format's reset
    EXPECT_EQ(r->Max_Txt.Text, "65535");
    EXPECT_EQ(r->Min_Txt.Text, "0");
    EXPECT_EQ(r->Int_Box.Index, 4);
    EXPECT_EQ(r->ValType_Box.Index, 0);
}

TEST(FunKeyPicker, PresetsFromTheKeyAndTakesTheAnswer)
{
    TFunKeyFake f(7);
    f.Prj.SysFunKey[0] = Key(f);
    f.Prj.SysFunKeyUsed[0] = 1;
    auto d = f.Open();
    TDevRefLogic p({&f.Dev, 7, 3, {}});
    // Index 1 stands for the read reference, so the picker starts from the key's station 4 and not
    // from the write station 3.
    d->RefPreset(1, p);
    EXPECT_EQ(p.Station, 4);
    EXPECT_EQ(p.KindSel, 1);
    // Sets the picker's fields directly in place of a user's answer. RefTake turns PlcMem false
    // into memory type 1 on the dialog's side.
    p.Station = 12;
    p.PlcMem = false;
    p.DevText = "@B3";
    d->RefTake(1, p);
    EXPECT_EQ(d->DevReadTxt.Text, "@B3");
    EXPECT_EQ(d->Rd.Station, 12);
    EXPECT_EQ(d->Rd.MemType, 1);
}

// The write and the read device of a key against every range attribute and length.
TEST(FunKeyLogic, DefaultsKeptLengthAgainstTheRange)
{
    for (bool read : {false, true})
        for (const TRangeLenCase& c : RangeLenCases) {
            // MarkRange changes the device model, so every case needs a fixture of its own, marked
            // before the dialog opens.
            TFunKeyFake f;
            MarkRange(f.Dev, c);
            auto d = f.Open();
            d->SelectRow(1);
            d->FunKey_GridClick();
            ChooseType(*d, 8);
            // In the read round the write field gets a fixed D10 and the case's address goes to
            // the read field, so both fields meet the same ranges.
            d->SetText(d->DevWritTxt, read ? QStringLiteral("D10") : QString::fromLatin1(c.Addr));
            if (read) {
                // Ticking comes first, because it fills in a default text that would otherwise
                // replace the case's address.
                d->Tick(d->DevRd_Chk, true);
                d->SetText(d->DevReadTxt, QString::fromLatin1(c.Addr));
            }
            d->ValLen_Box.Index = c.Len;
            d->Normal_Txt.Text = "5";
            EXPECT_EQ(d->SetBtnClick().No, c.Fits ? -1 : 104) << RangeLenName(c) << (read ? ", read" : "");
        }
}

// A refusal names the field it is about: the step of an increment or decrement key (0 is
// refused, a key that does nothing), the minimum or the maximum of a value input.
TEST(FunKeyLogic, DefaultsKeptRefusalsNameTheirField)
{
    struct TCase {
        const char* Name;
        int Type;
        const char *Min, *Max, *Step;
        int Msg;
    };
    // Types 9 and 10 are judged by their step, type 7 by its limits. The step is refused by value,
    // so "00" fares like "0", while an empty one gets message 11. 70000 lies above 65535, the
    // largest 16-bit number, and gives message 1 as minimum but 0 as maximum. A Msg of -1 means
    // that Set accepts the key.
    const TCase cases[] = {
        {"step 0, increment", 9, "", "", "0", KindValRules::ZeroStep},
        {"step 0, decrement", 10, "", "", "0", KindValRules::ZeroStep},
        {"step 00", 9, "", "", "00", KindValRules::ZeroStep},
        {"step empty", 9, "", "", "", 11},
        {"step 1", 10, "", "", "1", -1},
        {"minimum empty", 7, "", "100", "", 59},
        {"maximum empty", 7, "0", "", "", 58},
        {"minimum not a number", 7, "x", "100", "", 1},
        {"minimum beyond 16 bits", 7, "70000", "100", "", 1},
        {"maximum beyond 16 bits", 7, "0", "70000", "", 0},
    };
    for (const TCase& c : cases) {
        TFunKeyFake f;
        auto d = f.Open();
        d->SelectRow(1);
        d->FunKey_GridClick();
        ChooseType(*d, c.Type);
        d->SetText(d->DevWritTxt, QStringLiteral("D10"));
        // The limits have to follow ChooseType, since choosing type 7 resets them to 0 and 65535
        // and would hide an empty field.
        d->Min_Txt.Text = c.Min;
        d->Max_Txt.Text = c.Max;
        d->AddVal_Txt.Text = c.Step;
        // The same bound in every case, so a difference in the message comes from the fields of
        // the table.
        d->Bound_Txt.Text = "50";
        // Copied after the edits, so the comparison covers only what a refused Set might have
        // stored.
        const TFunKeyRec before = d->Keys[1];
        const TDlgMsg m = d->SetBtnClick();
        EXPECT_EQ(m.No, c.Msg) << c.Name;
        if (m.Failed()) {
            EXPECT_EQ(d->Keys[1], before) << c.Name;
        }
    }
}
