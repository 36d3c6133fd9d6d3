/*
 * Small language files written to a temporary folder are applied to forms built in code, and the
 * components are then asked what they say. A key reads form, component, property, and stands in a
 * section named after the form, so the object names given in TTestForm and the keys in TestFile
 * have to match. Other tests go the opposite way, from a form's texts to key lines, or compare the
 * installed files with one another. The test that writes through the file dialog replaces it with
 * a hook and has to put it back at the end.
 */
#include "platform/IniFile.h"
#include "platform/ui/UiSeams.h"
#include "appui/TLangFile.h"
#include "appui/TLangTable.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
QString WriteFile(const QTemporaryDir& dir, const char* text)
{
    const QString path = dir.filePath("DATA9Tst.Lan");
    QFile f(path);
    // EXPECT_TRUE and not ASSERT_TRUE: the latter returns without a value, which a function giving
    // back a QString cannot do.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes are sure to be in the file only once f closes, which happens as this function
    // returns and so before the caller opens the path.
    f.write(text);
    return path;
}

// A dialog with one component of each kind the language files caption.
struct TTestForm : QDialog {
    // Members are initialised in the order they are declared, so a parent has to stand above its
    // children: Rg before R0 and R1, Tool before ToolLab. The widgets belong to their Qt parents
    // and are deleted with the dialog.
    QLabel* Lab = new QLabel(QStringLiteral("designed"), this);
    QCheckBox* Chk = new QCheckBox(this);
    QComboBox* Box = new QComboBox(this);
    QPushButton* Btn = new QPushButton(this);
    QGroupBox* Rg = new QGroupBox(this);
    QRadioButton* R0 = new QRadioButton(Rg);
    QRadioButton* R1 = new QRadioButton(Rg);
    QRadioButton* Solo = new QRadioButton(this);
    QTabWidget* Pc = new QTabWidget(this);
    QTableView* Grid = new QTableView(this);
    // No rows are needed, as only the two column headers are captioned.
    QStandardItemModel Model{0, 2};
    // TestFile has no key for this label, so its text shows what happens to a named component the
    // file leaves out.
    QLabel* Derived = new QLabel(QStringLiteral("mine"), this);
    QLabel* Panel = new QLabel(QStringLiteral("status"), this);
    QDockWidget* Tool = new QDockWidget(this);
    // Its parent is the dock widget, not the dialog, though it is still found below the dialog.
    // TestFile holds a key for it that must not be applied.
    QLabel* ToolLab = new QLabel(QStringLiteral("tool's own"), Tool);

    TTestForm()
    {
        // The suffix makes the tests find the section [TstForm] from an instance name.
        setObjectName("TstForm_1");
        Lab->setObjectName("Lab");
        Chk->setObjectName("Chk");
        Box->setObjectName("Box");
        // Three items against the two keys in TestFile, so the last one shows what a missing key
        // does.
        Box->addItems({"a", "b", "c"});
        Btn->setObjectName("Btn");
        Rg->setObjectName("Rg");
        // R0 and R1 have no keys under their own names: their texts come from TstForm.Rg.Items[0]
        // and Items[1]. Solo, outside the group, has a Caption key of its own.
        Rg->setProperty("RadioGroup", true);
        R0->setObjectName("R0");
        R1->setObjectName("R1");
        Solo->setObjectName("Solo");
        Pc->setObjectName("Pc");
        Pc->addTab(new QWidget, "p0");
        Pc->addTab(new QWidget, "p1");
        Grid->setObjectName("Grid");
        Grid->setModel(&Model);
        Derived->setObjectName("Derived");
        // A dot and an index in the name mark it as a part of another component, unlike the plain
        // name of Derived. Neither has a key, yet only Derived is emptied.
        Panel->setObjectName("Bar.Panels[1]");
        Tool->setObjectName("Tool");
        ToolLab->setObjectName("ToolLab");
    }
};

// The gaps are part of the test: nothing for Box.Items[2], Derived or the panel. The last line is
// there to be ignored.
const char* const TestFile =
    "[Native]\nFontName=DejaVu Sans\nFontSize=12\nEngName=Testish\n"
    "[TstForm]\nTstForm.Caption=Test form\nTstForm.Lab.Caption=Label text\n"
    "TstForm.Chk.Caption=Check me\nTstForm.Chk.Hint=Check hint\n"
    "TstForm.Box.Items[0]=zero\nTstForm.Box.Items[1]=one\n"
    "TstForm.Btn.Caption=&Push\nTstForm.Rg.Caption=Choice\nTstForm.Rg.Items[0]=first\n"
    "TstForm.Rg.Items[1]=second\nTstForm.Solo.Caption=alone\n"
    "TstForm.Pc.Pages[0].Caption=Page A\nTstForm.Pc.Pages[1].Caption=Page B\n"
    "TstForm.GridColumns.Items[0].Title.Caption=Col A\nTstForm.GridColumns.Items[1].Title.Caption=Col B\n"
    "TstForm.ToolLab.Caption=not for the dialog\n";
}

TEST(LangFile, CaptionsEveryKindOfComponent)
{
    QTemporaryDir dir;
    const TLangFile file(WriteFile(dir, TestFile));
    QMainWindow main;
    TTestForm form;
    // The font from [Native] lands on both the main window and the form, the texts on the form
    // only.
    ASSERT_TRUE(file.ApplyTo(&form, &main));
    EXPECT_EQ(main.font().family(), "DejaVu Sans");
    EXPECT_EQ(main.font().pointSize(), 12);
    EXPECT_EQ(form.font().pointSize(), 12);
    EXPECT_EQ(form.windowTitle(), "Test form");
    EXPECT_EQ(form.Lab->text(), "Label text");
    EXPECT_EQ(form.Chk->text(), "Check me");
    EXPECT_EQ(form.Chk->toolTip(), "Check hint");
    EXPECT_EQ(form.Box->count(), 3);  // the item count stays
    EXPECT_EQ(form.Box->itemText(0), "zero");
    EXPECT_EQ(form.Box->itemText(2), "");  // a key missing from the file gives the empty text
    EXPECT_EQ(form.Btn->text(), "&Push");
    EXPECT_EQ(form.Rg->title(), "Choice");
    EXPECT_EQ(form.R0->text(), "first");
    EXPECT_EQ(form.R1->text(), "second");
    EXPECT_EQ(form.Solo->text(), "alone");
    EXPECT_EQ(form.Pc->tabText(1), "Page B");
    EXPECT_EQ(form.Model.headerData(1, Qt::Horizontal).toString(), "Col B");
    EXPECT_EQ(form.Derived->text(), "");           // a label without its key is emptied
    EXPECT_EQ(form.Panel->text(), "status");       // a part named after its owner is not
    EXPECT_EQ(form.ToolLab->text(), "tool's own");  // another form's component is not touched
    EXPECT_EQ(form.property("Tag"), QVariant());    // the tag is the caller's
}

TEST(LangFile, CaptionsMenusAndToolButtonsOfTheMainWindow)
{
    QTemporaryDir dir;
    // Two keys are there to be passed over: Vhm.Caption, because the main window's title shows the
    // project, and Vhm.TbNew.Caption, because a tool button takes only its hint.
    const TLangFile file(WriteFile(dir,
        "[Vhm]\nVhm.Caption=never\nVhm.Mmfile.Caption=&File\nVhm.MmNew.Caption=&New\n"
        "Vhm.TbNew.Hint=New project\nVhm.TbNew.Caption=not a menu\nVhm.EditToolBar.Caption=Standard\n"));
    QMainWindow main;
    main.setObjectName("Vhm");
    main.setWindowTitle("Project - Title");
    QMenu* file1 = main.menuBar()->addMenu("x");
    file1->setObjectName("Mmfile");
    QAction* mmNew = file1->addAction("x");
    mmNew->setObjectName("MmNew");
    QToolBar* bar = main.addToolBar("x");
    bar->setObjectName("EditToolBar");
    QAction* tbNew = bar->addAction("Tb");
    tbNew->setObjectName("TbNew");
    // The separator gets a text but no object name, so no key can belong to it and the text has to
    // survive.
    QAction* sep = bar->addSeparator();
    sep->setText("keep");
    ASSERT_TRUE(file.ApplyTo(&main, &main));
    EXPECT_EQ(main.windowTitle(), "Project - Title");  // the main window keeps its caption
    EXPECT_EQ(file1->title(), "&File");
    EXPECT_EQ(mmNew->text(), "&New");
    EXPECT_EQ(tbNew->toolTip(), "New project");
    EXPECT_EQ(tbNew->text(), "Tb");
    EXPECT_EQ(bar->windowTitle(), "Standard");
    EXPECT_EQ(sep->text(), "keep");  // unnamed components are not designed ones
}

TEST(LangFile, SectionNamesDropInstanceSuffixes)
{
    QDialog second;
    second.setObjectName("BtnSet_1");
    EXPECT_EQ(TLangFile::SectionName(&second), "BtnSet");
    second.setObjectName("FrmRange");
    EXPECT_EQ(TLangFile::SectionName(&second), "FrmRange");
    second.setObjectName("Form12");  // ends in a digit without "_": stays
    EXPECT_EQ(TLangFile::SectionName(&second), "Form12");

    // The page has to sit in an MDI area for this case. The area takes ownership of it through the
    // subwindow, so the page is not deleted here. "HmPage_12" loses "12" and keeps the underscore,
    // while "BtnSet_1" above loses "_1".
    QMdiArea area;
    auto* page = new QWidget;
    page->setObjectName("HmPage_12");
    area.addSubWindow(page);
    EXPECT_EQ(TLangFile::SectionName(page), "HmPage_");  // only the last two characters go
}

TEST(LangFile, MissingFileLeavesTextsAndSetsTheDefaultFont)
{
    QMainWindow main;
    TTestForm form;
    // The path does not exist, so ApplyTo returns false and leaves the label alone, but still
    // gives the main window a font of 10 points. EngName has its own fallback.
    const TLangFile file(QStringLiteral("/nonexistent/DATA1CHt.Lan"));
    EXPECT_FALSE(file.ApplyTo(&form, &main));
    EXPECT_EQ(form.Lab->text(), "designed");
    EXPECT_EQ(main.font().pointSize(), 10);
    EXPECT_EQ(file.EngName(), "English");
}

TEST(LangFile, BadFontSizeFallsBackToTen)
{
    QTemporaryDir dir;
    // "ten" does not convert to a number. The file also lacks a section for the form, and ApplyTo
    // still returns true because the file itself was read.
    const TLangFile file(WriteFile(dir, "[Native]\nFontName=DejaVu Sans\nFontSize=ten\n"));
    QMainWindow main;
    TTestForm form;
    EXPECT_TRUE(file.ApplyTo(&form, &main));
    EXPECT_EQ(main.font().pointSize(), 10);
}

TEST(LangFile, WrittenTextsReadBackTheSame)
{
    QTemporaryDir dir;
    const TLangFile file(WriteFile(dir, TestFile));
    QMainWindow main;
    TTestForm form;
    // Without the suffix, the object name equals the prefix of the written keys.
    form.setObjectName("TstForm");
    file.ApplyTo(&form, &main);
    const QString texts = TLangFile::FormTexts(&form);
    EXPECT_TRUE(texts.startsWith("TstForm.Caption=Test form\n"));
    // ApplyTo emptied this item for want of a key, and an empty text still gets its line.
    EXPECT_TRUE(texts.contains("TstForm.Box.Items[2]=\n"));
    EXPECT_TRUE(texts.contains("TstForm.GridColumns.Items[0].Title.Caption=Col A\n"));
    EXPECT_FALSE(texts.contains("ToolLab"));

    // The written lines under the form's section make a language file giving the same texts.
    QFile f(dir.filePath("Back.Lan"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // FormTexts gives bare key lines with no section header, so the header is added here.
    f.write(("[Native]\nFontSize=12\n[TstForm]\n" + texts).toUtf8());
    f.close();
    TTestForm again;
    again.setObjectName("TstForm");
    ASSERT_TRUE(TLangFile(f.fileName()).ApplyTo(&again, &main));
    // Comparing the whole string also holds the order of the lines fixed.
    EXPECT_EQ(TLangFile::FormTexts(&again), texts);
}

TEST(LangFile, ListsLanguageFilesInNameOrder)
{
    QTemporaryDir dir;
    // Created out of order and in mixed case. Sorted by character code, "data1cht.LAN" would come
    // last, since small letters follow capitals. The last two names fail on the prefix and on the
    // extension.
    for (const char* name : {"DATA3Enu.Lan", "data1cht.LAN", "DATA2Chs.Lan", "Other.Lan", "DATA4Rus.txt"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(TLangFile::LanguageFiles(dir.path()),
              QStringList({"data1cht.LAN", "DATA2Chs.Lan", "DATA3Enu.Lan"}));
}

TEST(LangFile, InstalledFilesHoldTheSameKeysInEveryLanguage)
{
    QStringList names = TLangFile::LanguageFiles(TestEnv::AppDir());
    ASSERT_EQ(names, QStringList({"DATA1CHt.Lan", "DATA2Chs.Lan", "DATA3Enu.Lan", "DATA4Rus.Lan"}));
    const IniFile english(TestEnv::AppDir() + "/DATA3Enu.Lan");
    ASSERT_TRUE(english.Loaded());
    for (const QString& name : names) {
        const IniFile other(TestEnv::AppDir() + "/" + name);
        ASSERT_TRUE(other.Loaded()) << name.toStdString();
        EXPECT_FALSE(other.ReadString("Native", "FontName", "").isEmpty()) << name.toStdString();
        EXPECT_FALSE(other.ReadString("Native", "EngName", "").isEmpty()) << name.toStdString();
        bool ok = false;
        other.ReadString("Native", "FontSize", "").toInt(&ok);
        EXPECT_TRUE(ok) << name.toStdString();
        // Section names have to agree in order and spelling too. Keys are sorted before they are
        // compared, so their order within a section is free, but their spelling is not.
        EXPECT_EQ(other.ReadSections(), english.ReadSections()) << name.toStdString();
        for (const QString& section : english.ReadSections()) {
            QStringList a = english.ReadSection(section), b = other.ReadSection(section);
            a.sort(Qt::CaseInsensitive);
            b.sort(Qt::CaseInsensitive);
            EXPECT_EQ(a, b) << name.toStdString() << " [" << section.toStdString() << "]";
            // A text may be empty only where the English one is empty as well.
            for (const QString& key : b)
                EXPECT_FALSE(other.ReadString(section, key, "").isEmpty() && !english.ReadString(section, key, "").isEmpty())
                    << name.toStdString() << " " << key.toStdString() << " is empty";
        }
    }
}

TEST(LangFile, WritesTheFormsTextsWhereTheUserChooses)
{
    QTemporaryDir dir;
    TTestForm form;
    form.setObjectName("TstForm");
    form.setWindowTitle("Caption now");
    QList<UiSeams::TFileCall> asked;
    QString answer = dir.filePath("texts.ENU");
    // The hook stands in for the file dialog and notes each call. It holds answer by reference, so
    // changing that variable later changes what the next call returns.
    UiSeams::SetFileHook([&](const UiSeams::TFileCall& c) { asked << c; return answer; });
    EXPECT_TRUE(TLangFile::WriteLanFile(&form, 2));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].Save);
    // Language 2 proposes the form's name with the extension ENU.
    EXPECT_TRUE(asked[0].Dir.endsWith("/TstForm.ENU"));
    QFile f(answer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("TstForm.Caption=Caption now\n"));

    EXPECT_FALSE(TLangFile::WriteLanFile(&form, 3));  // no file form for this language
    // Still one call: language 3 is refused before the user is asked anything.
    EXPECT_EQ(asked.size(), 1);
    answer.clear();                                   // the user cancels
    // An empty path from the dialog means cancelled. The count of two below shows that language 0
    // did get as far as asking.
    EXPECT_FALSE(TLangFile::WriteLanFile(&form, 0));
    EXPECT_EQ(asked.size(), 2);
    // The hook refers to locals of this test and must not outlive them.
    UiSeams::ResetHooks();
}

// A menu caption as the window it opens is titled: its access key, in either form, left out;
// a doubled "&" is one "&".
TEST(LangFile, PlainCaptionLeavesTheAccessKeyOut)
{
    // The bracketed key goes together with a space before it, as in "R&&D (&1)", but dots after it
    // stay, as in the "(&E)..." case.
    const std::pair<const char*, const char*> cases[] = {
        {"&Start-up screen", "Start-up screen"},
        {"開機畫面(&S)", "開機畫面"},
        {"匯出畫面屬性(&E)...", "匯出畫面屬性..."},
        {"Page-change c&onditions...", "Page-change conditions..."},
        {"Условия смены &экрана", "Условия смены экрана"},
        {"R&&D (&1)", "R&D"},
        {"Kiv-31(&1)", "Kiv-31"},
    };
    for (const auto& [caption, plain] : cases)
        EXPECT_EQ(TLangFile::PlainCaption(QString::fromUtf8(caption)), QString::fromUtf8(plain)) << caption;
}

// Section and component names are found whatever their case, in the file or on the form, and
// only names spelt alike are: "Lab" does not take "Lab2"'s text, nor "Chk" "Chq"'s.
TEST(LangFile, NamesAreFoundWithoutCase)
{
    QTemporaryDir dir;
    // The section, the form part and the component part each differ in case somewhere. The near
    // misses are of two kinds: Lab2 is longer than Lab, while Chq has the length of Chk and
    // differs only in its last letter.
    const TLangFile file(WriteFile(dir,
        "[TSTFORM]\ntstform.Caption=Case form\nTSTFORM.lab.Caption=Low label\ntstForm.CHK.Caption=Upper check\n"
        "TstForm.Lab2.Caption=not the label\nTstForm.Chq.Caption=not the check\nTstForm.Btn.Caption=Same case\n"));
    QMainWindow main;
    TTestForm form;
    ASSERT_TRUE(file.ApplyTo(&form, &main));
    EXPECT_EQ(form.windowTitle(), "Case form");
    EXPECT_EQ(form.Lab->text(), "Low label");
    EXPECT_EQ(form.Chk->text(), "Upper check");
    EXPECT_EQ(form.Btn->text(), "Same case");
    EXPECT_EQ(form.Solo->text(), "");  // its key is missing: emptied as before
}
