// The editor as a new user meets it: a first start on a fresh user folder, New, and a
// project named on the command line. These run offscreen and, for the placement a window
// system decides, again under a virtual X display (test "shell_on_x11").
#include "support/WaitUntil.h"
#include "KivObj/TKivBtnBase.h"
#include "KivObj/TPropBase.h"
#include "appui/ShowMsg.h"
#include "inspector/TDlgProp.h"
#include "pages/PgDataStr.h"
#include "pages/THmPage.h"
#include "pages/TPageCanvas.h"
#include "platform/AppFolders.h"
#include "platform/LangId.h"
#include "platform/ui/UiSeams.h"
#include "shell/TFrmMsgShow.h"
#include "shell/TStatusPanelBar.h"
#include "shell/TVhm.h"
#include "shell/WinMain.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

bool WaitUntilShown()
{
    QElapsedTimer t;
    t.start();
    while (!(Vhm && Vhm->isVisible()) && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    Settle();
    return Vhm && Vhm->isVisible();
}

void WriteUserFile(const char* name, const QByteArray& text)
{
    QFile f(AppFolders::UserFile(QLatin1String(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QList<QToolBar*> Bars()
{
    return {Vhm->EditToolBar, Vhm->ObjToolBar, Vhm->GeomToolBar, Vhm->PosTooBar, Vhm->PostSetToolBar};
}

// The tool bars in the order they stand in the top area: row by row, left to right.
QStringList DockedOrder()
{
    QList<QToolBar*> bars;
    for (QToolBar* bar : Bars())
        if (!bar->isFloating() && Vhm->toolBarArea(bar) == Qt::TopToolBarArea)
            bars << bar;
    std::sort(bars.begin(), bars.end(), [](QToolBar* a, QToolBar* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    QStringList names;
    for (QToolBar* bar : bars)
        names << bar->objectName();
    return names;
}

// A tool bar shown whole: no button moved into its overflow menu (where the screen is
// wide enough for it at all).
bool Whole(QToolBar* bar)
{
    if (bar->sizeHint().width() + 16 > QGuiApplication::primaryScreen()->availableGeometry().width())
        return true;
    for (QToolButton* b : bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (b->objectName() == QLatin1String("qt_toolbar_ext_button") && b->isVisible())
            return false;
    return bar->width() >= bar->sizeHint().width();
}

const QStringList Designed = {"EditToolBar", "ObjToolBar", "GeomToolBar", "PosTooBar", "PostSetToolBar"};

class NewUser : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"Kve.ini", "Loc.ini"})
            QFile::remove(AppFolders::UserFile(QLatin1String(name)));
        TVhm::SystemLangId = [] { return 1033; };
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes << c.Text;
            return QMessageBox::No;
        });
    }
    void TearDown() override
    {
        TVhm::SelectModel = nullptr;
        FreeAutoForms();
        QCoreApplication::processEvents();
        UiSeams::ResetHooks();
        TVhm::SystemLangId = &LangId::SystemDefault;
    }
    static void Start(const QString& cmdLine = QString())
    {
        StartUp(cmdLine, 0);
        ASSERT_TRUE(WaitUntilShown());
    }
    // New with the model dialog answered: PLC type 3 and the given panel model.
    static void NewProject(int model)
    {
        TVhm::SelectModel = [model](TVhm* v) {
            v->PlcType = 3;
            v->PanelModel = model;
            v->LoadDevInfo();
            v->PgDataList.push_back(std::make_unique<PgDataStr>());
            v->CreatePageForm(0);
            v->setWindowTitle(v->PrjName + QStringLiteral(" - ") + v->AppTitle);
            return true;
        };
        Vhm->MmNewClick(Vhm->MmNew);
        Settle();
    }
    static void Shot(const char* name)
    {
        const QString platform = QGuiApplication::platformName();
        Vhm->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/NewUser-") +
                         QLatin1String(name) + QLatin1Char('-') + platform + QStringLiteral(".png"));
    }
    QStringList Boxes;
};

TEST_F(NewUser, FirstStartAndNewDockEveryToolBarInItsDesignedPlace)
{
    Start();
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('\n').toStdString();
    EXPECT_FALSE(Vhm->EditToolBar->isFloating());
    EXPECT_TRUE(Whole(Vhm->EditToolBar));
    Shot("first-start");

    NewProject(0);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('\n').toStdString();  // no record reader message
    EXPECT_EQ(DockedOrder(), Designed);
    for (QToolBar* bar : Bars()) {
        EXPECT_TRUE(bar->isVisible()) << bar->objectName().toStdString();
        EXPECT_TRUE(Whole(bar)) << bar->objectName().toStdString();
    }
    // New proposes the user's documents folder; the settings written at close start there.
    EXPECT_EQ(Vhm->PrjFolder(), AppFolders::DocumentsDir());
    EXPECT_FALSE(Vhm->PrjFolder().startsWith(QDir::cleanPath(Vhm->AppDir)));
    EXPECT_FALSE(Vhm->Modified);
    EXPECT_EQ(Vhm->windowTitle(), Vhm->PrjName + QStringLiteral(" - ") + Vhm->AppTitle);
    // The status bar names the driver and the model whole, in the chosen language.
    for (int i : {3, 4}) {
        QLabel* panel = Vhm->VhmStaBar->Panel(i);
        EXPECT_TRUE(panel->text().startsWith(Vhm->MsgList.Text(i == 3 ? 680 : 681))) << i;
        EXPECT_GE(panel->width(), panel->fontMetrics().horizontalAdvance(panel->text())) << i;
    }
    Shot("after-new");

    // An untouched new project still has no file: the question ends with its mark.
    Boxes.clear();
    const QString question = Vhm->MsgList.Text(31);
    Vhm->close();
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith(question)) << Boxes[0].toStdString();
    EXPECT_TRUE(Boxes[0].endsWith(QStringLiteral(".kve?"))) << Boxes[0].toStdString();
    QFile kve(AppFolders::UserFile("Kve.ini"));
    ASSERT_TRUE(kve.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kve.readAll().contains("[Path]=" + AppFolders::DocumentsDir().toLocal8Bit()));
}

// Kve.ini without Loc.ini: the bars are whole and docked, not stubs floating at 0, 0.
TEST_F(NewUser, SettingsWithoutPlacesGiveTheDesignedPlaces)
{
    WriteUserFile("Kve.ini", "[Version]=150\r\n[COM]=1\r\n[Baud]=9600\r\n[WindowState]=0\r\n[Width]=900\r\n"
                             "[Height]=600\r\n[Path]=\r\n[BmpPath]=\r\n[Files]=0\r\n");
    Start();
    NewProject(0);
    EXPECT_EQ(DockedOrder(), Designed);
    for (QToolBar* bar : Bars())
        EXPECT_TRUE(Whole(bar)) << bar->objectName().toStdString();
}

// A place of the user's on a screen is kept; one off every screen gives the designed place.
TEST_F(NewUser, SavedPlacesOnlyWhereAScreenShowsThem)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint on = screen.topLeft() + QPoint(40, 60);
    WriteUserFile("Loc.ini",
                  QStringLiteral("[ToolBar1]\r\nVisible=1\r\nLocation=0\r\nLeft=0\r\nTop=0\r\n"
                                 "[ToolBar2]\r\nVisible=1\r\nLocation=1\r\nLeft=%1\r\nTop=%2\r\nWidth=300\r\nHeight=30\r\n"
                                 "[ToolBar3]\r\nVisible=1\r\nLocation=1\r\nLeft=-5000\r\nTop=9000\r\nWidth=300\r\nHeight=30\r\n")
                      .arg(on.x())
                      .arg(on.y())
                      .toLatin1());
    Start();
    NewProject(0);
    EXPECT_TRUE(Vhm->ObjToolBar->isFloating());
    EXPECT_EQ(Vhm->ObjToolBar->geometry().topLeft(), on);
    EXPECT_FALSE(Vhm->GeomToolBar->isFloating());
    EXPECT_EQ(DockedOrder(), (QStringList{"EditToolBar", "GeomToolBar", "PosTooBar", "PostSetToolBar"}));

    // Every place off every screen: all five in their designed places.
    Vhm->close();
    FreeAutoForms();
    QByteArray far;
    for (int i = 1; i <= 5; ++i)
        far += QStringLiteral("[ToolBar%1]\r\nVisible=1\r\nLocation=1\r\nLeft=%2\r\nTop=-4000\r\n")
                   .arg(i)
                   .arg(screen.right() + 500)
                   .toLatin1();
    WriteUserFile("Loc.ini", far);
    Start();
    EXPECT_FALSE(Vhm->EditToolBar->isFloating());
    NewProject(0);
    EXPECT_EQ(DockedOrder(), Designed);
}

TEST_F(NewUser, FirstStartSpeaksTheSystemsLanguage)
{
    struct TCase {
        const char* Locale;
        int LangIndex;
    };
    for (const TCase& c : {TCase{"C", 2}, TCase{"en_US", 2}, TCase{"zh_TW", 0}}) {
        static QLocale locale;
        locale = QLocale(QLatin1String(c.Locale));
        TVhm::SystemLangId = [] { return LangId::FromLocale(locale); };
        QFile::remove(AppFolders::UserFile("Kve.ini"));
        Start();
        EXPECT_EQ(Vhm->LangIndex, c.LangIndex) << c.Locale;
        EXPECT_EQ(Vhm->windowTitle(), Vhm->AppTitle) << c.Locale;
        FreeAutoForms();
    }
}

// One program name in the title, in the chosen language, with or without a project.
TEST_F(NewUser, TitleAfterEachLanguageSwitch)
{
    Start();
    NewProject(0);
    const QList<QAction*> items = {Vhm->MmLangCht, Vhm->MmLangChs, Vhm->MmLangEng, Vhm->MmLangCht};
    for (QAction* item : items) {
        Vhm->MmLangChtClick(item);
        const QString title = Vhm->windowTitle();
        EXPECT_EQ(title, Vhm->PrjName + QStringLiteral(" - ") + Vhm->MsgList.Text(32));
        EXPECT_EQ(title.count(QStringLiteral("KivEditor")), 1) << title.toStdString();
        EXPECT_TRUE(Vhm->VhmStaBar->PanelText(3).startsWith(Vhm->MsgList.Text(680)));
    }
    // No display name of the application that the window system would add to the title.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    EXPECT_EQ(Vhm->UserMenuCaption(), Vhm->AppTitle + QStringLiteral(" - ") + Vhm->MsgList.Text(194));
}

namespace {
// Whether a text holds words of another language than langIndex's: Chinese or Cyrillic
// letters in English; English words (three letters or more, not all capitals, as device
// and key names are) in Chinese or Russian; Latin-free texts in another script.
bool Foreign(const QString& text, int langIndex)
{
    static const QRegularExpression englishWord(QStringLiteral("[A-Za-z]*[a-z][A-Za-z]*"));
    static const QStringList names = {"Kiv", "Vornix", "KivEditor", "DejaVu", "Sans", "Micro", "Hei"};
    bool cjk = false, cyrillic = false;
    for (QChar c : text) {
        cjk = cjk || (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF);
        cyrillic = cyrillic || (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF);
    }
    bool english = false;
    for (auto it = englishWord.globalMatch(text); it.hasNext();) {
        const QString w = it.next().captured();
        english = english || (w.size() >= 3 && !names.contains(w));
    }
    switch (langIndex) {
    case 0:
    case 1: return cyrillic || english;
    case 3: return cjk || english;
    default: return cjk || cyrillic;
    }
}

void MenuTexts(QMenu* menu, QStringList& out)
{
    for (QAction* a : menu->actions()) {
        // The language items name each language in its own words; the recent files are names.
        if (a->isSeparator() || !a->isVisible() || a->objectName().startsWith(QLatin1String("MmFile"))
            || a->parent() == Vhm->MmLangSet->menu())
            continue;
        out << a->text();
        if (a->menu())
            MenuTexts(a->menu(), out);
    }
}
}

// A button's kind name in the status bar is the button's one word without the menu's
// access mark, however the button came: placed, read with its page, renamed by a language
// switch, in every language.
TEST_F(NewUser, ButtonNameInTheStatusBarOnEveryRoute)
{
    Start();
    NewProject(4);
    ASSERT_EQ(Vhm->PgFormList.size(), 1);
    THmPage* page = Vhm->PgFormList[0];
    TKivObj* placed = page->AddObj(13, 64, 8);
    ASSERT_NE(placed, nullptr);
    Vhm->MmLangSetClick(nullptr);
    const QList<QAction*> items = Vhm->MmLangSet->menu()->actions();
    ASSERT_GE(items.size(), 4);
    for (int lang : {0, 1, 2, 3}) {
        SCOPED_TRACE(lang);
        Vhm->MmLangChtClick(items[lang]);
        ASSERT_EQ(Vhm->LangIndex, lang);
        const QString word = Vhm->MsgList.Text(48);
        EXPECT_EQ(Vhm->ButtonTypeName(), word);
        // The word, then the action in brackets when the button has one; never a "&".
        auto named = [&](const TKivObj& o) {
            const auto* b = dynamic_cast<const TKivBtnBase*>(&o);
            const int msg = b ? TKivBtnBase::KindMsg(b->BtnKind, Vhm->PanelModel) : 0;
            const QString action = msg ? QLatin1Char('[') + Vhm->MsgList.Text(msg) + QLatin1Char(']') : QString();
            return o.InfoTxt == word || o.InfoTxt == word + action;
        };
        ASSERT_EQ(page->ObjList->size(), 1u);
        EXPECT_TRUE(named(*page->ObjList->front())) << page->ObjList->front()->InfoTxt.toStdString() << ", renamed by the switch";
        // Read again with its page, as opening or undo reads it.
        page->CompilePage();
        const QByteArray block = Vhm->PgDataList[0]->PgData;
        page->FreeObjList();
        ASSERT_TRUE(page->DataToPage(block, 0, int(block.size())));
        ASSERT_EQ(page->ObjList->size(), 1u);
        EXPECT_TRUE(named(*page->ObjList->front())) << page->ObjList->front()->InfoTxt.toStdString() << ", read with its page";
        TKivObj* more = page->AddObj(13, 10, 30);
        ASSERT_NE(more, nullptr);
        EXPECT_TRUE(named(*more)) << more->InfoTxt.toStdString() << ", placed";
        page->FreeObjList();
        page->AddObj(13, 64, 8);
    }
}

// A switch with an object selected re-applies every text at once: the inspector's rows,
// the status bar, the menus and a question's buttons speak the new language only.
TEST_F(NewUser, LanguageSwitchLeavesNoTextOfTheOldLanguage)
{
    Start();
    NewProject(4);
    ASSERT_EQ(Vhm->PgFormList.size(), 1);
    THmPage* page = Vhm->PgFormList[0];
    page->AddObj(2, 8, 8);
    TKivObj* btn = page->AddObj(13, 64, 8);
    ASSERT_NE(btn, nullptr);
    page->ObjMouseDown(btn, Qt::LeftButton, ssLeft, 2, 2);
    page->ObjMouseUp(btn, Qt::LeftButton, {}, 2, 2);
    Vhm->MmObjInspector->setChecked(true);
    Vhm->ShowObjInspector();
    auto* inspector = qobject_cast<TDlgProp*>(Vhm->ObjInspectorWindow());
    ASSERT_NE(inspector, nullptr);
    ASSERT_EQ(inspector->ShownObj, btn);
    Vhm->MmLangSetClick(nullptr);
    const QList<QAction*> items = Vhm->MmLangSet->menu()->actions();
    ASSERT_GE(items.size(), 4);
    // English first, then each language from the one before it, and back to English.
    for (int lang : {2, 0, 3, 1, 2}) {
        Vhm->MmLangChtClick(items[lang]);
        ASSERT_EQ(Vhm->LangIndex, lang);
        QStringList texts;
        const QString status = Vhm->VhmStaBar->PanelText(1);
        EXPECT_TRUE(status.startsWith(btn->InfoTxt)) << status.toStdString();
        texts << status << Vhm->VhmStaBar->PanelText(0);
        ASSERT_EQ(inspector->ShownObj, btn);
        int rows = 0;
        for (const auto& item : inspector->Grid().Items)
            if (item->GetVisible()) {
                texts << item->WideName << item->GetText();
                ++rows;
            }
        EXPECT_GT(rows, 10);
        for (QAction* a : Vhm->menuBar()->actions())
            if (a->isVisible() && a->menu())
                MenuTexts(a->menu(), texts << a->text());
        QMessageBox box(QMessageBox::Question, MsgText(501), MsgText(378),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        for (QAbstractButton* b : box.buttons())
            texts << b->text();
        for (const QString& t : std::as_const(texts))
            EXPECT_FALSE(Foreign(t, lang)) << "language " << lang << ": " << t.toStdString();
    }
}

// A model-1 project named on the command line: the main window stays inside the screen and
// the page window scrolls to every corner of the page.
TEST_F(NewUser, LargePageOpensInsideTheScreenAndScrolls)
{
    QTemporaryDir dir;
    Start();
    NewProject(1);
    ASSERT_EQ(Vhm->PgFormList.size(), 1);
    Vhm->OpenDlg.InitialDir = dir.path();
    ASSERT_TRUE(Vhm->BuildImage());
    ASSERT_TRUE(Vhm->SavePrjFile(dir.filePath("Model1")));
    Vhm->Modified = false;
    Vhm->HasFileName = true;
    Vhm->close();
    FreeAutoForms();

    Start(dir.filePath("Model1.kve"));
    ASSERT_EQ(Vhm->PgFormList.size(), 1);
    Settle(200);
    const QRect avail = Vhm->screen()->availableGeometry();
    EXPECT_LE(Vhm->width(), avail.width());
    EXPECT_LE(Vhm->height(), avail.height());
    EXPECT_TRUE(avail.contains(Vhm->geometry())) << Vhm->geometry().width() << "x" << Vhm->geometry().height();

    THmPage* page = Vhm->PgFormList[0];
    QScrollArea* scroller = page->Scroller();
    ASSERT_TRUE(scroller);
    const QSize canvas = page->Canvas()->size();
    const QSize view = scroller->viewport()->size();
    EXPECT_GT(canvas.width(), view.width());  // a page larger than the area
    EXPECT_EQ(scroller->horizontalScrollBar()->maximum(), canvas.width() - view.width());
    EXPECT_EQ(scroller->verticalScrollBar()->maximum(), std::max(0, canvas.height() - view.height()));
    EXPECT_TRUE(Vhm->MdiArea->viewport()->rect().contains(page->geometry()));
    Shot("model1-open");
}

}
