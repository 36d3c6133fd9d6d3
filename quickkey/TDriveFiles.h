#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

// The five installed drive parameter files and the lookups the picker and the linked
// object dialogs make in them. Lines reads a file afresh; Table reads it once and keeps
// it, indexed, until Forget. Nothing is written. Lines come back whole (a long line stays
// one line) without their line end, at most MaxLines of them; a file that does not open
// gives no lines.
class TDriveFiles final {
public:
    enum class TFile { ProdList, GroupList, Params, Details, Merge };
    static constexpr int MaxLines = 100000;
    static constexpr int ProductCount = 20;

    TDriveFiles(QString appDir, int langIndex);

    // "CHT", "CHS", "ENG", "RUS" for language indexes 0-3, else empty (no file name).
    static QString LangPart(int langIndex);
    // The group list's language code: "CHT", "CHS", "ENG" for 0-2, empty for any other.
    static QString LangCode(int langIndex);
    // The language code the main window's language menu names (CHT, CHS, else ENG).
    static QString MenuLangCode(int langIndex);
    // The legacy code page a language's files are written in.
    static QString CodePageOf(const QString& langCode);

    // The file's path in the program folder; empty when no name is formed.
    QString Path(TFile f) const;
    // Reads the file (the language files in their code page, the group list line by line in
    // its line's language's code page).
    QStringList Lines(TFile f) const;
    static QStringList ReadLines(const QString& path, const QString& codePage);
    int LangIndex() const { return FLangIndex; }

    // A file's lines with what the parameter lookups search for indexed, so a lookup goes
    // straight to its parameter's lines instead of over the whole file. Every list holds
    // line positions in file order.
    struct TTable {
        QStringList Lines;
        std::vector<qsizetype> ProdTags;      // lines holding "<prod_name>"
        std::vector<qsizetype> ProdEnds;      // lines holding "</prod_name>"
        std::vector<qsizetype> ProdEndLines;  // lines that are "</prod_name>" and nothing else
        // "<prod_addr>" lines by their detail key and by their parameter key.
        QHash<QString, std::vector<qsizetype>> ByDetailKey, ByParamKey;
    };
    static TTable Index(QStringList lines);
    // The file as Lines reads it, read and indexed at the first call and kept until Forget.
    const TTable& Table(TFile f) const;
    // Drops the kept tables: the next Table reads its file again.
    void Forget();

    // Product list: the picker's 20 items (the text of each line before its first blank).
    static QStringList ProductItems(const QStringList& lines);
    // The name of the product at a position (its number, the line's last field, is
    // position + 1); empty when none.
    static QString ProdName(const QStringList& lines, int pos);

    // Group list: the item texts of a product's groups in one language, in file order.
    // A line whose group number is not a decimal number is skipped.
    static QStringList GroupItems(const QStringList& lines, const QString& prod, const QString& langCode);
    static QString GroupItemText(int number, const QString& prod, const QString& name);

    // Detail file: kind, sub-kind, access and option field count of a parameter (the shown
    // number, searched by its key). The parameter search starts after the product's
    // line and runs to the end of the file.
    struct TDetail {
        bool Found = false;
        QString Kind, SubKind, Access, FieldCount;
    };
    static TDetail Detail(const QStringList& lines, const QString& prod, const QString& paramNo);
    // The same by the detail key itself (no dash handling).
    static TDetail DetailByKey(const QStringList& lines, const QString& prod, const QString& key);
    static TDetail Detail(const TTable& table, const QString& prod, const QString& paramNo);
    static TDetail DetailByKey(const TTable& table, const QString& prod, const QString& key);

    // A parameter or setting-range line of the tree, in tree order: a top node has Parent
    // -1, a child the index of its top node.
    struct TNode {
        QString Text;
        int Parent = -1;
    };
    using TTree = std::vector<TNode>;
    // The parameter key and name of a "<prod_addr>" line ("0516" and its name).
    static QString ParamKey(const QString& line);
    static QString ParamName(const QString& line);
    // A top node's text: name + " (" + the number as shown + ")".
    static QString NodeText(const QString& key, const QString& name, const QString& prod);
    // The parameter number a chosen node stands for ("05-16", "P2-48").
    static QString NodeParamNo(const TTree& tree, int node, const QString& prod);
    // New-link tree of a product's group from the parameter file.
    static TTree ParamTree(const QStringList& lines, const QString& prod, const QString& groupText);
    // Edit-link tree from the merge file; paramNodeNo is the stored parameter's top node
    // position + 1 (left as it was when the parameter is not found).
    static TTree LinkedParamTree(const QStringList& lines, const QString& prod, const QString& groupText,
                                 const QString& paramText, int& paramNodeNo);

    // The bit descriptions of a bit parameter: the range lines of the chosen product's
    // parameter with exactly this key, so an item's index is the bit.
    static QStringList BitList(const QStringList& lines, const QString& prod, const QString& paramNo);
    static QStringList BitList(const TTable& table, const QString& prod, const QString& paramNo);

    // The option lines of a word parameter in the merge file; empty when not found.
    struct TOptions {
        bool Found = false;
        QStringList Lines;
    };
    static TOptions MergeOptions(const QStringList& lines, const QString& prod, const QString& key);
    static TOptions MergeOptions(const TTable& table, const QString& prod, const QString& key);

    // The description of a parameter in the parameter file (what follows " - " on its
    // line); empty when the product or the parameter is not there.
    static QString ParamDescription(const QStringList& lines, const QString& prod, const QString& paramNo);
    static QString ParamDescription(const TTable& table, const QString& prod, const QString& paramNo);

private:
    QString FAppDir;
    int FLangIndex = 0;
    mutable std::array<std::shared_ptr<const TTable>, 5> FTables;
};
