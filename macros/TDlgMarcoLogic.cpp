/*
 * Keeps the rows of one macro in memory while they are edited, checked, exchanged with sub-macro
 * files and finally compiled into the project. MarkChange() raises NeedsCheck and drops SubSaved:
 * the first lets the next CheckText() do its work, the second makes Open() and Close() ask about
 * saving. Show() starts a session and keeps a copy of the rows in ShownLines. Close() completes
 * the rows, asks its questions and, if they are to be kept, ends in StoreLines(). Lines holds Rows
 * entries throughout, an unused row being an empty string, and the code indexes it on that basis.
 */
#include "macros/TDlgMarcoLogic.h"

#include "appui/ShowMsg.h"
#include "macros/TFileMacroTextStore.h"
#include "macros/TMacroTextStore.h"
#include "platform/IniFile.h"
#include "platform/TSafeFile.h"
#include "platform/TUserFile.h"
#include "platform/ui/TFileDlg.h"
#include "platform/ui/UiSeams.h"
#include "project/TPrjData.h"

#include <QFileInfo>

// Static, so the remembered file paths outlive each editor window; Show() empties them when the
// host asks for it.
TDlgMarcoLogic::TSubFiles TDlgMarcoLogic::SubFiles;

namespace {
// Macro files are opened from and saved to the folder last used for them.
const QString MacroFolderKind = QStringLiteral("Macro");
const QString Section = QStringLiteral("MarcoInfo");
}

TDlgMarcoLogic::TDlgMarcoLogic(TMarcoHost& host)
    : FHost(host)
{
    for (int i = 0; i < Rows; ++i)
        Lines << QString();
}

QString TDlgMarcoLogic::TitleOf(const QString& path)
{
    // For "/m/pump.mrc" this gives " - pump.mrc", ready to be put behind the caption text; no path
    // gives no suffix.
    return path.isEmpty() ? QString() : QStringLiteral(" - ") + QFileInfo(path).fileName();
}

void TDlgMarcoLogic::LoadSettings()
{
    const IniFile ini(FHost.SettingsFile());
    LanguageID = ini.ReadInteger(Section, QStringLiteral("LanguageID"), 0);
    const QString mode = ini.ReadString(Section, QStringLiteral("PageMode"), QStringLiteral("0"));
    // The mode is stored as a word. With any other word, the default "0" included, PageMode keeps
    // the value it had.
    if (mode == QLatin1String("TotalPage"))
        PageMode = 1;
    else if (mode == QLatin1String("GlobalPage"))
        PageMode = 2;
    else if (mode == QLatin1String("LocalPage"))
        PageMode = 3;
    PageNum = ini.ReadInteger(Section, QStringLiteral("PageNum"), 0);
    PLCType = ini.ReadInteger(Section, QStringLiteral("PLCType"), 3);
    HMIType = ini.ReadInteger(Section, QStringLiteral("HMIType"), 0);
    UnitAddr = quint8(ini.ReadInteger(Section, QStringLiteral("UnitAddr"), 0));
    HMIComPort = quint8(ini.ReadInteger(Section, QStringLiteral("HMIComPort"), 0));
    SlaveMode = ini.ReadBool(Section, QStringLiteral("SlaveMode"), false);
    TotalPage = ini.ReadInteger(Section, QStringLiteral("TotalPage"), 1);
    TmpRecName = ini.ReadString(Section, QStringLiteral("TmpRecName"),
                                IsSysMacro ? TFileMacroTextStore::SysFile : TFileMacroTextStore::PageFile);
}

void TDlgMarcoLogic::SaveSettings() const
{
    IniFile ini(FHost.SettingsFile());
    ini.WriteString(Section, QStringLiteral("TmpRecName"), TmpRecName);
    ini.WriteInteger(Section, QStringLiteral("TotalPage"), TotalPage);
    ini.WriteInteger(Section, QStringLiteral("PageNum"), PageNum);
    ini.UpdateFile();
}

void TDlgMarcoLogic::SetLines(const QStringList& lines)
{
    // Running over Rows and not over the input keeps the size fixed: three lines fill rows 0 to 2
    // and blank the rest, and lines past the last row are dropped.
    for (int i = 0; i < Rows; ++i)
        Lines[i] = i < lines.size() ? lines[i] : QString();
}

void TDlgMarcoLogic::Show()
{
    // The used-line count stays as the last store left it: only a store counts it anew.
    ApplyPageMode();
    Row = 0;
    UpdateCommands();
    ErrShown = false;
    Results.clear();
    // Has to come before SetCaption(), which reads a system macro's file name from SubFiles.
    if (FHost.TakeForgetMacroFiles())
        SubFiles.Clear();
    SetCaption();
    // CheckAndStore() compares with this copy to see whether closing would store anything new.
    ShownLines = Lines;
}

void TDlgMarcoLogic::ApplyPageMode()
{
    switch (PageMode) {
    case 0:
        Cmds.GridShown = false;
        break;
    case 1:
    case 2:
        Cmds.GridShown = true;
        Cmds.OpenEnabled = false;
        Cmds.CloseEnabled = false;
        break;
    case 3:
        Cmds.GridShown = true;
        break;
    default:
        break;
    }
}

void TDlgMarcoLogic::UpdateCommands()
{
    Cmds.Down = Row != Rows - 1;
    Cmds.Del = !RowEmpty(Row);
    Cmds.Up = Row != 0;
    // Inserting pushes the last row out, so it is offered only while that row is empty.
    Cmds.Insert = RowEmpty(Rows - 1);
}

void TDlgMarcoLogic::MarkChange()
{
    NeedsCheck = true;
    SubSaved = false;
    FHost.MarkModified();
}

void TDlgMarcoLogic::SelectRow(int r)
{
    if (r >= 0 && r < Rows)
        Row = r;
}

void TDlgMarcoLogic::Click()
{
    CheckText();
    UpdateCommands();
}

bool TDlgMarcoLogic::OpenRowAt(int r)
{
    if (!RowEmpty(Rows - 1)) {
        UiSeams::MessageBox(FHost.Msg(353));
        return false;
    }
    // Runs from the bottom up so that each row is copied before it is overwritten. With r = 3, row
    // 4 takes the text of row 3 last, and row 3 is then blanked; a run from the top would copy row
    // 3's text into all rows below it.
    for (int i = Rows - 1; i > r; --i)
        Lines[i] = Lines[i - 1];
    Lines[r].clear();
    return true;
}

void TDlgMarcoLogic::KeyPressEnter()
{
    MarkChange();
    if (Row > Rows - 2)
        return;
    if (OpenRowAt(Row + 1))
        Row = Row + 1;
}

void TDlgMarcoLogic::ErrClick(const QString& item)
{
    const qsizetype at = item.indexOf(QLatin1String("Line "));
    const qsizetype close = item.indexOf(u')');
    if (at < 0 || close < at + 5)
        return;
    bool ok = false;
    const int r = item.mid(at + 5, close - at - 5).trimmed().toInt(&ok);
    if (ok)
        SelectRow(r);
}

void TDlgMarcoLogic::Up()
{
    if (Row > 0)
        --Row;
    UpdateCommands();
}

void TDlgMarcoLogic::Down()
{
    if (Row <= Rows - 2) {
        // An empty row that is stepped over becomes NOP, so moving down leaves no gap behind.
        if (RowEmpty(Row))
            Lines[Row] = QStringLiteral("NOP");
        ++Row;
    }
    UpdateCommands();
}

void TDlgMarcoLogic::Del()
{
    // The rows below move up and Row stays, so it then stands on the line that followed. On the
    // last row the loop does not run and the row is just blanked.
    for (int i = Row; i < Rows - 1; ++i)
        Lines[i] = Lines[i + 1];
    Lines[Rows - 1].clear();
    MarkChange();
    UpdateCommands();
}

void TDlgMarcoLogic::Insert()
{
    if (!OpenRowAt(Row))
        return;
    Lines[Row] = QStringLiteral("NOP");
    MarkChange();
    UpdateCommands();
}

void TDlgMarcoLogic::Replace()
{
    Lines[Row] = QStringLiteral("NOP");
    MarkChange();
    UpdateCommands();
}

// Only checks, and does even that only if something changed since the last check; compiling into
// the project is left to StoreLines().
void TDlgMarcoLogic::CompileCmd()
{
    FHost.MarkModified();
    CheckText();
}

void TDlgMarcoLogic::CheckText()
{
    if (!NeedsCheck)
        return;
    ErrList.clear();
    ErrShown = false;
    TMarcoTextObj obj;
    obj.Lines = &Lines;
    obj.Ctx = FHost.MacroCtx();
    obj.ErrList = &ErrList;
    obj.MsgText = [this](int n) { return FHost.Msg(n); };
    obj.Check();
    ErrShown = !ErrList.isEmpty();
    NeedsCheck = false;
    for (QString& line : Lines)
        line = line.toUpper();
}

// ---- sub-macro files ------------------------------------------------------------------

QString TDlgMarcoLogic::CurSubFile() const
{
    // A system macro has one path, page macros one per page number. No active page, or no path
    // kept for it, gives an empty string, and Save() then asks for a name.
    if (IsSysMacro)
        return SubFiles.SysFile;
    TMarcoHost::TPage page;
    return FHost.ActivePage(page) ? SubFiles.PageFile.value(page.PageNo) : QString();
}

void TDlgMarcoLogic::SetCurSubFile(const QString& path)
{
    if (IsSysMacro) {
        SubFiles.SysFile = path;
        return;
    }
    TMarcoHost::TPage page;
    if (!FHost.ActivePage(page))
        return;
    if (path.isEmpty())
        SubFiles.PageFile.remove(page.PageNo);
    else
        SubFiles.PageFile.insert(page.PageNo, path);
}

void TDlgMarcoLogic::SetCaption()
{
    QString title;
    TMarcoHost::TPage page;
    if (IsSysMacro)
        title = TitleOf(SubFiles.SysFile);
    else if (FHost.ActivePage(page))
        title = FHost.Store().PageFileName(page.PageNo);
    Caption = FHost.Msg(386) + title;
}

bool TDlgMarcoLogic::AllEmpty() const
{
    for (const QString& line : Lines)
        if (!line.isEmpty())
            return false;
    return true;
}

int TDlgMarcoLogic::Ask(const QString& text, int buttons) const
{
    return UiSeams::MessageBox(text, QMessageBox::StandardButtons(buttons), QMessageBox::Question, FHost.Msg(501));
}

void TDlgMarcoLogic::Open()
{
    NeedsCheck = true;
    // Rows already saved or all empty can be replaced without asking. On Yes, a save that fails or
    // is cancelled also stops the opening, so the rows are not lost.
    if (!SubSaved && !AllEmpty()) {
        const QString cur = CurSubFile();
        const int answer = Ask(cur.isEmpty() ? FHost.Msg(387) : FHost.Msg(385) + cur + QLatin1Char('?'),
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Yes && !Save())
            return;
    }
    OpenSubFile();
}

void TDlgMarcoLogic::OpenSubFile()
{
    ErrShown = false;
    const QString path = UiSeams::GetOpenFileName(nullptr, QString(), TFileDlg::StartFolder(MacroFolderKind),
                                                  QStringLiteral("Marco File(*.mrc)"));
    if (!path.isEmpty()) {
        // The file is read aside: a file that cannot be read leaves the rows as they are.
        bool ok = false, cut = false;
        const QStringList lines = TFileMacroTextStore::ReadLines(path, &ok, &cut);
        if (!ok) {
            const QString cause = ReadCauseText(TUserFile::LastError(), TFileMacroTextStore::MaxFileBytes);
            UiSeams::MessageBox(FHost.Msg(562).arg(ShownPath(path)) + (cause.isEmpty() ? QString() : QStringLiteral("\n(") + cause + u')'));
        } else if (cut) {
            // What was read is shown, but it is not the file: a save names a file anew, and
            // one over this file is asked like any other.
            UiSeams::MessageBox(FHost.Msg(1106).arg(ShownPath(path), QString::number(TFileMacroTextStore::MaxLineBytes), QString::number(Rows)));
            TFileDlg::RememberFolder(MacroFolderKind, path);
            SetLines(lines);
            SetCurSubFile(QString());
            MarkChange();
            Row = 0;
        } else {
            // A folder is kept once a file was taken from it.
            TFileDlg::RememberFolder(MacroFolderKind, path);
            FHost.MarkModified();
            SetLines(lines);
            SetCurSubFile(path);
            TMarcoHost::TPage page;
            // SetCaption() reads a page's title from the store, so the name is kept there with its
            // leading " - ".
            if (!IsSysMacro && FHost.ActivePage(page))
                FHost.Store().SetPageFileName(page.PageNo, TitleOf(path));
            Row = 0;
        }
    }
    ApplyPageMode();
    UpdateCommands();
    Caption = FHost.Msg(386) + TitleOf(CurSubFile());
}

bool TDlgMarcoLogic::Save()
{
    const QString cur = CurSubFile();
    return cur.isEmpty() ? SaveAs() : SaveSubFile(cur);
}

bool TDlgMarcoLogic::SaveAs()
{
    QString path = UiSeams::GetSaveFileName(nullptr, QString(), TFileDlg::StartFolder(MacroFolderKind),
                                            QStringLiteral("Marco text file(*.mrc)"));
    if (path.isEmpty())
        return false;
    // Done before the test for an existing file, so the question is about the name that is really
    // written: "pump" becomes "pump.mrc", "pump.txt" stays.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".mrc");
    if (QFileInfo::exists(path))
        return Ask(path + FHost.Msg(77), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) ==
                   QMessageBox::Yes &&
               SaveSubFile(path);
    return SaveSubFile(path);
}

bool TDlgMarcoLogic::SaveSubFile(const QString& path)
{
    // A failed write returns before the remembered path, SubSaved and the caption are touched, so
    // all three stay as they were.
    if (!TFileMacroTextStore::WriteLines(path, Lines)) {
        const int error = TSafeFile::LastError();
        const int cause = TSafeFile::CauseMsgNo(error);
        QString text = path + u' ' + FHost.Msg(451);
        if (cause)
            text += QStringLiteral("\n(")
                  + (cause == TSafeFile::OtherCauseMsgNo ? FHost.Msg(cause).arg(TSafeFile::CauseText(error))
                                                         : FHost.Msg(cause))
                  + u')';
        UiSeams::MessageBox(text);
        return false;
    }
    TFileDlg::RememberFolder(MacroFolderKind, path);
    SetCurSubFile(path);
    SubSaved = true;
    Caption = FHost.Msg(386) + TitleOf(path);
    return true;
}

// ---- closing --------------------------------------------------------------------------

void TDlgMarcoLogic::Completion()
{
    bool hasEnd = false;
    for (const QString& line : Lines)
        hasEnd = hasEnd || line == QLatin1String("END");
    // An empty macro stays empty and does not become a lone END.
    if (AllEmpty())
        return;
    // If there is an END, the gaps above it become NOP and the rows below it are not touched. If
    // there is none, the first empty row becomes END: with rows 0 to 2 filled, END goes into row
    // 3. A full macro without END gets none.
    for (int k = 0; k < Rows; ++k) {
        Lines[k] = Lines[k].toUpper();
        if (Lines[k] == QLatin1String("END"))
            return;
        if (!Lines[k].isEmpty())
            continue;
        if (hasEnd) {
            Lines[k] = QStringLiteral("NOP");
            continue;
        }
        Lines[k] = QStringLiteral("END");
        // CheckText() does nothing while NeedsCheck is false, and the END has only just been
        // added.
        NeedsCheck = true;
        CheckText();
        return;
    }
}

bool TDlgMarcoLogic::Close()
{
    const bool wasEmpty = AllEmpty();
    Completion();
    bool closes = true;
    if (SubSaved) {
        closes = CheckAndStore();
    } else {
        const QString cur = CurSubFile();
        const int answer = Ask(cur.isEmpty() ? FHost.Msg(387) : FHost.Msg(385) + cur + QLatin1Char('?'),
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Yes) {
            Save();
            closes = CheckAndStore();
        } else if (answer == QMessageBox::No) {
            if (wasEmpty)
                SetCurSubFile(QString());
            closes = CheckAndStore();
        } else {
            closes = false;
        }
    }
    FHost.ObjNumberCheck();
    return closes;
}

// The result tells whether the window may close, not whether anything was stored. With errors, Yes
// closes without storing and forgets the sub-macro file, and No goes back to editing.
bool TDlgMarcoLogic::CheckAndStore()
{
    CheckText();
    if (!ErrList.isEmpty()) {
        if (Ask(FHost.Msg(376), QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return false;
        SetCurSubFile(QString());
        return true;
    }
    // Asked only when the close stores something other than what was shown (an edit, a
    // file read or the completion of the rows); No keeps the project's macro as it was.
    if (!RowEmpty(0) && Lines != ShownLines
        && Ask(FHost.Msg(378), QMessageBox::Yes | QMessageBox::No) == QMessageBox::No)
        return true;
    StoreLines();
    return true;
}

void TDlgMarcoLogic::StoreLines()
{
    if (PageMode == 1)
        PageNum = 0;
    // A reference into Results, emptied first so that nothing from an earlier compile under this
    // number remains.
    TCompileResult& result = Results[PageNum];
    result = {};
    TPrjData& prj = FHost.Prj();
    TMarcoTextObj obj;
    obj.Lines = &Lines;
    obj.Ctx = FHost.MacroCtx();
    obj.MsgText = [this](int n) { return FHost.Msg(n); };
    if (IsSysMacro) {
        const int used = obj.Compile(TMacroTarget::SysMacro(prj), result);
        if (used == 0)
            prj.SysMacroLineCount = 0;
        FHost.Store().SetSysText(Lines);
        return;
    }
    TMarcoHost::TPage page;
    if (!FHost.ActivePage(page))
        return;
    const int used = obj.Compile({page.Lines, page.StoredLines, false}, result);
    prj.PgMacroUsedLines = used;
    // Nothing compiled means the page has no macro: its line count and file name go, and Cleared,
    // if the host supplied it, is set. The text is stored below in either case.
    if (used == 0) {
        prj.PgMacroLineCount = 0;
        FHost.Store().SetPageFileName(page.PageNo, QString());
        if (page.Cleared)
            *page.Cleared = 1;
    }
    FHost.Store().SetPageText(page.PageNo, Lines);
}
