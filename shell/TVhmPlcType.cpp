// The PLC type change command: the device map dialog over the open project.
#include "shell/TVhm.h"

#include "appui/TLangHost.h"
#include "devices/TByteReader.h"
#include "devices/TDeviceInfo.h"
#include "macros/TMacroDevModel.h"
#include "macros/TMacroTextRefresh.h"
#include "macros/TMacroTextStore.h"
#include "pages/THmPage.h"
#include "pages/TInspectorSeam.h"
#include "project/TMacLineCodec.h"
#include "projsettings/PlcBlockRecs.h"
#include "projsettings/TFrmPLCAddrMap.h"
#include "platform/ui/UiSeams.h"

namespace {
// The page macro's line records of a block, in block order.
int BlockMacroLines(const QByteArray& block, std::array<TMarcoData, TPrjData::MacroLines>& lines)
{
    int n = 0;
    PlcBlockRecs::WalkBlock(block, [&](int at, int code, int len) {
        if (code != TMacLineCodec::Tag || n >= TPrjData::MacroLines)
            return;
        TByteReader r(block.constData() + at, len);
        TMarcoData line;
        if (TMacLineCodec::ReadRecord(r, line) == len)
            lines[size_t(n++)] = line;
    });
    return n;
}
}

void TVhm::MmPLCSetClick(QObject*)
{
    if (!DevInfo || DevInfo->AddrMode != 0)
        return;
    // The page being edited goes into its block first: the change converts the blocks.
    THmPage* page = EditedPage();
    if (page) {
        if (page->CurObj || !page->SelList.empty())
            page->LetGoSelection();
        if (page->ObjList && Modified && page->CompilePage() < 0)
            return;
    }

    TPlcMapEnv env;
    env.PanelModel = PanelModel;
    env.PlcType = PlcType;
    env.Dev = DevInfo.get();
    env.LoadTable = [this](int code) { return MakeDevInfo(code, PanelModel, MemOption); };
    env.Prj = &Prj;
    env.Pages = &PgDataList;
    env.Msg = [](int n) { return TLangHost::Msg(n); };
    env.Ask = [](const QString& text, bool yesNo) {
        return UiSeams::MessageBox(text, yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok)
               != QMessageBox::No;
    };
    env.MarkModified = [this] { MarkModified(); };
    env.Commit = [this](int code, int machine) {
        PlcType = code;
        DevInfo->MachineIndex = machine;
        DevInfo->LoadDevTable(code);
    };
    TFrmPLCAddrMap dlg(this, std::move(env));
    const bool changed = UiSeams::ExecDialog(dlg) == QDialog::Accepted;
    if (changed) {
        // The macro texts follow their converted records; the page shows its converted block.
        TMacroDevModel::Forget();
        const TMacroCtx ctx = MacroCtx();
        if (MacroText) {
            SysMacToText();
            std::array<TMarcoData, TPrjData::MacroLines> lines{};
            for (size_t p = 0; p < PgDataList.size(); ++p)
                if (PgDataList[p]) {
                    const int n = BlockMacroLines(PgDataList[p]->PgData, lines);
                    MacroText->SetPageText(int(p), TMacroTextRefresh::Lines(MacroText->PageText(int(p)), lines.data(), n, ctx));
                }
        }
        if (page && page->ObjList) {
            page->FreePageObjs();
            page->FormActivate(page);
        }
        // Tools that depend on the controller (drive parameters, bit devices) follow it now.
        ShowModelTools();
    }
    ShowPrjStatus();
}
