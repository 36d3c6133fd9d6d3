#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

// Where decoded macro text goes: the system macro's lines and each page macro's lines
// under its page number, with the name of the sub-macro file last loaded into a page's
// macro. Setting a text replaces that macro's whole text. TFileMacroTextStore backs it
// with the macro exchange files; TMemMacroTextStore keeps it in memory.
class TMacroTextStore {
public:
    static constexpr int MacroLines = 50;

    virtual ~TMacroTextStore() = default;

    virtual QStringList SysText() const = 0;
    virtual bool SetSysText(const QStringList& lines) = 0;
    // Lines 0..49 of a page's macro, without the empty lines that end it.
    virtual QStringList PageText(int pageNo) const = 0;
    virtual bool SetPageText(int pageNo, const QStringList& lines) = 0;
    // The caption suffix of a page's macro (" - " and the sub-macro file's name).
    virtual QString PageFileName(int pageNo) const = 0;
    virtual bool SetPageFileName(int pageNo, const QString& title) = 0;
    // Forgets every macro's text.
    virtual void Clear() = 0;
    // A decoded block sets its macro's text after every line: from BeginBlock to the
    // matching EndBlock a store may keep those settings and write only the last. What it
    // holds after EndBlock is what setting each text in turn gives; false when it could
    // not be stored.
    virtual void BeginBlock() {}
    virtual bool EndBlock() { return true; }
    // A line record that could not be read; its text stands as a placeholder line.
    void Report(const QString& problem) { Problems.append(problem); }
    QStringList Problems;

    // Pages keep their text when the page list changes: a page removed at pageNo, one
    // inserted before pageNo, one moved from one place to another.
    void PageRemoved(int pageNo);
    void PageInserted(int pageNo);
    void PageMoved(int from, int to);

protected:
    // The page numbers that hold text or a file name.
    virtual QList<int> PagesWithText() const = 0;

private:
    void Renumber(const std::function<int(int)>& newNo);
};

class TMemMacroTextStore final : public TMacroTextStore {
public:
    QStringList SysText() const override { return FSys; }
    bool SetSysText(const QStringList& lines) override;
    QStringList PageText(int pageNo) const override { return FPages.value(pageNo); }
    bool SetPageText(int pageNo, const QStringList& lines) override;
    QString PageFileName(int pageNo) const override { return FNames.value(pageNo); }
    bool SetPageFileName(int pageNo, const QString& title) override;
    void Clear() override;

protected:
    QList<int> PagesWithText() const override;

private:
    QStringList FSys;
    QHash<int, QStringList> FPages;
    QHash<int, QString> FNames;
};

// The text with the empty lines that end it dropped and at most 50 lines kept.
QStringList MacroTextTrimmed(QStringList lines);
