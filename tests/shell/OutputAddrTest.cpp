// The outputs of a project show every stored address as the object's dialog does: the
// printout (printed to PDF and read back), the page property listing with both its exports
// (text, and the workbook read back with openpyxl) and the full-screen view; for the demo
// project and for one saved and reopened with read, write and notify devices.
#include "KivObj/TKivBtnBase.h"
#include "KivObj/TKivGetValBase.h"
#include "KivObj/TProgBar.h"
#include "devices/TDeviceInfo.h"
#include "pages/TDeviceTexts.h"
#include "pages/THmPage.h"
#include "pages/TObjRefs.h"
#include "platform/ui/UiSeams.h"
#include "print/TListExport.h"
#include "print/TPagePropList.h"
#include "print/TPrnViewLogic.h"
#include "shell/TFormFullScreen.h"
#include "shell/TVhm.h"
#include "shell/TVhmListings.h"
#include "shell/TVhmPrintCmds.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The address edits of the object dialogs: write (or only) device, read device, notify device.
const char* const WriteEdits[] = {"DevWritTxt", "DevWriteTxt", "DevRefTxt"};
// Reading the switched-off state is left to EditText's inUse argument, because the edit itself can
// still hold a text.
const char* const ReadEdits[] = {"DevReadTxt"};
const char* const NotifyEdits[] = {"CallTxt", "DevCallTxt"};

// Returns the text of the first edit in names that the dialog has, so the order of a list is its
// priority. An edit not in use and a dialog with none of the names both give a null QString, which
// compares equal to an empty cell in the later checks.
template <size_t N>
QString EditText(QDialog& d, const char* const (&names)[N], bool inUse)
{
    for (const char* name : names)
        if (auto* e = d.findChild<QLineEdit*>(QLatin1String(name)))
            return inUse ? e->text() : QString();
    return {};
}

// Runs a tool and returns its standard output as UTF-8, waiting at most 60 seconds. The exit code
// and the error output are not looked at: a tool that cannot start yields an empty string.
QString RunTool(const QString& prog, const QStringList& args)
{
    QProcess p;
    p.start(prog, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class EditsKeepChoicesOutputs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before Open, so that a message box raised while loading is answered with No
        // instead of blocking the test. The texts are kept in Boxes for the failure messages.
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes << c.Text;
            return QMessageBox::No;
        });
        ASSERT_TRUE(TestEnv::CopyDemo(Dir.path()));
        Open(Dir.filePath(QStringLiteral("Demo.kve")));
    }
    void TearDown() override
    {
        // The main window goes before the global DevInfo, and the hooks go last, so a box raised
        // while the window closes still reaches the hook, which captures this fixture.
        V.reset();
        DevInfo.reset();
        UiSeams::ResetHooks();
    }
    void Open(const QString& file)
    {
        // Reset first: make_unique builds the new window before the assignment drops the old one,
        // so without this line two would exist for a moment when a project is reopened.
        V.reset();
        V = std::make_unique<TVhm>();
        V->show();
        QApplication::processEvents();
        V->AutoSave = false;
        V->SaveTimeInterval = -1;
        V->OpenDlg.FileName = file;
        ASSERT_TRUE(V->LoadPrjFile()) << Boxes.join(u'\n').toStdString();
        ASSERT_EQ(V->PlcType, 3);
    }

    // Gives the window of zero-based page n, reusing one that is already in PgFormList. A new one
    // is appended to that list, so a later call with the same n finds it. Either way the page is
    // activated before the caller gets it.
    THmPage* PageWindow(int n)
    {
        for (THmPage* p : V->PgFormList)
            if (p->PageNo == n) {
                p->FormActivate(p);
                return p;
            }
        auto* page = new THmPage(V->MdiArea);
        page->PageNo = n;
        V->PgFormList.append(page);
        page->FormActivate(page);
        page->show();
        return page;
    }

    // What an object's dialog shows: write (or only), read and notify address; a read or
    // notify edit that is switched off shows nothing.
    QStringList DialogTexts(THmPage& page, TKivObj& o)
    {
        // The selection and the current object are both set to o before OpenObjDlg runs, so page
        // and argument agree on the object.
        page.SelList = {&o};
        page.CurObj = &o;
        QStringList texts;
        // Index 0 is the write (or only) reference, 1 read, 2 notify. Used can be unset, so it is
        // tested before it is dereferenced; unset counts as not in use.
        const auto refs = TObjRefs::Of(o);
        // The hook stands in for the modal loop: it reads the edits and returns Rejected, as a
        // cancelled dialog would. Each run appends exactly three texts, so three entries mean one
        // dialog was opened.
        UiSeams::SetExecHook([&](QDialog& d) {
            d.show();
            texts << EditText(d, WriteEdits, true)
                  << EditText(d, ReadEdits, refs[1].Used && *refs[1].Used)
                  << EditText(d, NotifyEdits, refs[2].Used && *refs[2].Used);
            return int(QDialog::Rejected);
        });
        page.OpenObjDlg(&o);
        // The hook captures texts and refs by reference; it has to be cleared before they go out
        // of scope.
        UiSeams::SetExecHook({});
        return texts;
    }

    struct TObjAddr {
        int Page;
        int Type;
        QString Name;
        QStringList Texts;  // write (or only), read, notify, as the dialog shows them
    };
    // Every object with a device, page by page, with its dialog's texts; each output is
    // checked against these.
    std::vector<TObjAddr> DialogAddresses()
    {
        std::vector<TObjAddr> out;
        for (int n = 0; n < int(V->PgDataList.size()); ++n) {
            THmPage* page = PageWindow(n);
            if (!page->ObjList)
                continue;
            // The pointers are copied first, so no iterator into ObjList is held while the dialogs
            // open.
            std::vector<TKivObj*> objs;
            for (const auto& o : *page->ObjList)
                objs.push_back(o.get());
            for (TKivObj* o : objs) {
                // The objects left out here must match the kinds left out in ObjectRows, as
                // CheckOutputs pairs the two lists by position. Type 24 is skipped in both.
                if (!TObjRefs::Of(*o)[0].Exists() || o->ObjType == 24)
                    continue;
                out.push_back({n, int(o->ObjType), o->InfoTxt, DialogTexts(*page, *o)});
            }
        }
        return out;
    }

    // The printout of every page, printed to PDF and read back, whitespace simplified.
    QString PrintedText()
    {
        TPrnViewLogic v(PrintEnvOf(*V), TPrnSettings{});
        QPrinter printer;
        printer.setResolution(TPrnViewLogic::Dpi);
        printer.setFullPage(true);
        printer.setPageSize(QPageSize(QPageSize::A4));
        const QString pdf = Dir.filePath(QStringLiteral("out.pdf"));
        printer.setOutputFileName(pdf);
        v.SetupPrinter(printer);
        // The sheets are counted before the range is set, since ToSheet is taken from SheetCount;
        // sheet 1 to the last covers the whole project.
        v.CountPages();
        v.FromSheet = 1;
        v.ToSheet = v.SheetCount();
        EXPECT_TRUE(v.PrintAll(printer));
        // The final dash makes pdftotext write to standard output, where RunTool reads it.
        // Simplifying turns line breaks and column padding into single spaces.
        return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).simplified();
    }

    // The listing's object rows of page n, in z-order.
    static std::vector<QStringList> ObjectRows(const std::vector<QStringList>& rows, int n,
                                               const TPagePropList& list)
    {
        std::vector<QStringList> out;
        // Row 0 holds the column headers.
        for (size_t r = 1; r < rows.size(); ++r) {
            // The kinds without a device have no dialog address to compare.
            const int kind = rows[r][4].toInt();
            // Column 4 is the kind and column 5 the page text. Text that is no number becomes 0
            // and falls out of the range 1 to 25, as do the page's own rows such as kind 1001.
            // PageText counts pages from 1, n from 0.
            const bool none = kind == 1 || kind == 5 || kind == 7 || kind == 11 || kind == 17 || kind == 19 || kind == 24;
            if (kind >= 1 && kind <= 25 && !none && rows[r][5] == list.PageText(n + 1))
                out.push_back(rows[r]);
        }
        return out;
    }

    // Checks every output against the dialogs' texts.
    void CheckOutputs(const std::vector<TObjAddr>& objs)
    {
        // With no objects the loops below would check nothing and the test would pass.
        ASSERT_FALSE(objs.empty());
        // The listing, and both its exports.
        TPagePropList list(PagePropEnv(*V));
        list.FillAll();
        const std::vector<QStringList>& rows = list.Rows;
        const QString txt = Dir.filePath(QStringLiteral("list.txt")), xlsx = Dir.filePath(QStringLiteral("list.xlsx"));
        ASSERT_TRUE(TListExport::WriteText(txt, rows, list.ColCount));
        ASSERT_TRUE(TListExport::WriteSheet(xlsx, rows, list.ColCount));
        QFile tf(txt);
        // Opened without the Text flag, so the line ends stay as \r\n, which the cell search below
        // relies on.
        ASSERT_TRUE(tf.open(QIODevice::ReadOnly));
        const QString text = QString::fromLocal8Bit(tf.readAll());
        // A run of DashCount dashes separates the records, so each block holds the cells of one
        // row.
        const QStringList blocks = text.split(QString(TListExport::DashCount, u'-'), Qt::SkipEmptyParts);
        // The workbook is written in any case but read back only where Python can import openpyxl;
        // otherwise that check is skipped.
        const bool openpyxl = QFile::exists(QStringLiteral("/usr/bin/python3"))
                              && QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import openpyxl")}) == 0;
        QStringList sheet;
        // The script prints each sheet row as one line with the cells joined by a bar. Empty cells
        // come back as None and are printed as nothing, to equal the listing's empty strings.
        if (openpyxl)
            sheet = RunTool(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral("-c"), QStringLiteral("import sys, openpyxl\n"
                                                              "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                                              "for r in ws.iter_rows(values_only=True):\n"
                                                              "    print('|'.join('' if v is None else str(v) for v in r))\n"),
                         xlsx})
                        .split(u'\n');
        // Without pdftotext the printout is not made and its check is skipped.
        const bool poppler = !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
        const QString printed = poppler ? PrintedText() : QString();

        // For each page, the index of its next listing row; a page seen for the first time starts
        // at 0. The third object of a page is thus compared with pageRows[2].
        std::map<int, size_t> nth;
        for (const TObjAddr& o : objs) {
            SCOPED_TRACE(testing::Message() << "page " << o.Page << ", type " << o.Type << ": "
                                            << o.Texts.join(u',').toStdString());
            const std::vector<QStringList> pageRows = ObjectRows(rows, o.Page, list);
            // A reference, so the increment below is kept in the map for the page's next object.
            size_t& i = nth[o.Page];
            ASSERT_LT(i, pageRows.size());
            const QStringList row = pageRows[i++];
            // Pairing is by position alone, so a differing type shows that the two lists have
            // slipped before any address is compared.
            ASSERT_EQ(row[4].toInt(), o.Type);
            // These two types fill three address groups, but the listing puts read first: write
            // D10, read D20 and notify @B7 stand in columns 9, 6 and 12. The cells are reordered
            // to match the dialog's order.
            const bool three = o.Type == 13 || o.Type == 23;
            QStringList listed;
            if (three)
                listed = {row[9], row[6], row[12]};
            else if (o.Type == 16)
                listed = {row[6].isEmpty() ? row[9] : row[6], QString(), QString()};
            else if (o.Type == 10)
                listed = {o.Texts[0], QString(), QString()};  // the square meter lists no device
            else
                listed = {row[6], QString(), QString()};
            EXPECT_EQ(listed, o.Texts);
            // Station and port go with every listed address.
            for (int g = 0; g < 3; ++g)
                EXPECT_EQ(row[6 + 3 * g].isEmpty(), row[8 + 3 * g].isEmpty()) << g;
            // The text export holds the row's cells under their headers.
            bool inText = false;
            // All four cells must be in the same block. The closing \r\n makes the match exact at
            // the end, so D1 is not found in a cell holding D10.
            for (const QString& b : blocks)
                if (b.contains(rows[0][4] + QStringLiteral(" = ") + row[4] + QStringLiteral("\r\n"))
                    && b.contains(rows[0][6] + QStringLiteral(" = ") + row[6] + QStringLiteral("\r\n"))
                    && b.contains(rows[0][9] + QStringLiteral(" = ") + row[9] + QStringLiteral("\r\n"))
                    && b.contains(rows[0][12] + QStringLiteral(" = ") + row[12] + QStringLiteral("\r\n")))
                    inText = true;
            EXPECT_TRUE(inText);
            if (openpyxl) {
                bool inSheet = false;
                for (const QString& line : sheet) {
                    const QStringList cells = line.split(u'|');
                    // Columns 1 to 15 are compared and column 0 is left out. The size test drops
                    // short lines, such as the empty one after the last line break.
                    if (cells.size() >= 16 && cells.mid(1, 15) == row.mid(1, 15))
                        inSheet = true;
                }
                EXPECT_TRUE(inSheet);
            }
            // The printout lists the write (or only) device; the square meter none.
            if (poppler && o.Type != 10 && !o.Texts[0].isEmpty()) {
                EXPECT_TRUE(printed.contains(V->MsgList.value(113) + u':' + o.Texts[0])) << qPrintable(printed);
            }
        }

        // The full-screen view, of each page: the texts and, over the objects, whole.
        for (int n = 0; n < int(V->PgDataList.size()); ++n) {
            THmPage* page = PageWindow(n);
            if (!page->ObjList)
                continue;
            // A working list for this page: each object is removed once matched.
            std::vector<TKivObj*> pageObjs;
            for (const auto& o : *page->ObjList)
                pageObjs.push_back(o.get());
            for (const TObjAddr& o : objs) {
                if (o.Page != n)
                    continue;
                TKivObj* obj = nullptr;
                // Takes the first remaining object of the type. With two bar graphs on a page, the
                // first entry gets the first and the second entry the next, as both lists follow
                // ObjList.
                for (TKivObj* p : pageObjs)
                    if (p->ObjType == o.Type && !obj) {
                        obj = p;
                        // Erasing invalidates the iterators of the loop it stands in, so the break
                        // must follow at once.
                        pageObjs.erase(std::find(pageObjs.begin(), pageObjs.end(), p));
                        break;
                    }
                ASSERT_NE(obj, nullptr);
                QStringList shown = TDeviceTexts::TextsOf(*obj, TDeviceTexts::StoredTexts(*DevInfo));
                // TextsOf can give fewer than three texts; the dialog's list has three, so the
                // rest is filled with empty ones.
                while (shown.size() < 3)
                    shown << QString();
                EXPECT_EQ(shown, o.Texts) << "full-screen view, page " << n << ", type " << o.Type;
            }
        }
    }

    // A texts drawn by the full-screen view over page n equal the text drawn alone on white.
    void CheckViewTextWhole(int n, const QString& text)
    {
        THmPage* page = PageWindow(n);
        TFormFullScreen view(V.get());
        view.Tag = 1;
        view.SetPicture(page->ClientPicture().convertToFormat(QImage::Format_RGB32));
        view.DrawDeviceTexts(3, page);
        std::vector<TKivObj*> objs;
        for (const auto& o : *page->ObjList)
            objs.push_back(o.get());
        // The font, its size and the metrics must be those the view draws with, or the positions
        // worked out here would miss the drawn text. The temporary painter is gone by the end of
        // this line, leaving the picture free.
        QFont font = QPainter(&view.Picture).font();
        font.setPointSize(TDeviceTexts::PointSize(page->Zoom));
        const QFontMetrics fm(font, &view.Picture);
        // Works out the placement again from the same objects and stored addresses, to learn where
        // in the picture each text lies.
        const auto placed = TDeviceTexts::Layout(
            objs, page->ClientSize(), [&fm](const QString& t) { return QSize(fm.horizontalAdvance(t), fm.height()); },
            TDeviceTexts::StoredTexts(*DevInfo));
        bool found = false;
        for (const auto& t : placed) {
            if (t.Text != text)
                continue;
            found = true;
            const QSize size(fm.horizontalAdvance(t.Text), fm.height());
            QImage alone(size, QImage::Format_RGB32);
            // The reference is black text on white in a box of exactly the text's size, with the
            // baseline at the ascent so that the text starts at the top edge.
            alone.fill(Qt::white);
            QPainter p(&alone);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(0, fm.ascent(), t.Text);
            p.end();
            // Both images are RGB32, since QImage treats different formats as unequal. Any object
            // pixel painted over the text, or a cut-off edge, makes the comparison fail.
            const QImage drawn = view.Picture.copy(QRect(t.At, size)).convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(drawn, alone) << qPrintable(text);
        }
        // Without this, a text that was never placed would pass unchecked.
        EXPECT_TRUE(found) << qPrintable(text);
    }

    QTemporaryDir Dir;
    std::unique_ptr<TVhm> V;
    // Texts of the message boxes shown so far, added to the failure messages for loading and
    // saving.
    QStringList Boxes;
};

}

TEST_F(EditsKeepChoicesOutputs, DemoOutputsShowTheDialogsAddresses)
{
    const auto objs = DialogAddresses();
    bool raw200 = false, raw120 = false;
    for (const auto& o : objs) {
        raw200 = raw200 || o.Texts[0] == QStringLiteral("$200");
        raw120 = raw120 || o.Texts[0] == QStringLiteral("$120");
    }
    // Makes sure the demo project still has objects on raw addresses, so that CheckOutputs covers
    // addresses shown as a $ number as well as device names.
    EXPECT_TRUE(raw200 && raw120);
    CheckOutputs(objs);
    // The page's Set constant key writes an address the driver has no name for.
    TPagePropList list(PagePropEnv(*V));
    list.FillAll();
    bool key = false;
    for (const QStringList& r : list.Rows)
        if (r[4] == QStringLiteral("1001") && r[5] == list.PageText(1))
            key = r[9] == QStringLiteral("$40") && r[10] == QStringLiteral("1") && r[11] == QStringLiteral("COM1");
    EXPECT_TRUE(key);
}

TEST_F(EditsKeepChoicesOutputs, ReopenedReadWriteAndNotifyDevicesShowInEveryOutput)
{
    THmPage* page = PageWindow(0);
    const TDeviceInfo& dev = *DevInfo;
    // Turns a device name into its stored number. Kind is 0 for the bit devices M and B and 1 for
    // D; a leading @ is passed on as a flag of its own.
    auto addr = [&](const char* text, int kind) {
        const QString t = QLatin1String(text);
        return dev.DevTxtToAddr(t, kind, t.startsWith(u'@'), true);
    };
    // A numeric input and a button with all three devices set in their records only (no
    // address texts beside them), and a bar graph on a raw address.
    auto* input = dynamic_cast<TKivGetValBase*>(page->AddObj(TKivObjType(23), 4, 80));
    ASSERT_NE(input, nullptr);
    input->WrAddr = addr("D10", 1);
    input->RdOn = 1;
    input->RdAddr = addr("D20", 1);
    input->CallOn = 1;
    input->CallAddr = addr("@B7", 0);
    input->CallMemFlag = 1;
    // With the texts cleared, the outputs have to derive the names from the stored numbers.
    input->WrAddrTxt.clear();
    input->RdAddrTxt.clear();
    input->CallAddrTxt.clear();
    auto* btn = dynamic_cast<TKivBtnBase*>(page->AddObj(TKivObjType(13), 120, 80));
    ASSERT_NE(btn, nullptr);
    // The button takes bit or word devices depending on its first reference: M5 and M6 with kind
    // 0, or D30 and D31 with kind 1.
    const bool bit = TObjRefs::FirstKind(*btn) == 0;
    btn->WrAddr = addr(bit ? "M5" : "D30", bit ? 0 : 1);
    btn->RdOn = 1;
    btn->RdAddr = addr(bit ? "M6" : "D31", bit ? 0 : 1);
    btn->CallOn = 1;
    btn->CallAddr = addr("@B8", 0);
    btn->CallMemFlag = 1;
    auto* bar = dynamic_cast<TProgBar*>(page->AddObj(TKivObjType(8), 200, 40));
    ASSERT_NE(bar, nullptr);
    // Shown as $1A00, the hexadecimal number after a dollar sign.
    bar->RdAddr = 0x1A00;
    bar->RdAddrTxt.clear();
    ASSERT_GE(page->CompilePage(), 0);
    V->Modified = true;
    ASSERT_TRUE(V->CompileAll());
    ASSERT_TRUE(V->BuildImage());
    ASSERT_TRUE(V->SavePrjFile(Dir.filePath(QStringLiteral("Demo")))) << Boxes.join(u'\n').toStdString();
    // Overwrites nothing outside the temporary directory. Open destroys the old window first, so
    // page, input, btn, bar and dev must not be used after this line.
    Open(Dir.filePath(QStringLiteral("Demo.kve")));

    const auto objs = DialogAddresses();
    const QStringList inputTexts{QStringLiteral("D10"), QStringLiteral("D20"), QStringLiteral("@B7")};
    const QStringList barTexts{QStringLiteral("$1A00"), QString(), QString()};
    // Counts the three added objects. The types differ, so one object adds at most 1, and the sum
    // is 3 only if each was found once. The button is matched by its notify text and a non-empty
    // read text, as its devices depend on the kind chosen above.
    int seen = 0;
    for (const auto& o : objs) {
        seen += o.Type == 23 && o.Texts == inputTexts;
        seen += o.Type == 8 && o.Texts == barTexts;
        seen += o.Type == 13 && o.Texts.size() == 3 && o.Texts[2] == QStringLiteral("@B8") && !o.Texts[1].isEmpty();
    }
    EXPECT_EQ(seen, 3);
    CheckOutputs(objs);
    CheckViewTextWhole(0, QStringLiteral("$1A00"));
}
