// The application's style keeps the icons of dialog buttons and message boxes: the same
// pictures as the style underneath gives, made once.
#include "appui/RenderShot.h"
#include "platform/ui/TKeptLooks.h"
#include "platform/ui/TStdIconStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollArea>
#include <QToolBar>
#include <QTreeWidget>
#include <QStyleFactory>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include <memory>

namespace {
// The application's style as a test found it, put back when the test ends: a style a test
// installs must not reach the tests after it.
struct TAppStyleBack {
    const QString Name = QApplication::style()->name();
    ~TAppStyleBack()
    {
        if (QApplication::style()->name() != Name)
            QApplication::setStyle(Name);
    }
};
}

TEST(StdIconStyle, ButtonIconsAreTheStylesOwnMadeOnce)
{
    const TAppStyleBack back;
    const QString name = QApplication::style()->name();
    TStdIconStyle::Install();
    auto* kept = qobject_cast<TStdIconStyle*>(QApplication::style());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->baseStyle()->name(), name);
    TStdIconStyle::Install();
    EXPECT_EQ(QApplication::style(), kept) << "installed once";

    const std::unique_ptr<QStyle> own(QStyleFactory::create(name));
    ASSERT_TRUE(own);
    for (const QStyle::StandardPixmap sp :
         {QStyle::SP_DialogOkButton, QStyle::SP_DialogCancelButton, QStyle::SP_DialogYesButton,
          QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxWarning}) {
        const QIcon first = kept->standardIcon(sp);
        EXPECT_EQ(kept->standardIcon(sp).cacheKey(), first.cacheKey()) << sp;
        for (const int size : {16, 32})
            EXPECT_EQ(first.pixmap(size).toImage(), own->standardIcon(sp).pixmap(size).toImage()) << sp << " " << size;
    }
}

namespace {

// Page windows in an MDI area, all drawn through one style, each holding a scroll area.
struct TPageWindows {
    TPageWindows(QStyle* style, QPoint at)
    {
        Area.setGeometry(QRect(at, QSize(760, 520)));
        for (const QString& title :
             {QStringLiteral("0:Page 0"), QStringLiteral("1:Страница 1"), QStringLiteral("2:页面 2"),
              QStringLiteral("3:A page whose title is longer than its window's title bar can hold")}) {
            auto* scroller = new QScrollArea;
            scroller->setStyle(style);
            QMdiSubWindow* w = Area.addSubWindow(scroller);
            w->setStyle(style);
            w->setWindowTitle(title);
            w->resize(300, 190);
            Windows << w;
        }
        Area.show();
        Area.tileSubWindows();
    }
    QMdiArea Area;
    QList<QMdiSubWindow*> Windows;
};

// The window drawn on a ground of every colour, which shows through where its frame is not
// opaque, far into its picture as a page window lies in the main window: a gradient's shades
// depend on the place.
QImage Drawn(QWidget& w, QPoint at = QPoint(5, 437))
{
    QImage image = Noise(QSize(w.width() + at.x(), w.height() + at.y()));
    w.render(&image, at, QRegion(), QWidget::DrawChildren);
    return image.copy(QRect(at, w.size()));
}

std::string Differs(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return "sizes differ";
    QRect where;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++count;
                where |= QRect(x, y, 1, 1);
            }
    return count ? QStringLiteral("%1 pixels in %2,%3 %4x%5")
                       .arg(count)
                       .arg(where.x())
                       .arg(where.y())
                       .arg(where.width())
                       .arg(where.height())
                       .toStdString()
                 : std::string();
}

}

// Page windows drawn through the application's style, whose title bars, frames and scroll
// area borders are copies of pictures kept by look, and through the style underneath: the
// same pixels, pixel for pixel, drawn, kept and copied from the picture, in the states a
// page window shows (active, inactive, a title cut, a title bar button under the pointer or
// held down, maximised, minimised), on a ground of every colour.
TEST(StdIconStyle, KeptWindowFramesDrawAsTheStyleUnderneathDoes)
{
    const QString name = QApplication::style()->name();
    TStdIconStyle kept(QStyleFactory::create(name));
    const std::unique_ptr<QStyle> own(QStyleFactory::create(name));
    // Each side is the active window for its step and is drawn right after it: the pointer
    // is in one window at a time, and at another place on the screen in each.
    TPageWindows keptSide(&kept, QPoint(0, 0)), ownSide(own.get(), QPoint(40, 30));
    const auto expectAlike = [&](const char* state, const std::function<void(TPageWindows&)>& step) {
        // Kept the first time, copied from then on.
        std::vector<QImage> made, kept2, copied;
        keptSide.Area.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&keptSide.Area));
        step(keptSide);
        QCoreApplication::processEvents();
        for (auto* shots : {&made, &kept2, &copied})
            for (QMdiSubWindow* w : std::as_const(keptSide.Windows))
                shots->push_back(Drawn(*w));
        ownSide.Area.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&ownSide.Area));
        step(ownSide);
        QCoreApplication::processEvents();
        for (qsizetype i = 0; i < ownSide.Windows.size(); ++i) {
            const QImage expected = Drawn(*ownSide.Windows[i]);
            EXPECT_EQ(Differs(made[size_t(i)], expected), "") << state << ", window " << i << ", made";
            EXPECT_EQ(Differs(kept2[size_t(i)], expected), "") << state << ", window " << i << ", kept";
            EXPECT_EQ(Differs(copied[size_t(i)], expected), "") << state << ", window " << i << ", copied";
        }
        return made;
    };
    expectAlike("the last added active", [](TPageWindows&) {});
    const std::vector<QImage> first =
        expectAlike("the first active", [](TPageWindows& s) { s.Area.setActiveSubWindow(s.Windows[0]); });
    EXPECT_GT(kept.KeptLooks(), 0);

    // The buttons sit at the title bar's right end.
    const QPoint close(keptSide.Windows[0]->width() - 14, 14);
    const std::vector<QImage> over = expectAlike(
        "a button under the pointer", [&](TPageWindows& s) { QTest::mouseMove(s.Windows[0], close); });
    EXPECT_NE(Differs(over[0], first[0]), "") << "the button under the pointer shows";
    expectAlike("another button under the pointer",
                [&](TPageWindows& s) { QTest::mouseMove(s.Windows[0], close - QPoint(20, 0)); });
    expectAlike("a button held down", [&](TPageWindows& s) {
        QTest::mouseMove(s.Windows[0], close - QPoint(20, 0));
        QTest::mousePress(s.Windows[0], Qt::LeftButton, {}, close - QPoint(20, 0));
    });
    expectAlike("a button let go", [&](TPageWindows& s) {
        QTest::mouseMove(s.Windows[0], QPoint(100, 100));
        QTest::mouseRelease(s.Windows[0], Qt::LeftButton, {}, QPoint(100, 100));
    });
    expectAlike("one minimised", [](TPageWindows& s) { s.Windows[1]->showMinimized(); });
    expectAlike("one maximised", [](TPageWindows& s) { s.Windows[2]->showMaximized(); });
}

// Page windows of one size drawn at one row of the device and at another, each at many
// columns, through the application's style and through the style underneath: the same
// pixels, and in a row the pictures kept at its first column serve every other.
TEST(StdIconStyle, KeptWindowLooksServeEveryColumnOfARow)
{
    const QString name = QApplication::style()->name();
    TStdIconStyle kept(QStyleFactory::create(name));
    const std::unique_ptr<QStyle> own(QStyleFactory::create(name));
    TPageWindows keptSide(&kept, QPoint(0, 0)), ownSide(own.get(), QPoint(40, 30));
    for (TPageWindows* side : {&keptSide, &ownSide}) {
        side->Windows[3]->showNormal();
        side->Area.setActiveSubWindow(side->Windows[0]);
    }
    QCoreApplication::processEvents();
    const bool alike = kept.baseStyle()->name() == QLatin1String("fusion");
    for (const int row : {437, 3}) {
        const qsizetype before = kept.KeptLooks();
        for (const int column : {5, 6, 97, 490, 525, 1011}) {
            for (qsizetype i = 0; i < keptSide.Windows.size(); ++i) {
                const QPoint at(column, row);
                EXPECT_EQ(Differs(Drawn(*keptSide.Windows[i], at), Drawn(*ownSide.Windows[i], at)), "")
                    << "window " << i << " at " << column << "," << row;
            }
            if (column == 5) {
                EXPECT_GT(kept.KeptLooks(), before) << "row " << row;
            } else if (alike) {
                EXPECT_EQ(kept.KeptLooks(), before + 4 * 3) << "row " << row << ", column " << column;
            }
        }
    }
}

// Page windows given new titles one after another, as pages are opened, their bars kept:
// the same pixels as the style underneath gives, for the window made active and the one left, long titles cut, a title with a mnemonic's
// mark and spaces at its ends, tabs, none at all, Cyrillic, Chinese and Hebrew letters, in
// fonts of several sizes, left to right and right to left, the first time and from the kept
// picture.
TEST(StdIconStyle, NewTitlesOnKeptBarsDrawAsTheStyleUnderneathDoes)
{
    const QString name = QApplication::style()->name();
    TStdIconStyle kept(QStyleFactory::create(name));
    const std::unique_ptr<QStyle> own(QStyleFactory::create(name));
    TPageWindows keptSide(&kept, QPoint(0, 0)), ownSide(own.get(), QPoint(40, 30));
    const QStringList titles = {QStringLiteral("5:Page 5"), QStringLiteral("6:&Page 6"), QStringLiteral(" 7:Page 7  "),
                                QString(), QStringLiteral("8:Страница 8, whose title is longer than its bar"),
                                QStringLiteral("8:Страница 8, whose title is longer than its bar"),
                                QStringLiteral("11:页面 11 的标题比它的标题栏长得多，长得多，长得多"),
                                QStringLiteral("13:") + QString(120, u'i'),
                                QStringLiteral("11:页面 11 的标题比它的标题栏长得多，长得多，长得多"),
                                QStringLiteral("9:页面 9"), QStringLiteral("10:עמוד 10 של הפרויקט"),
                                QStringLiteral("12:\tPage\t12"), QStringLiteral("13:") + QString(120, u'i'),
                                QStringLiteral("  ")};
    // Fonts of other sizes and weights, and one taller than its bar, which cuts its title; a
    // title given again in another font or on a bar of another width is cut anew.
    std::vector<QFont> fonts;
    for (const auto& [size, bold] : {std::pair(0, false), {11, false}, {11, true}, {17, false}, {40, false}}) {
        fonts.push_back(QApplication::font());
        if (size)
            fonts.back().setPixelSize(size);
        fonts.back().setBold(bold);
    }
    const Qt::LayoutDirection appWay = QGuiApplication::layoutDirection();
    for (const Qt::LayoutDirection way : {Qt::LeftToRight, Qt::RightToLeft}) {
        // The application's direction too: a title's text goes that way unless its own
        // letters say otherwise.
        QGuiApplication::setLayoutDirection(way);
        for (qsizetype turn = 0; turn < titles.size(); ++turn) {
            std::vector<QImage> made, copied;
            for (TPageWindows* side : {&keptSide, &ownSide}) {
                side->Area.setLayoutDirection(way);
                side->Area.activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(&side->Area));
                QMdiSubWindow* w = side->Windows[turn % side->Windows.size()];
                w->setFont(fonts[size_t(turn) % fonts.size()]);
                w->setWindowTitle(titles[turn]);
                side->Area.setActiveSubWindow(w);
                QCoreApplication::processEvents();
                if (side == &ownSide)
                    break;
                for (auto* shots : {&made, &copied})
                    for (QMdiSubWindow* each : std::as_const(side->Windows))
                        shots->push_back(Drawn(*each));
            }
            for (qsizetype i = 0; i < ownSide.Windows.size(); ++i) {
                const QImage expected = Drawn(*ownSide.Windows[i]);
                const std::string at = "title " + std::to_string(turn) + (way == Qt::RightToLeft ? ", right to left" : "")
                                       + ", window " + std::to_string(i);
                EXPECT_EQ(Differs(made[size_t(i)], expected), "") << at << ", made";
                EXPECT_EQ(Differs(copied[size_t(i)], expected), "") << at << ", copied";
            }
        }
    }
    QGuiApplication::setLayoutDirection(appWay);
    // Bars of other colours are bars of their own: the application's colours changed, each
    // window retitled.
    const QPalette before = QApplication::palette();
    QPalette other = before;
    other.setColor(QPalette::Highlight, QColor(180, 60, 20));
    other.setColor(QPalette::Window, QColor(200, 230, 200));
    QApplication::setPalette(other);
    for (qsizetype i = 0; i < keptSide.Windows.size(); ++i) {
        std::vector<QImage> made;
        for (TPageWindows* side : {&keptSide, &ownSide}) {
            side->Area.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&side->Area));
            side->Windows[i]->setWindowTitle(QStringLiteral("%1:Page %1").arg(20 + i));
            side->Area.setActiveSubWindow(side->Windows[i]);
            QCoreApplication::processEvents();
            if (side == &ownSide)
                break;
            for (QMdiSubWindow* each : std::as_const(side->Windows))
                made.push_back(Drawn(*each));
        }
        for (qsizetype j = 0; j < ownSide.Windows.size(); ++j)
            EXPECT_EQ(Differs(made[size_t(j)], Drawn(*ownSide.Windows[j])), "")
                << "other colours, window " << i << " active, window " << j;
    }
    QApplication::setPalette(before);
}

// A tree's chosen node drawn through the application's style, kept where it covers its
// place, and through the style underneath: the same pixels, with and without the focus,
// chosen and not, the first time and from the kept picture.
TEST(StdIconStyle, KeptTreeNodesDrawAsTheStyleUnderneathDoes)
{
    const QString name = QApplication::style()->name();
    TStdIconStyle kept(QStyleFactory::create(name));
    const std::unique_ptr<QStyle> own(QStyleFactory::create(name));
    struct TTree {
        TTree(QStyle* style, QPoint at)
        {
            Tree.setStyle(style);
            Tree.setGeometry(QRect(at, QSize(260, 200)));
            Tree.setHeaderHidden(true);
            auto* root = new QTreeWidgetItem(QStringList{QStringLiteral("Pages")});
            Tree.addTopLevelItem(root);
            for (const QString& text : {QStringLiteral("0:Page 0"), QStringLiteral("1:Страница 1"),
                                        QStringLiteral("2:页面 2"), QStringLiteral("3:A page with a long title")})
                root->addChild(new QTreeWidgetItem(QStringList{text}));
            root->setExpanded(true);
            Tree.show();
        }
        QTreeWidget Tree;
    } keptSide(&kept, QPoint(0, 0)), ownSide(own.get(), QPoint(40, 30));
    for (const int node : {1, 3, 1})
        for (const bool focus : {true, false}) {
            std::vector<QImage> made;
            for (TTree* side : {&keptSide, &ownSide}) {
                side->Tree.activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(&side->Tree));
                side->Tree.setCurrentItem(side->Tree.topLevelItem(0)->child(node));
                if (focus)
                    side->Tree.setFocus();
                else
                    side->Tree.clearFocus();
                QCoreApplication::processEvents();
                made.push_back(Drawn(side->Tree));
                if (side == &keptSide)
                    made.push_back(Drawn(side->Tree));
            }
            EXPECT_EQ(Differs(made[0], made[2]), "") << "node " << node << " focus " << focus << ", made";
            EXPECT_EQ(Differs(made[1], made[2]), "") << "node " << node << " focus " << focus << ", copied";
        }
    EXPECT_GT(kept.KeptLooks(), 0);
}

// Nodes of a page tree drawn through the application's style, whose nodes, chosen or not,
// are copies of pictures kept by look, and through the style underneath, after every route
// that changes how a node looks (chosen and left, renamed, taken out, another font, palette
// or direction): the same pixels the first time and from the kept pictures; drawn again
// unchanged, no node is drawn anew.
TEST(StdIconStyle, KeptTreeNodesFollowEveryRoute)
{
    class TCounting final : public QProxyStyle {
    public:
        using QProxyStyle::QProxyStyle;
        void drawControl(ControlElement element, const QStyleOption* opt, QPainter* p,
                         const QWidget* widget = nullptr) const override
        {
            Nodes += element == CE_ItemViewItem;
            QProxyStyle::drawControl(element, opt, p, widget);
        }
        mutable int Nodes = 0;
    };
    const QString name = QApplication::style()->name();
    auto* counting = new TCounting(QStyleFactory::create(name));
    TStdIconStyle kept(counting);
    const std::unique_ptr<QStyle> own(QStyleFactory::create(name));
    // Both trees in one window, active: each drawn with the focus in it.
    QWidget window;
    window.resize(620, 280);
    struct TTree {
        TTree(QWidget& window, QStyle* style, QPoint at) : Tree(&window)
        {
            Tree.setStyle(style);
            Tree.setGeometry(QRect(at, QSize(260, 220)));
            Tree.setHeaderHidden(true);
            auto* root = new QTreeWidgetItem(QStringList{QStringLiteral("Pages")});
            Tree.addTopLevelItem(root);
            for (const QString& text : {QStringLiteral("0:Page 0"), QStringLiteral("1:Страница 1"),
                                        QStringLiteral("2:页面 2"), QStringLiteral("3:A page with a long title"),
                                        QStringLiteral("4:Page 4")})
                root->addChild(new QTreeWidgetItem(QStringList{text}));
            root->setExpanded(true);
            Tree.setCurrentItem(root->child(1));
        }
        QTreeWidgetItem* Node(int n) { return Tree.topLevelItem(0)->child(n); }
        QTreeWidget Tree;
    } keptSide(window, &kept, QPoint(0, 0)), ownSide(window, own.get(), QPoint(300, 30));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // A node with the focus and not chosen is drawn anew each time: its marks are translucent
    // layers over one another, which a copy would not give.
    struct TRoute {
        const char* Name;
        std::function<void(TTree&)> Change;
        int Anew = 0;
    };
    const TRoute routes[] = {
        {"as made", [](TTree&) {}},
        {"another node chosen", [](TTree& t) { t.Tree.setCurrentItem(t.Node(3)); }},
        {"the first chosen again", [](TTree& t) { t.Tree.setCurrentItem(t.Node(1)); }},
        {"a node renamed", [](TTree& t) { t.Node(2)->setText(0, QStringLiteral("2:Renamed page")); }},
        {"a node taken out", [](TTree& t) { delete t.Node(0); }},
        {"another font", [](TTree& t) {
             QFont f = t.Tree.font();
             f.setPointSize(f.pointSize() + 3);
             t.Tree.setFont(f);
         }},
        {"another palette", [](TTree& t) {
             QPalette pal = t.Tree.palette();
             pal.setColor(QPalette::Text, QColor(20, 60, 140));
             pal.setColor(QPalette::Highlight, QColor(150, 30, 30));
             t.Tree.setPalette(pal);
         }},
        {"right to left", [](TTree& t) { t.Tree.setLayoutDirection(Qt::RightToLeft); }},
        {"the focus on a node not chosen", [](TTree& t) {
             t.Tree.setCurrentItem(t.Node(2), 0, QItemSelectionModel::NoUpdate);
         }, 1},
    };
    const auto focused = [](TTree& side) {
        side.Tree.setFocus();
        QCoreApplication::processEvents();
    };
    for (const TRoute& r : routes) {
        r.Change(ownSide);
        focused(ownSide);
        const QImage fresh = Drawn(ownSide.Tree);
        r.Change(keptSide);
        focused(keptSide);
        EXPECT_EQ(Differs(Drawn(keptSide.Tree), fresh), "") << r.Name << ", made";
        EXPECT_EQ(Differs(Drawn(keptSide.Tree), fresh), "") << r.Name << ", kept";
        counting->Nodes = 0;
        EXPECT_EQ(Differs(Drawn(keptSide.Tree), fresh), "") << r.Name << ", copied";
        EXPECT_EQ(counting->Nodes, r.Anew) << r.Name << ": nodes drawn anew though nothing changed";
    }
}

// A main window's menu titles and tool bars drawn through the application's style, kept
// where they cover their place, and through the style underneath: the same pixels as menus
// and tools go grey and on again, the first time, when kept and from the kept picture.
TEST(StdIconStyle, KeptMenuTitlesAndToolBarsDrawAsTheStyleUnderneathDoes)
{
    const QString name = QApplication::style()->name();
    TStdIconStyle kept(QStyleFactory::create(name));
    const std::unique_ptr<QStyle> own(QStyleFactory::create(name));
    struct TMain {
        TMain(QStyle* style, QPoint at)
        {
            Main.setGeometry(QRect(at, QSize(560, 160)));
            Main.menuBar()->setNativeMenuBar(false);
            for (const QString& title : {QStringLiteral("&File"), QStringLiteral("&Objects"),
                                         QStringLiteral("Page &settings"), QStringLiteral("&Страница"),
                                         QStringLiteral("页面(&P)")})
                Menus << Main.menuBar()->addMenu(title);
            for (int b = 0; b < 2; ++b) {
                QToolBar* bar = Main.addToolBar(QStringLiteral("Bar %1").arg(b));
                for (const QString& text : {QStringLiteral("Cut"), QStringLiteral("Copy"), QStringLiteral("T")})
                    Tools << bar->addAction(text);
            }
            Main.setCentralWidget(new QWidget);
            for (QWidget* w : Main.findChildren<QWidget*>())
                w->setStyle(style);
            Main.setStyle(style);
            Main.show();
        }
        QMainWindow Main;
        QList<QMenu*> Menus;
        QList<QAction*> Tools;
    } keptSide(&kept, QPoint(0, 0)), ownSide(own.get(), QPoint(40, 30));
    // The last steps in another font of the same measures, then the first font again.
    const std::vector<std::vector<int>> greys = {{}, {1, 2, 3}, {}, {1, 2, 3}, {4}, {}, {1, 2, 3}, {}, {1, 2, 3}, {}};
    QFont underlined = keptSide.Main.font();
    underlined.setUnderline(true);
    const QFont plain = keptSide.Main.font();
    for (size_t step = 0; step < greys.size(); ++step) {
        if (step == 6 || step == 8)
            for (TMain* side : {&keptSide, &ownSide})
                side->Main.setFont(step == 6 ? underlined : plain);
        const auto grey = [&](int i) {
            return std::find(greys[step].begin(), greys[step].end(), i) != greys[step].end();
        };
        std::vector<QImage> made;
        for (TMain* side : {&keptSide, &ownSide}) {
            for (qsizetype i = 0; i < side->Menus.size(); ++i)
                side->Menus[i]->setEnabled(!grey(int(i)));
            for (qsizetype i = 0; i < side->Tools.size(); ++i)
                side->Tools[i]->setEnabled(!grey(int(i)));
            QCoreApplication::processEvents();
            made.push_back(Drawn(side->Main));
            if (side == &keptSide)
                made.push_back(Drawn(side->Main));
        }
        EXPECT_EQ(Differs(made[0], made[2]), "") << "step " << step << ", drawn";
        EXPECT_EQ(Differs(made[1], made[2]), "") << "step " << step << ", kept or copied";
    }
    const QImage allOn = Drawn(keptSide.Main);
    keptSide.Menus[1]->setEnabled(false);
    keptSide.Tools[1]->setEnabled(false);
    QCoreApplication::processEvents();
    EXPECT_NE(Differs(Drawn(keptSide.Main), allOn), "") << "a grey title and tool show";
    EXPECT_GT(kept.KeptLooks(), 0);
}

// A tool bar painted again in parts (a button far from its handle went grey): each part
// shows what the style underneath draws there, the handle's dots wherever a part reaches
// them, however little of them.
TEST(StdIconStyle, AToolBarPaintedInPartsShowsItsHandleWhereAPartReaches)
{
    const QString name = QApplication::style()->name();
    TStdIconStyle kept(QStyleFactory::create(name));
    const std::unique_ptr<QStyle> own(QStyleFactory::create(name));
    std::vector<std::unique_ptr<QMainWindow>> mains;
    std::vector<QToolBar*> bars;
    for (QStyle* style : {static_cast<QStyle*>(&kept), own.get()}) {
        auto& main = mains.emplace_back(std::make_unique<QMainWindow>());
        main->setGeometry(QRect(QPoint(0, 0), QSize(400, 120)));
        QToolBar* bar = main->addToolBar(QStringLiteral("Bar"));
        for (const QString& text : {QStringLiteral("Cut"), QStringLiteral("Copy"), QStringLiteral("T")})
            bar->addAction(text);
        main->setCentralWidget(new QWidget);
        for (QWidget* w : main->findChildren<QWidget*>())
            w->setStyle(style);
        main->setStyle(style);
        main->show();
        bars.push_back(bar);
    }
    QCoreApplication::processEvents();
    const QImage whole = Drawn(*bars[1]);
    const int w = bars[0]->width(), h = bars[0]->height();
    // Columns far from the handle, at its edges, through it and around it; a part of two
    // rectangles, one of them beside the handle.
    const QRegion parts[] = {QRect(w / 2, 0, w - w / 2, h), QRect(24, 0, 30, h), QRect(16, 0, 8, h),
                             QRect(14, 0, 2, h),          QRect(0, 0, 3, h),   QRect(8, 2, 2, 3),
                             QRect(0, 0, w, h),           QRegion(QRect(60, 0, 10, h)) + QRect(12, 0, 3, h)};
    for (const QRegion& part : parts) {
        const QPoint at(5, 437);
        QImage ground(bars[0]->size() + QSize(at.x(), at.y()), QImage::Format_ARGB32_Premultiplied);
        ground.fill(Qt::magenta);
        // The part's corner lands at the offset given.
        bars[0]->render(&ground, at + part.boundingRect().topLeft(), part, QWidget::DrawChildren);
        const QImage shown = ground.copy(QRect(at, bars[0]->size()));
        for (const QRect& r : part)
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    ASSERT_EQ(shown.pixel(x, y), whole.pixel(x, y))
                        << x << ',' << y << " in a part at " << part.boundingRect().x() << ','
                        << part.boundingRect().width();
    }
}

// A look with opaque and translucent parts, kept and copied onto a ground of every colour:
// the same pixels as the drawing itself gives there, the first time and from the picture.
TEST(KeptLooks, OpaqueAndTranslucentPartsCopyAsTheyAreDrawn)
{
    const QImage ground = Noise(QSize(160, 60));
    const auto draw = [](QPainter& p) {
        p.fillRect(QRect(10, 5, 40, 12), QColor(200, 30, 30));
        p.fillRect(QRect(60, 5, 40, 12), QColor(20, 40, 250, 100));
        p.fillRect(QRect(10, 20, 90, 3), QColor(250, 250, 250, 60));
    };
    TKeptLooks looks;
    TKeptLooks::TKey key;
    key << 1;
    for (int round = 0; round < 3; ++round) {
        QImage kept = ground, own = ground;
        {
            QPainter p(&kept);
            p.translate(7, 9);
            looks.Draw(p, QRect(0, 0, 120, 30), key, draw);
        }
        {
            QPainter p(&own);
            p.translate(7, 9);
            draw(p);
        }
        EXPECT_EQ(Differs(kept, own), "") << "round " << round;
    }
    EXPECT_EQ(looks.Count(), 1);
}

// A frame's look, its translucent inside kept as one colour and its sides as pictures,
// copied onto grounds of one colour, of every colour and of bands, opaque and with alpha:
// the pixels the drawing itself gives there, the first time and from what was kept.
TEST(KeptLooks, AFramesInsideOfOneColourCopiesAsItIsDrawn)
{
    // One translucent layer on each pixel, as a copy gives exactly.
    const auto frame = [](QPainter& p) {
        const QRect mark(30, 40, 2, 2);  // off the inside's middle
        for (const QRect& r : QRegion(3, 2, 144, 86) - QRegion(mark))
            p.fillRect(r, QColor(0, 0, 0, 8));
        p.fillRect(mark, QColor(0, 0, 0, 30));
        p.fillRect(QRect(0, 0, 150, 2), QColor(90, 90, 90, 200));
        p.fillRect(QRect(0, 88, 150, 2), QColor(255, 255, 255, 120));
        p.fillRect(QRect(0, 2, 3, 86), QColor(90, 90, 90, 160));
        p.fillRect(QRect(147, 2, 3, 86), QColor(250, 250, 250));
    };
    struct TGround {
        const char* Name;
        QImage Image;
    };
    QImage even(200, 140, QImage::Format_ARGB32_Premultiplied), bands = even;
    even.fill(qRgb(239, 239, 239));
    for (int y = 0; y < bands.height(); ++y)
        for (int x = 0; x < bands.width(); ++x)
            bands.setPixel(x, y, (x + y / 9) / 21 % 2 ? qRgb(239, 239, 239) : qRgb(5, 100, 200));
    const TGround grounds[] = {{"one colour", even}, {"every colour", Noise(even.size())}, {"bands", bands}};
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        TKeptLooks looks;
        TKeptLooks::TKey key;
        key << 2;
        for (int round = 0; round < 3; ++round)
            for (const TGround& g : grounds) {
                QImage kept = g.Image.convertToFormat(format), own = kept;
                {
                    QPainter p(&kept);
                    p.translate(11, 13);
                    looks.Draw(p, QRect(4, 6, 150, 90), key, [&](QPainter& q) {
                        q.translate(4, 6);
                        frame(q);
                        q.translate(-4, -6);
                    });
                }
                {
                    QPainter p(&own);
                    p.translate(15, 19);
                    frame(p);
                }
                EXPECT_EQ(kept, own) << g.Name << ", round " << round << ", format " << format;
            }
        EXPECT_EQ(looks.Count(), 1);
    }
}

// A frame's look, its inside of one colour, copied where it lies on a ground of one colour
// as it lies on that colour: the pixels the drawing itself gives, on grounds of a few colours
// in turn (more than a look keeps pictures for), on one with a pixel of another colour
// beneath the frame's side or inside (drawn as before), where the painter's clip or the
// paint's region lets it reach part of its place only, opaque and with alpha.
TEST(KeptLooks, AFrameOnAGroundOfOneColourCopiesAsItLiesOnIt)
{
    // Below a band it leaves clear (a group box's title's), short of its place's right side.
    const auto frame = [](QPainter& p) {
        p.translate(0, 12);
        p.fillRect(QRect(3, 2, 144, 86), QColor(0, 0, 0, 8));
        p.fillRect(QRect(0, 0, 150, 2), QColor(90, 90, 90, 200));
        p.fillRect(QRect(0, 88, 150, 2), QColor(255, 255, 255, 120));
        p.fillRect(QRect(0, 2, 3, 86), QColor(90, 90, 90, 160));
        p.fillRect(QRect(147, 2, 3, 86), QColor(250, 250, 250));
        p.translate(0, -12);
    };
    const auto plain = [](QRgb colour, QPoint spot = QPoint(-1, -1)) {
        QImage image(200, 140, QImage::Format_ARGB32_Premultiplied);
        image.fill(colour);
        if (spot.x() >= 0)
            image.setPixel(spot, qRgb(10, 200, 30));
        return image;
    };
    struct TGround {
        const char* Name;
        QImage Image;
    };
    const TGround grounds[] = {
        {"grey", plain(qRgb(239, 239, 239))},          {"white", plain(qRgb(255, 255, 255))},
        {"blue", plain(qRgb(5, 100, 200))},             {"black", plain(qRgb(0, 0, 0))},
        {"dark", plain(qRgb(40, 40, 40))},              {"grey again", plain(qRgb(239, 239, 239))},
        {"a spot inside", plain(qRgb(239, 239, 239), QPoint(90, 70))},
        {"a spot under a side", plain(qRgb(239, 239, 239), QPoint(16, 60))},
        {"a spot out of its place", plain(qRgb(239, 239, 239), QPoint(190, 130))},
        {"a spot in the band above", plain(qRgb(239, 239, 239), QPoint(60, 22))},
    };
    // Within the picture, where the frame lands at (15, 19).
    struct TReach {
        const char* Name;
        QRegion Clip;    // the painter's, in the picture
        QRegion Region;  // the paint's
    };
    const TReach reaches[] = {
        {"all", {}, {}},
        {"a clip", QRegion(40, 30, 60, 50), {}},
        {"a clip of two", QRegion(20, 20, 30, 30) + QRegion(100, 60, 50, 40), {}},
        {"a region", {}, QRegion(10, 10, 40, 100) + QRegion(120, 50, 70, 30)},
        {"a region and a clip", QRegion(30, 15, 120, 40), QRegion(10, 10, 40, 100) + QRegion(120, 20, 70, 30)},
    };
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        TKeptLooks looks;
        TKeptLooks::TKey key;
        key << 3;
        const int reachCount = int(std::size(reaches));
        for (int round = 0; round < 2; ++round)
            for (int gi = 0; gi < int(std::size(grounds)); ++gi)
                // Each ground first reached in another way: whole, or in part only.
                for (int ri = 0; ri < reachCount; ++ri) {
                    const TGround& g = grounds[gi];
                    const TReach& r = reaches[(gi + ri) % reachCount];
                    QImage kept = g.Image.convertToFormat(format), own = kept;
                    const auto paint = [&](QImage& image, const std::function<void(QPainter&)>& draw) {
                        image.paintEngine()->setSystemClip(r.Region);
                        {
                            QPainter p(&image);
                            if (!r.Clip.isEmpty())
                                p.setClipRegion(r.Clip);
                            p.translate(11, 13);
                            draw(p);
                        }
                        image.paintEngine()->setSystemClip(QRegion());
                    };
                    paint(kept, [&](QPainter& p) {
                        looks.Draw(
                            p, QRect(4, 6, 156, 102), key,
                            [&](QPainter& q) {
                                q.translate(4, 6);
                                frame(q);
                                q.translate(-4, -6);
                            },
                            false, false, true);
                    });
                    paint(own, [&](QPainter& p) {
                        p.translate(4, 6);
                        frame(p);
                    });
                    EXPECT_EQ(kept, own) << g.Name << ", " << r.Name << ", round " << round << ", format " << format;
                }
        EXPECT_EQ(looks.Count(), 1);
    }
}

namespace {
// The tip questions a widget is asked.
struct TTipsAsked : QObject {
    int Asked = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        Asked += e->type() == QEvent::ToolTip;
        return false;
    }
};
}

// A pointer coming to rest asks the widget under it for a tip a moment later, whether or not
// it has any; one that shows none is left alone, one that has a tip is still asked.
TEST(StdIconStyle, APointerRestingOnAWidgetWithoutTipsWakesNothing)
{
    const TAppStyleBack back;
    TStdIconStyle::Install();
    QWidget window;
    window.resize(200, 100);
    auto* quiet = new QWidget(&window);
    quiet->setGeometry(0, 0, 100, 100);
    TStdIconStyle::ShowsNoTips(*quiet);
    auto* tipped = new QWidget(&window);
    tipped->setGeometry(100, 0, 100, 100);
    tipped->setToolTip(QStringLiteral("a tip"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const int wake = QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, tipped);
    for (QWidget* w : {quiet, tipped}) {
        TTipsAsked tips;
        w->installEventFilter(&tips);
        QTest::mouseMove(w, QPoint(50, 50));
        QTest::qWait(wake + 300);
        w->removeEventFilter(&tips);
        EXPECT_EQ(tips.Asked, w == tipped ? 1 : 0) << (w == tipped ? "with a tip" : "without tips");
    }
}

// A dialog's group boxes drawn through the application's style, their frames kept, and
// through the style underneath: the same pixels, titled or not, with a check box or flat,
// the first time, when kept and from the kept picture.
TEST(StdIconStyle, KeptGroupBoxFramesDrawAsTheStyleUnderneathDoes)
{
    const QString name = QApplication::style()->name();
    const std::unique_ptr<QStyle> own(QStyleFactory::create(name));
    const auto dialog = [](QStyle* style) {
        auto window = std::make_unique<QWidget>();
        window->resize(420, 300);
        int y = 4;
        for (const QString& title : {QStringLiteral("Action"), QString(), QStringLiteral("Состояние"),
                                     QStringLiteral("检查"), QStringLiteral("Flat")}) {
            auto* box = new QGroupBox(title, window.get());
            box->setStyle(style);
            box->setCheckable(title == QLatin1String("检查"));
            box->setFlat(title == QLatin1String("Flat"));
            box->setGeometry(6 + y / 3, y, 300 - y / 2, 44 + y / 10);
            y += 58;
        }
        window->show();
        return window;
    };
    const std::unique_ptr<QWidget> ownSide = dialog(own.get());
    // Into a picture with alpha, and into an opaque one as a dialog's window is painted; over
    // a ground of every colour and over one of a dialog's colour, where a frame is copied as
    // it lies on it, whole and in a part (a line edit's place, as its cursor blinks).
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32})
        for (const bool plain : {false, true})
            for (const QRegion& part : {QRegion(), QRegion(20, 30, 150, 20) + QRegion(200, 130, 60, 90)}) {
                TStdIconStyle kept(QStyleFactory::create(name));
                const std::unique_ptr<QWidget> keptSide = dialog(&kept);
                QCoreApplication::processEvents();
                const auto drawn = [&](QWidget& w) {
                    QImage image = Noise(w.size() + QSize(5, 437)).convertToFormat(format);
                    if (plain)
                        image.fill(qRgb(239, 239, 239));
                    w.render(&image, QPoint(5, 437), part, QWidget::DrawChildren);
                    return image.copy(QRect(QPoint(5, 437), w.size()));
                };
                const QImage expected = drawn(*ownSide);
                for (const char* time : {"made", "kept", "copied"})
                    EXPECT_EQ(Differs(drawn(*keptSide), expected), "")
                        << time << ", format " << format << (plain ? ", plain" : "") << (part.isEmpty() ? "" : ", a part");
                EXPECT_GT(kept.KeptLooks(), 0) << "format " << format;
            }
}

// Texts drawn through the application's style, from lines kept laid out and shaped, and
// through the style underneath: the same pixels the first time and from the kept line, over
// a table of texts (scripts, spaces, shortcut marks, breaks, a text cut by its place), places,
// alignments, fonts, pens and directions, onto a ground of every colour.
TEST(StdIconStyle, KeptTextsDrawAsTheStyleUnderneathDoes)
{
    const QString name = QApplication::style()->name();
    const std::unique_ptr<QStyle> own(QStyleFactory::create(name));
    TStdIconStyle kept(QStyleFactory::create(name));
    const QStringList texts = {
        QStringLiteral("Action"), QStringLiteral("Состояние"), QStringLiteral("检查值"),
        QStringLiteral("مرحبا بالعالم"), QStringLiteral("สวัสดี"), QStringLiteral("नमस्ते"),
        QStringLiteral("Trailing  "), QStringLiteral("  leading"), QStringLiteral("A&ction"),
        QStringLiteral("Fish && chips"), QStringLiteral("Two\nlines"), QStringLiteral("Tab\there"),
        QStringLiteral("A text far longer than the place it is drawn in"), QStringLiteral("Long te…")};
    const int flags[] = {int(Qt::AlignLeft | Qt::AlignVCenter),
                         int(Qt::AlignCenter),
                         int(Qt::AlignRight | Qt::AlignBottom),
                         int(Qt::AlignTop | Qt::AlignLeading),
                         int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic),
                         int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic),
                         int(Qt::AlignTrailing | Qt::AlignVCenter | Qt::TextDontClip),
                         int(Qt::AlignLeft | Qt::TextWordWrap),
                         int(Qt::AlignLeft | Qt::TextSingleLine | Qt::TextForceLeftToRight)};
    const QRect places[] = {QRect(3, 2, 120, 20), QRect(5, 7, 37, 13), QRect(0, 1, 200, 31), QRect(10, 4, 61, 16)};
    QFont bold = QApplication::font();
    bold.setPixelSize(13);
    bold.setBold(true);
    QFont italic = QApplication::font();
    italic.setPointSizeF(9.5);
    italic.setItalic(true);
    QFont underlined = QApplication::font();
    underlined.setUnderline(true);
    const QFont fonts[] = {QApplication::font(), bold, italic, underlined};
    QPalette disabled = QApplication::palette();
    disabled.setCurrentColorGroup(QPalette::Disabled);

    struct TWay {
        const char* Name;
        Qt::LayoutDirection Direction;
        QPoint Moved;
        bool Enabled;
        QPalette::ColorRole Role;
    };
    const TWay ways[] = {{"plain", Qt::LeftToRight, {}, true, QPalette::NoRole},
                         {"role", Qt::LeftToRight, {7, 3}, true, QPalette::WindowText},
                         {"disabled", Qt::LeftToRight, {}, false, QPalette::ButtonText},
                         {"right to left", Qt::RightToLeft, {}, true, QPalette::WindowText}};
    int compared = 0;
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
        for (const TWay& way : ways)
            for (const QFont& font : fonts) {
                const auto drawn = [&](const QStyle& style, const QString& text, const QRect& place, int flag) {
                    QImage image = Noise(QSize(230, 40)).convertToFormat(format);
                    QPainter p(&image);
                    p.setFont(font);
                    p.setPen(QColor(20, 40, 200));
                    p.setLayoutDirection(way.Direction);
                    p.translate(way.Moved);
                    style.drawItemText(&p, place, flag, way.Enabled ? QApplication::palette() : disabled,
                                       way.Enabled, text, way.Role);
                    return image;
                };
                for (const QString& text : texts)
                    for (const QRect& place : places)
                        for (const int flag : flags) {
                            const QImage expected = drawn(*own, text, place, flag);
                            for (const char* time : {"laid out", "kept"})
                                ASSERT_EQ(Differs(drawn(kept, text, place, flag), expected), "")
                                    << time << ": " << text.toStdString() << ", place " << place.x() << ","
                                    << place.y() << " " << place.width() << "x" << place.height() << ", flags "
                                    << flag << ", font " << font.toString().toStdString() << ", " << way.Name
                                    << ", format " << format;
                            ++compared;
                        }
            }
    EXPECT_GT(compared, 0);
    EXPECT_GT(kept.KeptTexts(), 0) << "the texts went the kept way";
}

// A dialog's widgets whose texts the style draws (labels, group box titles with and without a
// check box, flat and to the right, their places kept, check boxes, buttons, a disabled label, a shortcut mark), drawn through the
// application's style and through the style underneath: the same pixels at the first paint
// and at the next, when the texts are kept.
TEST(StdIconStyle, KeptTextsOfADialogDrawAsTheStyleUnderneathDoes)
{
    const QString name = QApplication::style()->name();
    const std::unique_ptr<QStyle> own(QStyleFactory::create(name));
    TStdIconStyle kept(QStyleFactory::create(name));
    const auto dialog = [](QStyle* style) {
        auto window = std::make_unique<QWidget>();
        window->resize(420, 330);
        const auto add = [&](QWidget* w, QRect place) {
            w->setStyle(style);
            w->setGeometry(place);
        };
        auto* box = new QGroupBox(QStringLiteral("Action"), window.get());
        add(box, QRect(4, 4, 300, 70));
        auto* label = new QLabel(QStringLiteral("Address:"), box);
        add(label, QRect(8, 24, 90, 20));
        auto* checkBox = new QGroupBox(QStringLiteral("检查 Состояние"), window.get());
        checkBox->setCheckable(true);
        add(checkBox, QRect(4, 80, 300, 60));
        auto* right = new QGroupBox(QStringLiteral("Flat, to the right"), window.get());
        right->setFlat(true);
        right->setAlignment(Qt::AlignRight);
        add(right, QRect(4, 254, 300, 50));
        auto* centred = new QLabel(QStringLiteral("مرحبا 12"), checkBox);
        centred->setAlignment(Qt::AlignCenter);
        add(centred, QRect(8, 24, 200, 27));
        auto* cut = new QLabel(QStringLiteral("A label longer than its place"), window.get());
        add(cut, QRect(310, 4, 70, 17));
        auto* off = new QLabel(QStringLiteral("Disabled"), window.get());
        off->setEnabled(false);
        add(off, QRect(310, 30, 90, 21));
        auto* mark = new QLabel(QStringLiteral("&Name"), window.get());
        mark->setBuddy(label);
        add(mark, QRect(310, 60, 90, 20));
        auto* check = new QCheckBox(QStringLiteral("Reference key"), window.get());
        add(check, QRect(8, 150, 200, 22));
        auto* button = new QPushButton(QStringLiteral("Cancel"), window.get());
        add(button, QRect(8, 180, 90, 28));
        auto* big = new QLabel(QStringLiteral("Größe"), window.get());
        QFont font = big->font();
        font.setPixelSize(17);
        big->setFont(font);
        add(big, QRect(8, 220, 150, 31));
        window->show();
        return window;
    };
    const std::unique_ptr<QWidget> ownSide = dialog(own.get());
    const std::unique_ptr<QWidget> keptSide = dialog(&kept);
    QCoreApplication::processEvents();
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        const auto drawn = [format](QWidget& w) {
            QImage image = Noise(w.size()).convertToFormat(format);
            w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            return image;
        };
        const QImage expected = drawn(*ownSide);
        for (const char* time : {"first", "kept"})
            EXPECT_EQ(Differs(drawn(*keptSide), expected), "") << time << ", format " << format;
    }
    EXPECT_GT(kept.KeptTexts(), 0);
}

// A dialog's line edits (with and without text, read only, disabled, without a frame), its
// radio buttons and check boxes (on, off, partly, disabled), its push buttons (default,
// disabled) and lists (editable, disabled) and its texts (labels, a group box's title, a
// button's), drawn through the application's style, kept with the pixels beneath, and its
// labels' frames, kept as pictures, and through the style underneath: the same pixels over a table of routes (the first
// paint, the same paint again from what was kept, over another ground, moved on the device, a
// paint of a part, a paint of the part again, each change of a widget's look in its place),
// into a picture with alpha and into an opaque one. Outside a dialog nothing is kept so.
TEST(StdIconStyle, KeptLineEditsMarksAndTextsOfADialogDrawAsTheStyleUnderneathDoes)
{
    const QString name = QApplication::style()->name();
    const std::unique_ptr<QStyle> own(QStyleFactory::create(name));
    const auto dialog = [](QStyle* style, bool inDialog) {
        std::unique_ptr<QWidget> window =
            inDialog ? std::make_unique<QDialog>() : std::make_unique<QWidget>();
        window->resize(420, 250);
        // Neither window's edit holds the focus, whichever window shows last.
        const auto add = [&](QWidget* w, QRect place) {
            w->setStyle(style);
            w->setGeometry(place);
            w->setFocusPolicy(Qt::NoFocus);
        };
        auto* edit = new QLineEdit(QStringLiteral("$D100"), window.get());
        add(edit, QRect(6, 4, 150, 22));
        auto* empty = new QLineEdit(window.get());
        add(empty, QRect(7, 33, 91, 25));
        auto* readOnly = new QLineEdit(QStringLiteral("Состояние"), window.get());
        readOnly->setReadOnly(true);
        add(readOnly, QRect(170, 4, 120, 22));
        auto* off = new QLineEdit(QStringLiteral("12"), window.get());
        off->setEnabled(false);
        add(off, QRect(170, 33, 60, 21));
        auto* bare = new QLineEdit(QStringLiteral("No frame"), window.get());
        bare->setFrame(false);
        add(bare, QRect(300, 4, 100, 20));
        auto* on = new QRadioButton(QStringLiteral("Bit"), window.get());
        on->setChecked(true);
        add(on, QRect(6, 70, 80, 22));
        add(new QRadioButton(QStringLiteral("Value"), window.get()), QRect(90, 70, 80, 22));
        auto* grey = new QRadioButton(QStringLiteral("检查"), window.get());
        grey->setEnabled(false);
        add(grey, QRect(175, 71, 80, 23));
        auto* checked = new QCheckBox(QStringLiteral("Reference key"), window.get());
        checked->setObjectName(QStringLiteral("checked"));
        checked->setChecked(true);
        add(checked, QRect(6, 100, 150, 22));
        add(new QCheckBox(QStringLiteral("Beep"), window.get()), QRect(160, 101, 90, 22));
        auto* partly = new QCheckBox(QStringLiteral("Partly"), window.get());
        partly->setTristate(true);
        partly->setCheckState(Qt::PartiallyChecked);
        add(partly, QRect(255, 100, 90, 24));
        auto* greyBox = new QCheckBox(QStringLiteral("Disabled"), window.get());
        greyBox->setEnabled(false);
        add(greyBox, QRect(6, 130, 120, 22));
        auto* box = new QGroupBox(QStringLiteral("Action"), window.get());
        add(box, QRect(200, 130, 200, 70));
        auto* label = new QLabel(QStringLiteral("Address:"), box);
        add(label, QRect(8, 24, 90, 20));
        auto* centred = new QLabel(QStringLiteral("مرحبا 12"), window.get());
        centred->setAlignment(Qt::AlignCenter);
        add(centred, QRect(6, 160, 150, 27));
        add(new QPushButton(QStringLiteral("Cancel"), window.get()), QRect(6, 200, 90, 28));
        auto* ok = new QPushButton(QStringLiteral("OK"), window.get());
        ok->setObjectName(QStringLiteral("ok"));
        ok->setDefault(true);
        add(ok, QRect(100, 200, 90, 28));
        auto* offButton = new QPushButton(QStringLiteral("..."), window.get());
        offButton->setEnabled(false);
        add(offButton, QRect(100, 170, 48, 25));
        auto* list = new QComboBox(window.get());
        list->setObjectName(QStringLiteral("list"));
        list->addItems({QStringLiteral("Set ON"), QStringLiteral("Momentary")});
        add(list, QRect(240, 33, 120, 24));
        auto* typed = new QComboBox(window.get());
        typed->setEditable(true);
        typed->addItem(QStringLiteral("5x8"));
        add(typed, QRect(260, 70, 140, 25));
        auto* offList = new QComboBox(window.get());
        offList->addItem(QStringLiteral("16 bits"));
        offList->setEnabled(false);
        add(offList, QRect(350, 100, 65, 24));
        auto* picture = new QLabel(QStringLiteral("[None]"), window.get());
        picture->setObjectName(QStringLiteral("picture"));
        picture->setAlignment(Qt::AlignCenter);
        picture->setFrameShape(QFrame::Panel);
        picture->setFrameShadow(QFrame::Sunken);
        add(picture, QRect(6, 235, 160, 55));
        auto* boxed = new QLabel(QStringLiteral("Boxed"), window.get());
        boxed->setFrameShape(QFrame::Box);
        boxed->setLineWidth(2);
        add(boxed, QRect(200, 240, 100, 40));
        window->show();
        return window;
    };
    struct TRoute {
        const char* Name;
        quint32 Ground;  // the noise beneath
        QPoint At;       // where the window lands on the device
        QRect Part;      // the part painted; null for all
    };
    const TRoute routes[] = {{"first", 1, {5, 37}, {}},
                             {"again, kept", 1, {5, 37}, {}},
                             {"over another ground", 2, {5, 37}, {}},
                             {"back on the first ground", 1, {5, 37}, {}},
                             {"moved", 1, {8, 41}, {}},
                             {"a part", 1, {5, 37}, {0, 0, 200, 80}},
                             {"the part again", 1, {5, 37}, {0, 0, 200, 80}},
                             {"all after the part", 1, {5, 37}, {}}};
    const std::unique_ptr<QWidget> ownSide = dialog(own.get(), true);
    ownSide->resize(420, 300);
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        TStdIconStyle kept(QStyleFactory::create(name));
        const std::unique_ptr<QWidget> keptSide = dialog(&kept, true);
        keptSide->resize(420, 300);
        QCoreApplication::processEvents();
        const auto drawn = [format](QWidget& w, const TRoute& r) {
            QImage image = Noise(w.size() + QSize(10, 50), r.Ground).convertToFormat(format);
            w.render(&image, r.At, r.Part.isNull() ? QRegion() : QRegion(r.Part), QWidget::DrawChildren);
            return image;
        };
        for (const TRoute& r : routes)
            EXPECT_EQ(Differs(drawn(*keptSide, r), drawn(*ownSide, r)), "") << r.Name << ", format " << format;
        // One change at a time, in their places, and back: a button no longer the default,
        // of another text; a list disabled, showing another entry; a check box cleared; a
        // frame raised.
        struct TChange {
            const char* Name;
            std::function<void(QWidget&, bool)> Make;
        };
        const TChange changes[] = {
            {"default", [](QWidget& w, bool on) { w.findChild<QPushButton*>(QStringLiteral("ok"))->setDefault(on); }},
            {"button text",
             [](QWidget& w, bool on) {
                 w.findChild<QPushButton*>(QStringLiteral("ok"))->setText(on ? QStringLiteral("OK") : QStringLiteral("Go"));
             }},
            {"list enabled", [](QWidget& w, bool on) { w.findChild<QComboBox*>(QStringLiteral("list"))->setEnabled(on); }},
            {"list entry",
             [](QWidget& w, bool on) { w.findChild<QComboBox*>(QStringLiteral("list"))->setCurrentIndex(on ? 0 : 1); }},
            {"checked", [](QWidget& w, bool on) { w.findChild<QCheckBox*>(QStringLiteral("checked"))->setChecked(on); }},
            {"sunken",
             [](QWidget& w, bool on) {
                 w.findChild<QLabel*>(QStringLiteral("picture"))->setFrameShadow(on ? QFrame::Sunken : QFrame::Raised);
             }},
        };
        for (const TChange& c : changes)
            for (const bool back : {false, true}) {
                c.Make(*keptSide, back);
                c.Make(*ownSide, back);
                EXPECT_EQ(Differs(drawn(*keptSide, routes[0]), drawn(*ownSide, routes[0])), "")
                    << c.Name << (back ? ", changed back" : ", changed") << ", format " << format;
            }
        EXPECT_GE(kept.KeptGrounds(), 15) << "format " << format;
    }
    TStdIconStyle kept(QStyleFactory::create(name));
    const std::unique_ptr<QWidget> plain = dialog(&kept, false);
    QCoreApplication::processEvents();
    QImage image = Noise(plain->size());
    plain->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(kept.KeptGrounds(), 0);
}
