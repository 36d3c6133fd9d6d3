/*
 * Loads, edits and stores three project settings: the page-change register, the read block and the
 * write block. FormShow fills the control states and the working references, and the click
 * handlers switch the fields on and off. BtnOKClick checks both blocks and the register, asks
 * where needed, and only then writes to the project. The two blocks run through the same code by
 * way of a TBlockView, and panel model 6 differs from the others in that a block's end is
 * addressed with the block's own flags.
 */
#include "projsettings/TFrmParaSetLogic.h"

#include "devices/TDeviceInfo.h"
#include "pickers/DlgNames.h"
#include "pickers/TDevRefLogic.h"
#include "project/TPrjData.h"

#include <algorithm>

// One block's controls and working state, so the read and the write block share the code.
struct TFrmParaSetLogic::TBlockView {
    // References, not copies: writing through the view changes the dialog's state and the
    // project's record. Block fills them by position, so the order here and in its two lists must
    // match.
    TCtlState &Chk, &LabAddr, &Addr, &AddrBtn, &LabEnd, &End, &EndBtn, &LabLen, &Len;
    TAddrComp& Ref;
    QString &Text, &EndText;
    quint8 &EndPort, &EndStation;
    TBlkRWRec& Rec;
};

TFrmParaSetLogic::TFrmParaSetLogic(TParaSetEnv env) : FEnv(std::move(env))
{
    // The lists start at MinLen, so a length is its list index plus MinLen; loading, checking and
    // storing rely on that.
    for (TCtlState* box : {&cbLeng1, &cbLeng2})
        box->SetItems(TCtlState::Numbers(MinLen, MaxLen));
    // The captions that change with the panel model come from the message table.
    for (TCtlState* l : {&LabAddr, &LabEnd, &Label1, &Label3})
        l->OwnItems = true;
}

TCtlList TFrmParaSetLogic::Controls()
{
    return {{"gbRW", &gbRW},
            {"chkBoxPgChg", &chkBoxPgChg},
            {"DevRefTxt", &DevRefTxt},
            {"RefBtn", &RefBtn},
            {"chkBoxRead", &chkBoxRead},
            {"LabAddr", &LabAddr},
            {"edtRAddr", &edtRAddr},
            {"BtnRdAddr", &BtnRdAddr},
            {"LabEnd", &LabEnd},
            {"edtEndAddr", &edtEndAddr},
            {"BtnRdEndAddr", &BtnRdEndAddr},
            {"LabReadLen", &LabReadLen},
            {"cbLeng1", &cbLeng1},
            {"chkBoxWrite", &chkBoxWrite},
            {"Label1", &Label1},
            {"edtWAddr", &edtWAddr},
            {"BtnWStartAddr", &BtnWStartAddr},
            {"Label3", &Label3},
            {"edtWEndAddr", &edtWEndAddr},
            {"BtnWEndAddr", &BtnWEndAddr},
            {"LabWriteLen", &LabWriteLen},
            {"cbLeng2", &cbLeng2}};
}

// Without a message table the number itself is shown, for example "#17".
QString TFrmParaSetLogic::Msg(int n) const { return FEnv.Msg ? FEnv.Msg(n) : QStringLiteral("#%1").arg(n); }

// Needs a project, because the view binds to one of its records.
TFrmParaSetLogic::TBlockView TFrmParaSetLogic::Block(bool read)
{
    if (read)
        return {chkBoxRead, LabAddr, edtRAddr, BtnRdAddr, LabEnd, edtEndAddr, BtnRdEndAddr, LabReadLen, cbLeng1,
                RdRef, FRdText, FRdEndText, RdEndPort, RdEndStation, FEnv.Prj->BlkRead};
    return {chkBoxWrite, Label1, edtWAddr, BtnWStartAddr, Label3, edtWEndAddr, BtnWEndAddr, LabWriteLen, cbLeng2,
            WrRef, FWrText, FWrEndText, WrEndPort, WrEndStation, FEnv.Prj->BlkWrite};
}

QString TFrmParaSetLogic::Text(qint32 addr, int bit, const TAddrComp& c) const
{
    QString t;
    if (FEnv.Dev)
        t = DlgDev::StoredAddrTxt(*FEnv.Dev, addr, 1, 0, bit, c.DevChk, c.MemType);
    // An address that gives no text is shown as the device model's default word; without a device
    // model the text stays empty.
    if (t.isEmpty() && FEnv.Dev)
        t = FEnv.Dev->DefWordText;
    return t;
}

void TFrmParaSetLogic::FormShow()
{
    if (!FEnv.Prj)
        return;
    // The block settings are offered from model 2 up.
    const bool blocks = Model() >= 2;
    for (TCtlState* c : {&gbRW, &chkBoxRead, &chkBoxWrite})
        c->Enable(blocks);

    const TParaDataRec& p = FEnv.Prj->ParaData;
    // The flags go in before the text is made, because Text reads them from the reference; the
    // text is then kept in Shown.
    PgRef = {p.NameFlag, p.MemFlag, p.Port, p.Station, {}};
    FPgText = Text(p.Addr, p.Bit, PgRef);
    PgRef.Shown = FPgText;
    PgRef.Hold(p.Addr, p.Bit, p.NameFlag, p.MemFlag);
    // The handlers run whether or not the boxes change.
    chkBoxPgChg.Checked = p.Addr != -1;
    chkBoxPgChgClick();
    if (p.Addr != -1)
        DevRefTxt.Text = FPgText;

    ShowBlock(true);
    ShowBlock(false);

    // On model 6 the two captions of the write block are swapped against the read block: message
    // 496 names the read block's second field but the write block's first.
    const bool six = Model() == 6;
    chkBoxRead.Text = Msg(six ? 493 : 489);
    LabAddr.Text = Msg(six ? 495 : 491);
    LabEnd.Text = Msg(six ? 496 : 492);
    chkBoxWrite.Text = Msg(six ? 494 : 490);
    Label1.Text = Msg(six ? 496 : 491);
    Label3.Text = Msg(six ? 495 : 492);
}

void TFrmParaSetLogic::ShowBlock(bool read)
{
    TBlockView b = Block(read);
    const TBlkRWRec& r = b.Rec;
    b.Ref = {r.NameFlag, r.MemFlag, r.Port, r.Station, {}};
    b.Text = Text(r.Addr, r.Bit, b.Ref);
    b.Ref.Shown = b.Text;
    b.Ref.Hold(r.Addr, r.Bit, r.NameFlag, r.MemFlag);
    // On model 6 the second address is read with the block's own device flags. On other models it
    // is a panel word, so both flags are fixed to true, and a missing text becomes the name of the
    // second internal device followed by 0.
    if (Model() == 6) {
        b.EndText = Text(r.PanelAddr, r.Bit, b.Ref);
    } else {
        b.EndText = FEnv.Dev ? DlgDev::AddrToDevTxt(*FEnv.Dev, r.PanelAddr, 1, 0, r.Bit, true, true) : QString();
        if (b.EndText.isEmpty())
            b.EndText = TDeviceInfo::InternalDev()[1].Name + u'0';
    }
    b.Chk.Checked = r.Addr != -1;
    // Runs before the length is selected, because it resets the length to the first entry.
    BlockClick(read);
    // An unused block keeps the cleared, disabled fields that BlockClick left.
    if (r.Addr == -1)
        return;
    b.Addr.Text = b.Text;
    b.End.Text = b.EndText;
    // A stored length outside the list is shown, and stored again, as the nearest one.
    b.Len.Select(std::clamp(int(r.LenCode), MinLen, MaxLen) - MinLen);
}

void TFrmParaSetLogic::SetPgChg(bool on)
{
    // Setting the present state again does nothing, so an edited address is not replaced by the
    // loaded one.
    if (chkBoxPgChg.Checked == on)
        return;
    chkBoxPgChg.Checked = on;
    chkBoxPgChgClick();
}

void TFrmParaSetLogic::SetRead(bool on)
{
    if (chkBoxRead.Checked == on)
        return;
    chkBoxRead.Checked = on;
    chkBoxReadClick();
}

void TFrmParaSetLogic::SetWrite(bool on)
{
    if (chkBoxWrite.Checked == on)
        return;
    chkBoxWrite.Checked = on;
    chkBoxWriteClick();
}

void TFrmParaSetLogic::chkBoxPgChgClick()
{
    const bool on = chkBoxPgChg.Checked;
    DevRefTxt.Enable(on);
    RefBtn.Enable(on);
    // Ticking the box again brings back the text loaded by FormShow, not what was typed before it
    // was cleared.
    DevRefTxt.Text = on ? FPgText : QString();
}

void TFrmParaSetLogic::chkBoxReadClick() { BlockClick(true); }
void TFrmParaSetLogic::chkBoxWriteClick() { BlockClick(false); }

void TFrmParaSetLogic::BlockClick(bool read)
{
    TBlockView b = Block(read);
    const bool on = b.Chk.Checked;
    // The block's check box is not in this list, or a block switched off could not be switched on
    // again.
    for (TCtlState* c : {&b.Addr, &b.AddrBtn, &b.LabAddr, &b.LabLen, &b.Len, &b.End, &b.LabEnd, &b.EndBtn})
        c->Enable(on);
    b.Addr.Text = on ? b.Text : QString();
    b.End.Text = on ? b.EndText : QString();
    // Switching on selects the shortest length and switching off selects none. ShowBlock puts the
    // stored length in afterwards.
    b.Len.Select(on ? 0 : -1);
}

void TFrmParaSetLogic::RefPreset(int tag, TDevRefLogic& p) const
{
    const bool six = Model() == 6;
    const bool read = tag == 1 || tag == 2;
    const TAddrComp& ref = tag == 0 ? PgRef : read ? RdRef : WrRef;
    const TCtlState& edit = tag == 0 ? DevRefTxt
                            : tag == 1 ? edtRAddr
                            : tag == 2 ? edtEndAddr
                            : tag == 3 ? edtWAddr
                                       : edtWEndAddr;
    // Start and end of a block share one reference, so the end fields then correct the port and
    // station below.
    PresetPicker(p, edit.Text, ref, 2, 0);
    if (tag == 2 || tag == 4) {
        p.PortLock = true;
        if (six) {
            p.PortIndex = read ? RdEndPort : WrEndPort;
            p.Station = read ? RdEndStation : WrEndStation;
            p.PlcFixed1 = tag == 2;
            p.PlcFixed2 = tag == 4;
        } else {
            // The panel side of the block: a panel word, station and port as the picker has them.
            p.DevChk.Checked = true;
            p.PlcMem = false;
            p.Station = 1;
            p.PortIndex = 0;
        }
    }
    p.MemSwitch = Model() >= 7;
}

void TFrmParaSetLogic::RefTake(int tag, const TDevRefLogic& p)
{
    // Without a device model the digit setting passed on is 0.
    const quint8 fix = FEnv.Dev ? FEnv.Dev->FixDigits : 0;
    switch (tag) {
    case 0: TakePicker(p, DevRefTxt.Text, PgRef, fix); break;
    case 1: TakePicker(p, edtRAddr.Text, RdRef, fix); break;
    case 3: TakePicker(p, edtWAddr.Text, WrRef, fix); break;
    case 2:
    case 4: {
        // An end field takes over only the text. The block's reference belongs to its start
        // address and must not follow the picker used for the end.
        const bool read = tag == 2;
        (read ? edtEndAddr : edtWEndAddr).Text = LimitAddressText(p.DevText, fix);
        if (Model() == 6) {
            (read ? RdEndPort : WrEndPort) = 0;
            (read ? RdEndStation : WrEndStation) = 1;
        }
        break;
    }
    default: break;
    }
}

// Returns an empty message when the block passes, which an unticked block does at once. The start
// is checked before the end, and both as single addresses before the block's full length is tried.
TDlgMsg TFrmParaSetLogic::CheckBlock(bool read)
{
    TBlockView b = Block(read);
    if (!b.Chk.Checked)
        return {};
    TDeviceInfo* dev = FEnv.Dev;
    // The field's caption stands on a line of its own above the message.
    const auto refuse = [](const TCtlState& label, int n, const QString& text) {
        return TDlgMsg{n, label.Text + u'\n' + text};
    };
    // No selection gives index -1, which the clamp raises to 0 and so to MinLen words. StoreBlock
    // uses the same formula, so the length checked is the length stored.
    const int words = std::clamp(b.Len.Index, 0, MaxLen - MinLen) + MinLen;
    const QString addr = b.Addr.Text.trimmed(), end = b.End.Text.trimmed();
    if (!dev || !DlgDev::DevAddrCheck(*dev, addr, 16, 0, b.Ref.DevChk, b.Ref.MemType))
        return refuse(b.LabAddr, 17, Msg(17));
    const bool six = Model() == 6;
    // The same choice of flags as in loading and storing; a difference would check another device
    // than the one written.
    const bool endChk = six ? b.Ref.DevChk : true, endMem = six ? b.Ref.MemType : true;
    if (!DlgDev::DevAddrCheck(*dev, end, 16, 0, endChk, endMem))
        return refuse(b.LabEnd, 17, Msg(17));
    // The panel copies every word of the block: the last must lie where the first does.
    if (!BlockFits(*dev, addr, words, b.Ref.DevChk, b.Ref.MemType))
        return refuse(b.LabAddr, MsgPastEnd, Msg(MsgPastEnd).arg(words));
    if (!BlockFits(*dev, end, words, endChk, endMem))
        return refuse(b.LabEnd, MsgPastEnd, Msg(MsgPastEnd).arg(words));
    return {};
}

bool TFrmParaSetLogic::BlockFits(TDeviceInfo& dev, const QString& text, int words, bool devChk, bool memType)
{
    // A raw controller address is taken as it stands.
    if (DlgDev::RawText(dev, text) && !memType)
        return true;
    // Walks from the first word to the last, words - 1 steps, and demands equal positive steps.
    // With three words, 100, 102, 104 gives steps 2 and 2 and passes; 100, 102, 110 gives 2 and 8
    // and is refused, as is a step back to 0.
    qint32 addr = DlgDev::DevTxtToAddr(dev, text, 16, 0, devChk, memType);
    qint32 stride = 0;
    int bit = 0;
    for (int i = 1; i < words; ++i) {
        // The step wraps or jumps to another range at a range's end: the stride changes.
        const qint32 next = dev.NextDevAddr(addr, 1, memType, devChk, bit, 0);
        // Taken in 64 bits, since the difference of two 32-bit addresses may not fit in 32.
        const qint64 step = qint64(next) - addr;
        if (step <= 0 || (stride != 0 && step != stride))
            return false;
        stride = qint32(step);
        addr = next;
        // Even steps alone do not prove a valid word, so each address reached must also turn into
        // a text that passes the device check.
        const QString t = DlgDev::AddrToDevTxt(dev, addr, 1, 0, 0, devChk, memType);
        if (t.isEmpty() || !DlgDev::DevAddrCheck(dev, t, 16, 0, devChk, memType))
            return false;
    }
    return true;
}

// Call it only after CheckBlock has passed: it uses the device model without testing it and
// converts the texts without checking them.
void TFrmParaSetLogic::StoreBlock(bool read, TBlkRWRec& rec)
{
    TBlockView b = Block(read);
    if (!b.Chk.Checked) {
        // An unticked block clears its record instead of leaving the old settings in the project.
        FEnv.Prj->BlkRWReset(rec);
        return;
    }
    const TDeviceInfo& dev = *FEnv.Dev;
    const QString text = b.Addr.Text.trimmed();
    const QString end = b.End.Text.trimmed();
    rec.Station = b.Ref.Station;
    rec.NameFlag = b.Ref.DevChk;
    rec.Port = b.Ref.Port;
    StoreAddrBit(dev, text, 16, b.Ref, rec.Addr, rec.Bit);
    rec.MemFlag = b.Ref.MemType;
    // Must follow StoreAddrBit, because model 6 converts the end address with the bit just stored
    // in the record.
    if (Model() == 6)
        rec.PanelAddr = DlgDev::DevTxtToAddr(dev, end, 16, rec.Bit, b.Ref.DevChk, b.Ref.MemType);
    else
        rec.PanelAddr = DlgDev::DevTxtToAddr(dev, end, 16, 0, true, true);
    rec.LenCode = quint8(std::clamp(b.Len.Index, 0, MaxLen - MinLen) + MinLen);
}

TDlgMsg TFrmParaSetLogic::BtnOKClick()
{
    // Cleared first, so an earlier success cannot make a refused attempt look stored.
    Stored = false;
    if (!FEnv.Prj)
        return {};
    // Both blocks are checked before anything is written, so an error in the write block cannot
    // leave a changed read block behind.
    for (bool read : {true, false})
        if (TDlgMsg m = CheckBlock(read); m.Failed())
            return m;

    TDeviceInfo* dev = FEnv.Dev;
    // The register is built in a copy and compared with the project's before it replaces it.
    TParaDataRec reg = FEnv.Prj->ParaData;
    bool newRegister = false;
    if (chkBoxPgChg.Checked) {
        const QString text = DevRefTxt.Text.trimmed();
        // Also a copy: a refused address or a No leaves PgRef as it was for the next attempt.
        TAddrComp ref = PgRef;
        ref.MemType = MemFlagOf(text, ref.MemType, ref.Shown);
        if (!dev || !DlgDev::DevAddrCheck(*dev, text, 16, 0, ref.DevChk, ref.MemType))
            return {17, Msg(17)};
        reg.Station = ref.Station;
        reg.NameFlag = ref.DevChk;
        reg.Port = ref.Port;
        StoreAddrBit(*dev, text, 16, ref, reg.Addr, reg.Bit);
        reg.MemFlag = ref.MemType;
        // Only a new or changed register takes the page-change conditions away.
        const TParaDataRec& old = FEnv.Prj->ParaData;
        newRegister = old.Addr == -1 || !(reg == old);
        // Without an Ask callback the answer counts as No. The empty message with Stored still
        // false means that nothing was written.
        if (newRegister && !(FEnv.Ask && FEnv.Ask(303)))
            return {};
        PgRef = ref;
    }

    if (chkBoxPgChg.Checked) {
        // From here on nothing can be refused. The page-change conditions are removed only after
        // the new register is in the project.
        FEnv.Prj->ParaData = reg;
        if (newRegister && FEnv.RemovePageJmpSetting)
            FEnv.RemovePageJmpSetting();
    } else {
        FEnv.Prj->ParaDataReset();
    }
    StoreBlock(true, FEnv.Prj->BlkRead);
    StoreBlock(false, FEnv.Prj->BlkWrite);
    Stored = true;
    // The change is reported first and the object numbers are checked after it, with the project
    // already complete.
    if (FEnv.MarkModified)
        FEnv.MarkModified();
    if (FEnv.ObjNumberCheck)
        FEnv.ObjNumberCheck();
    return {};
}
