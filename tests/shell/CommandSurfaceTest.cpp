#include "support/PaintCount.h"
#include "support/TestEnv.h"
#include "support/WaitUntil.h"
#include "appui/ShowMsg.h"
#include "pages/THmPage.h"
#include "platform/ui/Tag.h"
#include "platform/ui/TCoveringBar.h"
#include "platform/ui/UiSeams.h"
#include "shell/TStatusPanelBar.h"
#include "platform/LangId.h"
#include "shell/TVhm.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QLayout>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Qt disables an action while it is hidden; the designed state is the one it gets back
// when shown.
bool IsEnabled(QAction* a)
{
    if (a->isVisible())
        return a->isEnabled();
    a->setVisible(true);
    const bool enabled = a->isEnabled();
    a->setVisible(false);
    return enabled;
}

QString Flags(bool hidden, bool disabled, bool checked, int tag, const QKeySequence& keys)
{
    QString s;
    if (hidden)
        s += QStringLiteral(" H");
    if (disabled)
        s += QStringLiteral(" D");
    if (checked)
        s += QStringLiteral(" C");
    if (tag)
        s += QStringLiteral(" tag=%1").arg(tag);
    if (!keys.isEmpty())
        s += QStringLiteral(" key=") + keys.toString(QKeySequence::PortableText);
    return s;
}

void DumpMenu(const QList<QAction*>& actions, int depth, QStringList& out)
{
    const QString indent(depth * 2, QLatin1Char(' '));
    for (QAction* a : actions) {
        const QString name = a->isSeparator() && a->objectName().isEmpty() ? QStringLiteral("-") : a->objectName();
        out << indent + name +
                   Flags(!a->isVisible(), !IsEnabled(a), a->isChecked(), Tag(a), a->shortcut());
        if (a->menu())
            DumpMenu(a->menu()->actions(), depth + 1, out);
    }
}

void DumpToolBar(QToolBar* bar, QStringList& out)
{
    out << bar->objectName() + Flags(false, false, false, Tag(bar), {}) +
               (Tag(bar) == 0 ? QStringLiteral(" tag=0") : QString());
    for (QAction* a : bar->actions()) {
        if (auto* wa = qobject_cast<QWidgetAction*>(a)) {
            QLayout* box = wa->defaultWidget()->layout();
            for (int i = 0; i < box->count(); ++i) {
                QWidget* w = box->itemAt(i)->widget();
                out << QStringLiteral("  ") + w->objectName() +
                           Flags(w->isHidden(), !w->isEnabled(), false, 0, {});
            }
            continue;
        }
        const QString name = a->isSeparator() && a->objectName().isEmpty() ? QStringLiteral("-") : a->objectName();
        out << QStringLiteral("  ") + name +
                   Flags(!a->isVisible(), !IsEnabled(a), a->isChecked(), Tag(a), {});
    }
}

QStringList Expected(const QString& file)
{
    QFile f(TestEnv::DataDir() + QStringLiteral("/shell/") + file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << file.toStdString();
    QStringList lines;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('#')))
            lines << line;
    return lines;
}

void ExpectSameLines(const QStringList& actual, const QStringList& expected)
{
    const qsizetype n = std::max(actual.size(), expected.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QString a = i < actual.size() ? actual[i] : QStringLiteral("<none>");
        const QString e = i < expected.size() ? expected[i] : QStringLiteral("<none>");
        ASSERT_EQ(a.toStdString(), e.toStdString()) << "line " << i + 1;
    }
}

class CommandSurface : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The designed language item is checked on a Traditional Chinese system.
        TVhm::SystemLangId = [] { return 1028; };
        FVhm = std::make_unique<TVhm>();
    }
    void TearDown() override
    {
        FVhm.reset();
        TVhm::SystemLangId = &LangId::SystemDefault;
        UiSeams::ResetHooks();
    }
    TVhm& Vhm() { return *FVhm; }
    std::unique_ptr<TVhm> FVhm;
};

TEST_F(CommandSurface, MenuTreeIsTheDesignedOne)
{
    QStringList actual;
    DumpMenu(Vhm().VhmPopMenu->actions(), 0, actual);
    ExpectSameLines(actual, Expected(QStringLiteral("menus.txt")));
}

TEST_F(CommandSurface, ToolBarsAreTheDesignedOnes)
{
    QStringList actual;
    for (QToolBar* bar : {Vhm().EditToolBar, Vhm().ObjToolBar, Vhm().GeomToolBar, Vhm().PosTooBar,
                          Vhm().PostSetToolBar})
        DumpToolBar(bar, actual);
    ExpectSameLines(actual, Expected(QStringLiteral("toolbars.txt")));
    EXPECT_EQ(Vhm().TbFont_Box->count(), 4);
    EXPECT_EQ(Vhm().TbFont_Box->itemText(3), "8x16");
}

// Every named command is reachable by name, and its tool button carries the same name.
TEST_F(CommandSurface, ControlsCarryTheirNames)
{
    for (const char* name : {"MmNew", "MmGeom", "MmPgSize400", "TbQuickKey", "TbSLine", "TbSideRight"})
        EXPECT_NE(Vhm().findChild<QAction*>(QString::fromLatin1(name)), nullptr) << name;
    for (const char* name : {"TbNew", "tbPointTo", "TbPoly", "TbFontType", "TbStepUp"})
        EXPECT_NE(Vhm().findChild<QToolButton*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_NE(Vhm().findChild<QMenu*>(QStringLiteral("MmSetting")), nullptr);
    EXPECT_EQ(Vhm().VhmStaBar->PanelCount(), 5);
    EXPECT_EQ(Vhm().VhmStaBar->Panel(1)->width(), 100);  // empty: its least width
    EXPECT_EQ(Vhm().ComStatus->PanelCount(), 3);
    EXPECT_TRUE(Vhm().ComStatus->isHidden());
}

// Tool buttons and menu items share their handlers by Tag: one object tool per type code,
// and the pointer, object and shape tools keep at most one button down.
TEST_F(CommandSurface, ToolButtonsGroupAsDesigned)
{
    Vhm().TbRect->trigger();
    EXPECT_TRUE(Vhm().TbRect->isChecked());
    EXPECT_FALSE(Vhm().tbPointTo->isChecked());
    Vhm().TbVal->trigger();
    EXPECT_TRUE(Vhm().TbVal->isChecked());
    EXPECT_FALSE(Vhm().TbRect->isChecked());
    Vhm().TbDot->trigger();
    EXPECT_TRUE(Vhm().TbDot->isChecked());
    EXPECT_FALSE(Vhm().TbSLine->isChecked());
    EXPECT_TRUE(Vhm().TbVal->isChecked());  // the line group is apart
}

}

// The designed size, widened for the widest tool bar as far as the screen allows; status
// panels as wide as their texts.
TEST(MainWindowSize, DesignedSizeWidenedForTheToolBars)
{
    TVhm vhm;
    vhm.show();
    const QRect avail = vhm.screen()->availableGeometry();
    EXPECT_GE(vhm.width(), std::min(778, avail.width() - 8));
    EXPECT_GE(vhm.width(), std::min(vhm.EditToolBar->sizeHint().width(), avail.width() - 8));
    EXPECT_LE(vhm.width(), avail.width());
    vhm.VhmStaBar->SetPanelText(4, QStringLiteral("Machine Type: KIV-31S NX"));
    QLabel* panel = vhm.VhmStaBar->Panel(4);
    EXPECT_GE(panel->width(), panel->fontMetrics().horizontalAdvance(panel->text()));
    EXPECT_EQ(vhm.VhmStaBar->Panel(3)->x(), panel->x() - vhm.VhmStaBar->Panel(3)->width());
}

// A status panel given a new text is painted alone, over its own ground, and shows what the
// bar and the window beneath painted under it would show: the object and pointer panels
// change at every click and move.
TEST(PaintedAlone, StatusPanelWithANewTextAsOverTheWindow)
{
    TVhm vhm;
    vhm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vhm));
    TStatusPanelBar* bar = vhm.VhmStaBar;
    bar->SetPanelText(0, QStringLiteral("X: 10 , Y: 20"));
    bar->SetPanelText(1, QStringLiteral("Static text (1, 2) [W=30, H=8] "));
    Settle(10);
    TPaintCount paints;
    QWidget* strip = bar->Panel(1)->parentWidget();
    for (QWidget* w : std::initializer_list<QWidget*>{&vhm, bar, strip, bar->Panel(1)})
        w->installEventFilter(&paints);
    bar->SetPanelText(1, QStringLiteral("Lamp (4, 5) [W=6, H=7] "));
    Settle(10);
    EXPECT_GE(paints.Seen[bar->Panel(1)], 1);
    EXPECT_EQ(paints.Seen[strip], 0);
    EXPECT_EQ(paints.Seen[bar], 0);
    EXPECT_EQ(paints.Seen[&vhm], 0);
    auto onScreen = [&] {
        return vhm.screen()
            ->grabWindow(vhm.winId(), bar->x(), bar->y(), bar->width(), bar->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const QImage alone = onScreen();
    // The same bar painted whole, each panel over the window's and the bar's paints.
    for (int i = 0; i < bar->PanelCount(); ++i)
        bar->Panel(i)->setAutoFillBackground(false);
    vhm.repaint();
    Settle(10);
    EXPECT_TRUE(onScreen() == alone);
}

// The main window's tool bars paint every pixel of themselves, so they are painted alone
// where a control on them changes; a bar whose paint leaves its ground to what is beneath
// (outside a main window the style draws none) is not taken for opaque.
// The tool bars' labels measure as a plain label with the same words, font and settings
// does, whichever words and font they showed before (the text label goes between two words
// at clicks, and the language and the style set words and fonts); the text group laid out
// afresh leaves its controls where they lie.
TEST(ToolBarLabels, MeasureAsAPlainLabelWhateverCameBeforeAsExpected)
{
    TVhm vhm;
    vhm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vhm));
    for (QToolBar* bar : vhm.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        bar->show();
    Settle(10);
    struct TCase {
        int Msg;
        bool Big;
    };
    // Each word after the other, both back again, then in a larger font and back.
    const TCase cases[] = {{92, false}, {93, false}, {92, false}, {93, true}, {92, true}, {93, false}, {92, false}};
    for (QLabel* lab : {vhm.TbMemo_Lab, vhm.TbState_Lab, vhm.TbFont_Lab}) {
        const QFont normal = lab->font();
        QFont big = normal;
        big.setPointSize(normal.pointSize() * 2);
        for (const TCase& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1: %2%3").arg(lab->objectName()).arg(c.Msg).arg(c.Big ? " big" : "").toStdString());
            lab->setFont(c.Big ? big : normal);
            lab->setText(MsgText(c.Msg));
            Settle(5);
            QLabel plain(lab->text());
            plain.setFont(lab->font());
            EXPECT_EQ(lab->sizeHint(), plain.sizeHint());
            EXPECT_EQ(lab->minimumSizeHint(), plain.minimumSizeHint());
            QWidget* group = lab->parentWidget();
            // A group the words widen past a narrow window's bar goes to the bar's overflow,
            // hidden, and is laid out when it shows.
            if (lab != vhm.TbMemo_Lab || !group->isVisible())
                continue;
            auto places = [group] {
                std::vector<QRect> at{group->geometry()};
                for (QWidget* w : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    at.push_back(w->geometry());
                return at;
            };
            const std::vector<QRect> shown = places();
            group->layout()->invalidate();
            group->layout()->activate();
            EXPECT_EQ(places(), shown);
        }
    }
}

TEST(PaintedAlone, ToolBarsThatCoverThemselves)
{
    TVhm vhm;
    vhm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vhm));
    // As with a project open.
    const QList<QToolBar*> bars = vhm.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(bars.isEmpty());
    for (QToolBar* bar : bars)
        bar->show();
    Settle(10);
    for (QToolBar* bar : bars) {
        SCOPED_TRACE(bar->objectName().toStdString());
        EXPECT_EQ(bar->testAttribute(Qt::WA_OpaquePaintEvent), TCoveringBar::Covers(*bar));
    }
    // Those whose controls change at every click on an object.
    for (QWidget* control : std::initializer_list<QWidget*>{vhm.TbState_Lab, vhm.TbFont_Lab, vhm.TbMemo_Lab,
                                                             vhm.PosTooBar->widgetForAction(vhm.TbText)}) {
        auto* bar = qobject_cast<QToolBar*>(control->parentWidget());
        if (!bar)
            bar = qobject_cast<QToolBar*>(control->parentWidget()->parentWidget());
        ASSERT_TRUE(bar) << control->objectName().toStdString();
        EXPECT_TRUE(bar->testAttribute(Qt::WA_OpaquePaintEvent)) << bar->objectName().toStdString();
    }
    QWidget plain;
    auto* loose = new QToolBar(&plain);
    TCoveringBar::Watch(*loose);
    plain.resize(200, 40);
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    EXPECT_FALSE(TCoveringBar::Covers(*loose));
    EXPECT_FALSE(loose->testAttribute(Qt::WA_OpaquePaintEvent));
}
