#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The lines of a definition file in the "HMI" folder: "label=value" text lines of at
// most MaxLine characters. Splits the whole file up front and refuses it when a line is
// too long or has no "="; values are then taken one after the other. Taking past the
// last line fails (and keeps failing), so a reader can check once at the end.
class TDefLines final {
public:
    static constexpr int MaxLine = 98;       // characters before the line break
    static constexpr qsizetype MaxFile = 1 << 20;

    // False (with Error() set) when the file is too large or a line is malformed.
    bool Split(const QByteArray& bytes);
    QString Error() const { return FError; }

    int Count() const { return int(FValues.size()); }
    int Remaining() const { return Count() - FPos; }
    bool Ok() const { return !FFailed; }

    QString Value();               // text after the first "=", the next line
    QString Label();               // text before the first "=" of the next line (not taken)
    bool Skip(int n = 1);
    // Typed values; a malformed value fails the reader and gives 0.
    qint64 Dec();                  // decimal; an empty value is 0
    quint32 Hex(int skip = 0);     // hexadecimal after the first `skip` characters
    quint32 Num(int base);         // 1 octal, 3 hex, else decimal; unsigned 32-bit
    QChar Sep();                   // first character; null for an empty value
    void Fail(const QString& why);

private:
    QStringList FLabels;
    QStringList FValues;
    int FPos = 0;
    bool FFailed = false;
    QString FError;
};
