/*
 * Turns the caller's preset address into control states for a picker, and turns the edited
 * controls back into an address when OK is accepted. FormShow is the hub: it derives the control
 * states from the preset fields, and GPMemTypeClick changes those fields and then runs it again.
 * DevChkClick refills the device list, which FormShow then searches to split DevText into device
 * and number. BuiltText joins the two again, and OkBtnClick checks the result before storing it.
 * The constant choice is kept per operand slot, so Slot must be set before the handlers run.
 */
#include "pickers/TDevRefLogic.h"

#include "appui/TEditState.h"
#include "devices/NumTxt.h"
#include "devices/TDeviceInfo.h"
#include "pickers/AddrEdit.h"
#include "pickers/DlgNames.h"

// Shared by all pickers, so making a new TDevRefLogic does not reset it.
bool DevRefConfirmed = false;

namespace {
// For these controllers a fixed-width driver still shows the device list for panel memory, and
// BuiltText keeps the device name in the text.
bool PlcKeepsPanelList(int plcType) { return plcType == 43 || plcType == 44 || plcType == 60; }

// 1-8 hexadecimal digits; all ones is the chain's "no operand" and cannot be a constant.
bool HexConst(const QString& t)
{
    // The comparison is made in upper case so that "ffffffff" is refused as well.
    return !t.isEmpty() && t.size() <= 8 && IsHexTxt(t) && t.toUpper() != QLatin1String("FFFFFFFF");
}

// Decimal digits within the signed 32-bit range; the length is checked before the value.
bool DecConst(const QString& t)
{
    // Leading zeros are dropped first, so "0000000000012" counts as two digits and passes. At
    // exactly ten digits, text order equals numeric order: "2147483648" sorts after the limit and
    // is refused without any conversion that could overflow.
    if (!IsDecTxt(t))
        return false;
    QString d = t;
    while (d.size() > 1 && d.startsWith(u'0'))
        d.remove(0, 1);
    return d.size() < 10 || (d.size() == 10 && d <= QLatin1String("2147483647"));
}
}

// The slot is copied once here; a later change of TEditState::OperandIndex does not move this
// picker to another operand.
TDevRefLogic::TDevRefLogic(TEnv env) : Slot(TEditState::OperandIndex), FEnv(std::move(env))
{
    // A fallback message source lets the rest of the class call FEnv.Msg without testing it.
    if (!FEnv.Msg)
        FEnv.Msg = [](int n) { return QStringLiteral("[Message %1]").arg(n); };
    GPMemType.SetItems(MemNames);
    GPMemType.Index = 0;
    DevChk.Checked = true;
}

TCtlList TDevRefLogic::Controls()
{
    return {{"Dev_Box", &Dev_Box}, {"DevChk", &DevChk}, {"DevNum_Txt", &DevNum_Txt},
            {"DevNum_Lab", &DevNum_Lab}, {"GPMemType", &GPMemType}, {"ComAddr_Txt", &ComAddr_Txt},
            {"ComboBoxHMICom", &ComboBoxHMICom}, {"RadioButton1", &RadioButton1},
            {"RadioButton2", &RadioButton2}, {"chkBoxHex", &chkBoxHex}, {"Num_Pt", &Num_Pt},
            {"Num_Slash", &Num_Slash}, {"GpStation", &GpStation}};
}

// FixDigits packs two values: a nonzero high nibble means fixed-width numbers, and the low nibble
// is the width. 0x14, for example, gives Fixed() true and Digits() 4. Without a driver the answers
// are false and 0.
bool TDevRefLogic::Fixed() const { return FEnv.Dev && (FEnv.Dev->FixDigits & 0xF0) != 0; }
int TDevRefLogic::Digits() const { return FEnv.Dev ? FEnv.Dev->FixDigits & 0x0F : 0; }

TDlgMsg TDevRefLogic::Refuse(int n) const { return {n, FEnv.Msg(n)}; }

void TDevRefLogic::StationControls(bool on)
{
    ComAddr_Txt.Enable(on);
    ComboBoxHMICom.Enable(on);
    GpStation.Enable(on);
}

// Refills Dev_Box from DevChk, the memory, KindSel and LenSel, then selects the first entry, or -1
// for an empty list. Any earlier selection is lost, so FormShow calls this before it looks for the
// device named in DevText.
void TDevRefLogic::DevChkClick()
{
    const int model = FEnv.PanelModel;
    DevChk.Enable(PlcMem);
    Dev_Box.Visible = true;
    QStringList items;
    if (DevChk.Checked) {
        if (Fixed())
            Dev_Box.Visible = false;
        Dev_Box.Enable(true);
        if (PlcMem && FEnv.Dev) {
            const bool strict = FEnv.Dev->StrictLength;
            for (const DevRec& d : FEnv.Dev->DevList) {
                // A strict driver offers only devices whose first range attribute equals the
                // requested value length; a device without attributes is left out.
                if (strict && (d.RangeAttr.empty() || d.RangeAttr[0] != LenSel))
                    continue;
                // Kind 2 passes for both bit and word access, kind 0 for bit only and kind 1 for
                // word only. With KindSel 0 or 3 every device passes, except that a strict driver
                // drops kind 0.
                bool take = true;
                if (KindSel == 2)
                    take = d.Kind == 1 || d.Kind == 2;
                else if (KindSel == 1)
                    take = d.Kind == 0 || d.Kind == 2;
                else if (strict)
                    take = d.Kind != 0;
                if (take)
                    items << d.Name;
            }
        } else if (!PlcMem) {
            if (model == 9)
                items << QStringLiteral("$");
            else if (KindSel == 1)
                items << QStringLiteral("@B");
            else if (KindSel == 2)
                items << QStringLiteral("@V");
            else
                items << QStringLiteral("@B") << QStringLiteral("@V");
        }
        DevNum_Lab.Text = FEnv.Msg(66);
    } else {
        // A constant has no device, so its list stays empty; otherwise "$" is the sole entry and
        // the user cannot change it.
        if (Third()) {
            Dev_Box.Enable(false);
        } else {
            Dev_Box.Enable(false);
            items << QStringLiteral("$");
        }
        // A constant is a number, read as decimal or hexadecimal as chkBoxHex says (this
        // runs again when it is ticked); a number after "$" is an address.
        DevNum_Lab.Text = Third() ? FEnv.Msg(chkBoxHex.Checked ? 851 : 850) : FEnv.Msg(67);
    }
    DevNum_Lab.OwnItems = true;
    Dev_Box.SetItems(items);
    Dev_Box.Index = items.isEmpty() ? -1 : 0;
}

// Switches the slot to another memory by resetting the preset fields, not just the controls,
// because the FormShow call at the end rebuilds the controls from those fields. The previous
// address is replaced by a default, except on panel model 9 when panel memory is chosen.
void TDevRefLogic::GPMemTypeClick(int item)
{
    const int model = FEnv.PanelModel;
    const TDeviceInfo* dev = FEnv.Dev;
    if (item == 0) {
        if (model == 6) {
            RadioButton1.Enable(true);
            RadioButton1.Checked = true;
            RadioButton2.Checked = false;
        } else {
            RadioButton2.Checked = true;
            RadioButton1.Checked = false;
            StationControls(true);
        }
        ComAddr_Txt.Text = QStringLiteral("1");
        SetThird(false);
        PlcMem = true;
        DevChk.Checked = true;
        SetMemTypeOf(0);
        if (dev)
            DevText = KindSel == 2 ? dev->DefWordText : dev->DefBitText;
    } else if (item == 1) {
        RadioButton1.Enable(false);
        RadioButton2.Enable(false);
        ComAddr_Txt.Text = QStringLiteral("1");
        Station = 1;
        SetThird(false);
        PlcMem = false;
        SetMemTypeOf(1);
        DevChk.Checked = true;
        if (model != 9)
            DevText = KindSel == 2 ? QStringLiteral("@V0") : QStringLiteral("@B0");
    } else if (item == 2) {
        SetThird(true);
        PlcMem = false;
        SetMemTypeOf(2);
        // Makes the next FormShow put "0" in the number box instead of the old address text.
        ShowZero = true;
    }
    FormShow();
}

// Works in a fixed order: reset the controls, build the memory choices, fill the device list,
// split DevText, set station and port, then apply the caller's restrictions. The restrictions come
// last because they override earlier results and may restart the whole method through
// GPMemTypeClick.
void TDevRefLogic::FormShow()
{
    const int model = FEnv.PanelModel;
    const int plc = FEnv.PlcType;
    // The port list is refilled and set to 0 below, so the wanted port is selected again from this
    // copy.
    const int keptPort = PortIndex;
    Notice = {};

    // Port list and station.
    if (model == 2 || model == 4 || model == 5)
        ComboBoxHMICom.SetItems({FEnv.Msg(487)});
    else if (model == 6)
        ComboBoxHMICom.SetItems({FEnv.Msg(488), QString()});
    else
        ComboBoxHMICom.SetItems({FEnv.Msg(487), FEnv.Msg(470)});
    ComboBoxHMICom.Index = 0;
    ComAddr_UD = Station;
    for (TCtlState* c : {&Dev_Box, &ComAddr_Txt, &ComboBoxHMICom, &GpStation})
        c->Visible = true;
    DevChk.Enable(true);
    Num_Pt.Enable(true);
    Num_Slash.Enable(true);
    DevNum_Txt.Text.clear();
    chkBoxHex.Enable(false);
    // Only panel model 6 has a built-in controller to choose.
    RadioButton1.Visible = RadioButton2.Visible = model == 6;

    // Memory choices.
    FHadThird = FHadThird || GPMemType.Count > 2 || AddThird;
    QStringList mem;
    GPMemType.Enable(MemSwitch);
    if (MemSwitch && model == 9) {
        mem = {MemNames.value(0), QStringLiteral("VFD")};
        StationControls(false);
    } else {
        mem = {MemNames.value(0), MemNames.value(1)};
    }
    if (MemSwitch && FHadThird)
        mem << FEnv.Msg(391);
    GPMemType.SetItems(mem);

    const bool hasDollar = DevText.contains(u'$');
    // An address already in "$" form with the device names off skips this block, which would
    // otherwise tick DevChk again for controller or panel memory.
    if (model >= 2 && model <= 8 && !(!DevChk.Checked && hasDollar)) {
        if (PlcMem && !Third()) {
            DevNum_Lab.Text = FEnv.Msg(66);
            Dev_Box.Enable(true);
            StationControls(true);
            DevChk.Checked = true;
            if (model == 6 && PortLock) {
                ComboBoxHMICom.Enable(false);
                PortLock = false;
            }
        } else if (!PlcMem && !Third()) {
            DevNum_Lab.Text = FEnv.Msg(66);
            DevChk.Checked = true;
            StationControls(false);
        } else if (!PlcMem && Third()) {
            DevNum_Lab.Text.clear();
            DevChk.Checked = false;
            DevChk.Enable(false);
            Dev_Box.Enable(false);
            StationControls(false);
            chkBoxHex.Enable(true);
            chkBoxHex.Checked = HexFlag == 2;
        } else {
            GPMemType.Enable(false);
        }
    }
    // The memory item shown follows the slot, else the memory.
    if (SlotValid() && MemTypeOf[size_t(Slot)] == 2 && Third()) {
        // A slot that already holds a constant needs the third item even if the caller did not
        // offer it; index 2 would otherwise point past the list.
        if (GPMemType.Count < 3) {
            mem << FEnv.Msg(391);
            GPMemType.SetItems(mem);
            FHadThird = true;
        }
        GPMemType.Index = 2;
    } else {
        GPMemType.Index = PlcMem ? 0 : 1;
    }

    if (DevText.startsWith(u'$')) {
        DevChk.Checked = false;
        if (model == 9 && !PlcMem)
            GPMemType.Index = 1;
    }
    // DevChk and PlcMem have their values by now, and the list made here is the one searched
    // below.
    DevChkClick();
    if (!DevChk.Checked && FEnv.Dev && !FEnv.Dev->DevList.empty() && FEnv.Dev->DevList[0].Name == QLatin1String("$")) {
        Dev_Box.Enable(false);
        DevChk.Enable(false);
        DevNum_Lab.Text = Third() ? FEnv.Msg(chkBoxHex.Checked ? 851 : 850) : FEnv.Msg(67);
    }

    DevText = DevText.toUpper();
    // Fixed-width drivers show a bare padded number, so a prefix is put in front for the device
    // search. With 4 digits, "12" becomes "*VAL0012" for word access and "*BIT0012" for bit
    // access. With KindSel 3 the first digit decides: 0 or 1 gives "*BIT", others "*VAL".
    if (Fixed() && DevChk.Checked && !Third() && PlcMem) {
        QString num = DevText;
        if (num.startsWith(QLatin1String("*BIT")) || num.startsWith(QLatin1String("*VAL")))
            num = num.mid(4);
        num = num.rightJustified(Digits(), u'0');
        QString prefix = QStringLiteral("*VAL");
        if (KindSel == 1 || (KindSel == 3 && (num.startsWith(u'0') || num.startsWith(u'1'))))
            prefix = QStringLiteral("*BIT");
        DevText = prefix + num;
    }

    if (Third()) {
        if (ShowZero) {
            DevNum_Txt.Text = QStringLiteral("0");
            // The text is shown only if it reads as a number in the current format; otherwise the
            // box stays empty, as cleared above.
            ShowZero = false;
        } else if (IsDecTxt(DevText) || (HexFlag == 2 && IsHexTxt(DevText) && !DevText.isEmpty())) {
            DevNum_Txt.Text = DevText;
        }
    } else {
        // The first device the text names; the rest of the text is the number.
        int found = -1, at = -1;
        // Names at the start of the text win over names further in, and within a pass the first
        // list entry wins. With "@B" and "@V" listed, "@V12" selects index 1 and leaves "12".
        for (int i = 0; i < Dev_Box.Items.size() && found < 0; ++i)
            if (DevText.startsWith(Dev_Box.Items[i])) {
                found = i;
                at = 0;
            }
        // Here the name may stand anywhere, and what precedes it is dropped: for a device "D",
        // "2:D100" leaves "100".
        for (int i = 0; i < Dev_Box.Items.size() && found < 0; ++i) {
            const int p = int(DevText.indexOf(Dev_Box.Items[i]));
            if (p >= 0) {
                found = i;
                at = p;
            }
        }
        if (found >= 0) {
            Dev_Box.Index = found;
            DevNum_Txt.Text = DevText.mid(at + Dev_Box.Items[found].size());
        } else {
            DevNum_Txt.Text = DevText;
        }
        if (!PlcMem && Dev_Box.Items == QStringList{QStringLiteral("$")}) {
            DevChk.Checked = false;
            DevChk.Enable(false);
        }
    }
    DevNum_TxtChange();

    if (PlcMem && !Third())
        ComAddr_Txt.Text = QString::number(ComAddr_UD);
    if (Fixed() && DevChk.Checked)
        Dev_Box.Visible = !PlcMem && PlcKeepsPanelList(plc);

    // Station and port.
    if (!PlcMem) {
        StationControls(false);
        // Until a choice has been confirmed, panel memory shows the first port and station 1,
        // whatever the caller preset.
        if (DevRefConfirmed) {
            ComboBoxHMICom.Select(keptPort);
            ComAddr_Txt.Text = QString::number(Station);
        } else {
            ComboBoxHMICom.Index = 0;
            ComAddr_Txt.Text = QStringLiteral("1");
        }
    } else if (model == 6) {
        // Port 0 stands for the built-in controller, and either PlcFixed flag forces it; it takes
        // station 1 with no station or port to edit.
        const bool integrated = PlcFixed1 || PlcFixed2 || keptPort == 0;
        RadioButton1.Checked = integrated;
        RadioButton2.Checked = !integrated;
        if (integrated) {
            ComAddr_Txt.Text = QStringLiteral("1");
            StationControls(false);
        } else {
            ComboBoxHMICom.Select(keptPort);
            StationControls(true);
        }
    } else {
        RadioButton2.Checked = true;
        RadioButton1.Checked = false;
        ComboBoxHMICom.Select(keptPort);
        if (ComboBoxHMICom.Index < 0)
            ComboBoxHMICom.Index = 0;
        ComAddr_Txt.Text = QString::number(Station);
    }
    PortIndex = keptPort;

    if (model == 0 || model == 1 || model == 6) {
        GPMemType.Enable(false);
        chkBoxHex.Visible = false;
    } else {
        // The caller's context allows panel memory only: a controller choice becomes
        // panel memory (with the notice), and the form is made again for it.
        if ((ForcePanel1 || ForcePanel2) && PlcMem && !Third()) {
            GPMemTypeClick(1);
            Notice = Refuse(399);
            return;
        }
        if (ForceThird && !Third()) {
            GPMemTypeClick(2);
            return;
        }
        // Replaces the device found from the text: where both "@B" and "@V" are listed, "@V" is
        // taken and locked.
        if (ForcePanel1) {
            if (Dev_Box.Count > 1)
                Dev_Box.Index = 1;
            GPMemType.Enable(false);
            Dev_Box.Enable(false);
        }
        if (PanelNoPort && !PlcMem)
            StationControls(false);
        if ((AddThird2 || ForcePanel2 || ForceThird) && GPMemType.Count < 3) {
            mem = GPMemType.Items;
            mem << FEnv.Msg(391);
            GPMemType.SetItems(mem);
            FHadThird = true;
            if (Third())
                GPMemType.Index = 2;
        }
        if (ForceThird) {
            GPMemType.Enable(false);
            Dev_Box.Enable(false);
        }
    }
    // These controllers are reached through panel memory only.
    if (plc == 97 || plc == 98) {
        // Switches as above, but leaves no notice for the user.
        if (PlcMem && !Third()) {
            GPMemTypeClick(1);
            return;
        }
        GPMemType.Enable(false);
        StationControls(false);
    }
}

// With a driver whose AddrMode is not 0, picking either port moves the choice to panel memory.
// FormShow is not run, so the address text and device list stay as they are.
void TDevRefLogic::ComboBoxHMIComChange()
{
    const int model = FEnv.PanelModel;
    if (FEnv.Dev && FEnv.Dev->AddrMode != 0) {
        if (ComboBoxHMICom.Index == 0 || ComboBoxHMICom.Index == 1) {
            PlcMem = false;
            GPMemType.Index = 1;
        }
        GPMemType.Enable(MemSwitch);
    } else {
        GPMemType.Enable(MemSwitch && model > 1 && model != 6);
    }
}

void TDevRefLogic::ComboBoxHMIComDropDown()
{
    if (FEnv.PanelModel == 6 && ComboBoxHMICom.Count == 2) {
        const int index = ComboBoxHMICom.Index;
        // Shortening the list would leave index 1 without an item, so a selection other than the
        // first becomes -1 until the user picks or the list closes.
        ComboBoxHMICom.SetItems({ComboBoxHMICom.Items.value(0)});
        ComboBoxHMICom.Index = index == 0 ? 0 : -1;
    }
}

void TDevRefLogic::ComboBoxHMIComCloseUp()
{
    if (FEnv.PanelModel == 6 && ComboBoxHMICom.Count == 1) {
        const int index = ComboBoxHMICom.Index;
        ComboBoxHMICom.SetItems({ComboBoxHMICom.Items.value(0), QString()});
        ComboBoxHMICom.Index = index;
    }
}

void TDevRefLogic::ComAddr_UDClick()
{
    // A step down from 0 arrives as -1 and becomes 255; a step up from 255 arrives as 256 and
    // becomes 0.
    if (ComAddr_UD < 0)
        ComAddr_UD = 255;
    else if (ComAddr_UD > 255)
        ComAddr_UD = 0;
    ComAddr_Txt.Text = QString::number(ComAddr_UD);
}

void TDevRefLogic::ComAddr_TxtKeyUp()
{
    bool ok = false;
    const QString t = ComAddr_Txt.Text.trimmed();
    const int v = t.size() <= 4 ? t.toInt(&ok) : 0;
    // Unusable input sets the up-down to 1 but leaves the typed text alone: "300" stays visible,
    // and OkBtnClick refuses it.
    ComAddr_UD = ok && v >= -1 && v <= 256 ? v : 1;
}

void TDevRefLogic::DevNum_TxtChange()
{
    if (FEnv.Dev)
        DevNum_Txt.Text = LimitAddressText(DevNum_Txt.Text, FEnv.Dev->FixDigits);
}

// A key press replaces a fully selected number; otherwise the caption goes at the end, wherever
// the cursor is.
void TDevRefLogic::NumClick(const QString& caption, bool wholeSelected)
{
    if (wholeSelected)
        DevNum_Txt.Text.clear();
    DevNum_Txt.Text += caption;
    DevNum_TxtChange();
}

QString TDevRefLogic::BuiltText() const
{
    const QString item = Dev_Box.Index >= 0 && Dev_Box.Index < Dev_Box.Items.size() ? Dev_Box.Items[Dev_Box.Index] : QString();
    const QString num = DevNum_Txt.Text.trimmed();
    if (Third())
        return num;
    // Order matters here: the exempt controllers must be tested before the fixed-width case, which
    // drops the device name. With 4 digits, "12" is built as "0012" when DevChk is ticked and as
    // "$12" when the list holds "$".
    if (!Fixed() || (!PlcMem && PlcKeepsPanelList(FEnv.PlcType)))
        return item + num;
    if (DevChk.Checked)
        return num.rightJustified(Digits(), u'0');
    return item + num;
}

TDlgMsg TDevRefLogic::OkBtnClick()
{
    if (!SlotValid())
        return Refuse(17);
    const QString text = BuiltText();
    // A station outside 0-255 would be stored wrapped.
    bool ok = false;
    const QString st = ComAddr_Txt.Text.trimmed();
    // Empty or non-numeric text leaves ok false and is refused; more than four characters are
    // refused without conversion.
    const int station = st.size() <= 4 ? st.toInt(&ok) : -1;
    if (!ok || station < 0 || station > 255)
        return Refuse(MsgBadStation);
    const int memIndex = GPMemType.Index;
    // Either the slot's flag or the third list item makes this a constant.
    const bool third = Third() || memIndex == 2;
    const bool hex = third && chkBoxHex.Checked;

    if (third) {
        // Only a number is a constant; a device name there would be read as one.
        if (!(hex ? HexConst(text) : DecConst(text)))
            return Refuse(17);
        Station = quint8(station);
        HexFlag = hex ? 2 : 0;
        DevText = text.toUpper();
        ConstText = DevNum_Txt.Text.trimmed().toUpper();
        SetMemTypeOf(2);
        SetThird(true);
        DevRefConfirmed = true;
        return {};
    }
    Station = quint8(station);
    PortIndex = ComboBoxHMICom.Index < 0 ? 0 : ComboBoxHMICom.Index;
    HexFlag = 0;
    // All-digit text, such as the padded "0012" of a fixed-width driver, skips the device check
    // and needs only to fit the signed 32-bit range.
    if (IsDecTxt(text)) {
        if (!DecConst(text))
            return Refuse(17);
        DevText = text;
        ConstText = DevNum_Txt.Text.trimmed();
        SetMemTypeOf(memIndex < 0 ? 0 : memIndex);
        DevRefConfirmed = true;
        return {};
    }
    TDeviceInfo* dev = FEnv.Dev;
    bool good = false;
    // The text is good as soon as one kind and length pair is accepted. The inner break leaves
    // only the length loop, hence the second test. Without a driver nothing is accepted and the
    // text is refused.
    for (const int kind : {32, 0, 16}) {
        for (const int len : {0, 1})
            if (dev && DlgDev::DevAddrCheck(*dev, text, kind, len, DevChk.Checked, !PlcMem)) {
                good = true;
                break;
            }
        if (good)
            break;
    }
    // On this model the radio buttons decide the port, so PortIndex is taken from the list again
    // below.
    if (FEnv.PanelModel == 6 && PlcMem)
        ComboBoxHMICom.Index = RadioButton2.Checked ? 1 : 0;
    DevRefConfirmed = true;
    if (!good)
        return Refuse(17);
    PlcMem = memIndex == 0;
    DevText = text;
    SetMemTypeOf(memIndex < 0 ? 0 : memIndex);
    PortIndex = ComboBoxHMICom.Index < 0 ? 0 : ComboBoxHMICom.Index;
    return {};
}
