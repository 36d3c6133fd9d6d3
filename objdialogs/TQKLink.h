#pragma once
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>

// The drive-product link as the button, device lamp and numeric display dialogs hold it
// between the object, the drive parameter picker and OK. The product is known by its name
// and by its position in the product list; the family tests accept either.
struct TQKLink {
    QString QKProdName;
    int QKProdIndex = 0;
    int QKGroupIndex = 0;
    QString QKParamText;       // as the object stores it: "0516", "P2-48", "P157", "102C"
    quint8 QKReadMode = 0;     // 1 read, 0 write
    int QKBit = -1;            // write bit of a button, state bit of a lamp; -1 none
    int QKParamBit = -1;       // the lamp's read bit again
    int QKBtnKind = 0;         // kind of a new linked button
    quint32 QKConst = 0;       // constant of a new set-constant button
    int QKConstCode = 0;       // the value choice code (or the value itself)
    std::array<int, 4> QKChoice{};
    int QKBitBtnType = 0;      // 0 set ON, 1 set OFF, 2 alternate
    int QKWriteBit = 0;
    QString QKHexValueText;    // "H" and the hexadecimal value of the bit toggles
};

// What a dialog hands the drive parameter picker in edit-link mode, and what it takes back
// after the picker's OK.
struct TQKPick {
    int HmiPort = 0;
    quint8 Station = 1;
    quint8 ReadMode = 0;
    int ProdIndex = 0;
    int GroupIndex = 0;
    QString ParamText;
    QString ObjAddrText;
    std::array<int, 4> Choice{};
    int BtnKindIndex = 0;
    int WriteBitIndex = 0;
    int ReadBitIndex = 0;
    int OptionIndex = 0;
    QString HexValueText;
    // Answers of the picker after its OK.
    QString AddrTxt;      // the chosen parameter number as shown ("05-16", "P2-48", "102C")
    QString ProdName;     // the product's name
    qint32 ConstValue = 0;  // the constant its value choices make
};

// What the linked dialogs use of the drive parameter picker: its number conversions, the
// product list, the parameter's name for a hint, and the picker itself in edit-link mode.
// The picker's side fills them at start-up; empty ones leave a link as it is.
struct TQKRoutines {
    // The parameter number of a register ("0510" gives "0516" for a drive).
    std::function<QString(const QString& addr, int prodIndex)> AddrToParamNo;
    std::function<QString(int prodIndex)> GetProdName;
    // The register of the parameter number a new linked object's address edit holds;
    // none when the text does not convert.
    std::function<std::optional<quint32>(const QString& text, const QString& prodName, int prodIndex)> ParamToReg;
    // The parameter's name as the parameter file gives it; empty when not found.
    std::function<QString(const QString& paramNo, const QString& prodName)> ParamHint;
    // The group item of the product's group list whose parameters hold the stored number;
    // none when the files do not list it.
    std::function<std::optional<int>(int prodIndex, const QString& paramText)> GroupOf;
    // The picker shown in edit-link mode; true after its OK, its answers in the pick.
    std::function<bool(TQKPick& pick)> EditLink;
};

// The link rules that the three dialogs share: product families, the parameter group of a
// stored parameter, the stored value decoded into the picker's choices, the raw register
// text of a chosen parameter and the stored form of a link bit.
namespace QKLink {

TQKRoutines& Routines();
// Edit-link from a dialog's reference button: runs the picker on the preset pick and leaves
// its choice in it; false when no picker is installed or it was cancelled.
bool EditFromDialog(TQKPick& pick);

enum TFamily { Other, DriveK, DriveJ, DriveY, DriveN, DriveU, Servo, TempCtl };

// The family by the product's name or its fixed position in the product list.
bool Is(TFamily f, const QString& name, int index);
bool IsServo(const QString& name, int index);
bool IsTemp(const QString& name, int index);

// A linked object opened by a double click: product name, stored parameter number and group
// from its register and product position. The group is the one the files list the number
// under, by the fixed rule where they do not.
void ReadLink(TQKLink& l, qint32 addr, int prodIndex, quint8 readMode);

// The parameter group item of a stored parameter number; old where the rule leaves it.
int ParamGroup(const QString& paramNo, int prodIndex, int old);

// The value a linked button writes, back into the picker's choices: kind 0, 1 and 4 are bit
// buttons whose bit is stored as 0xF0 + bit.
void DecodeBtnValue(TQKLink& l, int kind, qint32 value, quint8 wrBit);

// The parameter number as the object stores it, from the picker's shown number: the
// dash of an AC drive's "GG-NN" goes.
QString StoredParamText(const QString& addrTxt, const QString& name, int index);

// "$" and the raw hexadecimal register of a chosen parameter number; none when the number
// does not hold the digits its family needs.
std::optional<QString> RegisterText(const QString& addrTxt, const QString& name, int index);

// A link bit as the object stores it for a bit button or a lamp: bits 0-15 as 0xF0 + bit,
// anything else (255, none) as its low byte.
quint8 StoredBit(int bit);
// The bit a stored byte stands for: for the bit kinds 0xF0-0xFF are bits 0-15 (and a bit
// still held plainly, 0-15, is itself); other kinds show their number, 255 none.
int ShownBit(quint8 stored, bool bitKind);

bool BitKind(int btnKind);

// The presets of the picker in edit-link mode and what comes back after its OK, for a
// button of kind btnKind.
void BtnPreset(const TQKLink& l, int btnKind, TQKPick& p);
// The constant a set-constant button then writes comes back in value; false when the
// chosen number gives no register (nothing taken).
bool BtnTake(TQKLink& l, int btnKind, const TQKPick& p, QString& devText, std::optional<qint32>& value);
void LampPreset(const TQKLink& l, TQKPick& p);
bool LampTake(TQKLink& l, const TQKPick& p, QString& devText);
void ValPreset(const TQKLink& l, TQKPick& p);
bool ValTake(TQKLink& l, const TQKPick& p, QString& devText);

}
