/*
 * Checks how the editor's main window starts, saves its state and comes back: language, messages,
 * settings, tool bar and tool window places, help and file commands. The fixture replaces the
 * system language, the port list, message boxes and document opening through static hooks, which
 * it puts back after each test. Most tests write a settings file or change a running window, stop
 * it, start another and compare the result. Expected texts are read from the language files and
 * the message table directly, so they follow those files. Hooks and settings files must be in
 * place before Start, since the window reads them while starting.
 */
#include "link/TPortList.h"
#include "pages/THmPage.h"
#include "platform/AppFolders.h"
#include "platform/IniFile.h"
#include "platform/LangId.h"
#include "platform/ui/Tag.h"
#include "platform/ui/UiSeams.h"
#include "appui/ShowMsg.h"
#include "shell/TDocOpener.h"
#include "shell/TFrmMsgShow.h"
#include "appui/TLangFile.h"
#include "appui/TMessageTable.h"
#include "appui/TMsgList.h"
#include "shell/TToolWinPlace.h"
#include "shell/THelpWnd.h"
#include "shell/TVhm.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QSerialPort>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Each test starts without settings files, answers every box and opens nothing.
struct VhmSettings : ::testing::Test {
    // Texts of the message boxes raised during the test, in order. A test that expects no
    // complaint checks that this is empty.
    QStringList Boxes;
    QList<QUrl> Opened;
    void SetUp() override
    {
        // A first start speaks the system's language: here a Traditional Chinese system.
        TVhm::SystemLangId = [] { return 1028; };
        // The user folder outlives a test, and stopping the window writes Kve.ini, so a file left
        // by the test before would decide this one's language and sizes.
        for (const char* name : {"Kve.ini", "Loc.ini"})
            QFile::remove(AppFolders::UserFile(QLatin1String(name)));
        QDir(AppFolders::UserFile("Log")).removeRecursively();
        // The hook captures this, so it must not outlive the fixture; TearDown resets it.
        // Answering No keeps a question from waiting for a user.
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes << c.Text;
            return QMessageBox::No;
        });
        // Records the address and reports success without starting a viewer.
        TDocOpener::SetHook([this](const QUrl& u) { Opened << u; return true; });
        // A PC with four serial ports, so the stored port number is kept at start.
        TPortList::SetLister([] {
            QList<TPortEntry> ports;
            // Port numbers count from 1 and device names from 0: port 1 is /dev/ttyS0 and port 4
            // is /dev/ttyS3.
            for (int n = 1; n <= 4; ++n)
                ports.append({n, QString("/dev/ttyS%1").arg(n - 1)});
            return ports;
        });
    }
    void TearDown() override
    {
        // The hooks are static and some capture this fixture or a test's local variables, so they
        // have to go before those objects do.
        UiSeams::ResetHooks();
        TDocOpener::SetHook(nullptr);
        TPortList::SetLister({});
        TVhm::SystemLangId = &LangId::SystemDefault;
        TVhm::MakePageTree = nullptr;
        TVhm::MakeObjInspector = nullptr;
    }
    // Shows the window and runs the pending events once, so that layout and visibility are settled
    // before a test looks at them.
    static std::unique_ptr<TVhm> Start()
    {
        auto vhm = std::make_unique<TVhm>();
        vhm->show();
        QApplication::processEvents();
        return vhm;
    }
    // Closes before destroying, so the window's close handling runs while it is still whole; tests
    // read Kve.ini right afterwards. The pointer is taken by reference and left empty, ready for
    // the next Start.
    static void Stop(std::unique_ptr<TVhm>& vhm)
    {
        vhm->close();
        vhm.reset();
    }
    // Replaces the whole settings file. The file is closed when f goes out of scope, so the text
    // is on disk before the caller starts a window. A failed ASSERT leaves only this helper, not
    // the calling test.
    static void WriteKve(const QByteArray& text)
    {
        QFile f(AppFolders::UserFile("Kve.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Reads a caption straight from the language file, past the window's own loading. An index
    // outside 0 to 3 takes entry 2, the English file, so -1 gives English. A missing key gives
    // "?", which then shows up as a mismatch in the caller.
    static QString LanText(int lang, const QString& key)
    {
        static const char* const files[] = {"DATA1CHt.Lan", "DATA2Chs.Lan", "DATA3Enu.Lan", "DATA4Rus.Lan"};
        const IniFile ini(TestEnv::AppDir() + "/" + files[lang < 0 || lang > 3 ? 2 : lang]);
        return ini.ReadString("Vhm", "Vhm." + key, "?");
    }
    // Loads a list of its own on each call, so the expected text does not depend on the table that
    // MsgText reads. Each call also goes through TMessageTable::Load, so it must stay outside a
    // span where loads are counted.
    static QString Message(int lang, int n)
    {
        TMsgList list;
        TMessageTable::Load(TestEnv::AppDir() + "/Msg.db", lang, list);
        return list[n];
    }
    // An open project with a page window, so the docking layout shows the tool windows.
    static void OpenPage(TVhm& vhm)
    {
        // Page data and page windows are kept in two lists that grow together here, one entry each
        // per page. HmPage then points to the page added last.
        vhm.PgDataList.push_back(std::make_unique<PgDataStr>());
        auto* page = new THmPage;
        vhm.MdiArea->addSubWindow(page);
        vhm.PgFormList.append(page);
        HmPage = page;
    }
};

// Builds a plain dock window with a label inside, owned by the main window. The object name is set
// to the name the caller passes.
QDockWidget* MakeTool(TVhm* owner, const char* name)
{
    auto* w = new QDockWidget(owner);
    w->setObjectName(QLatin1String(name));
    w->setWidget(new QLabel(QLatin1String(name)));
    return w;
}
}

TEST_F(VhmSettings, LanguageSwitchRecaptionsTheWindowAndReloadsMessages)
{
    auto vhm = Start();
    // Language id 1028 from SetUp leads to index 0.
    ASSERT_EQ(vhm->LangIndex, 0);  // no settings file, a Traditional Chinese system
    EXPECT_EQ(vhm->Mmfile->text(), LanText(0, "Mmfile.Caption"));
    EXPECT_EQ(MsgText(32), Message(0, 32));

    // The items are fetched after this call, because opening the menu is what fills it.
    vhm->MmLangSetClick(vhm->MmLangSet);  // the menu opens: one item per language file
    const QList<QAction*> items = vhm->MmLangSet->menu()->actions();
    ASSERT_GE(items.size(), 4);
    EXPECT_EQ(items[1]->text(), QStringLiteral("简体中文(&S)"));
    EXPECT_EQ(items[3]->text(), QStringLiteral("Русский (&R)"));
    EXPECT_TRUE(items[0]->isChecked());

    QString lastTitle = vhm->AppTitle;
    // Starting from 0, no language in this order follows itself, so the title has to change at
    // every step. The last one is 2, which the repeated choice below relies on.
    for (int lang : {1, 2, 3, 0, 2}) {
        SCOPED_TRACE(lang);
        vhm->MmLangChtClick(items[lang]);
        EXPECT_EQ(vhm->LangIndex, lang);
        EXPECT_EQ(vhm->Mmfile->text(), LanText(lang, "Mmfile.Caption"));
        EXPECT_EQ(vhm->MmNew->text(), LanText(lang, "MmNew.Caption"));
        EXPECT_EQ(vhm->TbNew->toolTip(), LanText(lang, "TbNew.Hint"));
        // The action and its tool button are both found under the name TbNew; the button must
        // follow the action's new hint.
        EXPECT_EQ(vhm->findChild<QToolButton*>("TbNew")->toolTip(), LanText(lang, "TbNew.Hint"));
        EXPECT_EQ(vhm->TbFont_Lab->text(), LanText(lang, "TbFont_Lab.Caption"));
        EXPECT_EQ(MsgText(32), Message(lang, 32));
        EXPECT_EQ(MsgText(17), Message(lang, 17));
        EXPECT_EQ(vhm->AppTitle, Message(lang, 32));
        EXPECT_NE(vhm->AppTitle, lastTitle);
        lastTitle = vhm->AppTitle;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(items[i]->isChecked(), i == lang) << i;
    }
    // Choosing the current language again changes nothing.
    vhm->MmLangChtClick(items[2]);
    // The list is still the English one after choosing index 2 twice in a row.
    EXPECT_EQ(MsgText(32), Message(2, 32));
    Stop(vhm);
}

// A language switch with page windows open reads the new language's messages once, and the
// old language's not again; the language files are each read once while they stay as they are.
TEST_F(VhmSettings, LanguageSwitchOwnCostLoadsOnlyTheNewMessages)
{
    auto vhm = Start();
    OpenPage(*vhm);
    OpenPage(*vhm);
    vhm->MmLangSetClick(vhm->MmLangSet);
    const QList<QAction*> items = vhm->MmLangSet->menu()->actions();
    ASSERT_GE(items.size(), 4);
    // Warms up by choosing each language twice, so every language file has been read before the
    // count is taken. It ends on 0, which makes the first switch below, to 2, a real change.
    for (int lang : {1, 2, 3, 0}) {
        vhm->MmLangChtClick(items[lang]);
        vhm->MmLangChtClick(items[lang]);
    }
    const int lanReads = TLangFile::DiskReads();
    for (int lang : {2, 1, 3, 0, 2}) {
        SCOPED_TRACE(lang);
        // Taken right before the click and compared right after it, before Message adds a load of
        // its own.
        const int loads = TMessageTable::Loads();
        vhm->MmLangChtClick(items[lang]);
        EXPECT_EQ(TMessageTable::Loads() - loads, 1);
        EXPECT_EQ(MsgText(32), Message(lang, 32));
        EXPECT_EQ(vhm->Mmfile->text(), LanText(lang, "Mmfile.Caption"));
    }
    // Five more switches may not add a single read of a language file. LanText does not disturb
    // this count, as it reads through IniFile.
    EXPECT_EQ(TLangFile::DiskReads(), lanReads);
    Stop(vhm);
}

// The menu bar lays its titles out again when one is retitled (a language switch), hidden
// or shown, and its mnemonics follow the new titles; a menu turned off or on stays where it is.
TEST_F(VhmSettings, MenuTitlesAreLaidOutAgainWhenTheyChange)
{
    auto vhm = Start();
    QMenuBar* bar = vhm->menuBar();
    ASSERT_TRUE(bar);
    const QList<QAction*> menus = bar->actions();
    ASSERT_GE(menus.size(), 3);
    QAction* first = menus[0];
    QAction* next = menus[1];
    const QString title = first->text();
    const QRect at = bar->actionGeometry(next);
    // An empty rectangle would mean the bar is not laid out yet, and the comparisons below would
    // say nothing.
    ASSERT_FALSE(at.isEmpty());

    first->setEnabled(false);
    EXPECT_EQ(bar->actionGeometry(next), at);
    first->setText(title + QStringLiteral(" and more"));
    // A longer first title pushes the second menu to the right; hiding the first then pulls it
    // left of where it began. Restoring the title, visibility and state must give back exactly the
    // first rectangle.
    EXPECT_GT(bar->actionGeometry(next).left(), at.left());
    first->setVisible(false);
    EXPECT_LT(bar->actionGeometry(next).left(), at.left());
    first->setVisible(true);
    first->setText(title);
    first->setEnabled(true);
    EXPECT_EQ(bar->actionGeometry(next), at);

    // A new mnemonic opens its menu from the keyboard.
    first->setText(QStringLiteral("&Qqq"));
    // Mnemonics reach only the active window, so it is activated before the key is sent.
    bar->activateWindow();
    QTest::keyClick(vhm.get(), Qt::Key_Q, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->activeAction(), first);
    if (QMenu* open = first->menu())
        open->close();
    first->setText(title);
    Stop(vhm);
}

// Walks the actions and labels the window really has instead of a fixed list, so a control added
// later without a text fails here by name.
TEST_F(VhmSettings, EveryNamedControlHasItsTextInEveryLanguage)
{
    auto vhm = Start();
    vhm->MmLangSetClick(vhm->MmLangSet);
    const QList<QAction*> items = vhm->MmLangSet->menu()->actions();
    for (int lang = 0; lang < 4; ++lang) {
        vhm->MmLangChtClick(items[lang]);
        for (QAction* a : vhm->findChildren<QAction*>()) {
            // Unnamed actions, separators and names ending in "Group" are skipped, as they need no
            // text of their own.
            if (a->objectName().isEmpty() || a->isSeparator() || a->objectName().endsWith("Group"))
                continue;
            // An action shown in a menu or the menu bar must have a text, one shown elsewhere a
            // hint. None_of is true for an empty list, so an action placed nowhere is checked for
            // its hint.
            const QList<QObject*> shownOn = a->associatedObjects();
            const bool toolOnly = std::none_of(shownOn.begin(), shownOn.end(),
                                               [](QObject* o) { return qobject_cast<QMenu*>(o) || qobject_cast<QMenuBar*>(o); });
            EXPECT_FALSE((toolOnly ? a->toolTip() : a->text()).isEmpty())
                << a->objectName().toStdString() << " in language " << lang;
        }
        for (QLabel* l : vhm->findChildren<QLabel*>()) {
            if (!l->objectName().isEmpty() && !l->objectName().contains('.')) {
                EXPECT_FALSE(l->text().isEmpty()) << l->objectName().toStdString();
            }
        }
    }
    Stop(vhm);
}

// Tries the same negative index on two systems: id 2052 gives index 1, while id 1049 finds no
// match and leaves -1.
TEST_F(VhmSettings, NegativeIndexTakesTheSystemLanguage)
{
    TVhm::SystemLangId = [] { return 2052; };
    auto vhm = Start();
    EXPECT_EQ(vhm->LangIndex, 1);  // without a settings file the system is asked too
    Stop(vhm);

    // The Stop above has saved a settings file with the language found, so the negative index must
    // be written anew.
    WriteKve("[Language]=-1\r\n");
    vhm = Start();
    EXPECT_EQ(vhm->LangIndex, 1);
    EXPECT_TRUE(vhm->MmLangChs->isChecked());
    Stop(vhm);

    WriteKve("[Language]=-1\r\n");
    TVhm::SystemLangId = [] { return 1049; };
    vhm = Start();
    EXPECT_EQ(vhm->LangIndex, -1);  // stays negative: English texts, nothing checked
    for (QAction* item : {vhm->MmLangCht, vhm->MmLangChs, vhm->MmLangEng, vhm->MmLangGen, vhm->MmLangRus})
        EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(MsgText(32), Message(2, 32));
    EXPECT_EQ(vhm->Mmfile->text(), LanText(2, "Mmfile.Caption"));
    Stop(vhm);
}

// Gives the settings values that differ from a fresh start, stops, checks the order of keys in the
// file, then starts again and compares.
TEST_F(VhmSettings, SettingsFileRoundTripsThroughTheEditor)
{
    QDir().mkpath(AppFolders::UserFile("Log"));
    QFile log(AppFolders::UserFile("Log/log_3.log"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.close();
    auto vhm = Start();
    vhm->ComPortNo = 3;
    vhm->MMICom->setBaudRate(19200);
    vhm->resize(710, 520);
    vhm->OpenDlg.InitialDir = "/home/op/projects";
    vhm->BmpDlg.InitialDir = "/home/op/pictures";
    vhm->RecentFiles = {"/home/op/projects/a.kve", "/home/op/b.kve", "/tmp/c.kve"};
    vhm->FontCht = "FontA";
    vhm->FontChs = "FontB";
    vhm->FontEng = "FontC";
    vhm->FontGen = "FontD";
    vhm->AutoSave = true;
    vhm->SaveTimeInterval = 5;
    // Set directly, without a menu click, so the English messages checked after the restart can
    // come only from the saved index.
    vhm->LangIndex = 2;
    LogCounter = 4;
    Stop(vhm);

    QFile kve(AppFolders::UserFile("Kve.ini"));
    ASSERT_TRUE(kve.open(QIODevice::ReadOnly));
    QStringList keys;
    // Cuts each line after its bracket, so "[COM]=3" counts as "[COM]". Lines without a leading
    // bracket, such as the recent file paths, are left out.
    for (const QByteArray& line : kve.readAll().split('\n'))
        if (line.startsWith('['))
            keys << QString::fromLatin1(line.left(line.indexOf(']') + 1));
    EXPECT_EQ(keys, QStringList({"[Version]", "[COM]", "[Baud]", "[WindowState]", "[Width]", "[Height]",
                                 "[Path]", "[BmpPath]", "[Files]", "[Font_CHT]", "[Font_CHS]", "[Font_ENG]",
                                 "[Font_GEN]", "[FontSize]", "[AutoSave]", "[SaveTimeInterval]",
                                 "[Language]", "[LogNum]", "[LogMax]"}));

    // LogCounter is global and survives the window; without this reset the 4 expected below would
    // prove nothing about the file.
    LogCounter = 0;
    vhm = Start();
    EXPECT_EQ(vhm->PrjVersion, 150);
    EXPECT_EQ(vhm->ComPortNo, 3);
    EXPECT_EQ(vhm->MMICom->baudRate(), 19200);
    // The file has no key for parity or data bits, so these two come from the program's own port
    // setup on each start.
    EXPECT_EQ(vhm->MMICom->parity(), QSerialPort::EvenParity);
    EXPECT_EQ(vhm->MMICom->dataBits(), QSerialPort::Data7);
    EXPECT_EQ(vhm->size(), QSize(710, 520));
    EXPECT_EQ(vhm->OpenDlg.InitialDir, "/home/op/projects");
    EXPECT_EQ(vhm->BmpDlg.InitialDir, "/home/op/pictures");
    EXPECT_EQ(vhm->RecentFiles, QStringList({"/home/op/projects/a.kve", "/home/op/b.kve", "/tmp/c.kve"}));
    EXPECT_EQ(vhm->FontCht, "FontA");
    EXPECT_EQ(vhm->FontGen, "FontD");
    EXPECT_TRUE(vhm->AutoSave);
    EXPECT_EQ(vhm->SaveTimeInterval, 5);
    EXPECT_EQ(vhm->LangIndex, 2);
    EXPECT_EQ(LogCounter, 4);
    EXPECT_EQ(MsgText(32), Message(2, 32));
    EXPECT_TRUE(vhm->MmFile3->isVisible());
    Stop(vhm);
}

TEST_F(VhmSettings, DamagedSettingsFileStartsWithDefaultsForWhatIsLost)
{
    // The length 12 is given because the text holds a zero byte, where a plain conversion would
    // stop. The rest mixes good lines with a baud rate that is no number, an empty width, a count
    // of 99 with one path after it, and a key cut off in the middle.
    WriteKve("[Version]=150\r\n[COM]=2\r\n[Baud]=fast\r\n" + QByteArray("\xff\xfe\x00garbage\r\n", 12)
             + "[Width]=\r\n[Path]=/home/op/" + QByteArray(300, 'p')
             + "\r\n[BmpPath]=/pics\r\n[Files]=99\r\n/a.kve\r\n[Font_CH");
    auto vhm = Start();
    EXPECT_EQ(vhm->ComPortNo, 2);
    EXPECT_EQ(vhm->MMICom->baudRate(), 9600);  // designed value
    EXPECT_EQ(vhm->OpenDlg.InitialDir, "/home/op/" + QString(300, 'p'));
    EXPECT_EQ(vhm->BmpDlg.InitialDir, "/pics");
    // The count of 99 is not trusted: reading stops at the next bracketed line, and the one real
    // path is kept.
    EXPECT_EQ(vhm->RecentFiles, QStringList{"/a.kve"});
    EXPECT_EQ(vhm->LangIndex, 0);
    EXPECT_FALSE(vhm->AutoSave);
    EXPECT_EQ(MsgText(32), Message(0, 32));
    Stop(vhm);

    // A file with no line end and no key at all must act like a missing one.
    WriteKve(QByteArray(2000, '\x01'));
    vhm = Start();
    EXPECT_EQ(vhm->LangIndex, 0);
    EXPECT_TRUE(vhm->RecentFiles.isEmpty());
    Stop(vhm);
}

// Values outside their ranges start the editor as if their lines were missing: an
// auto-save interval too long for the timer never reaches it.
TEST_F(VhmSettings, OutOfRangeSettingsStartAsWithoutThem)
{
    // What a start made of the settings. The defaulted comparison covers all five fields, so a bad
    // line may not disturb a neighbouring setting either.
    struct TSeen {
        int Version, Com, Lang, Interval;
        bool Timed;
        bool operator==(const TSeen&) const = default;
    };
    // Starts once with a single extra line and returns what the window holds. Auto-save is on, so
    // a bad interval would matter, and the baud rate shows that the rest of the file was still
    // read.
    auto seen = [](const QByteArray& line) {
        WriteKve("[Baud]=19200\r\n[AutoSave]=1\r\n" + line);
        auto vhm = Start();
        const TSeen s{vhm->PrjVersion, vhm->ComPortNo, vhm->LangIndex, vhm->SaveTimeInterval,
                      vhm->AutoSaveInterval()};
        EXPECT_EQ(vhm->MMICom->baudRate(), 19200);
        Stop(vhm);
        return s;
    };
    const TSeen without = seen({});
    // 35792 * 60000 is 2147520000, just past the int limit of 2147483647, while 35791 * 60000
    // still fits. The larger value tests the far end of the range.
    for (const char* line : {"[Version]=-5\r\n", "[COM]=-7\r\n", "[Language]=2147483647\r\n",
                             "[SaveTimeInterval]=35792\r\n", "[SaveTimeInterval]=2147483647\r\n"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(seen(line), without);
    }
    // The counterpart: a value within range is taken and the timer runs, so the cases above cannot
    // pass merely because the line is ignored.
    const TSeen five = seen("[SaveTimeInterval]=5\r\n");
    EXPECT_TRUE(five.Timed);
    EXPECT_EQ(five.Interval, 5);
}

// A tool bar place in "Loc.ini" beyond every screen, however far, leaves the bar at its
// designed place; one on a screen floats there.
TEST_F(VhmSettings, ToolBarPlacesFarOffEveryScreenAreNotFloated)
{
    struct TCase {
        const char* Place;  // Left, Top, Width, Height
        bool Floats;
    };
    // The large values also test the arithmetic: 2147483600 + 100 no longer fits an int, and a
    // wrapped sum could look like a place on a screen. In the fourth case -2147483648 + 2147483647
    // is -1, so the right edge ends just left of zero.
    const TCase cases[] = {
        {"2147483647,2147483647,2147483647,2147483647", false},
        {"-2147483648,-2147483648,2147483647,2147483647", false},
        {"2147483600,10,100,30", false},
        {"-2147483648,10,2147483647,30", false},
        {"10,-2147483648,100,2147483647", false},
        {"120,90,100,30", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Place);
        const QStringList v = QString::fromLatin1(c.Place).split(u',');
        QFile loc(AppFolders::UserFile("Loc.ini"));
        ASSERT_TRUE(loc.open(QIODevice::WriteOnly));
        loc.write(QStringLiteral("[ToolBar1]\r\nVisible=1\r\nLocation=1\r\nLeft=%1\r\nTop=%2\r\nWidth=%3\r\n"
                                 "Height=%4\r\n")
                      .arg(v[0], v[1], v[2], v[3])
                      .toLatin1());
        // Closed now, so the text is on disk before Start reads it.
        loc.close();
        WriteKve("[Language]=2\r\n");
        auto vhm = Start();
        EXPECT_EQ(vhm->EditToolBar->isFloating(), c.Floats);
        // Only the place is refused; Visible=1 still holds, so the bar has to show.
        EXPECT_FALSE(vhm->EditToolBar->isHidden());
        if (c.Floats) {
            EXPECT_EQ(vhm->EditToolBar->geometry().topLeft(), QPoint(120, 90));
        }
        OpenPage(*vhm);
        vhm->LoadDockLayout();  // a project opens: every bar is laid out again
        // Opening a project runs the layout a second time, and that path must reach the same
        // decision as the start.
        EXPECT_EQ(vhm->EditToolBar->isFloating(), c.Floats);
        Stop(vhm);
        QFile::remove(AppFolders::UserFile("Loc.ini"));
    }
}

// Arranges bars and tool windows, saves the layout, restarts and checks each place, then hides one
// window and goes through save and load again within the same run.
TEST_F(VhmSettings, ToolBarsAndToolWindowsKeepTheirPlacesAcrossRuns)
{
    TVhm::MakePageTree = [](TVhm* v) { return MakeTool(v, "FrameTreeView"); };
    TVhm::MakeObjInspector = [](TVhm* v) { return MakeTool(v, "DlgProp"); };
    auto vhm = Start();
    OpenPage(*vhm);
    // The standard tool bar floats, the shape bar is hidden, the two last bars join the
    // object bar's row; the page tree floats and the inspector docks on the right.
    TToolWinPlace floating;
    floating.Left = 120;
    floating.Top = 90;
    floating.ApplyFloating(vhm->EditToolBar);
    for (QToolBar* bar : {vhm->ObjToolBar, vhm->PosTooBar, vhm->PostSetToolBar})
        bar->show();
    vhm->GeomToolBar->hide();
    // Without its break, this bar moves up into the row of the bar before it; the equal y values
    // after the restart depend on that.
    vhm->removeToolBarBreak(vhm->PosTooBar);
    vhm->MmTreeViewClick(vhm->MmTreeView);
    vhm->MmObjInspectorClick(vhm->MmObjInspector);
    ASSERT_TRUE(vhm->PageTreeWindow() && vhm->ObjInspectorWindow());
    // Floated first, because a docked window gets its geometry from the main window's layout.
    vhm->PageTreeWindow()->setFloating(true);
    vhm->PageTreeWindow()->setGeometry(400, 300, 220, 330);
    vhm->ObjInspectorWindow()->setFloating(false);
    vhm->addDockWidget(Qt::RightDockWidgetArea, vhm->ObjInspectorWindow());
    vhm->MsgShowFloat = false;
    QApplication::processEvents();
    // Read after the events have run, when the rows have their final positions; the restarted
    // window must put the object bar at the same height.
    const int objRowY = vhm->ObjToolBar->y();
    vhm->SaveDockLayout();  // the project closes: the tool windows go
    // Saving also removes the tool windows. The Stop that follows runs without them and must not
    // lose the places just saved.
    EXPECT_EQ(vhm->PageTreeWindow(), nullptr);
    Stop(vhm);

    vhm = Start();
    EXPECT_TRUE(vhm->EditToolBar->isFloating());  // restored at start
    EXPECT_EQ(vhm->EditToolBar->geometry().topLeft(), QPoint(120, 90));
    OpenPage(*vhm);
    vhm->LoadDockLayout();  // a project opens
    QApplication::processEvents();
    vhm->layout()->activate();  // what the event loop does next
    EXPECT_TRUE(vhm->GeomToolBar->isHidden());
    EXPECT_FALSE(vhm->ObjToolBar->isFloating());
    EXPECT_EQ(vhm->PosTooBar->y(), vhm->ObjToolBar->y());
    EXPECT_EQ(vhm->PostSetToolBar->y(), vhm->ObjToolBar->y());
    // Being in the same row is not enough; the order from left to right has to return too.
    EXPECT_LT(vhm->ObjToolBar->x(), vhm->PosTooBar->x());
    EXPECT_EQ(vhm->ObjToolBar->y(), objRowY);
    EXPECT_TRUE(vhm->EditToolBar->isFloating());
    ASSERT_TRUE(vhm->PageTreeWindow() && vhm->ObjInspectorWindow());
    EXPECT_TRUE(vhm->MmTreeView->isChecked());
    EXPECT_TRUE(vhm->PageTreeWindow()->isFloating());
    EXPECT_EQ(vhm->PageTreeWindow()->geometry(), QRect(400, 300, 220, 330));
    EXPECT_FALSE(vhm->ObjInspectorWindow()->isFloating());
    EXPECT_EQ(vhm->dockWidgetArea(vhm->ObjInspectorWindow()), Qt::RightDockWidgetArea);
    EXPECT_FALSE(vhm->MsgShowFloat);

    // Hiding the tree from the View menu keeps it hidden after the next open.
    vhm->MmTreeViewClick(vhm->MmTreeView);
    // The same menu command that opened the tree earlier now removes it, so the pointer is null,
    // not merely a hidden window.
    EXPECT_EQ(vhm->PageTreeWindow(), nullptr);
    vhm->SaveDockLayout();
    vhm->LoadDockLayout();
    EXPECT_EQ(vhm->PageTreeWindow(), nullptr);
    EXPECT_FALSE(vhm->MmTreeView->isChecked());
    // The choice is kept for each window on its own: the inspector returns though the tree stays
    // away.
    EXPECT_NE(vhm->ObjInspectorWindow(), nullptr);
    Stop(vhm);
}

TEST_F(VhmSettings, MessageWindowFollowsTheUsersChoiceAndTheLanguage)
{
    auto vhm = Start();
    vhm->MsgShowFloat = false;
    vhm->ShowMsgWindow({"[Page 1] error"});
    ASSERT_TRUE(FrmMsgShow);
    EXPECT_EQ(FrmMsgShow->windowTitle(), Message(0, 47));
    EXPECT_FALSE(FrmMsgShow->isFloating());
    FrmMsgShow->setFloating(true);  // the user drags it out
    // Moving the window changes the stored choice at once, and the next call to ShowMsgWindow
    // keeps it.
    EXPECT_TRUE(vhm->MsgShowFloat);
    vhm->ShowMsgWindow({"[Page 2] warning"});
    EXPECT_TRUE(FrmMsgShow->isFloating());
    // The second call replaces the earlier lines; it does not add to them.
    EXPECT_EQ(FrmMsgShow->MemoMsg->toPlainText(), "[Page 2] warning");
    vhm->MmLangChtClick(vhm->MmLangEng);
    EXPECT_EQ(FrmMsgShow->windowTitle(), Message(2, 47));
    vhm->ClearPrj();  // emptying the project frees it
    // FrmMsgShow turns null when the window is freed, so it can be tested after ClearPrj.
    EXPECT_TRUE(FrmMsgShow.isNull());
    Stop(vhm);
}

TEST_F(VhmSettings, UnreadableMessageTableStillStarts)
{
    QFile junk(AppFolders::UserFile("Msg.db"));  // the user's copy comes first
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(3000, 'x'));
    junk.close();
    auto vhm = Start();
    // A message that cannot be loaded reads as its number in brackets, and the title, which is
    // message 32, shows the same.
    EXPECT_EQ(vhm->AppTitle, "[Message 32]");
    EXPECT_EQ(MsgText(17), "[Message 17]");
    EXPECT_TRUE(vhm->isVisible());
    // Captions come from the language files, so a broken message table does not touch them.
    EXPECT_EQ(vhm->Mmfile->text(), LanText(0, "Mmfile.Caption"));
    Stop(vhm);
    // SetUp does not remove Msg.db, and a copy left here would spoil the messages of the tests
    // that follow.
    QFile::remove(junk.fileName());
}

TEST_F(VhmSettings, HelpAboutAndLanguageFileCommands)
{
    auto vhm = Start();
    vhm->LangIndex = 3;
    vhm->KveHelpClick(vhm->KveHelp);  // Russian reads the English guide, in the help window
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('\n').toStdString();
    EXPECT_TRUE(vhm->HelpFile.endsWith("KivEditor160_EN.chm"));
    auto* help = vhm->findChild<THelpWnd*>();
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->ShownFile().endsWith("KivEditor160_EN.chm"));
    help->close();
    vhm->Change1Click(vhm->Change1);
    EXPECT_TRUE(vhm->HelpFile.endsWith("KivEditor160_change_EN.pdf"));

    int shown = 0;
    // Receives the dialog in place of running it, so nothing waits for a user. The counter shows
    // that the command opened exactly one.
    UiSeams::SetExecHook([&](QDialog& dlg) {
        ++shown;
        EXPECT_EQ(dlg.objectName(), "AboutBox");
        return int(QDialog::Accepted);
    });
    vhm->MmVersionClick(vhm->MmVersion);
    EXPECT_EQ(shown, 1);

    QTemporaryDir dir;
    // Checks the suggested name, whose ending goes with the English language chosen below, and
    // sends the output to a temporary folder that is removed with dir.
    UiSeams::SetFileHook([&](const UiSeams::TFileCall& c) {
        EXPECT_TRUE(c.Dir.endsWith("Vhm.ENU"));
        return dir.filePath("Vhm.ENU");
    });
    vhm->MmLangChtClick(vhm->MmLangEng);
    vhm->MmWriteLanClick(vhm->MmWriteLan);
    QFile written(dir.filePath("Vhm.ENU"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The caption is compared as UTF-8 bytes, under the same full key that LanText reads.
    EXPECT_TRUE(written.readAll().contains("Vhm.Mmfile.Caption=" + LanText(2, "Mmfile.Caption").toUtf8()));
    Stop(vhm);
}
