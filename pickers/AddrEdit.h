#pragma once
#include <QString>
#include <QtGlobal>

class TDevRefLogic;
class TDeviceInfo;
struct TDevFields;

// The address edit's length limiter: with a device table that fixes the digit count (high
// four bits of fixDigits set), a text longer than the count (low four bits) is cut to it,
// unless it begins with "$" (a raw hexadecimal address). The cut happens at once, however
// long the text.
QString LimitAddressText(const QString& text, quint8 fixDigits);

// The four values that travel with an address between the object, the address picker
// and the write-back.
struct TAddrComp {
    quint8 DevChk = 1;   // device-name flag
    quint8 MemType = 0;  // panel-memory flag
    quint8 Port = 0;     // panel serial port index
    quint8 Station = 1;  // controller station 0-255
    // The address text the memory flag belongs to: the stored address as the dialog showed
    // it, or the picker's answer. A "$" text keeps the flag only while it is this text.
    QString Shown;
    // The stored reference the dialog opened on (address -1: none, or not kept). OK keeps
    // its address and bit while the text is still the one it shows under the same flags.
    qint32 HeldAddr = -1;
    quint8 HeldBit = 0;
    quint8 HeldChk = 0;
    quint8 HeldMem = 0;

    static TAddrComp Of(const TDevFields& f);
    void To(TDevFields& f) const;
    // Takes a stored reference as the one OK keeps while it is left as shown.
    void Hold(qint32 addr, quint8 bit, quint8 chk, quint8 mem);
    // Whether text, under these flags, still names the held reference as it shows (kinds 0
    // bit, 16 word, 32 either).
    bool Unedited(const TDeviceInfo& dev, const QString& text, int kind, int valLen = 0) const;
};

// OK's address and bit of a reference (kinds 0 bit, 16 word, 32 either). A text left as
// the held reference shows keeps its stored address and bit: a driver shows several stored
// forms of one place alike (a bit counted into a word address, a raw number), and what the
// text converts to would rewrite a reference the user did not touch.
void StoreAddrBit(const TDeviceInfo& dev, const QString& text, int kind, const TAddrComp& c, qint32& addr,
                  quint8& bit, int valLen = 0);

// The panel-memory flag a text gives: set by "@", cleared by any other. A raw "$" text
// says nothing of the memory: the very text shown for the held address keeps its flag.
quint8 MemFlagOf(const QString& text, quint8 held, const QString& shown);
// Before an address check: on panel model 9 the flag stays as the object or the picker
// gave it; on every other model it follows the text (MemFlagOf).
void UpdateMemFlag(TAddrComp& c, const QString& text, int panelModel);

// The reference button: the picker takes the edit's text and companions (kind 1 bit,
// 2 word); after its OK the edit and companions take its answer (the text through the
// limiter).
void PresetPicker(TDevRefLogic& p, const QString& text, const TAddrComp& c, int kind, int valLen);
void TakePicker(const TDevRefLogic& p, QString& text, TAddrComp& c, quint8 fixDigits);
