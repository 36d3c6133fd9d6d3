#pragma once
#include <QList>

// What a button may be on each panel model: its kinds, shapes, function keys, the keys kept
// for the panel's up and down arrows, the keys a maintained button may not take and the
// most lines a scroll button moves. The button dialog and the inspector's button rows both
// read it. Rules read the low four bits of the panel model.
namespace BtnModels {
// The message rows naming the kinds; the index is the stored kind code.
QList<int> KindMsgs(int panelModel);
// Code 14 is the recipe kind from model 7 on; below it, a kind without a device.
bool IsRecipeKind(int panelModel, int kind);
// Kinds that use no device: change page, password, scroll, and 14 and 15 below model 7.
bool Deviceless(int panelModel, int kind);
// The message rows naming the shapes; the index is the stored Surface.
QList<int> ShapeMsgs(int panelModel);
// The message rows naming the function keys; the index is the stored key code.
QList<int> KeyMsgs(int panelModel);
// Keys a button may take only when the up and down keys may be redefined.
QList<int> ReservedKeys(int panelModel);
// Keys a maintained button never takes.
QList<int> MaintainedRefused(int panelModel);
// The largest line count of a scroll button.
int ScrollMax(int panelModel);
}
