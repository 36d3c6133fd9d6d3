/*
 * Connects the object dialogs to the parameter picker and the drive files through the function
 * table that QKLink::Routines() returns. InstallQuickKeyRoutines fills the table and has to run
 * before a dialog calls these entries. Most entries are plain lookups; those that read drive files
 * build a fresh TDriveFiles per call and so follow a language change. EditLink is the one that
 * opens a window: it loads a stored link into the picker's logic, runs the dialog and copies the
 * choice back only on acceptance.
 */
#include "quickkey/TQuickKeyRoutines.h"

#include "appui/TLangHost.h"
#include "objdialogs/TQKLink.h"
#include "platform/AppFolders.h"
#include "platform/ui/UiSeams.h"
#include "quickkey/QKFlags.h"
#include "quickkey/TDriveFiles.h"
#include "quickkey/TQuickKeyConv.h"
#include "quickkey/TQuickKeySet.h"

#include <QApplication>

namespace {
// The picker opened for a linked object: its stored link in, the new choice out.
bool EditLink(TQKPick& pick)
{
    TQuickKeySet picker(QApplication::activeModalWidget());
    // These flags are shared globals, while NewLink belongs to this picker; all three must name
    // the edit mode before the dialog runs.
    QKFromToolBtn = 0;
    QKFromObjDlg = 1;
    TQuickKeyLogic& q = picker.Logic();
    q.NewLink = false;
    q.HmiPort = pick.HmiPort;
    q.Station = pick.Station;
    q.ReadMode = pick.ReadMode;
    q.ProdIndex = pick.ProdIndex;
    q.GroupIndex = pick.GroupIndex;
    q.ParamText = pick.ParamText;
    q.ObjAddrText = pick.ObjAddrText;
    q.Choice1 = pick.Choice[0];
    q.Choice2 = pick.Choice[1];
    q.Choice3 = pick.Choice[2];
    q.Choice4 = pick.Choice[3];
    q.BtnKindIndex = pick.BtnKindIndex;
    q.WriteBitIndex = pick.WriteBitIndex;
    q.ReadBitIndex = pick.ReadBitIndex;
    q.OptionIndex = pick.OptionIndex;
    q.HexValueText = pick.HexValueText;
    // Leaving without OK returns before the first write to pick, so the caller's link stays as it
    // was.
    if (UiSeams::ExecDialog(picker) != QDialog::Accepted)
        return false;
    // ReadMode, ParamText and ObjAddrText are not copied back, since editing keeps the link's
    // direction and parameter.
    pick.HmiPort = q.HmiPort;
    pick.Station = q.Station;
    pick.ProdIndex = q.ProdIndex;
    pick.GroupIndex = q.GroupIndex;
    pick.Choice = {q.Choice1, q.Choice2, q.Choice3, q.Choice4};
    pick.BtnKindIndex = q.BtnKindIndex;
    pick.WriteBitIndex = q.WriteBitIndex;
    pick.ReadBitIndex = q.ReadBitIndex;
    pick.OptionIndex = int(q.OptionIndex);
    pick.HexValueText = q.HexValueText;
    pick.AddrTxt = q.Addr_Txt.Text;
    pick.ProdName = q.Conn_Prod.Index >= 0 ? q.Conn_Prod.Items.value(q.Conn_Prod.Index) : QString();
    // Keeps the low 32 bits as a signed number: 65535 stays 65535, 4294967295 becomes -1.
    pick.ConstValue = qint32(q.GetConstValue());
    return true;
}
}

void InstallQuickKeyRoutines()
{
    TQKRoutines& r = QKLink::Routines();
    r.AddrToParamNo = [](const QString& addr, int prodIndex) {
        // An address that matches no parameter gives an empty string.
        return TQuickKeyConv::AddrToParamNo(addr, prodIndex).value_or(QString());
    };
    r.GetProdName = [](int prodIndex) {
        const TDriveFiles files(AppFolders::AppDir(), TLangHost::LangIndex());
        return TDriveFiles::ProdName(files.Lines(TDriveFiles::TFile::ProdList), prodIndex);
    };
    r.ParamToReg = [](const QString& text, const QString& prodName, int prodIndex) -> std::optional<quint32> {
        if (const auto a = TQuickKeyConv::QKParamToAddr(text, prodName, prodIndex))
            return a->Addr;
        return std::nullopt;
    };
    // The hint reads the parameter file of the language the language menu names.
    r.ParamHint = [](const QString& paramNo, const QString& prodName) {
        const QString code = TDriveFiles::MenuLangCode(TLangHost::LangIndex());
        // Any code other than the two Chinese ones reads the files of language 2.
        const int lang = code == QLatin1String("CHT") ? 0 : code == QLatin1String("CHS") ? 1 : 2;
        const TDriveFiles files(AppFolders::AppDir(), lang);
        return TDriveFiles::ParamDescription(files.Lines(TDriveFiles::TFile::Params), prodName, paramNo);
    };
    r.EditLink = EditLink;
}
