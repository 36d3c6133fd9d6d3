#pragma once
#include <QString>
#include <QStringList>
#include <algorithm>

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

    // FMissing is kept in ascending order (numbers are only ever added past the end).
    bool Has(int n) const
    {
        return n >= 0 && n < FTexts.size() && !std::binary_search(FMissing.cbegin(), FMissing.cend(), n);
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
    QList<int> FMissing;  // numbers inside the list that the table did not hold
};
