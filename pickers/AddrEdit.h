#pragma once
#include <QString>
#include <QtGlobal>

class TDevRefLogic;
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

    static TAddrComp Of(const TDevFields& f);
    void To(TDevFields& f) const;
};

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
