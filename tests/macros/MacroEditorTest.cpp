// The macro editor's rules on its 50-line model: row commands, completion and store at
// close, the check and its error list, sub-macro files and the caption.
#include "macros/TFileMacroTextStore.h"
#include "platform/AppFolders.h"
#include "platform/ui/UiSeams.h"
#include "support/macros/TFakeMarcoHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Drives the macro editor's logic without a window, through a fake host that records message boxes
// and file dialogs and hands out prepared answers. Rows and Full build 50-row texts, and Editor
// shows such a text as a page or system macro. The tests then run commands, direct row edits,
// Close, Open or Save, and compare rows, flags, boxes, stored records and files. The sub-macro
// file names are static and shared by all editors, so each new Editor clears them; the page tests
// read page 4 of the host's text store.
QStringList Rows(std::initializer_list<std::pair<int, const char*>> rows)
{
    QStringList l;
    for (int i = 0; i < 50; ++i)
        l << QString();
    for (const auto& [r, t] : rows)
        l[r] = QLatin1String(t);
    return l;
}

// Each row has its own text, so a shift by a single row or a row left over from before is visible
// in a comparison.
QStringList Full()
{
    QStringList l;
    for (int i = 0; i < 50; ++i)
        l << QStringLiteral("NOP%1").arg(i);
    return l;
}


// Host must stay declared before Logic: members are built in this order, and Logic takes a
// reference to Host.
struct Editor {
    TFakeMarcoHost Host;
    TDlgMarcoLogic Logic{Host};
    // The scope is set before Show, which builds the caption from that scope's file, and the rows
    // are set before it because Show fixes what a later Close compares with. Clearing SubFiles
    // here means a test must enter its own file names after the constructor.
    explicit Editor(const QStringList& lines = {}, bool sys = false)
    {
        TDlgMarcoLogic::SubFiles.Clear();
        Logic.IsSysMacro = sys;
        Logic.SetLines(lines);
        Logic.Show();
    }
};
}

TEST(MacroEditor, RowCommands)
{
    struct Case {
        const char* Name;
        QStringList Before;
        int Row;
        std::function<void(TDlgMarcoLogic&)> Run;
        QStringList After;
        int RowAfter;
        // One expectation for three flags that move together: the check is due, the sub-macro file
        // is out of date and the host is modified.
        bool Marked;
        int Boxes;
    };
    // Taking out row 10 leaves 49 rows; the empty one added at the end brings the list back to 50,
    // as the command must.
    QStringList delFull = Full();
    delFull.removeAt(10);
    delFull << QString();
    // With row 49 in use there is no room to shift down: "Z" would fall off the end. Enter and
    // Insert must refuse with message 353 and leave the rows alone.
    QStringList fullLast = Rows({{0, "A"}, {49, "Z"}});
    // A refused Enter still marks a change, as any key does, but a refused Insert does not. Down
    // writes NOP into an empty row without marking one either.
    const Case cases[] = {
        {"delete in row 49 moves nothing", Rows({{48, "A"}, {49, "B"}}), 49, [](auto& l) { l.Del(); },
         Rows({{48, "A"}}), 49, true, 0},
        {"delete in row 10 moves the rest up", Full(), 10, [](auto& l) { l.Del(); }, delFull, 10, true, 0},
        {"enter in row 48 opens row 49", Rows({{48, "A"}}), 48, [](auto& l) { l.KeyPressEnter(); },
         Rows({{48, "A"}}), 49, true, 0},
        {"enter in row 20 with row 49 used", fullLast, 20, [](auto& l) { l.KeyPressEnter(); }, fullLast, 20, true, 1},
        {"enter in row 49 only marks", Rows({{49, "A"}}), 49, [](auto& l) { l.KeyPressEnter(); }, Rows({{49, "A"}}),
         49, true, 0},
        {"enter opens a row below", Rows({{0, "A"}, {1, "B"}}), 0, [](auto& l) { l.KeyPressEnter(); },
         Rows({{0, "A"}, {2, "B"}}), 1, true, 0},
        {"any key marks a change", Rows({}), 0, [](auto& l) { l.KeyDown(); }, Rows({}), 0, true, 0},
        {"down from an empty row writes NOP", Rows({}), 5, [](auto& l) { l.Down(); }, Rows({{5, "NOP"}}), 6, false,
         0},
        {"down in row 49 does nothing", Rows({}), 49, [](auto& l) { l.Down(); }, Rows({}), 49, false, 0},
        {"up in row 0 does nothing", Rows({}), 0, [](auto& l) { l.Up(); }, Rows({}), 0, false, 0},
        {"insert writes NOP and moves down", Rows({{3, "A"}}), 3, [](auto& l) { l.Insert(); },
         Rows({{3, "NOP"}, {4, "A"}}), 3, true, 0},
        {"insert while row 49 is used", fullLast, 3, [](auto& l) { l.Insert(); }, fullLast, 3, false, 1},
        {"replace writes NOP", Rows({{3, "A"}}), 3, [](auto& l) { l.Replace(); }, Rows({{3, "NOP"}}), 3, true, 0},
    };
    for (const Case& c : cases) {
        Editor e(c.Before);
        // The row is selected after Show, so each command starts from the row under test.
        e.Logic.SelectRow(c.Row);
        c.Run(e.Logic);
        EXPECT_EQ(e.Logic.Lines, c.After) << c.Name;
        EXPECT_EQ(e.Logic.Row, c.RowAfter) << c.Name;
        EXPECT_EQ(e.Logic.NeedsCheck, c.Marked) << c.Name;
        EXPECT_EQ(e.Logic.SubSaved, !c.Marked) << c.Name;
        EXPECT_EQ(e.Host.Modified, c.Marked) << c.Name;
        EXPECT_EQ(e.Host.Boxes.size(), c.Boxes) << c.Name;
        if (c.Boxes) {
            EXPECT_EQ(e.Host.Boxes[0], "[353]") << c.Name;
        }
    }
}

TEST(MacroEditor, CommandStatesFollowTheRow)
{
    // Row 0 is selected, so Up is off, and the text in row 49 turns Insert off as well.
    Editor e(Rows({{0, "A"}, {49, "Z"}}));
    EXPECT_FALSE(e.Logic.Cmds.Up);
    EXPECT_TRUE(e.Logic.Cmds.Down);
    EXPECT_TRUE(e.Logic.Cmds.Del);
    EXPECT_FALSE(e.Logic.Cmds.Insert);
    e.Logic.SelectRow(49);
    // Emptying the last row frees the room that Insert needs, and Del goes off because the
    // selected row now holds nothing.
    e.Logic.Del();
    EXPECT_TRUE(e.Logic.Cmds.Up);
    EXPECT_FALSE(e.Logic.Cmds.Down);
    EXPECT_FALSE(e.Logic.Cmds.Del);
    EXPECT_TRUE(e.Logic.Cmds.Insert);
}

TEST(MacroEditor, CheckUpperCasesAndListsErrorsThatSelectTheirRow)
{
    Editor e(Rows({{0, "mov 5 @v1"}, {12, "bogus"}, {13, "END"}}));
    e.Logic.Click();
    EXPECT_TRUE(e.Logic.ErrList.isEmpty()) << "nothing changed since the show: no check";
    // KeyDown stands for typing: it marks the check as due, without which Click does nothing.
    e.Logic.KeyDown();
    e.Logic.Click();
    EXPECT_EQ(e.Logic.Lines[0], "MOV 5 @V1");
    ASSERT_FALSE(e.Logic.ErrList.isEmpty());
    EXPECT_TRUE(e.Logic.ErrShown);
    // The number in the message is the row index counted from 0, so ErrClick can select row 12
    // from it directly.
    EXPECT_TRUE(e.Logic.ErrList[0].startsWith("[Marco Error](Line 12): ")) << e.Logic.ErrList[0].toStdString();
    EXPECT_FALSE(e.Logic.NeedsCheck);
    e.Logic.ErrClick(e.Logic.ErrList[0]);
    EXPECT_EQ(e.Logic.Row, 12);
    e.Logic.ErrClick(QStringLiteral("[Marco Error](Line ): x"));
    EXPECT_EQ(e.Logic.Row, 12) << "no number selects nothing";

    // Both flags are set to the opposite of what the command must leave, so an untouched flag
    // cannot pass.
    e.Host.Modified = false;
    e.Host.Compiled = true;
    e.Logic.CompileCmd();
    EXPECT_TRUE(e.Host.Modified);
    EXPECT_FALSE(e.Host.Compiled);
}

TEST(MacroEditor, CloseCompletesChecksAndStores)
{
    struct Case {
        const char* Name;
        QStringList Before;
        QStringList After;
        int Used;
        QStringList Boxes;
    };
    // Close fills empty rows before END with NOP, or puts END behind the last line if there is
    // none. With text in rows 0 and 2, row 1 becomes NOP and the count is 3; with rows 0 and 1
    // used, END goes to row 2. Completion alone makes the rows differ from those shown, which
    // brings up question 378.
    const Case cases[] = {
        {"a gap before END becomes NOP", Rows({{0, "MOV 5 @V1"}, {2, "END"}}),
         Rows({{0, "MOV 5 @V1"}, {1, "NOP"}, {2, "END"}}), 3, {"[378]"}},
        {"no END: END in the first empty row", Rows({{0, "MOV 5 @V1"}, {1, "mov 6 @v2"}}),
         Rows({{0, "MOV 5 @V1"}, {1, "MOV 6 @V2"}, {2, "END"}}), 3, {"[378]"}},
        {"all empty: no END, no question", Rows({}), Rows({}), 0, {}},
        {"an empty row 0 asks nothing", Rows({{1, "END"}}), Rows({{0, "NOP"}, {1, "END"}}), 2, {"[378]"}},
    };
    for (const Case& c : cases) {
        Editor e(c.Before);
        // A stale count that no case expects, so each passing case proves that the store counted
        // again.
        e.Host.PgMacroLines = 7;
        e.Host.Text.SetPageFileName(4, QStringLiteral(" - a.mrc"));
        ASSERT_TRUE(e.Logic.Close()) << c.Name;
        EXPECT_EQ(e.Logic.Lines, c.After) << c.Name;
        EXPECT_EQ(e.Host.PgMacroLines, c.Used) << c.Name;
        EXPECT_EQ(e.Host.PrjData.PgMacroUsedLines, c.Used) << c.Name;
        EXPECT_EQ(e.Host.Boxes, c.Boxes) << c.Name;
        // The page text is compared in its trimmed form, since the editor's own list is always
        // padded to 50 rows.
        EXPECT_EQ(e.Host.Text.PageText(4), MacroTextTrimmed(c.After)) << c.Name;
        EXPECT_EQ(e.Host.ObjChecks, 1) << c.Name;
        // A store that finds no line forgets the page's sub-macro file.
        EXPECT_EQ(e.Host.PgMacroCleared, c.Used == 0 ? 1 : 0) << c.Name;
        EXPECT_EQ(e.Host.Text.PageFileName(4).isEmpty(), c.Used == 0) << c.Name;
    }
}

TEST(MacroEditor, SystemMacroStoreSetsTheProjectsLinesAndText)
{
    Editor e(Rows({{0, "MOV 5 @V1"}, {1, "END"}}), true);
    // The wrong count of 9 must give way to the two rows stored.
    e.Host.PrjData.SysMacroUsedLines = 9;
    ASSERT_TRUE(e.Logic.Close());
    EXPECT_EQ(e.Host.PrjData.SysMacroUsedLines, 2);
    EXPECT_EQ(e.Host.PrjData.SysMacro[0].OpCode, 0x90);
    EXPECT_EQ(e.Host.Text.SysText(), e.Logic.Lines);

    // An empty macro clears the decoded line count too.
    Editor empty(Rows({}), true);
    // This count comes from decoding a block rather than from the editor; left at 3, it would
    // still claim lines for a macro that is now empty.
    empty.Host.PrjData.SysMacroLineCount = 3;
    ASSERT_TRUE(empty.Logic.Close());
    EXPECT_EQ(empty.Host.PrjData.SysMacroLineCount, 0);
    EXPECT_EQ(empty.Host.PrjData.SysMacroUsedLines, 0);
}

// The store question comes only when the close stores other rows than were shown: an
// unchanged macro, or one typed in and put back, closes without it.
TEST(MacroEditor, StoreQuestionOnlyAfterAChange)
{
    // The text already has its END and no gap, so completion at close changes nothing and cannot
    // bring up the store question by itself.
    const QStringList shown = Rows({{0, "MOV 5 @V1"}, {1, "NOP"}, {2, "END"}});
    struct Case {
        const char* Name;
        std::function<void(TDlgMarcoLogic&)> Edit;
        QStringList Boxes;
    };
    // Two separate things decide the questions: a key press makes the file out of date and brings
    // 387, while a real difference from the shown rows brings 378. Putting row 1 back therefore
    // leaves 387 alone.
    const Case cases[] = {
        {"opened and closed", [](auto&) {}, {}},
        {"a key pressed, nothing changed", [](auto& l) { l.KeyDown(); }, {"[387]"}},
        {"row 1 replaced", [](auto& l) { l.SelectRow(1); l.Lines[1] = "MOV 6 @V2"; l.KeyDown(); }, {"[387]", "[378]"}},
        {"row 1 changed and put back",
         [](auto& l) {
             l.SelectRow(1);
             // Writing to Lines directly raises no flag, which is why the edits here call KeyDown
             // as well.
             l.Lines[1] = "MOV 6 @V2";
             l.KeyDown();
             l.Lines[1] = "NOP";
         },
         {"[387]"}},
        {"a row deleted", [](auto& l) { l.SelectRow(1); l.Del(); }, {"[387]", "[378]"}},
    };
    for (const Case& c : cases) {
        Editor e(shown);
        c.Edit(e.Logic);
        // The answers are used in the order of the questions: No to saving a file, then Yes to
        // storing. A case with fewer questions leaves answers over.
        e.Host.Answers = {QMessageBox::No, QMessageBox::Yes};
        ASSERT_TRUE(e.Logic.Close()) << c.Name;
        EXPECT_EQ(e.Host.Boxes, c.Boxes) << c.Name;
        EXPECT_EQ(e.Host.Text.PageText(4), MacroTextTrimmed(e.Logic.Lines)) << c.Name << ": stored either way";
    }
}

// No to "Store the macro in the project?" leaves the project's macro, its records, text
// and line counts, as they were before the editor opened; Yes stores the change.
TEST(MacroEditor, DefaultsKeptNoToStoringLeavesTheMacro)
{
    for (bool sys : {false, true}) {
        SCOPED_TRACE(sys ? "system macro" : "page macro");
        Editor e(Rows({{0, "MOV 5 @V1"}, {1, "END"}}), sys);
        // This first close puts a known macro into the project, so that the refused store below
        // has something to preserve.
        ASSERT_TRUE(e.Logic.Close());  // unchanged: stored without a question
        ASSERT_TRUE(e.Host.Boxes.isEmpty());
        const TPrjData& prj = e.Host.PrjData;
        // These return copies, so what is saved in stored and storedText stays as it was while
        // later calls read the current state.
        const auto records = [&] { return sys ? prj.SysMacro : e.Host.PgMacro; };
        const auto text = [&] { return sys ? e.Host.Text.SysText() : e.Host.Text.PageText(4); };
        const auto stored = records();
        const QStringList storedText = text();
        const int used = sys ? prj.SysMacroUsedLines : prj.PgMacroUsedLines;
        ASSERT_EQ(stored[0].OpCode, 0x90);

        e.Logic.SelectRow(0);
        e.Logic.Lines[0] = QStringLiteral("MOV 6 @V2");
        e.Logic.KeyDown();
        e.Host.Answers = {QMessageBox::No, QMessageBox::No};  // no macro file, not stored
        ASSERT_TRUE(e.Logic.Close());
        EXPECT_EQ(e.Host.Boxes, (QStringList{"[387]", "[378]"}));
        EXPECT_TRUE(records() == stored);
        EXPECT_EQ(text(), storedText);
        EXPECT_EQ(sys ? prj.SysMacroUsedLines : prj.PgMacroUsedLines, used);

        // The edit outlives the refused store: the same editor, closed again without another key
        // press, asks both questions anew and this time stores.
        e.Host.Boxes.clear();
        e.Host.Answers = {QMessageBox::No, QMessageBox::Yes};
        ASSERT_TRUE(e.Logic.Close());
        EXPECT_EQ(e.Host.Boxes, (QStringList{"[387]", "[378]"}));
        EXPECT_FALSE(records() == stored);
        // Using value(0) gives an empty string if the text has no rows, so a failed store shows as
        // a mismatch instead of an assertion inside the list.
        EXPECT_EQ(text().value(0), QStringLiteral("MOV 6 @V2"));
    }
}

// The used-line count is kept from the show on: only a store counts it again, so a
// discarded edit does not drop the macro at the next save.
TEST(MacroEditor, ErrorsAtCloseDiscardOrStayAndKeepTheCount)
{
    Editor e(Rows({{0, "bogus"}, {1, "END"}}));
    e.Host.PgMacroLines = 5;
    e.Host.PrjData.PgMacroUsedLines = 5;
    e.Logic.KeyDown();
    // No to the file question, then No to 376, which asks whether to close in spite of the errors;
    // the second No keeps the editor open.
    e.Host.Answers = {QMessageBox::No, QMessageBox::No};
    EXPECT_FALSE(e.Logic.Close()) << "No to 376: the editor stays";
    EXPECT_EQ(e.Host.Boxes, (QStringList{"[387]", "[376]"}));
    EXPECT_TRUE(e.Logic.ErrShown);
    EXPECT_EQ(e.Host.PgMacroLines, 5);

    // With a file name known for page 4, the save question becomes 385 and names that file.
    TDlgMarcoLogic::SubFiles.PageFile.insert(4, QStringLiteral("/x/a.mrc"));
    e.Host.Boxes.clear();
    e.Host.Answers = {QMessageBox::No, QMessageBox::Yes};
    EXPECT_TRUE(e.Logic.Close());
    EXPECT_EQ(e.Host.Boxes, (QStringList{"[385]/x/a.mrc?", "[376]"}));
    // The macro with errors is not stored, so both counts must stay at 5. Setting them to 0 or to
    // the rows on screen would no longer fit the macro in the project.
    EXPECT_EQ(e.Host.PgMacroLines, 5);
    EXPECT_EQ(e.Host.PrjData.PgMacroUsedLines, 5);
    EXPECT_TRUE(e.Host.Text.PageText(4).isEmpty()) << "nothing stored";
    EXPECT_TRUE(TDlgMarcoLogic::SubFiles.PageFile.isEmpty()) << "a discard forgets the file name";
}

TEST(MacroEditor, CancelInTheSaveQuestionStopsTheCommand)
{
    Editor e(Rows({{0, "END"}}));
    e.Logic.KeyDown();
    e.Host.Answers = {QMessageBox::Cancel};
    EXPECT_FALSE(e.Logic.Close());
    EXPECT_TRUE(e.Host.Text.PageText(4).isEmpty()) << "Cancel at close stores nothing";

    // No new key press is needed: the cancelled close left the file marked as out of date, so Open
    // asks again and the second Cancel stops it before the dialog.
    e.Host.Answers = {QMessageBox::Cancel};
    e.Logic.Open();
    EXPECT_TRUE(e.Host.FileCalls.isEmpty()) << "Cancel in the open question shows no file dialog";
    EXPECT_EQ(e.Logic.Lines[0], "END");
}

TEST(MacroEditor, ClosingWithoutAPageIsSafe)
{
    Editor e(Rows({{0, "END"}}));
    // Page -1 means that no page is there to take the macro; Close must still succeed and run the
    // object check once.
    e.Host.PageNo = -1;
    EXPECT_TRUE(e.Logic.Close());
    EXPECT_EQ(e.Host.ObjChecks, 1);
}

TEST(MacroEditor, SubMacroFilesKeepTheirFolderPerScopeAndPage)
{
    QTemporaryDir dir;
    const QString pump = dir.filePath(QStringLiteral("pump.mrc"));
    {
        // The inner block ends the life of the file object, which writes out and closes the file
        // before the editor reads it.
        QFile f(pump);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 50; ++i)
            f.write(QByteArray("NOP ") + QByteArray::number(i) + "\r\n");
    }
    Editor e(Rows({{0, "OLD"}}));
    e.Host.Files = {pump};
    e.Logic.Open();   // SubSaved: no question
    EXPECT_TRUE(e.Host.Boxes.isEmpty());
    EXPECT_EQ(e.Logic.Lines[0], "NOP 0");
    EXPECT_EQ(e.Logic.Lines[49], "NOP 49");
    EXPECT_EQ(e.Logic.Caption, "[386] - pump.mrc");
    // The name is stored without the leading blank that the caption shows, so code that puts the
    // two together must allow for that.
    EXPECT_EQ(e.Host.Text.PageFileName(4), "- pump.mrc") << "kept as the ini file gives it back";
    EXPECT_TRUE(e.Host.Modified);

    // Save writes back to the file it came from, in its own folder, 50 lines.
    e.Logic.Lines[0] = QStringLiteral("END");
    // The row was changed directly, without KeyDown, so the flag has to be lowered by hand.
    e.Logic.SubSaved = false;
    ASSERT_TRUE(e.Logic.Save());
    // A save writes all 50 rows, each ended by CR LF: the changed row 0 and then NOP 1 to NOP 49.
    QByteArray expect = "END\r\n";
    for (int i = 1; i < 50; ++i)
        expect += "NOP " + QByteArray::number(i) + "\r\n";
    EXPECT_EQ(MacroFileBytes(pump), expect);
    EXPECT_TRUE(e.Logic.SubSaved);

    // Another page has no file of its own: Save asks for one.
    e.Host.PageNo = 5;
    e.Host.Files = {};
    EXPECT_FALSE(e.Logic.Save());
    EXPECT_EQ(e.Host.FileCalls.back(), "save");

    // Save As onto an existing file answered No writes nothing.
    e.Host.PageNo = 4;
    e.Logic.SubSaved = false;
    e.Logic.Lines[0] = QStringLiteral("CHANGED");
    e.Host.Files = {pump};
    // This No answers question 77, which asks before an existing file is replaced. The file keeps
    // its bytes and the rows stay marked as unsaved.
    e.Host.Answers = {QMessageBox::No};
    EXPECT_FALSE(e.Logic.SaveAs());
    EXPECT_EQ(MacroFileBytes(pump), expect);
    EXPECT_FALSE(e.Logic.SubSaved);
    EXPECT_EQ(e.Host.Boxes.back(), pump + "[77]");

    // A file that cannot be read leaves the rows as they were.
    e.Host.Files = {dir.filePath(QStringLiteral("missing.mrc"))};
    // The rows are still unsaved after the refused Save As, so Open asks first; No lets it go on
    // to the file that does not exist.
    e.Host.Answers = {QMessageBox::No};
    e.Logic.Open();
    EXPECT_EQ(e.Logic.Lines[0], "CHANGED");
    EXPECT_TRUE(e.Host.Boxes.back().startsWith("[562]"));
}

TEST(MacroEditor, ShortSubMacroFileFillsItsRowsOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.mrc"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("A\r\nB\r\nC\r\n");
    // Closing flushes the three lines to disk before Open reads them.
    f.close();
    // The editor starts with 50 filled rows, so rows 3 to 49 must be emptied and not keep text
    // that the short file does not have.
    Editor e(Full(), true);
    e.Host.Files = {path};
    e.Host.Answers = {QMessageBox::No};
    e.Logic.SubSaved = false;
    e.Logic.Open();
    EXPECT_EQ(e.Logic.Lines, Rows({{0, "A"}, {1, "B"}, {2, "C"}}));
    // The name is remembered with its full path, though the caption shows just the last part, so a
    // later Save reaches the right folder.
    EXPECT_EQ(TDlgMarcoLogic::SubFiles.SysFile, path);
    EXPECT_EQ(e.Logic.Caption, "[386] - s.mrc");
}

// A sub-macro file's lines are cut to what a macro line can hold: a damaged file with an
// endless line is not read whole, and the lines after it are read as they stand.
TEST(MacroEditor, OverlongLinesOfASubMacroFileAreCut)
{
    QTemporaryDir dir;
    const int max = TFileMacroTextStore::MaxLineBytes;
    struct TCase {
        const char* Name;
        QByteArray Bytes;
        QStringList Lines;  // the rows read, from row 0
        bool Cut;           // named as read cut, and no longer the file the rows are saved to
    };
    // 64 << 20 is 67,108,864 bytes in one line without an end.
    const QByteArray huge(64 << 20, 'M');
    // A line of exactly the maximum length is kept whole, and one byte more loses that byte and
    // marks the file as cut. After a cut, reading goes on behind the next line end, so NOP lands
    // in row 2. CR LF counts as one line end, so two pairs in a row give one empty row, not three.
    const TCase cases[] = {
        {"one endless line", huge, {QString(max, u'M')}, true},
        {"endless line, then lines", "END\r\n" + huge + "\rNOP\nEND", {"END", QString(max, u'M'), "NOP", "END"}, true},
        {"just at the bound", QByteArray(max, 'A') + "\r\n" + QByteArray(max + 1, 'B') + "\r\n",
         {QString(max, u'A'), QString(max, u'B')}, true},
        {"just within the bound", QByteArray(max, 'A') + "\r\n", {QString(max, u'A')}, false},
        {"line ends of every kind", "A\r\nB\rC\nD\r\n\r\nE", {"A", "B", "C", "D", "", "E"}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = dir.filePath(QStringLiteral("m.mrc"));
        // The same path serves each case; opening it for writing alone empties it, so nothing of
        // the case before remains.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.Bytes);
        f.close();
        Editor e(Full(), true);
        e.Host.Files = {path};
        e.Host.Answers = {QMessageBox::No};
        e.Logic.SubSaved = false;
        e.Logic.Open();
        QStringList rows;
        for (int i = 0; i < c.Lines.size(); ++i)
            rows << e.Logic.Lines[i];
        EXPECT_EQ(rows, c.Lines);
        for (int i = int(c.Lines.size()); i < TDlgMarcoLogic::Rows; ++i)
            EXPECT_TRUE(e.Logic.Lines[i].isEmpty()) << i;
        // A cut file is no longer the target of Save, so its name disappears from the caption.
        EXPECT_EQ(e.Logic.Caption, c.Cut ? "[386]" : "[386] - m.mrc");
        EXPECT_EQ(e.Host.Boxes.join(u'|').contains("[1106]"), c.Cut) << e.Host.Boxes.join(u'|').toStdString();
    }
}

// A macro file read cut (a line longer than a row holds, lines past the last row) is named,
// and the cut text never goes over it unasked: Save and Close ask for a file anew, and a
// save over that file asks first. The limit named is the real one.
TEST(MacroEditor, AnyTargetAMacroFileReadCutIsNamedAndNeverWrittenOverUnasked)
{
    QTemporaryDir dir;
    struct TCase {
        const char* Name;
        QByteArray Bytes;
    };
    QByteArray lines;
    // Sixty lines are ten more than the editor has rows, so this file is cut at its end and not
    // within a line.
    for (int i = 0; i < 60; ++i)
        lines += QByteArray("NOP ") + QByteArray::number(i) + "\r\n";
    const TCase cases[] = {
        {"a line of 5 MB", "END\r\n" + QByteArray(5 << 20, 'M') + "\r\n"},
        {"60 lines", lines},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = dir.filePath(QStringLiteral("cut.mrc"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.Bytes);
        f.close();
        Editor e(Full(), true);
        e.Host.Files = {path};
        // With nothing unsaved, Open asks no question first, and the single box counted below must
        // be the notice of the cut.
        e.Logic.SubSaved = true;
        e.Logic.Open();
        ASSERT_EQ(e.Host.Boxes.size(), 1) << e.Host.Boxes.join(u'|').toStdString();
        EXPECT_TRUE(e.Host.Boxes[0].contains("[1106]")) << e.Host.Boxes[0].toStdString();
        EXPECT_FALSE(e.Logic.SubSaved) << "the rows are not the file";
        // Close, answered Yes to saving: the save asks for a name; the same file, then No to
        // replacing it, leaves the file as it was.
        e.Host.Boxes.clear();
        e.Host.Files = {path};
        // Yes to saving, then No to replacing the file. The dialog is given the same path on
        // purpose, since that is the choice that would lose the rest of the file.
        e.Host.Answers = {QMessageBox::Yes, QMessageBox::No};
        e.Logic.Close();
        EXPECT_EQ(MacroFileBytes(path), c.Bytes);
        EXPECT_TRUE(e.Host.Boxes.join(u'|').contains("[77]")) << e.Host.Boxes.join(u'|').toStdString();
    }
    // The limit of a file refused by its size is named as it is.
    const QString big = dir.filePath(QStringLiteral("big.mrc"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Resizing gives the file its length without any content being written: one byte over the
        // limit is enough to have it refused.
        ASSERT_TRUE(f.resize(TFileMacroTextStore::MaxFileBytes + 1));
    }
    Editor e(Full(), true);
    e.Host.Files = {big};
    e.Logic.SubSaved = true;
    e.Logic.Open();
    ASSERT_EQ(e.Host.Boxes.size(), 1);
    // A limit of 0 in the text would mean that the real number never reached the message.
    EXPECT_FALSE(e.Host.Boxes[0].contains(QStringLiteral(" 0 "))) << e.Host.Boxes[0].toStdString();
    EXPECT_TRUE(e.Host.Boxes[0].contains(QString::number(TFileMacroTextStore::MaxFileBytes)) || e.Host.Boxes[0].contains("Message 1023"))
        << e.Host.Boxes[0].toStdString();
}

TEST(MacroEditor, NewProjectForgetsTheSubMacroFiles)
{
    Editor e({}, true);
    // The name is set after the editor is built because the constructor clears it, and Show must
    // run again for the caption to pick it up.
    TDlgMarcoLogic::SubFiles.SysFile = QStringLiteral("/x/a.mrc");
    e.Logic.Show();
    EXPECT_EQ(e.Logic.Caption, "[386] - a.mrc");
    e.Host.ForgetMacroFiles = true;
    e.Logic.Show();
    EXPECT_EQ(e.Logic.Caption, "[386]");
    // Show takes the request back once it has forgotten the files; otherwise it would drop names
    // chosen later at each further Show.
    EXPECT_FALSE(e.Host.ForgetMacroFiles);
}

TEST(MacroEditor, SettingsAreReadAndThreeWrittenBack)
{
    const QString path = AppFolders::UserFile(QStringLiteral("KivEdt110.ini"));
    // The settings file is shared by the whole test run, so it is removed before and after: no
    // older values come in and none of these stay behind.
    QFile::remove(path);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[MarcoInfo]\r\nPageMode=TotalPage\r\nPageNum=7\r\nTotalPage=3\r\n");
    }
    Editor e;
    e.Logic.LoadSettings();
    // The word TotalPage in the file is read as mode 1, and in that mode Open is switched off once
    // the mode is applied.
    EXPECT_EQ(e.Logic.PageMode, 1);
    EXPECT_EQ(e.Logic.PageNum, 7);
    e.Logic.ApplyPageMode();
    EXPECT_FALSE(e.Logic.Cmds.OpenEnabled);
    e.Logic.SetLines(Rows({{0, "END"}}));
    // PageNum was read as 7; the store in mode 1 sets it to 0, and that is the number written
    // back.
    e.Logic.StoreLines();
    EXPECT_EQ(e.Logic.PageNum, 0) << "mode 1 compiles into record 0";
    e.Logic.SaveSettings();
    const QByteArray text = MacroFileBytes(path);
    EXPECT_TRUE(text.contains("PageNum=0")) << text.toStdString();
    EXPECT_TRUE(text.contains("TotalPage=3"));
    // TmpRecName was not in the file that was read, so the value written here is the editor's own
    // default.
    EXPECT_TRUE(text.contains("TmpRecName=temp.ini"));
    QFile::remove(path);
}

// The macro editor's Open starts where a macro file was last saved (or opened), also in a
// new editor; before any, in the documents folder.
TEST(MacroEditorUserWindows, OpenStartsWhereAMacroWasLastSaved)
{
    // The remembered folder outlives an editor, so an entry from an earlier run would hide the
    // fallback to the documents folder.
    QFile::remove(AppFolders::UserFile(QStringLiteral("Folders.ini")));
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("macros")));
    const QString saved = dir.filePath(QStringLiteral("macros/pump.mrc"));
    QStringList starts;
    QString answer;
    {
        Editor e(Rows({{0, "NOP"}}));
        // The hook captures starts and answer by reference: the first is the record of start
        // folders, the second the dialog's reply. While answer is empty, the dialog returns no
        // file.
        UiSeams::SetFileHook([&](const UiSeams::TFileCall& c) {
            starts << c.Dir;
            return answer;
        });
        e.Logic.OpenSubFile();
        ASSERT_EQ(starts.size(), 1);
        EXPECT_EQ(starts[0], AppFolders::DocumentsDir());
        // Changing the captured string changes the reply of the hook already set, so Save As now
        // gets this path.
        answer = saved;
        ASSERT_TRUE(e.Logic.SaveAs());
    }
    // The new editor clears the shared file names, so the start folder can only come from the
    // folder that was remembered.
    Editor next;
    UiSeams::SetFileHook([&](const UiSeams::TFileCall& c) {
        starts << c.Dir;
        return QString();
    });
    // The list still holds the start folders of the first Open and of Save As; without clearing
    // it, the size check below would fail.
    starts.clear();
    next.Logic.OpenSubFile();
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0], QFileInfo(saved).absolutePath());
    // The hook is global and refers to local variables of this test, so it must be gone before
    // another test opens a file dialog.
    UiSeams::ResetHooks();
}
