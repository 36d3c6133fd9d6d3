/*
 * Moves values between an inspected object and its property grid, whatever the object's type.
 * Fill, Refusal and Apply share one gate, HasRows, and then offer the object to the handlers for
 * groups of types; in Fill and Apply the first handler to return true has dealt with it. Static
 * text and units of measure have no handler elsewhere, so they are served here as the last two
 * cases. MakeEnv gathers the project, page and device facts that the handlers read, and it has to
 * run before the other calls because they take its result.
 */
#include "inspector/TPropTypeRows.h"

#include "KivObj/KivObj.h"
#include "KivObj/TPropComboBmp.h"
#include "KivObj/TPropComboTxt.h"
#include "KivObj/TPropFontDlg.h"
#include "KivObj/TPropGrid.h"
#include "KivObj/TPropTxtMultiLine.h"
#include "inspector/TPropDevRows.h"
#include "inspector/TPropRows.h"
#include "inspector/TPropRowsBtn.h"
#include "inspector/TPropRowsCurve.h"
#include "inspector/TPropRowsGauge.h"
#include "inspector/TPropRowsLamp.h"
#include "inspector/TPropRowsNum.h"
#include "inspector/TPropRowsState.h"
#include "devices/TDeviceInfo.h"
#include "pages/THmPage.h"
#include "pages/TPageHost.h"
#include "project/TPrjData.h"

namespace TPropTypeRows {

namespace {

using namespace PropFill;
using PropDevRows::RowAt;
using PropDevRows::RowIndex;

// Static text: frame, text direction, alignments, font and the text lines.
void StTxtToGrid(TPropGrid& g, TStTxt& t, const TEnv& env)
{
    SetComboTxtRow(RowAt<TPropComboTxt>(g, 5), t.ObjFrame, 153, 6, env.Msg);
    SetComboTxtRow(RowAt<TPropComboTxt>(g, 6), t.TxtDir, 159, 4, env.Msg);
    SetComboTxtRow(RowAt<TPropComboTxt>(g, 7), t.TxtHPos, 163, 3, env.Msg);
    SetComboTxtRow(RowAt<TPropComboTxt>(g, 8), t.TxtVPos, 166, 3, env.Msg);
    SetFontRow(RowAt<TPropFontDlg>(g, 9), t.ObjFont);
    auto& lines = RowAt<TPropTxtMultiLine>(g, 10);
    // The lines are handed over by address, and GridToStTxt later passes StoreTxtLine the row
    // alone. Both sides therefore test the same visibility: a hidden row is neither linked nor
    // stored.
    if (lines.GetVisible())
        SetMultiLineRow(lines, &t.Lines);
}

void GridToStTxt(TPropGrid& g, TStTxt& t)
{
    t.SetObjFrame(quint8(RowIndex(g, 5)));
    t.SetDirect(quint8(RowIndex(g, 6)));
    t.SetHPos(quint8(RowIndex(g, 7)));
    t.SetVPos(quint8(RowIndex(g, 8)));
    t.ObjFont = RowAt<TPropFontDlg>(g, 9).Font;
    auto& lines = RowAt<TPropTxtMultiLine>(g, 10);
    if (lines.GetVisible())
        StoreTxtLine(lines);
}

// Units of measure: the symbol family, then the symbol among the family's pictures.
struct TUnitFamily {
    const char* Prefix;
    int Count;
};
constexpr TUnitFamily UnitFamilies[] = {{"SLENGTH_", 7}, {"SSQUARE_", 6}, {"SCUBIC_", 4}, {"SWEIGHT_", 4},
                                        {"SSPD_", 4},    {"STIME_", 4},   {"STEMP_", 2}};

void MetrolToGrid(TPropGrid& g, TMetrol& m, const TEnv& env)
{
    SetComboTxtRow(RowAt<TPropComboTxt>(g, 5), m.MetrolType, 215, 7, env.Msg);
    // A type outside 0 to 6 falls back to the first family, so the table is never read past its
    // end: type 6 gives STEMP_ with 2 pictures, type 9 gives SLENGTH_ with 7. The bound has to
    // follow the table's length.
    const TUnitFamily& f = UnitFamilies[m.MetrolType >= 0 && m.MetrolType <= 6 ? m.MetrolType : 0];
    auto& sym = RowAt<TPropComboBmp>(g, 6);
    sym.ResStem = QLatin1String(f.Prefix);
    sym.BmpCount = f.Count;
    sym.Images = nullptr;
    SetComboBmpIndex(sym, m.MetrolIndex);
}

void GridToMetrol(TPropGrid& g, TMetrol& m)
{
    const int family = RowIndex(g, 5);
    // The symbol row was filled for the family the object still has, so its index counts only
    // while the family is unchanged. Index 5 of SLENGTH_ would have no picture in STEMP_, which
    // has two.
    if (family == m.MetrolType) {
        m.MetrolIndexSet(RowAt<TPropComboBmp>(g, 6).BmpIndex);
    } else {
        // Another family starts at its first symbol.
        m.MetrolTypeSet(family);
        m.MetrolIndexSet(0);
    }
}

bool HasRows(const TPropGrid& grid, const TKivObj& obj)
{
    // Rows are taken by position, so a grid whose row count differs from the type's, or a type
    // without rows, is left alone by every caller.
    const size_t rows = PropRows::Kinds(obj.ObjType).size();
    return rows > 0 && grid.Items.size() == rows;
}

}

TEnv MakeEnv(TPageHost* host, THmPage* page, TMsgFn msg)
{
    if (!host)
        host = TPageHost::Current();
    TEnv env;
    env.Host = host;
    env.Page = page;
    env.Msg = std::move(msg);
    env.Dev = DevInfo.get();
    // Without a page there are no key tables either.
    env.Keys = page;
    const TPageEnv p = host ? host->Env() : TPageEnv::FromProject();
    env.PanelModel = p.PanelModel;
    env.PlcType = p.PlcType;
    env.DefPlcPort = p.DefPlcPort;
    env.DefPlcStation = p.DefPlcStation;
    if (host) {
        env.EnableUD = host->EnableUD();
        env.PageCount = host->PageCount();
        // The lambda keeps the host's pointer, so the environment must not be used after the host
        // is gone. With no host at all the function stays empty and has to be tested before it is
        // called.
        env.UserLevelHeld = [host](int level) {
            for (const TUserPwdRec& u : host->Prj().UserPwd)
                if (u.Level == level)
                    return true;
            return false;
        };
    }
    return env;
}

void Fill(TPropGrid& grid, TKivObj& obj, TPageSize page, const TEnv& env, bool formatChanged)
{
    // An older numeric form stays one: its rows are the current form's, and only a row the
    // user edits is written.
    if (!HasRows(grid, obj))
        return;
    PosToGrid(grid, obj, page);
    if (PropRowsNum::Fill(grid, obj, env, formatChanged) || PropRowsBtn::Fill(grid, obj, env)
        || LampRows::Fill(grid, obj, env) || StateRows::Fill(grid, obj, env)
        || GaugeRows::Fill(grid, obj, env, formatChanged) || CurveRows::Fill(grid, obj, env))
        return;
    // Both the class and the type number must match; an object that fits neither case keeps only
    // its position rows filled.
    if (auto* t = dynamic_cast<TStTxt*>(&obj); t && obj.ObjType == 1)
        StTxtToGrid(grid, *t, env);
    else if (auto* m = dynamic_cast<TMetrol*>(&obj); m && obj.ObjType == 19)
        MetrolToGrid(grid, *m, env);
}

QString Refusal(const TPropGrid& grid, const TPropBase& row, const TKivObj& obj, const QString& typed,
                const TEnv& env)
{
    if (!HasRows(grid, obj))
        return {};
    // The rules are asked in this order and the first one with a reason wins, so they must share
    // one signature.
    for (auto* rule : {&PropRowsBtn::Refusal, &PropRowsNum::Refusal, &GaugeRows::Refusal, &CurveRows::Refusal})
        if (QString why = rule(grid, row, obj, typed, env); !why.isEmpty())
            return why;
    return {};
}

void Apply(TPropGrid& grid, TKivObj& obj, const TEnv& env)
{
    if (!HasRows(grid, obj))
        return;
    // Every type's position rows apply, the units of measure's and the parameter
    // write's too.
    GridToPos(grid, obj);
    if (PropRowsNum::Apply(grid, obj, env) || PropRowsBtn::Apply(grid, obj, env) || LampRows::Apply(grid, obj, env)
        || StateRows::Apply(grid, obj, env) || GaugeRows::Apply(grid, obj, env) || CurveRows::Apply(grid, obj, env))
        return;
    if (auto* t = dynamic_cast<TStTxt*>(&obj); t && obj.ObjType == 1)
        GridToStTxt(grid, *t);
    else if (auto* m = dynamic_cast<TMetrol*>(&obj); m && obj.ObjType == 19)
        GridToMetrol(grid, *m);
}

}
