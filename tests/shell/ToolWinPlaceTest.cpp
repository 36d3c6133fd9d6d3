/*
 * Checks that tool bar and tool window places survive a trip through an IniFile, and that extreme
 * numbers stay harmless. TWindow supplies the widgets: its Save turns them into places and writes
 * one section each, and its Load reads those sections back and applies them. The round-trip test
 * saves from one window, loads into a second with a different starting layout, then edits two
 * sections and loads again. The other tests use TToolWinPlace alone, for absent sections and for
 * values at the limits of int.
 */
#include "platform/IniFile.h"
#include "shell/TToolWinPlace.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <climits>
#include <gtest/gtest.h>

namespace {
// A main window with five named tool bars and a tool window, as the editor has.
struct TWindow : QMainWindow {
    QList<QToolBar*> Bars;
    QDockWidget* Tool = new QDockWidget(this);
    TWindow()
    {
        menuBar()->addMenu("File");
        for (int i = 0; i < 5; ++i) {
            QToolBar* bar = addToolBar(QStringLiteral("bar%1").arg(i));
            bar->setObjectName(QStringLiteral("ToolBar%1").arg(i + 1));
            // Bar 0 gets three actions and bar 4 seven, so the bars differ in width.
            for (int k = 0; k < 3 + i; ++k)
                bar->addAction(QStringLiteral("a%1").arg(k));
            Bars << bar;
        }
        setCentralWidget(new QLabel("pages"));
        Tool->setObjectName("Tool");
        Tool->setWidget(new QLabel("tree"));
        resize(900, 600);
        show();
        // Geometry is only dependable once the window is exposed. EXPECT is used because gtest's
        // ASSERT macros return from the function, which a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
    }
    void Save(IniFile& ini)
    {
        for (int i = 0; i < 5; ++i)
            TToolWinPlace::Of(this, Bars[i]).Write(ini, QStringLiteral("ToolBar%1").arg(i + 1));
        TToolWinPlace::Of(this, Tool).Write(ini, "TreeViewPage");
    }
    void Load(const IniFile& ini)
    {
        // The places are gathered first, in the order of Bars, since index i must mean the same
        // bar in both lists when they are arranged together.
        QList<TToolWinPlace> places;
        for (int i = 0; i < 5; ++i)
            places << TToolWinPlace::Read(ini, QStringLiteral("ToolBar%1").arg(i + 1), Bars[i]->size());
        TToolWinPlace::ArrangeToolBars(this, Bars, places);
        TToolWinPlace::Read(ini, "TreeViewPage", Tool->size()).Apply(this, Tool, Qt::RightDockWidgetArea);
        QApplication::processEvents();
    }
};
}

TEST(ToolWinPlace, MissingSectionGivesVisibleFloatingAtOrigin)
{
    const IniFile ini(QString{});
    // With no section to read, the size passed in comes back as the place's size.
    const TToolWinPlace p = TToolWinPlace::Read(ini, "ToolBar3", QSize(120, 30));
    EXPECT_TRUE(p.Visible);
    EXPECT_TRUE(p.Location);
    EXPECT_EQ(p.Left, 0);
    EXPECT_EQ(p.Top, 0);
    EXPECT_EQ(p.Width, 120);
    EXPECT_EQ(p.Height, 30);
}

TEST(ToolWinPlace, ToolBarsAndToolWindowKeepTheirPlacesAcrossWindows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Loc.ini");
    {
        // The block destroys the first window before the second is built, so only the file carries
        // the layout over.
        TWindow first;
        // Row 1: bars 0 and 1; row 2: bars 2 and 4 (4 hidden); bar 3 floats; the tool
        // window floats too.
        first.insertToolBarBreak(first.Bars[2]);
        // Taking bar 3 out and adding it again moves it behind bar 4. Once it floats, bars 2 and 4
        // are left in the second row.
        first.removeToolBar(first.Bars[3]);
        first.addToolBar(Qt::TopToolBarArea, first.Bars[3]);
        TToolWinPlace floating;
        floating.Left = 300;
        floating.Top = 220;
        floating.ApplyFloating(first.Bars[3]);
        first.Bars[4]->hide();
        first.addDockWidget(Qt::RightDockWidgetArea, first.Tool);
        first.Tool->setFloating(true);
        first.Tool->setGeometry(500, 150, 260, 320);
        // Lets pending layout and move events run, so that Save sees the final geometry.
        QApplication::processEvents();
        IniFile ini(path);
        first.Save(ini);
        ASSERT_TRUE(ini.UpdateFile());
    }
    TWindow second;  // starts with all five bars in one row
    second.Load(IniFile(path));
    const QList<QToolBar*>& b = second.Bars;
    EXPECT_EQ(b[0]->y(), b[1]->y());
    EXPECT_LT(b[0]->x(), b[1]->x());
    EXPECT_GT(b[2]->y(), b[0]->y());
    EXPECT_TRUE(second.toolBarBreak(b[2]));
    EXPECT_TRUE(b[3]->isFloating());
    EXPECT_EQ(b[3]->geometry().topLeft(), QPoint(300, 220));
    // Hidden and floating are separate states: bar 4 must come back hidden but still docked.
    EXPECT_TRUE(b[4]->isHidden());
    EXPECT_FALSE(b[4]->isFloating());
    EXPECT_TRUE(second.Tool->isFloating());
    EXPECT_EQ(second.Tool->geometry(), QRect(500, 150, 260, 320));

    // Docking everything again and saving gives one row order back.
    IniFile ini(path);
    TToolWinPlace docked = TToolWinPlace::Of(&second, b[3]);
    docked.Location = false;
    // Top 0 picks the first row, and Left 5000 lies beyond bars 0 and 1, so bar 3 must land to
    // their right.
    docked.Top = 0;
    docked.Left = 5000;
    docked.Write(ini, "ToolBar4");
    TToolWinPlace tool = TToolWinPlace::Of(&second, second.Tool);
    tool.Location = false;
    tool.Write(ini, "TreeViewPage");
    // The edits are only in this ini object, with no UpdateFile; the sections not rewritten still
    // hold what the first window saved.
    second.Load(ini);
    EXPECT_FALSE(b[3]->isFloating());
    EXPECT_EQ(b[3]->y(), b[0]->y());
    EXPECT_GT(b[3]->x(), b[1]->x());
    EXPECT_FALSE(second.Tool->isFloating());
    EXPECT_EQ(second.dockWidgetArea(second.Tool), Qt::RightDockWidgetArea);
}

// Places of any int: those read are kept within reach of the screens, and a place off
// every screen is never taken for one on a screen, whatever its sums would overflow to.
TEST(ToolWinPlace, ExtremePlacesAreOffScreen)
{
    IniFile ini(QString{});
    ini.WriteInteger("ToolBar1", "Location", 1);
    ini.WriteInteger("ToolBar1", "Left", INT_MAX);
    ini.WriteInteger("ToolBar1", "Top", INT_MIN);
    ini.WriteInteger("ToolBar1", "Width", INT_MAX);
    ini.WriteInteger("ToolBar1", "Height", INT_MIN);
    const TToolWinPlace read = TToolWinPlace::Read(ini, "ToolBar1", QSize(120, 30));
    EXPECT_EQ(read.Left, TToolWinPlace::MaxCoord);
    EXPECT_EQ(read.Top, -TToolWinPlace::MaxCoord);
    // No larger than the screens.
    EXPECT_EQ(read.Width, QGuiApplication::primaryScreen()->geometry().width());
    EXPECT_EQ(read.Height, -1);
    // Location is 1, yet a place with a height of -1 does not count as floating.
    EXPECT_FALSE(read.Floats());

    struct TCase {
        int Left, Top, Width, Height;
    };
    // In 32-bit int, INT_MAX - 40 plus a width of 100 would wrap to INT_MIN + 59, a right edge far
    // to the left. INT_MIN + INT_MAX does not wrap: it gives -1, just short of a screen starting
    // at 0.
    for (const TCase& c : {TCase{INT_MAX, INT_MAX, INT_MAX, INT_MAX}, TCase{INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                           TCase{INT_MAX - 40, 10, 100, 30}, TCase{INT_MIN, 10, INT_MAX, 30},
                           TCase{10, INT_MIN, 100, INT_MAX}}) {
        TToolWinPlace p;
        p.Saved = true;
        p.Left = c.Left;
        p.Top = c.Top;
        p.Width = c.Width;
        p.Height = c.Height;
        EXPECT_FALSE(p.OnScreen()) << c.Left << "," << c.Top << " " << c.Width << "x" << c.Height;
    }
    // The counterpart to the cases above: an ordinary place must pass, or an OnScreen that always
    // said false would go unnoticed.
    TToolWinPlace near;
    near.Left = 20;
    near.Top = 20;
    near.Width = 100;
    near.Height = 30;
    EXPECT_TRUE(near.OnScreen());
}
