#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>

// One row of a property grid: a property of the selected object, or a group row that opens
// and closes the rows below it. The grid shows rows and never edits them; the rows that
// carry more than a name and a text are TPropBase's descendants of the same kind.
class TPropBase {
public:
    // Kinds of row, by the look of their value cell.
    enum TKind : quint8 {
        pkGroup = 0, pkText, pkVal, pkComboTxt, pkComboBmp, pkTxtDlg, pkBmpDlg, pkFontDlg, pkDevDlg,
        pkTextVal, pkComboVal, pkTxtMultiLine
    };

    explicit TPropBase(quint8 kind) : PropType(kind) {}
    virtual ~TPropBase();
    TPropBase(const TPropBase&) = delete;
    TPropBase& operator=(const TPropBase&) = delete;

    TPropBase* Parent = nullptr;  // the group row; none for a top-level row
    QByteArray Name;              // in the legacy code page
    // The label in full when the legacy code page cannot hold it (a row table of another
    // language than the desktop's); drawn in place of Name when set.
    QString WideName;
    QString Text;                 // the value as shown
    qint32 Level = 0;             // a group row's indent, in steps of 4 pixels
    quint8 PropType;
    quint8 VisibleFlag = 1;

    virtual QString GetText() const { return Text; }
    virtual void SetText(const QString& t) { Text = t; }
    // A row in a group is shown exactly while its group is open, whatever its own flag
    // says; a row outside any group shows by its own flag.
    virtual bool GetVisible() const;
    virtual void SetVisible(bool v) { VisibleFlag = v ? 1 : 0; }
};

// The rows of the kinds that carry nothing beyond a name and a text.
class TPropText : public TPropBase {
public:
    TPropText() : TPropBase(pkText) {}
    ~TPropText() override;
    quint8 TxtFlag = 0;
    void SetTextEx(const QString& t, quint8 flag)
    {
        TxtFlag = flag;
        SetText(t);
    }
};

// A row whose button would open a device dialog; the inspector opens none.
class TPropDevDlg : public TPropBase {
public:
    TPropDevDlg() : TPropBase(pkDevDlg) {}
    ~TPropDevDlg() override;
};

// Makes the row of the given kind, or none for a kind outside 0-11.
std::unique_ptr<TPropBase> CreatePropItem(quint8 kind);
