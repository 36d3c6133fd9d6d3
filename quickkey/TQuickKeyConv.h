#pragma once
#include <QString>
#include <QStringList>

#include <optional>

// The product families of the drive parameter files and the conversions between a drive
// parameter number ("05-16", "P2-48", "P157", "102C") and the register address a linked
// object holds (high byte the group, low byte the number). Pure functions: no file is
// read. A text whose digits do not convert gives no result, so callers can refuse it
// with a message instead of stopping half-way.
namespace TQuickKeyConv {

// Product positions (0-based lines of the product list) that the system relies on.
inline constexpr int PosQmxK = 1;
inline constexpr int PosQmxJ = 2;
inline constexpr int PosQmxY = 4;
inline constexpr int PosQmxN = 5;
inline constexpr int PosQmxU = 10;

// Families by product name (whole-text comparison).
bool IsServoName(const QString& prod);       // HYL-M7, HYL-MX, HYL-MW, HYL-M, HYL-W
bool IsTempName(const QString& prod);        // HQN, HQP, HQR, HQS, HQK
bool IsAcName(const QString& prod);          // the QMX drives
bool IsNamedProduct(const QString& prod);    // any of the three families
// Families by product position.
inline bool IsServoPos(int pos) { return pos >= 11 && pos <= 14; }
inline bool IsTempPos(int pos) { return pos >= 15 && pos <= 19; }

// The parameter key of a shown number in the detail and merge files: the first "-"
// removed, except for servo numbers (the product name holds "HYL"), which keep it.
QString SearchKey(const QString& paramNo, const QString& prodName);
// A shown drive number less its third character ("05-16" gives 0516).
QString LessThird(const QString& paramNo);

// The register address text "H" + group + number of a shown parameter number for the
// product at position pos ("05-16" gives H510, "P157" at position 4 gives H009D).
std::optional<QString> ParamNoToAddr(const QString& paramNo, int pos);
// The parameter number of a register address text (hexadecimal digits, no "$") for the
// product at position pos; an empty text gives an empty number. Drives come back without
// a dash ("0510" gives 0516), servo drives as P1-46, "QMX-Y" as P157.
std::optional<QString> AddrToParamNo(const QString& addr, int pos);
// The detail-file number of a linked object's address text "$" + hex digits, and the
// address itself padded to four digits. Servo and temperature families by position, the
// group always judged by the address's own high byte.
struct TParamKey {
    QString Addr;     // the four hexadecimal digits
    QString ParamNo;  // "P2-48", "0516", "P157", "102C"
};
std::optional<TParamKey> AddrToParamKey(const QString& objAddrText, int pos);

// The register address that a new linked object takes from the parameter text its dialog
// received (servo "P2-48" gives 0x0230, drive "0516" gives 0x0510, "HQS" "10-2C" gives
// 0x102C). EditText is the text the address edit shows afterwards (a temperature
// controller's number loses its first "-").
struct TLinkAddr {
    quint32 Addr = 0;
    QString EditText;
};
std::optional<TLinkAddr> QKParamToAddr(const QString& text, const QString& prodName, int prodIndex);

// The stored parameter texts of a new link, by what the picker's OK makes.
QString LinkText(const QString& paramNo, const QString& prodName);      // lamp, button link
QString DisplayText(const QString& paramNo, const QString& prodName);   // numeric display
QString WriteEditText(const QString& paramNo, const QString& prodName); // button write edit

// The parameter number as the edit-link picker shows a stored text ("0516" shows 05-16).
QString ShownParamNo(const QString& paramText, const QString& prodName, int prodIndex);

// Servo range check of the number-and-option panel: nothing when X passes, else the fixed
// text and caption of the refusal. yIndex -1: no option chosen, no check.
struct TRangeRefusal {
    QString Text;
    QString Caption;
};
std::optional<TRangeRefusal> ServoRangeCheck(const QString& paramNo, qint64 x, int yIndex);

// What the value-kind panels hold, as the constant of a linked write and the stored
// value-choice code read it. Indexes are -1 without a choice; a panel's flag says it is
// shown.
struct TValueChoices {
    QString ParamNo;     // Addr_Txt
    QString Prod;        // Conn_Prod's text
    int ProdIndex = 0;   // the stored product position (0 in new-link mode)
    int Combo1 = -1, Combo2 = -1;               // bit pairs, bits 0-1 and 4-5
    QString HexValue;                            // "H" + hexadecimal
    bool Box3 = false;  int Opt1 = -1;           // cxGroupBox3: cxComboBox1
    bool Box9 = false;  int X9 = -1, Y10 = -1;   // cxGroupBox9
    bool Box10 = false; QString Number; int Y11 = -1;  // cxGroupBox10
    bool Box6 = false;  int X6 = -1, Y7 = -1, Z8 = -1; // cxGroupBox6
    bool Box1 = false;  int X2 = -1, Y3 = -1, Z4 = -1, W5 = -1; // cxGroupBox1
    QStringList Texts1;  // the chosen texts of cxComboBox2..5 (X, Y, Z, W)
};

// Bit-pair parameters: "20-00" of any product, "09-06" of QMX-J and QMX-U. The product
// counts by its name or its position; an empty name or -1 leaves that way out.
bool IsBitPairParam(const QString& paramNo, const QString& prod, int prodIndex = -1);
// Bit-toggle parameters: "05-16" of QMX-K, -J, -U, "05-08" of QMX-N (by name or position).
bool IsBitToggleParam(const QString& paramNo, const QString& prod, int prodIndex = -1);
// The servo code of the X and Y number panel and of the X, Y, Z panel: one formula for new
// and edited links and for the constant a button writes.
qint64 ServoNumberCode(const QString& paramNo, qint64 number, int numberDigits, int option);
qint64 ServoXyzCode(const QString& paramNo, int x, int y, int z);
// The P2-65 bit value from the digit characters of the four option texts.
qint64 P265Code(const QStringList& texts);

// The constant of a linked write for the current choices; nothing when the number of the
// number panel is not a decimal number.
std::optional<qint64> GetConstValue(const TValueChoices& c);
// The option code of a temperature controller's item (0, 1, 11, 111; -1 without one).
int TempOptionCode(int item);
// The stored value-choice code of a servo constant, by the shown panel; nothing when no
// panel is shown or the number does not convert.
std::optional<qint64> ServoChoiceCode(const TValueChoices& c);

// "B" + 16 binary digits and "H" + at least two hexadecimal digits of a 16-bit value.
QString BinText(quint16 v);
QString HexText(quint16 v);
}
