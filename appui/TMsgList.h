#pragma once
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

// The numbered messages of the current language. Every lookup is safe: a number the table
// does not hold gives a readable placeholder naming the number, so a short or missing
// message table never stops a command.
class TMsgList final {
public:
    QString operator[](int n) const { return Text(n); }
    QString at(int n) const { return Text(n); }
    QString value(int n) const { return Text(n); }
    QString Text(int n) const;
    static QString Placeholder(int n);

    bool Has(int n) const
    {
        return n >= 0 && n < FTexts.size() && !(size_t(n) < FMissing.size() && FMissing[size_t(n)]);
    }
    int size() const { return int(FTexts.size()); }
    int count() const { return size(); }
    bool isEmpty() const { return FTexts.isEmpty(); }
    void clear();
    void append(const QString& text) { FTexts.append(text); }
    // Sets message n, growing the list with placeholders for the numbers in between.
    void Set(int n, const QString& text);
    const QStringList& Texts() const { return FTexts; }

private:
    QStringList FTexts;
    // By number, set for those inside the list that the table did not hold: every object
    // made asks for its type's name.
    std::vector<bool> FMissing;
};
