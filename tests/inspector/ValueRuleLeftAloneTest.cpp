// A value one route refuses every route refuses: the object's dialog and the Object
// Inspector check a typed step, constant, bound or pair of limits by the same rule and
// refuse it with the same message, storing nothing; what one takes the other takes.
#include "inspector/TDlgProp.h"

#include "KivObj/TCirMeter.h"
#include "KivObj/TKivBtnBase.h"
#include "KivObj/TKivCurve.h"
#include "KivObj/TKivGetValBase.h"
#include "KivObj/TProgBar.h"
#include "KivObj/TScale.h"
#include "KivObj/TPropGrid.h"
#include "appui/ShowMsg.h"
#include "devices/KindValRules.h"
#include "objdialogs/TPageDlgContext.h"
#include "pages/TInspectorSeam.h"
#include "pages/TObjDlgMakers.h"
#include "support/inspector/InspectorPage.h"

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {

// One field of one object: the object as set up, the inspector's row and the dialog's edit
// for the field, the text typed there, and what is stored when it is taken.
struct TRuleCase {
    const char* Name;
    TKivObjType Type;
    // May be null: the object then stays as the page made it, and Make skips the repaint too.
    std::function<void(TKivObj&)> Set;
    // An index into the grid's Items, which ByInspector turns into a place among VisItems, so it
    // does not shift with the rows shown.
    size_t Row;          // the inspector's row
    const char* Edit;    // the dialog's edit
    const char* Typed;
    int Msg;             // the refusal's message; -1: taken
    // Reads one field from whatever object is passed, so the test can call it before the route and
    // again after it.
    std::function<qint64(TKivObj&)> Stored;
};

// Sets up a button for one kind and value type. Kind 7 reads its values as a pair of limits, the
// others as a step or constant and a bound.
std::function<void(TKivObj&)> Button(int kind, int valType)
{
    return As<TKivBtnBase>([kind, valType](TKivBtnBase& b) {
        b.BtnKind = quint8(kind);
        b.MultiMode = 16;
        b.ValType = quint8(valType);
        b.ValLen = 0;
        // Kind 7 holds its maximum in Value1 and its minimum in Value2, here 1000 and 50, so a
        // typed maximum of 5 crosses the minimum. The other kinds start from 2 and 100, which
        // differ from every value their cases expect to be taken.
        b.Value1 = kind == 7 ? 1000 : 2;
        b.Value2 = kind == 7 ? 50 : 100;
        // Five whole digits leave room for 70000, so the kind 7 case that types it meets the
        // type's message, 65, and not one about digits.
        b.IntNum = 5;
        b.DecNum = 0;
    });
}

// Wraps a reader of one class as a reader of any TKivObj. The cast is to a reference, so a case
// that pairs a reader with the wrong object type throws std::bad_cast instead of reading another
// field.
template <class T> std::function<qint64(TKivObj&)> Read(std::function<qint64(T&)> f)
{
    return [f](TKivObj& o) { return f(dynamic_cast<T&>(o)); };
}

std::vector<TRuleCase> RuleCases()
{
    auto value1 = Read<TKivBtnBase>([](TKivBtnBase& b) { return qint64(b.Value1); });
    auto value2 = Read<TKivBtnBase>([](TKivBtnBase& b) { return qint64(b.Value2); });
    auto inMax = Read<TKivGetValBase>([](TKivGetValBase& v) { return qint64(v.MaxVal); });
    auto barMax = Read<TProgBar>([](TProgBar& o) { return qint64(o.MaxVal); });
    auto barMin = Read<TProgBar>([](TProgBar& o) { return qint64(o.MinVal); });
    auto scaleMax = Read<TScale>([](TScale& o) { return qint64(o.ScaleMax); });
    auto meterMin = Read<TCirMeter>([](TCirMeter& o) { return qint64(o.MinVal); });
    auto trendMax = Read<TKivCurve>([](TKivCurve& o) { return qint64(o.VMax); });
    auto trend = As<TKivCurve>([](TKivCurve& o) {
        o.VMax = 1000;
        o.VMin = 50;
    });
    // Three whole digits and no decimals put the highest maximum at 999: the cases take 999 and
    // refuse 1000 for its digits, while 9 fits the digits but falls below the minimum of 50.
    auto input = As<TKivGetValBase>([](TKivGetValBase& v) {
        v.ValType = 0;
        v.ValLen = 0;
        v.IntNum = 3;
        v.DecNum = 0;
        v.MaxVal = 500;
        v.MinVal = 50;
    });
    // With limits 500 and 50, a minimum of 600 crosses the maximum and 60 is taken.
    auto bar = As<TProgBar>([](TProgBar& o) {
        o.ValType = 0;
        o.ValLen = 0;
        o.MaxVal = 500;
        o.MinVal = 50;
    });
    // The same limits as the bar, tried one past the edge: a minimum of 501 is refused against the
    // maximum of 500.
    auto meter = As<TCirMeter>([](TCirMeter& o) {
        o.ValType = 0;
        o.IntNum = 3;
        o.DecNum = 0;
        o.MaxVal = 500;
        o.MinVal = 50;
    });
    // A case that is taken must type a value other than the one set up, as the test tells a stored
    // value by its change. Value type 0 takes 65535 and refuses 70000; type 1 takes -40 and
    // refuses 40000.
    return {
        {"step 0", 13, Button(9, 0), 30, "AddVal_Txt", "0", KindValRules::ZeroStep, value1},
        {"step past 16 bits", 13, Button(9, 0), 30, "AddVal_Txt", "65536", 11, value1},
        {"step", 13, Button(9, 0), 30, "AddVal_Txt", "7", -1, value1},
        {"bound no number", 13, Button(9, 0), 31, "Bound_Txt", "abc", 12, value2},
        {"bound past the type", 13, Button(10, 1), 31, "Bound_Txt", "40000", 12, value2},
        {"bound", 13, Button(10, 1), 31, "Bound_Txt", "-40", -1, value2},
        {"constant past the type", 13, Button(8, 0), 29, "Normal_Txt", "70000", 10, value1},
        {"constant", 13, Button(8, 0), 29, "Normal_Txt", "65535", -1, value1},
        {"input maximum below its minimum", 13, Button(7, 0), 38, "Max_Txt", "5", 2, value1},
        {"input maximum past the type", 13, Button(7, 0), 38, "Max_Txt", "70000", 65, value1},
        {"input minimum", 13, Button(7, 0), 37, "Min_Txt", "7", -1, value2},
        {"numeric input maximum below its minimum", 23, input, 32, "Max_Txt", "9", 2, inMax},
        {"numeric input maximum past its digits", 23, input, 32, "Max_Txt", "1000", KindValRules::MaxDigits, inMax},
        {"numeric input maximum", 23, input, 32, "Max_Txt", "999", -1, inMax},
        {"bar maximum past the type", 8, bar, 12, "Max_Txt", "70000", 0, barMax},
        {"bar minimum above its maximum", 8, bar, 13, "Min_Txt", "600", 2, barMin},
        {"bar minimum", 8, bar, 13, "Min_Txt", "60", -1, barMin},
        {"scale maximum past a signed 16 bits", 7, nullptr, 11, "Max_Txt", "40000", 0, scaleMax},
        {"scale maximum", 7, nullptr, 11, "Max_Txt", "300", -1, scaleMax},
        {"meter minimum above its maximum", 9, meter, 17, "Min_Txt", "501", 2, meterMin},
        {"meter minimum", 9, meter, 17, "Min_Txt", "20", -1, meterMin},
        // The curve dialog names the field refused before its message; the inspector names
        // its row. (Its limits are checked before its device.)
        {"trend maximum past 16 bits", 14, nullptr, 9, "VMax_Txt", "70000", 5, trendMax},
        {"trend maximum below its minimum", 14, trend, 9, "VMax_Txt", "5", 5, trendMax},
    };
}

class ValueRuleLeftAlone : public InspectorPageTest {
protected:
    void SetUp() override
    {
        InspectorPageTest::SetUp();
        // ByDialog finds its dialogs through these registrations; without them TObjDlgMakers::Get
        // has no maker to give for the case's object.
        RegisterNumericDlgMakers();
        RegisterFormDlgMakers();
        RegisterBtnDlgMakers();
    }
    void TearDown() override
    {
        // The makers are kept by the class and not by the fixture, so they are dropped here lest
        // they stay registered for the next test.
        TObjDlgMakers::Clear();
        InspectorPageTest::TearDown();
    }

    // Frees every object on the page first, so both routes start from the same fresh state.
    // Pointers from an earlier call are dead after this one.
    TKivObj* Make(const TRuleCase& c)
    {
        Page->FreeObjList();
        TKivObj* o = Select(c.Type, 40, 20);
        if (o && c.Set) {
            c.Set(*o);
            // The fields were written directly, so the object's picture has to be drawn again to
            // match them.
            o->BmpRePaint();
        }
        return o;
    }

    // The dialog route: the object's dialog opened, the text typed, OK.
    void ByDialog(TKivObj& o, const TRuleCase& c)
    {
        // The object's type gives the table row, the row names the dialog, and the dialog's name
        // gives the maker.
        const TObjDlgRow* row = TObjDlgMakers::Row(o.ObjType);
        ASSERT_TRUE(row);
        const TObjDlgMakers::TMaker* make = TObjDlgMakers::Get(row->Dlg);
        ASSERT_TRUE(make);
        std::unique_ptr<QDialog> dlg = (*make)(*Page, o);
        ASSERT_TRUE(dlg);
        // Shown and not executed: exec() would wait in its own event loop and the lines below
        // would not run.
        dlg->show();
        auto* edit = dlg->findChild<QLineEdit*>(QLatin1String(c.Edit));
        ASSERT_TRUE(edit);
        edit->setText(QLatin1String(c.Typed));
        auto* ok = dlg->findChild<QPushButton*>(QStringLiteral("OkBtn"));
        // The dialogs name their OK button in one of two ways, so the second name is tried when
        // the first finds nothing.
        if (!ok)
            ok = dlg->findChild<QPushButton*>(QStringLiteral("ValStOK"));
        ASSERT_TRUE(ok);
        ok->click();
    }

    // The inspector route: the row clicked, the text typed, Enter.
    void ByInspector(TDlgProp& d, TKivObj& o, const TRuleCase& c)
    {
        InspectorSeam::Run(InspectorSeam::ShowObj, *Page, &o);
        ASSERT_EQ(d.ShownObj, &o);
        // Cells are addressed by visible row, so the case's row is looked up among VisItems; a row
        // that is hidden for this object fails the test here.
        TPropBase* row = d.Grid().Items.at(c.Row).get();
        const auto& vis = d.Grid().VisItems;
        const auto at = std::find(vis.begin(), vis.end(), row);
        ASSERT_NE(at, vis.end());
        const int r = int(at - vis.begin());
        // Scrolls so that up to three rows stay above the one clicked: visible row 10 gives a top
        // row of 7, and row 2 gives 0.
        d.Grid().TopRow = std::max(0, r - 3);
        d.GridMouseDown(Qt::LeftButton, d.Grid().CellRect(1, r).topLeft() + QPoint(4, 4));
        ASSERT_FALSE(d.EdtTxt()->isHidden());
        d.EdtTxt()->setText(QLatin1String(c.Typed));
        d.EdtTxtEnter();
        if (c.Msg >= 0) {
            EXPECT_EQ(d.EdtTxt()->text(), QLatin1String(c.Typed));  // left for mending
            // The row left after the refusal (a click on the page): told once, the text let go.
            const QStringList told = Messages;
            d.EdtTxtExit();
            EXPECT_EQ(Messages, told);
            EXPECT_TRUE(d.EdtTxt()->isHidden());
        }
        // The inspector is shared by all cases. An edit left open after a taken value would let
        // the next case's check for an open edit pass without its click having opened one.
        d.EdtTxt()->hide();
    }
};

}

TEST_F(ValueRuleLeftAlone, EveryRouteRefusesWhatOneRefusesWithTheSameMessage)
{
    TDlgProp d(&Main(), Page);
    d.resize(346, 900);
    d.show();
    for (const TRuleCase& c : RuleCases()) {
        // Each route gets its own fresh object and the same checks, which is what holds the two to
        // one rule.
        for (const char* route : {"dialog", "inspector"}) {
            SCOPED_TRACE(testing::Message() << c.Name << " typed \"" << c.Typed << "\" by the " << route);
            TKivObj* o = Make(c);
            ASSERT_TRUE(o);
            const qint64 before = c.Stored(*o);
            // Cleared after the object is made, so that just the route's own messages are counted.
            Messages.clear();
            // Compared as std::string, since comparing two char pointers would compare addresses
            // and not text.
            if (route == std::string("dialog"))
                ByDialog(*o, c);
            else
                ByInspector(d, *o, c);
            // Taken from the page again, so the checks read the object the page holds once the
            // route is done.
            o = Page->CurObj;
            if (c.Msg < 0) {
                EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
                EXPECT_NE(c.Stored(*o), before);
            } else {
                const auto* v = dynamic_cast<const TKivGetValBase*>(o);
                // Messages about steps and digits carry their bounds in the text, so the expected
                // text is filled in the same way; for the numeric input the digits come from the
                // object itself, 3 and 0. Other messages are compared as they stand.
                const QString text =
                    c.Msg == 11 ? KindValRules::WithBounds(MsgText(11), KindValRules::StepBounds(0))
                    : c.Msg == KindValRules::MaxDigits && v
                        ? KindValRules::WithBounds(MsgText(c.Msg), KindValRules::DigitBounds(v->IntNum, v->DecNum))
                        : MsgText(c.Msg);
                if (c.Msg == 5) {
                    // Fatal on a wrong count, so Messages[0] is not read from an empty list.
                    ASSERT_EQ(Messages.size(), 1);
                    EXPECT_TRUE(Messages[0].endsWith(u' ' + text)) << Messages[0].toStdString();
                } else {
                    // The whole list is compared, so a refusal told twice fails as well as a wrong
                    // text.
                    EXPECT_EQ(Messages, QStringList{text});
                }
                EXPECT_EQ(c.Stored(*o), before);
            }
        }
    }
}
