// The main window with a page in the middle of an edit, rendered offscreen to
// PageEdit-*.png beside the test program for a person to look at: a drag of a button (its
// outline moved, its state box and the position bar shown), and a rubber band being drawn.
#include "pages/TPageCanvas.h"
#include "support/pages/PageFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QtTest/QTest>

TEST_F(PageTest, APageMidEditRendersInTheMainWindow)
{
    THmPage* page = OpenPage(AddPage(PageBlocks::FullPage()));
    Main().resize(1200, 800);
    Main().show();
    page->show();
    page->FormActivate(page);
    page->resize(page->sizeHint());
    TPageCanvas* canvas = page->Canvas();

    // A button placed in the free area right of the objects, then chosen.
    page->Tool = 13;
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(420, 120));
    ASSERT_EQ(page->ObjList->back()->ObjType, 13);
    TKivObj* button = page->ObjList->back().get();
    const QPoint onButton(button->Left + button->Width / 2, button->Top + button->Height / 2);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, onButton);
    ASSERT_EQ(page->SelList.size(), 1u);

    // Dragged 10 panel pixels left and 6 down, not yet released.
    QTest::mousePress(canvas, Qt::LeftButton, {}, onButton);
    EXPECT_FALSE(button->OutlineOn) << "outlined before the drag moved";
    QTest::mouseMove(canvas, onButton + QPoint(-20, 12));
    QTest::mouseMove(canvas, onButton + QPoint(-40, 24));
    EXPECT_TRUE(button->OutlineOn);
    const QString dir = QCoreApplication::applicationDirPath();
    EXPECT_TRUE(Main().grab().save(QDir(dir).filePath(QStringLiteral("PageEdit-Drag.png"))));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, onButton + QPoint(-40, 24));
    EXPECT_FALSE(button->OutlineOn);

    // A band from the lower left over the picture and the unit symbol.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(4, 250));
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(4, 250));
    QTest::mouseMove(canvas, QPoint(100, 160));
    QTest::mouseMove(canvas, QPoint(200, 70));
    EXPECT_TRUE(page->BandShown);
    EXPECT_TRUE(Main().grab().save(QDir(dir).filePath(QStringLiteral("PageEdit-Band.png"))));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(200, 70));
    EXPECT_FALSE(page->BandShown);
    EXPECT_GE(page->SelList.size(), 2u);
}
