/*
 * Carries a project's function keys over from one panel model to another. The key tables, the
 * marks of keys bound to objects and the records inside screen blocks are each converted by their
 * own function, and all of them ask TPlan::Map for a key's new position, so they agree on what
 * moves and what is dropped. Converting a block also rescales object frames when the plan asks for
 * it and moves them onto the target screen. BoundObjs and NoKindBecomingKind only read a block and
 * list objects from it.
 */
#include "projsettings/TKivMapConvert.h"

#include "KivObj/TKivBtnBase.h"
#include "projsettings/PlcBlockRecs.h"
#include "projsettings/TFunKeySetLogic.h"
#include "project/TPrjData.h"

#include <algorithm>
#include <map>

namespace KivMapConvert {
namespace {
struct TModel {
    int Index;
    const char* Name;
    const char* Suffix;
};
constexpr TModel Models[] = {
    {0, "Kiv31S", ""},          {1, "Kiv17S", ""},       {2, "Kiv31S-NX", "_31S-NX"},
    {3, "Kiv31S-NX3", "_31S-NX3"}, {4, "Kiv31S-RM", "_31S-RM"}, {5, "Kiv31S-RM-HV", "_31S-RM-HV"},
    {6, "Kiv31Q", "_31Q"},      {7, "Kiv39S", "_39S"},   {8, "Kiv76S", "_76S"},
};

// High byte first: 0x01 0x40 gives 320. The quint8 casts keep bytes from 0x80 up from turning
// negative.
int Be16(const QByteArray& b, int at) { return quint8(b[at]) << 8 | quint8(b[at + 1]); }

// Only the low 16 bits are kept, so callers limit larger values first.
void PutBe16(QByteArray& b, int at, int v)
{
    b[at] = char(v >> 8);
    b[at + 1] = char(v);
}

bool IsObjRec(int code) { return code >= 1 && code <= 25; }

// One axis of an object's frame (inclusive panel pixels) brought within 0 .. size - 1 by
// moving it; false when it needed no move or cannot fit.
bool MoveOnto(int& lo, int& hi, int size)
{
    // A frame 300 to 339 on a size of 320 has length 40 and becomes 280 to 319. Only the far edge
    // is tested, since the coordinates are read as unsigned and cannot lie below 0.
    const int len = hi - lo + 1;
    if (size <= 0 || len <= 0 || len > size || hi < size)
        return false;
    lo = size - len;
    hi = size - 1;
    return true;
}
}

// Counts the keys the dialog copies, not those it shows: model 9 gives 23 although its grid has 8
// rows.
int SourceKeyCount(int panelModel)
{
    return TFunKeyModel::Of(panelModel).Copied;
}

int StoredKeyCount(int panelModel)
{
    return TPrjData::FunKeyCount(panelModel);
}

// The name must match exactly, including case; -1 means no such model.
int ModelIndex(const QString& name)
{
    for (const TModel& m : Models)
        if (name == QLatin1String(m.Name))
            return m.Index;
    return -1;
}

// Looks at the low four bits only, so model 23 is named like 7. Values above 8 give an empty name.
QString ModelName(int panelModel)
{
    for (const TModel& m : Models)
        if (m.Index == (panelModel & 0x0F))
            return QLatin1String(m.Name);
    return {};
}

// Models 0 and 1 have an empty suffix and end at the same fallback as an unknown number.
QString ModelSuffix(int panelModel)
{
    for (const TModel& m : Models)
        if (m.Index == (panelModel & 0x0F) && *m.Suffix)
            return QLatin1String(m.Suffix);
    return QStringLiteral("_76S");
}

// Cuts the name at the first "_39S", together with all that follows, before adding the new suffix:
// "Line_39S_b" for model 8 becomes "Line_76S". Other suffixes stay, so "Line_31Q" becomes
// "Line_31Q_76S".
QString NewPrjName(const QString& prjName, int targetModel)
{
    const qsizetype cut = prjName.indexOf(QLatin1String("_39S"));
    return (cut >= 0 ? prjName.left(cut) : prjName) + ModelSuffix(targetModel);
}

// Gives -1 both for a key outside the plan and for a choice the target model cannot store, so
// callers have one test for a dropped key.
int TPlan::Map(int key) const
{
    if (key < 0 || key >= int(Choice.size()))
        return -1;
    const int t = Choice[size_t(key)];
    return t >= 0 && t < StoredKeyCount(DstModel) ? t : -1;
}

// Builds the new table in scratch, so keys may swap places: with 3 going to 5 and 5 to 3, neither
// overwrites the other before it is read. If two keys share a target, the higher source key wins.
void RemapKeyTable(std::span<TFunKeyRec> keys, std::span<quint8> used, const TPlan& plan,
                   const std::function<void(TFunKeyRec&)>& reset)
{
    TKeyTable scratch;
    TKeyUsed scratchUsed{};
    // Positions that receive no key must come out blank, so each scratch record starts reset.
    for (TFunKeyRec& k : scratch)
        reset(k);
    const bool nine = StoredKeyCount(plan.DstModel) == 9;
    const int src = std::min({SourceKeyCount(plan.SrcModel), int(keys.size()), int(used.size())});
    for (int j = 0; j < src; ++j) {
        const size_t sj = size_t(j);
        // A key counts as empty only with no write address and no mark; one with a mark but no
        // address still moves.
        if (keys[sj].WrAddr == -1 && !used[sj])
            continue;
        const int t = plan.Map(j);
        if (t >= 0) {
            scratch[size_t(t)] = keys[sj];
            scratch[size_t(t)].KeyIndex = quint8(t);
            // A moved key is in use where it lands, as is every key a 9-key panel
            // receives; elsewhere a key that stays keeps its mark.
            scratchUsed[size_t(t)] = t != j || nine ? 1 : used[sj];
            if (t == j)
                continue;
        }
        // A key that moved or was dropped is cleared at its old place. This matters for places
        // past the target's key count, which the final copy does not reach.
        reset(keys[sj]);
        used[sj] = 0;
    }
    const int stored = std::min({StoredKeyCount(plan.DstModel), int(keys.size()), int(used.size())});
    for (int i = 0; i < stored; ++i) {
        keys[size_t(i)] = scratch[size_t(i)];
        keys[size_t(i)].KeyIndex = quint8(i);
        used[size_t(i)] = scratchUsed[size_t(i)];
    }
}

// Changes the objects' key bytes in place through the pointers, which are used without a null
// test. With one object going from 1 to 2 and another from 2 to 3, a single loop would set mark 2
// and then clear it.
void RemapObjKeys(const std::vector<quint8*>& objKeys, std::array<quint8, 256>& keyObjUsed, const TPlan& plan)
{
    using namespace PlcBlockRecs;
    // Every old mark goes before any new one is set: an object moving onto a key another
    // object leaves must keep its mark.
    for (quint8* k : objKeys)
        if (*k != NoKey)
            keyObjUsed[*k] = 0;
    for (quint8* k : objKeys) {
        if (*k == NoKey)
            continue;
        const int t = plan.Map(*k);
        *k = t < 0 ? NoKey : quint8(t);
        if (t >= 0)
            keyObjUsed[size_t(t)] = 1;
    }
}

// Returns a converted copy, or nothing when the walk finds the block damaged; the input is not
// changed. The counter behind movedIn is added to, not reset, so one counter can sum several
// blocks.
std::optional<QByteArray> RemapBlock(const QByteArray& block, const TPlan& plan, TScreen screen, int* movedIn)
{
    using namespace PlcBlockRecs;
    // Key records are read in key order: the converted ones are stored sorted by their
    // new position where the first key record stood.
    std::map<int, QByteArray> keyRecs;
    int keyRunAt = -1;
    QByteArray out;
    out.reserve(block.size());
    const TBlockWalk walk = WalkBlock(block, [&](int at, int code, int len) {
        QByteArray rec = block.mid(at, len);
        if (code == KeyRecCode) {
            // The position is taken in out, not in block, because key records are held back and
            // dropped ones leave no space.
            if (keyRunAt < 0)
                keyRunAt = int(out.size());
            if (len <= KeyPosByte)
                return;
            const int t = plan.Map(quint8(rec[KeyPosByte]));
            if (t < 0)
                return;  // the key is dropped, or the record names no key of the source
            rec[KeyPosByte] = char(t);
            keyRecs[t] = rec;  // a later (higher) source key wins the position
            return;
        }
        // The words at 4, 6, 8 and 10 are left, top, right and bottom. Horizontal values grow by
        // 3/2 and vertical ones by 8/5, rounded down: 319 becomes 478 and 100 becomes 160. This
        // comes before MoveOnto, which works in target pixels.
        if (IsObjRec(code) && plan.Rescale() && len >= 12) {
            for (int i = 0; i < 4; ++i) {
                const int at2 = 4 + 2 * i;
                const int v = Be16(rec, at2);
                PutBe16(rec, at2, std::min(i % 2 == 0 ? v * 3 / 2 : v * 8 / 5, 0xFFFF));
            }
        }
        if (IsObjRec(code) && len >= 12) {
            int l = Be16(rec, 4), t = Be16(rec, 6), r = Be16(rec, 8), b = Be16(rec, 10);
            const bool x = MoveOnto(l, r, screen.Width);
            const bool y = MoveOnto(t, b, screen.Height);
            if (x || y) {
                PutBe16(rec, 4, l);
                PutBe16(rec, 6, t);
                PutBe16(rec, 8, r);
                PutBe16(rec, 10, b);
                if (movedIn)
                    ++*movedIn;
            }
        }
        if (HasKeyBinding(code) && len > BoundKeyByte && quint8(rec[BoundKeyByte]) != NoKey) {
            // An object whose key is dropped stays in the block and only loses its binding, unlike
            // a key record, which is left out.
            const int t = plan.Map(quint8(rec[BoundKeyByte]));
            rec[BoundKeyByte] = char(t < 0 ? NoKey : quint8(t));
        }
        out += rec;
    });
    if (walk.Damaged)
        return std::nullopt;
    QByteArray keys;
    // The map runs in rising key position, which gives the order that readers of the block expect.
    for (const auto& [pos, rec] : keyRecs)
        keys += rec;
    if (keyRunAt >= 0)
        out.insert(keyRunAt, keys);
    return out;
}

std::vector<TBoundObj> BoundObjs(const QByteArray& block)
{
    using namespace PlcBlockRecs;
    std::vector<TBoundObj> objs;
    WalkBlock(block, [&](int at, int code, int len) {
        // The length is tested first, because a short record has no binding byte to read.
        if (HasKeyBinding(code) && len > BoundKeyByte && quint8(block[at + BoundKeyByte]) != NoKey)
            objs.push_back({code, Be16(block, at + 4), Be16(block, at + 6), quint8(block[at + BoundKeyByte])});
    });
    return objs;
}

// Lists buttons whose stored kind byte means no kind on the source model but a kind on the target.
// The last field of each entry is a plain 0, not a key number.
std::vector<TBoundObj> NoKindBecomingKind(const QByteArray& block, int srcModel, int dstModel)
{
    constexpr int ButtonCode = 13, KindByte = 62;
    std::vector<TBoundObj> objs;
    PlcBlockRecs::WalkBlock(block, [&](int at, int code, int len) {
        if (code != ButtonCode || len <= KindByte)
            return;
        const quint8 stored = quint8(block[at + KindByte]);
        if (TKivBtnBase::NoKindStored(stored, srcModel) && !TKivBtnBase::NoKindStored(stored, dstModel))
            objs.push_back({code, Be16(block, at + 4), Be16(block, at + 6), 0});
    });
    return objs;
}

}
