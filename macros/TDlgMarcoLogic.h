#pragma once
#include "macros/TMarcoLine.h"
#include "macros/TMarcoTextObj.h"

#include <QHash>
#include <QStringList>
#include <map>

class TMacroTextStore;
class TPrjData;
struct TMarcoData;

// What the macro editor needs of the main window and the active page.
class TMarcoHost {
public:
    virtual ~TMarcoHost() = default;

    virtual QString Msg(int n) const = 0;
    // Modified set, Compiled cleared.
    virtual void MarkModified() = 0;
    virtual TPrjData& Prj() = 0;
    virtual TMacroTextStore& Store() = 0;
    virtual TMacroCtx MacroCtx() const = 0;
    virtual int PanelModel() const = 0;
    // The active page's macro; false when no page is active.
    struct TPage {
        int PageNo = -1;
        TMarcoData* Lines = nullptr;   // 50 elements
        int* StoredLines = nullptr;    // the lines its block stores
        quint8* Cleared = nullptr;     // set when a store met no line
    };
    virtual bool ActivePage(TPage& page) = 0;
    // The object limit check of the active page; nothing without one.
    virtual void ObjNumberCheck() = 0;
    // The new-project flag: true once after File > New, then cleared.
    virtual bool TakeForgetMacroFiles() = 0;
    // The program's own settings file, which keeps [MarcoInfo].
    virtual QString SettingsFile() const = 0;
};

// The macro editor without its window: 50 rows, the current row, the row commands, the
// check and the store at close, sub-macro files. The window shows this model and hands
// its events to it.
class TDlgMarcoLogic final {
public:
    static constexpr int Rows = 50;
    explicit TDlgMarcoLogic(TMarcoHost& host);

    // ---- state ----------------------------------------------------------------------
    QStringList Lines;          // row n holds line n
    QStringList ShownLines;     // the rows as shown: closing unchanged asks nothing
    int Row = 0;
    bool NeedsCheck = false;
    bool SubSaved = true;
    bool IsSysMacro = false;
    QStringList ErrList;        // the error list of the last check
    bool ErrShown = false;
    QString Caption;

    // [MarcoInfo]
    int PageMode = 3;
    int PageNum = -1;
    int TotalPage = 0;
    QString TmpRecName;
    int LanguageID = -1, PLCType = 3, HMIType = 0;
    quint8 UnitAddr = 1, HMIComPort = 0;
    bool SlaveMode = false;

    struct TCmds {
        bool Up = false, Down = false, Del = false, Insert = false;
        bool GridShown = true, OpenEnabled = true, CloseEnabled = true;
    } Cmds;

    // The sub-macro file names, which outlive the editor: the full path, per scope, and
    // for page macros per page.
    struct TSubFiles {
        QString SysFile;
        QHash<int, QString> PageFile;
        void Clear() { SysFile.clear(); PageFile.clear(); }
    };
    static TSubFiles SubFiles;
    // " - " and the file's name without folder; empty for no file.
    static QString TitleOf(const QString& path);

    // ---- opening --------------------------------------------------------------------
    void LoadSettings();
    void SaveSettings() const;
    // The rows the opener fills; lines after the 50th are not taken.
    void SetLines(const QStringList& lines);
    void Show();
    void ApplyPageMode();
    void UpdateCommands();
    bool RowEmpty(int r) const { return Lines[r].isEmpty(); }

    // ---- grid events ----------------------------------------------------------------
    void MarkChange();
    void SelectRow(int r);
    void Click();
    // Enter in the grid; every other key only marks a change.
    void KeyPressEnter();
    void KeyDown() { MarkChange(); }
    void ErrClick(const QString& item);

    // ---- commands -------------------------------------------------------------------
    void Up();
    void Down();
    void Del();
    void Insert();
    void Replace();
    void CompileCmd();
    void CheckText();
    // Moves rows r..48 one down; false (message 353) when row 49 holds text.
    bool OpenRowAt(int r);

    // ---- sub-macro files ------------------------------------------------------------
    void Open();
    void OpenSubFile();
    // False when the user cancelled or the file was not written.
    bool Save();
    bool SaveAs();
    bool SaveSubFile(const QString& path);
    QString CurSubFile() const;

    // ---- closing --------------------------------------------------------------------
    // Every way of closing: true when the window may close.
    bool Close();
    bool CheckAndStore();
    void StoreLines();

    TMarcoHost& Host() const { return FHost; }

    // The last compile's result per PageNum.
    std::map<int, TCompileResult> Results;

private:
    void SetCurSubFile(const QString& path);
    void SetCaption();
    bool AllEmpty() const;
    void Completion();
    int Ask(const QString& text, int buttons) const;

    TMarcoHost& FHost;
};
