// What the dialogs' widgets leave out of the toolkit's work while a dialog is made and shown:
// the lists keep their measure of their entries when their window first shows, so the shown
// window is not laid out a second time, and the group boxes pass their making, showing and
// layout events on without their style option, and the push buttons, check boxes and radio
// buttons take the size hints kept for their text. Every kind's dialog, in either language,
// opens at the size and place, with every widget where, as large as and saying what, and
// painted as, with each left to the toolkit.
#include "objdialogs/DlgWidgets.h"
#include "support/objdialogs/DialogPage.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <functional>

#include "QtPrint.h"

namespace {

struct TOpened {
    QRect Geometry;
    QStringList Widgets;  // every shown widget: name, place, size, text
    QImage Painted;
};

QString TextOf(const QWidget* w)
{
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (const auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (const auto* c = qobject_cast<const QComboBox*>(w)) {
        QStringList items;
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
        return QString::number(c->currentIndex()) + QLatin1Char(':') + items.join(QLatin1Char('|'));
    }
    return {};
}

class DialogLeanWidgets : public DialogPageTest, public ::testing::WithParamInterface<int> {
protected:
    void BeforePageOpens() override { Main().LangIndex = GetParam(); }
    void TearDown() override
    {
        DlgWidgets::KeepListMeasureAtShow(true);
        DlgWidgets::LeanGroupEvents(true);
        DlgWidgets::KeepButtonHints(true);
        DialogPageTest::TearDown();
    }

    // The dialog of obj shown, its paints done. An older numeric input is made anew at its
    // first opening: obj follows.
    TOpened Open(TKivObj*& obj, const std::function<void(bool)>& cut, bool on)
    {
        cut(on);
        TOpened out;
        OpenShown(obj, [&](QDialog& d) {
            (void)QTest::qWaitForWindowExposed(&d, 2000);
            PaintsDone();
            out.Geometry = d.geometry();
            for (const QWidget* w : d.findChildren<QWidget*>())
                if (w->isVisible())
                    out.Widgets << QStringLiteral("%1 %2,%3 %4x%5 %6")
                                       .arg(w->objectName())
                                       .arg(w->x())
                                       .arg(w->y())
                                       .arg(w->width())
                                       .arg(w->height())
                                       .arg(TextOf(w));
            out.Painted = Painted(d);
        });
        if (Page->CurObj)
            obj = Page->CurObj;
        return out;
    }
};

TEST_P(DialogLeanWidgets, EveryKindOpensAsWithTheToolkitsOwnRoute)
{
    const struct {
        const char* Name;
        std::function<void(bool)> Cut;
    } cuts[] = {
        {"lists keep their measure", DlgWidgets::KeepListMeasureAtShow},
        {"group boxes pass events on", DlgWidgets::LeanGroupEvents},
        {"buttons keep their hints", DlgWidgets::KeepButtonHints},
    };
    const struct {
        const char* Name;
        int Kind;
    } cases[] = {
        {"static text", 1},     {"numeric display", 2},  {"bit picture", 3},     {"value-range picture", 4},
        {"animated picture", 6}, {"scale", 7},            {"bar graph", 8},       {"round meter", 9},
        {"message", 12},        {"button", 13},          {"trend curve", 14},    {"X-Y curve", 15},
        {"clock", 16},          {"lamp", 18},            {"value-range lamp", 19}, {"numeric input", 20},
        {"numeric display (2)", 22}, {"numeric input (2)", 23},
    };
    for (const auto& cut : cuts)
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Name);
            SCOPED_TRACE(cut.Name);
            TKivObj* obj = Page->AddObj(TKivObjType(c.Kind), 40, 40);
            ASSERT_TRUE(obj);
            const TOpened before = Open(obj, cut.Cut, false);
            ASSERT_FALSE(before.Widgets.isEmpty());
            // The first opening may keep what the second takes.
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(round);
                const TOpened now = Open(obj, cut.Cut, true);
                EXPECT_EQ(now.Geometry, before.Geometry);
                EXPECT_EQ(now.Widgets, before.Widgets);
                ASSERT_FALSE(now.Painted.isNull());
                EXPECT_TRUE(now.Painted == before.Painted) << "painted otherwise";
            }
        }
}

// English and Traditional Chinese: the texts set the lists' widths.
INSTANTIATE_TEST_SUITE_P(Languages, DialogLeanWidgets, ::testing::Values(2, 0));

}
