// The operation chain dialog driven through its real operator buttons and drop-down menus,
// opened from the numeric display and the numeric input: a choice lands on the row whose
// button was pressed, at once, and the chain line follows.
#include "KivObj/TKivGetOPVal.h"
#include "KivObj/TKivOPVal.h"
#include "objdialogs/TDlgOper.h"
#include "objdialogs/TDlgOperLogic.h"
#include "objdialogs/TValStGet.h"
#include "objdialogs/TValStaSet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "ViewFixture.h"

namespace {

struct TOperCase {
    int Tag;             // menu position: 1-4 arithmetic, 5-8 logic
    quint8 Code;
    const char* Symbol;
};

const TOperCase Operators[] = {
    {1, 0x01, "+"}, {2, 0x03, "-"}, {3, 0x05, "X"}, {4, 0x07, "/"},
    {5, 0x0B, "&&"}, {6, 0x0D, "|"}, {7, 0x11, ">>"}, {8, 0x13, "<<"},
};

// Four ADD rows with the constants 1-4: the chain as a reopened object holds it.
void FourRows(TOpList& o)
{
    o.OpCount = 4;
    for (int i = 0; i < 4; ++i) {
        o.OpCode[size_t(i)] = 0x01;
        o.OpEntry[size_t(i)] = OPStruct{};
        o.OpEntry[size_t(i)].OpFlag = 1;
        o.OpEntry[size_t(i)].OpKind = 2;
        o.OpEntry[size_t(i)].OpValue = quint32(i + 1);
    }
}

QString Chain(const QString& dest, const QString& src, const std::array<const char*, 4>& sym)
{
    QString t = src;
    for (int i = 0; i < 4; ++i)
        t = QStringLiteral("( %1 %2 %3 )").arg(t, QLatin1String(sym[size_t(i)])).arg(i + 1);
    return dest + QStringLiteral(" = ") + t;
}

// Presses the row's operator button as a mouse does and picks the operator from the menu
// it drops with the keys: down to the submenu, right into it, down to the item, Enter.
// With tag 0 the menu is closed with Escape, no choice made.
void PickWithKeys(TDlgOper& d, int row, int tag)
{
    QTimer::singleShot(0, &d, [&d, tag] {
        QMenu* top = d.pmop;
        if (tag == 0) {
            QTest::keyClick(top, Qt::Key_Escape);
            return;
        }
        QTest::keyClick(top, Qt::Key_Down);
        if (tag > 4)
            QTest::keyClick(top, Qt::Key_Down);
        QTest::keyClick(top, Qt::Key_Right);
        QMenu* sub = tag > 4 ? d.mmoLogic : d.mmoMath;
        for (int i = 1; i < (tag - 1) % 4 + 1; ++i)
            QTest::keyClick(sub, Qt::Key_Down);
        QTest::keyClick(sub, Qt::Key_Return);
    });
    QTest::mouseClick(d.tbop[size_t(row)], Qt::LeftButton);
}

class OperRowsEditsKeepChoices : public ViewFixture {
protected:
    // Runs the chain dialog from the calling dialog's "..." and, for each row, picks op
    // after a menu closed with no choice on the row below it.
    void Walk(QDialog& caller, const TOperCase& op, int row, const QString& dest, const QString& src)
    {
        QString line;
        bool down = true;
        Answer = [&](QDialog& d) {
            auto& o = dynamic_cast<TDlgOper&>(d);
            EXPECT_EQ(o.stList->text(), Chain(dest, src, {"+", "+", "+", "+"}));
            // A menu closed without a choice sets nothing and leaves no row pending.
            PickWithKeys(o, (row + 1) % 4, 0);
            PickWithKeys(o, row, op.Tag);
            line = o.stList->text();
            down = o.tbop[size_t(row)]->isDown();
            o.BtnOk->click();
            return d.result();
        };
        Find<QPushButton>(&caller, "BtnSet")->click();
        std::array<const char*, 4> sym{"+", "+", "+", "+"};
        sym[size_t(row)] = op.Symbol;
        EXPECT_EQ(line, Chain(dest, src, sym));
        EXPECT_FALSE(down);
    }
};

TEST_F(OperRowsEditsKeepChoices, EachRowsMenuSetsItsOwnRowOnDisplayAndInput)
{
    for (const bool input : {false, true})
        for (int row = 0; row < 4; ++row)
            for (const TOperCase& op : Operators) {
                SCOPED_TRACE(testing::Message() << (input ? "input" : "display") << " row " << row << " tag "
                                                << op.Tag);
                Boxes.clear();
                std::array<quint8, 4> want{0x01, 0x01, 0x01, 0x01};
                want[size_t(row)] = op.Code;
                if (input) {
                    TKivGetOPVal obj;
                    obj.WrAddr = 0x4064;  // D100
                    obj.MaxVal = 100;
                    FourRows(obj);
                    TValStGet dlg(nullptr, Ctx, obj);
                    dlg.show();
                    Walk(dlg, op, row, "D100", "D100");
                    Find<QPushButton>(&dlg, "ValStOK")->click();
                    EXPECT_EQ(obj.OpCount, 4);
                    EXPECT_EQ(obj.OpCode, want);
                } else {
                    TKivOPVal obj;
                    obj.RdAddr = 0x4064;
                    FourRows(obj);
                    TValStaSet dlg(nullptr, Ctx, obj);
                    dlg.show();
                    Walk(dlg, op, row, "D100", "D100");
                    Find<QPushButton>(&dlg, "ValStOK")->click();
                    EXPECT_EQ(obj.OpCount, 4);
                    EXPECT_EQ(obj.OpCode, want);
                }
                EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(" / ").toStdString();
            }
}

}

// A chain of four rows with long operands: the expression line shows it whole, scrolled
// sideways to its end, within a dialog that fits the screen.
TEST_F(ViewFixture, AFourRowChainScrollsToItsEnd)
{
    TDlgOperLogic logic(Ctx);
    logic.DestText = QStringLiteral("D1000");
    logic.SrcText = QStringLiteral("D2000");
    for (int i = 0; i < 4; ++i) {
        logic.OpCode[size_t(i)] = 0x01;
        logic.OpEntry[size_t(i)].OpKind = 2;
        logic.OpEntry[size_t(i)].OpForm = 2;  // hexadecimal: ten characters each
        logic.OpEntry[size_t(i)].OpValue = 0x10000000u + quint32(i);
    }
    TDlgOper d(nullptr, Ctx, logic);
    d.show();
    QApplication::processEvents();
    QLabel* line = d.stList;
    ASSERT_TRUE(line->text().contains(QStringLiteral("0x10000003"))) << line->text().toStdString();
    EXPECT_GE(line->width(), line->fontMetrics().horizontalAdvance(line->text()));
    QScrollBar* bar = d.stListScroll->horizontalScrollBar();
    const int view = d.stListScroll->viewport()->width();
    // Longer than the line shows: the bar reaches its end.
    EXPECT_EQ(bar->isVisible(), line->width() > view);
    bar->setValue(bar->maximum());
    EXPECT_LE(line->mapTo(d.stListScroll->viewport(), QPoint(line->width(), 0)).x(), view);
    EXPECT_GE(d.stListScroll->viewport()->height(), line->sizeHint().height());
    EXPECT_TRUE(QRect(0, 0, 1366, 768).contains(QRect(QPoint(0, 0), d.frameGeometry().size())));
}
