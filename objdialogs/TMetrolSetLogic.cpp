/*
 * Turns a kind and a unit number into list contents and picture names, and stores the choice in
 * the object. The Kinds table drives it all: its length gives the kinds, its counts the units, its
 * prefixes the picture names. Choosing a kind refills the unit list.
 */
#include "objdialogs/TMetrolSetLogic.h"

#include "KivObj/TMetrol.h"
#include "objdialogs/TDlgContext.h"

#include <array>

namespace {
struct TKind {
    const char* Prefix;
    int Count;
};
// The position in this table is the MetrolType number kept in the object, so reordering the rows
// would change what stored objects mean.
constexpr std::array<TKind, 7> Kinds = {{
    {"SLENGTH", 7}, {"SSQUARE", 6}, {"SCUBIC", 4}, {"SWEIGHT", 4}, {"SSPD", 4}, {"STIME", 4}, {"STEMP", 2},
}};
}

TMetrolSetLogic::TMetrolSetLogic(TDlgContext& ctx, TMetrol& obj) : FCtx(ctx), FObj(obj)
{
    MetrolType_Box.Count = KindCount();
}

TCtlList TMetrolSetLogic::Controls() { return {{"MetrolType_Box", &MetrolType_Box}, {"MetrolName_Box", &MetrolName_Box}}; }

int TMetrolSetLogic::KindCount() { return int(Kinds.size()); }

// An index of -1, no selection, gives 0 units and so an empty list.
int TMetrolSetLogic::UnitCount(int kind) { return kind >= 0 && kind < KindCount() ? Kinds[size_t(kind)].Count : 0; }

QString TMetrolSetLogic::ItemResName(int i) const
{
    const int kind = MetrolType_Box.Index;
    if (i < 0 || i >= UnitCount(kind))
        return {};
    // Pictures are numbered from 1: kind 0 with i = 2 gives "SLENGTH_3".
    return QStringLiteral("%1_%2").arg(QLatin1String(Kinds[size_t(kind)].Prefix)).arg(i + 1);
}

void TMetrolSetLogic::FillNames()
{
    // Empty items: the list shows the pictures only.
    MetrolName_Box.SetItems(QStringList(UnitCount(MetrolType_Box.Index), QString()));
    MetrolName_Box.Select(0);
}

void TMetrolSetLogic::FormShow()
{
    MetrolType_Box.Select(FObj.MetrolType);
    // The fill selects unit 0, so the stored unit must be selected after it.
    FillNames();
    MetrolName_Box.Select(FObj.MetrolIndex);
}

void TMetrolSetLogic::MetrolType_BoxChange() { FillNames(); }

void TMetrolSetLogic::OkBtnClick()
{
    // A kind or unit outside the lists stays as stored.
    if (MetrolType_Box.Index >= 0 && MetrolName_Box.Index >= 0) {
        FObj.MetrolTypeSet(MetrolType_Box.Index);
        FObj.MetrolIndexSet(MetrolName_Box.Index);
    }
    FObj.BmpRePaint();
    FObj.RecordSelRgn();
    FObj.Invalidate();
    FCtx.MarkModified();
}
