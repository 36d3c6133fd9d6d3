#pragma once
#include "project/TFunKeyRec.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// The conversion of a project to another panel model of the family: which key position of
// the target takes over each function key of the source, applied to the system keys, a
// page's keys and bindings, and the records of a page block. Headless: the callers own the
// records and decide when the converted copies are taken.
namespace KivMapConvert {

constexpr int MaxFunKeys = 46;
using TKeyTable = std::array<TFunKeyRec, MaxFunKeys>;
using TKeyUsed = std::array<quint8, MaxFunKeys>;

// Function keys a panel model has: the keys its function key dialog edits (the source rows).
int SourceKeyCount(int panelModel);
// Key records a project of the model stores.
int StoredKeyCount(int panelModel);
// The models a project converts to, by name and index.
int ModelIndex(const QString& name);   // -1 for none of them
QString ModelName(int panelModel);
// The name suffix of converted projects; "_76S" for every model without one of its own.
QString ModelSuffix(int panelModel);
// The project's name under the target model: everything from the first "_39S" on goes,
// the target's suffix comes after it.
QString NewPrjName(const QString& prjName, int targetModel);

// The chosen conversion: the target position of every source key, -1 where the key is
// dropped (a "NULL" choice).
struct TPlan {
    int SrcModel = 0;
    int DstModel = 0;
    std::vector<int> Choice;

    // The target position of a source key, -1 for a dropped key or a position the source
    // has no key at (a damaged reference, unbound by the conversion).
    int Map(int key) const;
    // The larger model's pixels differ: objects of the 39S grow to the 76S's grid.
    bool Rescale() const { return (SrcModel & 0x0F) == 7; }
};

// A key table (system keys or a page's) converted: each used key goes to its target
// position (the higher source key wins a position two keys chose), a dropped key goes,
// and the positions that received nothing hold empty records. reset makes a record empty.
void RemapKeyTable(std::span<TFunKeyRec> keys, std::span<quint8> used, const TPlan& plan,
                   const std::function<void(TFunKeyRec&)>& reset);

// The bindings of a page's buttons and numeric inputs (255 = none) and the page's marks of
// keys bound to an object.
void RemapObjKeys(const std::vector<quint8*>& objKeys, std::array<quint8, 256>& keyObjUsed, const TPlan& plan);

// The target's screen in panel pixels; 0 leaves the objects where the conversion puts them.
struct TScreen {
    int Width = 0, Height = 0;
};

// A page block converted: every object's bound key (byte 43 of records 13, 20, 23), the
// page's key records (code 1001, key position at byte 33) moved, dropped and kept in key
// order, and on the 39S-to-76S conversion every object's frame rescaled (bytes 4-11, x by
// 3/2 and y by 8/5). An object beyond an edge of the screen is then moved onto it, whole
// (records keep their size: a picture's bytes follow it), and counted in movedIn; one
// larger than the screen is damaged and stays as stored. None when a record length is
// damaged.
std::optional<QByteArray> RemapBlock(const QByteArray& block, const TPlan& plan, TScreen screen = {},
                                     int* movedIn = nullptr);

// A button or numeric input of a page block bound to a function key.
struct TBoundObj {
    int Type, Left, Top, Key;
};
std::vector<TBoundObj> BoundObjs(const QByteArray& block);

// The buttons of a page block stored without a kind on the source model whose kind byte the
// target model reads as a kind of its own (model 6's System menu), by their places (Key 0).
std::vector<TBoundObj> NoKindBecomingKind(const QByteArray& block, int srcModel, int dstModel);

}
