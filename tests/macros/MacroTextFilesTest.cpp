// The macro exchange files and the text refresh of SETB, CLRB, MOV and BMOV lines.
#include "devices/TDeviceInfo.h"
#include "macros/TFileMacroTextStore.h"
#include "macros/TMacroDevModel.h"
#include "macros/TMacroTextDecoder.h"
#include "macros/TMacroTextRefresh.h"
#include "devices/TByteWriter.h"
#include "project/TMacLineCodec.h"
#include "project/TMarcoData.h"
#include "project/TPrjData.h"
#include "support/macros/TFakeMarcoHost.h"

#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <gtest/gtest.h>

namespace {

// WriteOnly cuts an existing file to nothing before the write. A failed open returns from this
// helper alone: the ASSERT ends WriteBytes, not the test that called it.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Refresh, decode and the expected address texts all use this one context, so both sides of a
// comparison render for the same model.
TMacroCtx Ctx()
{
    return {TMacroDevModel::For(3, 0), 3};
}

// The record is reset before the arguments go in, so a field not passed holds its reset value. A
// test that needs Raw1 sets it afterwards.
TMarcoData Rec(quint8 op, quint8 k1, qint32 v1, quint8 k2 = 0, qint32 v2 = 0)
{
    TMarcoData m;
    TPrjData::MarcoDataReset(m);
    m.OpCode = op;
    m.Kind1 = k1;
    m.Value1 = v1;
    m.Kind2 = k2;
    m.Value2 = v2;
    return m;
}
}

TEST(MacroTextFiles, SystemTextIsLinesWithCrLf)
{
    // Declared before the store, so the folder is removed only after the store is gone.
    QTemporaryDir dir;
    TFileMacroTextStore store(dir.path());
    EXPECT_TRUE(store.SysText().isEmpty()) << "a missing file is an empty macro";
    ASSERT_TRUE(store.SetSysText({"MOV  5 @V1 ", "", "END"}));
    // Each line ends in CR LF, the empty one and the last one too, and the blank after @V1 stays.
    // Unlike the page text below, a system line comes back with its blanks.
    EXPECT_EQ(MacroFileBytes(store.Path("systemp.mrc")), QByteArray("MOV  5 @V1 \r\n\r\nEND\r\n"));
    EXPECT_EQ(store.SysText(), (QStringList{"MOV  5 @V1 ", "", "END"}));

    // Sixty lines, L0 to L59, are written past the store, as another program could leave them.
    // Reading stops after L49.
    QByteArray many;
    for (int i = 0; i < 60; ++i)
        many += "L" + QByteArray::number(i) + "\r\n";
    WriteBytes(store.Path("systemp.mrc"), many);
    EXPECT_EQ(store.SysText().size(), 50) << "lines after the 50th are not used";
}

TEST(MacroTextFiles, PageTextIsASectionOfFiftyKeys)
{
    QTemporaryDir dir;
    TFileMacroTextStore store(dir.path());
    EXPECT_TRUE(store.PageText(3).isEmpty());
    ASSERT_TRUE(store.SetPageText(3, {" MOV 5 @V1 ", "END"}));
    const QByteArray ini = MacroFileBytes(store.Path("temp.ini"));
    EXPECT_TRUE(ini.startsWith("[3]\n0= MOV 5 @V1 \n1=END\n2=\n")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("\n49=\n"));
    EXPECT_FALSE(ini.contains("50="));
    // The 48 empty keys at the end do not come back as lines: the list has two entries again.
    EXPECT_EQ(store.PageText(3), (QStringList{"MOV 5 @V1", "END"})) << "blanks around a line are lost";

    // One line replaces two, so key 1 must lose its END; otherwise PageText would still give two
    // lines.
    ASSERT_TRUE(store.SetPageText(3, {"NOP"}));
    EXPECT_EQ(store.PageText(3), QStringList{"NOP"}) << "a new text leaves no old line behind";
    // An empty text takes the whole section away instead of leaving fifty empty keys under its
    // heading.
    ASSERT_TRUE(store.SetPageText(3, {}));
    EXPECT_FALSE(MacroFileBytes(store.Path("temp.ini")).contains("[3]"));

    // The title behaves like a page line: the file holds its leading blank, reading drops it.
    ASSERT_TRUE(store.SetPageFileName(3, " - name.mrc"));
    EXPECT_TRUE(MacroFileBytes(store.Path("MarcoFileName.ini")).startsWith("[3]\nFileName= - name.mrc\n"));
    EXPECT_EQ(store.PageFileName(3), "- name.mrc");
}

TEST(MacroTextFiles, AStoreNeverReadsAStaleFile)
{
    QTemporaryDir dir;
    TFileMacroTextStore store(dir.path());
    ASSERT_TRUE(store.SetPageText(1, {" A "}));
    ASSERT_TRUE(store.SetPageFileName(1, " - a.mrc"));
    EXPECT_EQ(store.PageText(1), QStringList{"A"}) << "read back as the file gives it";
    EXPECT_EQ(store.PageFileName(1), "- a.mrc");
    // Written through the store: read back through it and through a fresh one.
    ASSERT_TRUE(store.SetPageText(1, {"B"}));
    ASSERT_TRUE(store.SetPageText(2, {"C"}));
    ASSERT_TRUE(store.SetPageFileName(1, "- b.mrc"));
    // Made after the writes, this store has only the files to go by. If the first store kept a
    // text to itself, the two would differ in the loop below.
    TFileMacroTextStore fresh(dir.path());
    for (const TFileMacroTextStore* s : {&store, &fresh}) {
        EXPECT_EQ(s->PageText(1), QStringList{"B"});
        EXPECT_EQ(s->PageText(2), QStringList{"C"});
        EXPECT_EQ(s->PageFileName(1), "- b.mrc");
    }
    // Written by someone else, in place and at once, with the same size as before.
    const QByteArray before = MacroFileBytes(store.Path("temp.ini"));
    // One letter changes and the length does not, and the write follows the last one at once. The
    // file's size cannot give the change away, and a coarse file time might not either.
    QByteArray other = before;
    other.replace("0=B", "0=X");
    ASSERT_EQ(other.size(), before.size());
    {
        // ReadWrite keeps the old content and starts at offset 0, so the bytes are replaced in
        // place. The inner block closes the file, which flushes it, before the store reads again.
        QFile f(store.Path("temp.ini"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write(other);
    }
    EXPECT_EQ(store.PageText(1), QStringList{"X"});
    // This store last read page 1 as B, while the file now says X. Its write of page 2 must start
    // from the present file; a write from what it remembered would bring B back, and the check of
    // page 1 below would fail.
    ASSERT_TRUE(fresh.SetPageText(2, {"D"}));
    EXPECT_EQ(store.PageText(2), QStringList{"D"}) << "another store's write is seen";
    EXPECT_EQ(store.PageText(1), QStringList{"X"});
    QFile::remove(store.Path("MarcoFileName.ini"));
    EXPECT_TRUE(store.PageFileName(1).isEmpty()) << "a removed file is an empty one";
}

TEST(MacroTextFiles, ClearEmptiesEachFileAndMakesTheMissingOnes)
{
    QTemporaryDir dir;
    TFileMacroTextStore store(dir.path());
    store.SetSysText({"END"});
    store.SetPageText(0, {"END"});
    // A problem is reported before Clear, so the last check covers Problems as well as the files.
    store.Report("x");
    store.Clear();
    for (const char* n : {"systemp.mrc", "temp.ini", "MarcoFileName.ini"})
        EXPECT_EQ(MacroFileBytes(store.Path(QLatin1String(n))), QByteArray()) << n;
    EXPECT_TRUE(store.Problems.isEmpty());
}

TEST(MacroTextFiles, EachRunningEditorHasASetOfItsOwn)
{
    // Both claims are held at the same time, which is what forces two folders. A claim lasts as
    // long as its pointer: a.reset() below gives the first one up.
    auto a = TFileMacroTextStore::Claim();
    auto b = TFileMacroTextStore::Claim();
    EXPECT_NE(a->Folder(), b->Folder());
    a->SetSysText({"A"});
    b->SetSysText({"B"});
    // b wrote a file of the same name after a did; a still reads its own text.
    EXPECT_EQ(a->SysText(), QStringList{"A"});
    // Kept in a variable because a is null after the reset.
    const QString folder = a->Folder();
    a.reset();
    // b is still held here, so the folder given up by a is the one that comes back.
    auto c = TFileMacroTextStore::Claim();
    EXPECT_EQ(c->Folder(), folder) << "a set given up is taken again";
}

TEST(MacroTextFiles, TextStaysWithItsPageWhenPagesMove)
{
    QTemporaryDir dir;
    TFileMacroTextStore file(dir.path());
    TMemMacroTextStore mem;
    // The file store and the memory store run through the same steps, so both must agree on how
    // pages move. The casts give the two addresses one common type for the list.
    for (TMacroTextStore* s : {static_cast<TMacroTextStore*>(&file), static_cast<TMacroTextStore*>(&mem)}) {
        for (int p = 0; p < 4; ++p)
            s->SetPageText(p, {QStringLiteral("P%1").arg(p)});
        // The title belongs to P2 and has to travel with its text: page 2, then 1 after the
        // removal, 2 after the insertion and 3 after the move.
        s->SetPageFileName(2, QStringLiteral("- two.mrc"));
        s->PageRemoved(1);       // P0 P2 P3
        EXPECT_EQ(s->PageText(1), QStringList{"P2"});
        EXPECT_EQ(s->PageFileName(1), "- two.mrc");
        // Three pages are left, at 0 to 2. The old last place must be emptied, or P3 would stand
        // there twice.
        EXPECT_TRUE(s->PageText(3).isEmpty());
        s->PageInserted(0);      // - P0 P2 P3
        EXPECT_TRUE(s->PageText(0).isEmpty());
        EXPECT_EQ(s->PageText(3), QStringList{"P3"});
        // The arguments are from and to: P3 goes from 3 to 1, and P0 and P2 each step up by one to
        // make room.
        s->PageMoved(3, 1);      // - P3 P0 P2
        EXPECT_EQ(s->PageText(1), QStringList{"P3"});
        EXPECT_EQ(s->PageText(2), QStringList{"P0"});
        EXPECT_EQ(s->PageText(3), QStringList{"P2"});
        EXPECT_EQ(s->PageFileName(3), "- two.mrc");
    }
}

namespace {
// A store that writes its files at every text set, as a decode once stored each line.
class TEveryLineStore final : public TMacroTextStore {
public:
    // Only a reference is held, so the file store must outlive this wrapper.
    explicit TEveryLineStore(TFileMacroTextStore& files) : F(files) {}
    QStringList SysText() const override { return F.SysText(); }
    bool SetSysText(const QStringList& lines) override { return F.SetSysText(lines); }
    QStringList PageText(int pageNo) const override { return F.PageText(pageNo); }
    bool SetPageText(int pageNo, const QStringList& lines) override { return F.SetPageText(pageNo, lines); }
    QString PageFileName(int pageNo) const override { return F.PageFileName(pageNo); }
    bool SetPageFileName(int pageNo, const QString& title) override { return F.SetPageFileName(pageNo, title); }
    void Clear() override { F.Clear(); }

protected:
    // Empty whatever F holds: a page operation that goes by this list would find nothing through
    // this wrapper.
    QList<int> PagesWithText() const override { return {}; }

private:
    TFileMacroTextStore& F;
};

// Turns a line of text into the bytes of a stored record, the form the decoder takes. Each call
// starts from a reset record, so no operand carries over from the line before.
QByteArray LineRec(const QString& line)
{
    TMarcoData m;
    TPrjData::MarcoDataReset(m);
    TMarcoLine::LineToData(line, m, Ctx());
    TByteWriter w;
    TMacLineCodec::WriteRecord(w, m);
    return w.Data();
}

// 50 lines, the last one END; decoded lines end in a blank.
std::vector<QByteArray> ManyLines(int seed)
{
    std::vector<QByteArray> recs;
    // With seed 100 the lines run MOV 100 @V0, ADD @V1 701 @V2, NOP, then MOV 103 @V3 and so on.
    // Another seed changes the numbers but not the order of the instructions.
    for (int i = 0; i < 49; ++i)
        recs.push_back(LineRec(i % 3 == 0   ? QStringLiteral("MOV %1 @V%2").arg(seed + i).arg(i % 8)
                               : i % 3 == 1 ? QStringLiteral("ADD @V1 %1 @V2").arg(seed * 7 + i)
                                            : QStringLiteral("NOP")));
    recs.push_back(LineRec(QStringLiteral("END")));
    return recs;
}

// The page file of a few pages' sections, page 7's holding text the first lines of recs
// decode to, when given.
QByteArray PageFile(const std::vector<QByteArray>* recs)
{
    // The decoder only supplies the line texts here, through a store in memory. The file's bytes
    // are put together by hand below, in a layout the file store does not write itself.
    TMemMacroTextStore mem;
    TMacroTextDecoder text(mem, Ctx());
    QByteArray out;
    // Pages 3 and 12 stand on both sides of 7, so a write to page 7 has foreign text before and
    // after it to preserve.
    for (int page : {3, 7, 12}) {
        text.BeginPage(page);
        if (page != 7 || recs)
            for (const QByteArray& rec : page == 7 ? *recs : ManyLines(page))
                text.PageLine(rec);
        const QStringList lines = mem.PageText(page);
        // Page 7 without recs ends up here with no text and gets no section at all, not an empty
        // one.
        if (lines.isEmpty())
            continue;
        // CR LF, blanks around the equals sign and a comment line all differ from the store's own
        // spelling. A section that is rewritten therefore looks different from one left alone.
        out += "[" + QByteArray::number(page) + "]\r\n";
        for (int i = 0; i < lines.size(); ++i)
            out += QByteArray::number(i) + " = " + lines[i].toUtf8() + "\r\n";
        out += "; kept as it stands unless written\r\n\r\n";
    }
    return out;
}
}

// A decoded block writes each file once, at its end, and leaves in them byte for byte what
// storing the text after every line left; a block that stops early keeps its lines.
TEST(MacroTextFiles, ABlockWritesItsTextOnceAsEveryLineWouldLeaveIt)
{
    const std::vector<QByteArray> recs = ManyLines(100), others = ManyLines(200);
    const std::vector<QByteArray> none;
    const std::vector<QByteArray> cut(recs.begin(), recs.begin() + 17);
    struct TCase {
        const char* Name;
        std::optional<QByteArray> Before;   // the page file before; none: missing
        // Points at one of the vectors above, which live until the test ends; the case owns
        // nothing.
        const std::vector<QByteArray>* Lines;
    } cases[] = {
        {"no page file yet", std::nullopt, &recs},
        {"another text stored", PageFile(&others), &recs},
        {"the same text stored, not last", PageFile(&recs), &recs},
        {"no lines, a text stored", PageFile(&others), &none},
        {"no lines, none stored", PageFile(nullptr), &none},
        {"a block stopped after 17 lines", PageFile(&others), &cut},
    };
    for (const TCase& c : cases) {
        QTemporaryDir onceDir, everyDir;
        TFileMacroTextStore once(onceDir.path()), every(everyDir.path());
        const QByteArray sys = "OLD\r\n";
        // Both folders start from the same bytes, since the comparison at the end only means
        // something then. A case without Before leaves the page file missing.
        for (const TFileMacroTextStore* s : {&once, &every}) {
            WriteBytes(s->Path("systemp.mrc"), sys);
            if (c.Before)
                WriteBytes(s->Path("temp.ini"), *c.Before);
        }
        // Taken before any decoding and compared once page 7's lines are in but its block is still
        // open.
        const QByteArray startPages = MacroFileBytes(once.Path("temp.ini"));
        // Wraps the second folder's store, so that decoder writes as it goes. The other decoder
        // gets its file store directly.
        TEveryLineStore everyLine(every);
        TMacroTextDecoder byLine(everyLine, Ctx()), atEnd(once, Ctx());
        for (TMacroTextDecoder* d : {&byLine, &atEnd}) {
            d->BeginSys();
            for (const QByteArray& rec : *c.Lines)
                d->SysLine(rec);
            d->BeginPage(7);
            for (const QByteArray& rec : *c.Lines)
                d->PageLine(rec);
        }
        // The page file not written before the block's end (the next Begin ended the system block).
        EXPECT_EQ(MacroFileBytes(once.Path("temp.ini")), startPages) << c.Name;
        // Ends the page block in both decoders; the page file of the first folder may change only
        // from here on.
        EXPECT_TRUE(byLine.End());
        EXPECT_TRUE(atEnd.End());
        for (const char* n : {"systemp.mrc", "temp.ini"})
            EXPECT_EQ(MacroFileBytes(once.Path(QLatin1String(n))), MacroFileBytes(every.Path(QLatin1String(n))))
                << c.Name << ": " << n;
        // Besides agreeing with each other, both must hold the right number of lines: 50, 17 for
        // the cut block, 0 for none.
        EXPECT_EQ(once.PageText(7).size(), qsizetype(c.Lines->size())) << c.Name;
        EXPECT_EQ(once.PageText(7), every.PageText(7)) << c.Name;
    }
}

TEST(MacroTextRefresh, RewritesOnlyBitAndMoveLines)
{
    struct Case {
        const char* Name;
        const char* Text;
        TMarcoData Rec;
        const char* After;
    };
    // Raw1 makes the first operand a bare address: value 31 is printed as $1F, in hex, where the
    // old text had $10.
    TMarcoData raw = Rec(0x8E, 0xF0, 31);
    raw.Raw1 = 1;
    TMarcoData dwOwn = Rec(0x90, 0xF0, 100, 0xF7, 200);
    const Case cases[] = {
        {"SETB with a raw address", "SETB $10", raw, "SETB  $1F "},
        {"its prefix stays", "SETB (1#2%)$10", raw, "SETB  (1#2%)$1F "},
        {"MOV with a constant keeps its suffix", "MOV 7 @V3 (SIGNED DW)", Rec(0x90, 0xD0, 100, 0xD0, 3),
         "MOV  100 3 (SIGNED DW)"},
        {"each operand's width is its own", "MOV (1#2%)D1 (1#2%)D2", dwOwn, nullptr},
        {"BMOV keeps its count", "BMOV 9 2 16", Rec(0x91, 0xD0, 1, 0xD0, 2), "BMOV  1 2 16 "},
        {"a line already in step keeps its spacing", "MOV  1 2 ", Rec(0x90, 0xD0, 1, 0xD0, 2), "MOV  1 2 "},
        {"IF is never touched", "IF @V1 == 5", Rec(0xA0, 0xD0, 1), "IF @V1 == 5"},
        {"ADD is never touched", "ADD 1 2 @V3", Rec(0x92, 0xD0, 1), "ADD 1 2 @V3"},
        {"a NOP text on a MOV record stays", "NOP", Rec(0x90, 0xF0, 1, 0xD0, 2), "NOP"},
    };
    for (const Case& c : cases) {
        // Line also writes to the record it is given, so it gets a copy, and c.Rec keeps the
        // values to compare with.
        TMarcoData e = c.Rec;
        const QString out = TMacroTextRefresh::Line(QLatin1String(c.Text), e, Ctx());
        // A null After means the text depends on the device's own spelling; that case is checked
        // after the loop.
        if (c.After) {
            EXPECT_EQ(out, QLatin1String(c.After)) << c.Name;
        }
        // These four codes are the instructions being refreshed. PanelMem1 follows the record and
        // not the text: 0 for kind 0xF0, 1 for 0xD0, even where the line stays as it was.
        if (c.Rec.OpCode >= 0x8E && c.Rec.OpCode <= 0x91) {
            EXPECT_EQ(e.PanelMem1, c.Rec.Kind1 == 0xF0 ? 0 : 1) << c.Name;
        }
    }
    // The second operand of a 16-bit first one still renders as a 32-bit address.
    TMarcoData e = dwOwn;
    const QString out = TMacroTextRefresh::Line(QStringLiteral("MOV (1#2%)D1 (1#2%)D2"), e, Ctx());
    // The expected addresses come from the device itself, so only the way they are put together is
    // fixed here: the two calls differ in value and last argument, each prefix stays, and two
    // blanks close the line.
    EXPECT_EQ(out, "MOV  (1#2%)" + Ctx().Dev->AddrToDevTxt(100, 1, false, true, 0, 0) + " (1#2%)" +
                       Ctx().Dev->AddrToDevTxt(200, 1, false, true, 0, 1) + "  ");
}

TEST(MacroTextRefresh, MissingLinesAreEmptyAndOnlyUsedLinesChange)
{
    std::array<TMarcoData, 50> recs{};
    for (TMarcoData& m : recs)
        TPrjData::MarcoDataReset(m);
    TMarcoData raw = Rec(0x8F, 0xF0, 5);
    raw.Raw1 = 1;
    recs[2] = raw;
    recs[3] = raw;
    // One line of text and a count of 3 give three lines.
    EXPECT_EQ(TMacroTextRefresh::Lines({"END"}, recs.data(), 3, Ctx()), (QStringList{"END", "", ""}))
        << "a short file ends in empty lines, not an error";
    // With a count of 0 no line is refreshed or added, though records 2 and 3 would both change
    // theirs.
    EXPECT_EQ(TMacroTextRefresh::Lines({"A", "B", "CLRB $1", "CLRB $1"}, recs.data(), 0, Ctx()),
              (QStringList{"A", "B", "CLRB $1", "CLRB $1"}));
    // Index 2 lies within the count of 3, and its value 5 is printed with two digits, as $05.
    EXPECT_EQ(TMacroTextRefresh::Lines({"A", "B", "CLRB $1", "CLRB $1"}, recs.data(), 3, Ctx())[2], "CLRB  $05 ");
}
