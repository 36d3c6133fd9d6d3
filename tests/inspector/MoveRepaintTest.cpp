// An object moved through the inspector leaves nothing behind on the page: what the window
// shows after the move is what a full repaint of the page shows.
#include "inspector/TDlgProp.h"

#include "pages/TInspectorSeam.h"
#include "pages/TPageCanvas.h"
#include "shell/TStatusPanelBar.h"
#include "support/inspector/InspectorPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

namespace {

class MoveRepaint : public InspectorPageTest {
protected:
    // The page canvas as the window's backing store holds it now (not painted anew).
    QImage Shown()
    {
        QCoreApplication::processEvents();
        QWidget* canvas = Page->Canvas();
        const QPoint at = canvas->mapTo(canvas->window(), QPoint(0, 0));
        const QImage window = canvas->window()->screen()->grabWindow(canvas->window()->winId()).toImage();
        return window.copy(QRect(at, canvas->size())).convertToFormat(QImage::Format_RGB32);
    }
};

}

TEST_F(MoveRepaint, InspectorMoveLeavesNoTraceAtTheOldPlace)
{
    Main().show();
    Page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
    TKivObj* o = Select(22, 0, 0);
    const int step = o->DotWidth * int(o->ObjSize);
    o->Left = 52 * step;
    o->Top = 10 * step;
    o->RecordSelRgn();
    o->SetSelected(true);
    TDlgProp d(&Main(), Page);
    d.resize(346, 600);
    d.show();
    InspectorSeam::Run(InspectorSeam::ShowObj, *Page, o);
    ASSERT_EQ(d.ShownObj, o);
    Page->Canvas()->repaint();
    const QImage before = Shown();

    // X from 52 to 60, typed into the row and entered.
    const QRect cell = d.Grid().CellRect(1, 1);
    d.GridMouseDown(Qt::LeftButton, cell.topLeft() + QPoint(4, 4));
    d.GridMouseUp(cell.topLeft() + QPoint(4, 4));
    ASSERT_FALSE(d.EdtTxt()->isHidden());
    ASSERT_EQ(d.EdtTxt()->text(), QStringLiteral("52"));
    d.EdtTxt()->setText(QStringLiteral("60"));
    // The status bar tells the old place, as a click on the object left it.
    Main().VhmStaBar->SetPanelText(1, Page->ObjStatusText(*o));
    ASSERT_TRUE(Main().VhmStaBar->PanelText(1).contains(QStringLiteral("(52, 10)")));
    QTest::keyClick(d.EdtTxt(), Qt::Key_Return);
    ASSERT_EQ(o->Left, 60 * step);
    // It tells the new place at once, not at the next click on the page.
    EXPECT_EQ(Main().VhmStaBar->PanelText(1).toStdString(), Page->ObjStatusText(*o).toStdString());
    EXPECT_TRUE(Main().VhmStaBar->PanelText(1).contains(QStringLiteral("(60, 10)")));

    const QImage moved = Shown();
    Page->Canvas()->repaint();
    const QImage full = Shown();
    EXPECT_NE(before, full);  // the object did move on the page
    int differing = 0;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x)
            differing += moved.pixel(x, y) != full.pixel(x, y);
    EXPECT_EQ(differing, 0);
    if (differing) {
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/inspector");
        QDir().mkpath(dir);
        moved.save(QDir(dir).filePath(QStringLiteral("MoveTrace.png")));
    }
}
