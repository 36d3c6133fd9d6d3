#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

// Where decoded macro text goes: the system macro's lines and each page macro's lines
// under its page number. Setting a text replaces that macro's whole text. The macro
// editor's store backs it with its exchange files; TMemMacroTextStore keeps it in memory.
class TMacroTextStore {
public:
    virtual ~TMacroTextStore() = default;

    virtual QStringList SysText() const = 0;
    virtual void SetSysText(const QStringList& lines) = 0;
    virtual QStringList PageText(int pageNo) const = 0;
    virtual void SetPageText(int pageNo, const QStringList& lines) = 0;
    // Forgets every macro's text.
    virtual void Clear() = 0;
    // A line record that could not be read; its text stands as a placeholder line.
    virtual void Report(const QString& problem) = 0;
};

class TMemMacroTextStore final : public TMacroTextStore {
public:
    QStringList SysText() const override { return FSys; }
    void SetSysText(const QStringList& lines) override { FSys = lines; }
    QStringList PageText(int pageNo) const override { return FPages.value(pageNo); }
    void SetPageText(int pageNo, const QStringList& lines) override;
    void Clear() override;
    void Report(const QString& problem) override { Problems.append(problem); }

    QStringList Problems;

private:
    QStringList FSys;
    QHash<int, QStringList> FPages;
};
