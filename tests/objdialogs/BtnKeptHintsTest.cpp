// The dialogs' labels take the size hints kept for their text: the button dialog opened
// with them and with labels that measure their text anew shows the same widgets, texts and
// pixels, before and after a user's steps, and its OK stores the same bytes.
#include "KivObj/TKivBtn.h"
#include "objdialogs/DlgWidgets.h"
#include "objdialogs/TBtnSet.h"
#include "pages/TBtnRecWriter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "QtPrint.h"
#include "ViewFixture.h"

namespace {

struct TBtnCase {
    const char* Name;
    int Kind;
    int Model;
    std::function<void(TKivBtn&)> Set;
    // A user's steps on the open dialog.
    std::function<void(TBtnSet&)> Steps;
};

// Every widget of the window: its class, name, place, state and texts.
QStringList State(const QWidget& d)
{
    QStringList out;
    for (const QWidget* w : d.findChildren<QWidget*>()) {
        QString s = QStringLiteral("%1 %2 %3,%4 %5x%6 v%7 e%8")
                        .arg(QLatin1String(w->metaObject()->className()), w->objectName())
                        .arg(w->x())
                        .arg(w->y())
                        .arg(w->width())
                        .arg(w->height())
                        .arg(w->isVisible())
                        .arg(w->isEnabled());
        if (auto* l = qobject_cast<const QLabel*>(w))
            s += " label=" + l->text();
        else if (auto* e = qobject_cast<const QLineEdit*>(w))
            s += " edit=" + e->text();
        else if (auto* b = qobject_cast<const QAbstractButton*>(w))
            s += QStringLiteral(" button=%1 %2").arg(b->text()).arg(b->isChecked());
        else if (auto* g = qobject_cast<const QGroupBox*>(w))
            s += " group=" + g->title();
        else if (auto* u = qobject_cast<const QSpinBox*>(w))
            s += QStringLiteral(" spin=%1").arg(u->value());
        if (auto* c = qobject_cast<const QComboBox*>(w)) {
            s += QStringLiteral(" list=%1:").arg(c->currentIndex());
            for (int i = 0; i < c->count(); ++i)
                s += c->itemText(i) + u'|';
        }
        out << s;
    }
    out << QStringLiteral("window %1x%2").arg(d.width()).arg(d.height());
    return out;
}

struct TOpened {
    QStringList Shown, Stepped;
    QImage ShownPic, SteppedPic;
    QByteArray Stored;
    int Result = -1;
};

struct BtnKeptHints : ViewFixture {
    void TearDown() override
    {
        DlgWidgets::KeepLabelHints(true);
        ViewFixture::TearDown();
    }

    TOpened Open(const TBtnCase& c, bool kept)
    {
        DlgWidgets::KeepLabelHints(kept);
        TFakeDlgContext ctx(3, c.Model);
        ctx.MsgFn = Ctx.MsgFn;
        TKivBtn b;
        b.SetWidth(40);
        b.SetHeight(20);
        b.WrAddr = -1;
        b.BtnKind = quint8(c.Kind);
        if (c.Set)
            c.Set(b);
        TOpened o;
        {
            TBtnSet dlg(nullptr, ctx, b);
            dlg.show();
            QApplication::processEvents();
            o.Shown = State(dlg);
            o.ShownPic = dlg.grab().toImage();
            if (c.Steps)
                c.Steps(dlg);
            QApplication::processEvents();
            o.Stepped = State(dlg);
            o.SteppedPic = dlg.grab().toImage();
            dlg.OkBtn->click();
            o.Result = dlg.result();
        }
        TBtnRecWriter::WriteBtn(b, o.Stored, c.Model);
        return o;
    }
};

void Texts(TKivBtn& b, int states)
{
    b.SetStateNum(quint8(states));
    for (int i = 0; i < states; ++i) {
        b.StateTxts[i] = TnvLine{5, QStringLiteral("State %1").arg(i), {}};
        b.StateBmps[i] = TKivBitmap(12 + 4 * i, 8);
        b.StateBmps[i].SetPixel(i, 2, true);
    }
}

void ChooseKind(TBtnSet& d, int kind) { Choose(d.BtnType_Box, kind); }

TEST_F(BtnKeptHints, ButtonDialogAsWithLabelsMeasuredAnew)
{
    const QList<TBtnCase> cases = {
        {"set on, read, notify", 0, 7,
         [](TKivBtn& b) {
             b.WrAddrTxt = "M0";
             b.RdOn = 1;
             b.CallOn = 1;
             Texts(b, 1);
         },
         [](TBtnSet& d) {
             ChooseKind(d, 9);
             d.Bound_Txt->setText("120");
         }},
        {"multi-state by value", 6, 7,
         [](TKivBtn& b) {
             b.MultiMode = 16;
             Texts(b, 4);
             b.CurPt = 2;
         },
         [](TBtnSet& d) {
             d.StaNum_UD->setValue(6);
             Choose(d.State_Box, 5);
             QTest::mouseClick(d.findChild<QWidget*>("Lsb_Rdo"), Qt::LeftButton);
         }},
        {"numeric input, function key", 7, 7,
         [](TKivBtn& b) {
             b.FunKey = 2;
             b.ValType = 1;
             b.ValLen = 1;
             b.IntNum = 4;
             b.DecNum = 2;
         },
         [](TBtnSet& d) { ChooseKind(d, 8); }},
        {"page change", 11, 7, [](TKivBtn& b) { Texts(b, 1); }, [](TBtnSet& d) { ChooseKind(d, 13); }},
        {"recipe", 14, 7, nullptr, [](TBtnSet& d) { ChooseKind(d, 6); }},
        {"kind not chosen, model 3", 255, 3, nullptr, [](TBtnSet& d) { ChooseKind(d, 1); }},
    };
    for (int lang : {2, 0}) {
        Lang = lang;
        for (const TBtnCase& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (lang == 0 ? " cht" : " en"));
            const TOpened old = Open(c, false);
            EXPECT_NE(old.Stepped, old.Shown) << "the steps changed nothing";
            // The first opening keeps the hints, the second takes them.
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(round);
                const TOpened now = Open(c, true);
                EXPECT_EQ(now.Shown, old.Shown);
                EXPECT_TRUE(now.ShownPic == old.ShownPic) << "the opened window's picture differs";
                EXPECT_EQ(now.Stepped, old.Stepped);
                EXPECT_TRUE(now.SteppedPic == old.SteppedPic) << "the picture after the steps differs";
                EXPECT_EQ(now.Result, old.Result);
                EXPECT_EQ(now.Stored.toHex(), old.Stored.toHex());
            }
        }
    }
}

// A label kept hints for one text, a font or a frame and is then changed: its hints are
// the toolkit's own for what it shows now.
TEST_F(BtnKeptHints, LabelFollowsItsChanges)
{
    QWidget form;
    QLabel* kept = DlgWidgets::Label(&form, "Kept");
    auto* plain = new QLabel(&form);
    QFont big = form.font();
    big.setPointSize(big.pointSize() + 5);
    const QList<std::function<void(QLabel*)>> changes = {
        [](QLabel* l) { l->setText("Value length"); },
        [](QLabel* l) { l->setText("Device value >= range value:"); },
        [&big](QLabel* l) { l->setFont(big); },
        [](QLabel* l) { l->setIndent(7); },
        [](QLabel* l) { l->setMargin(3); },
        [](QLabel* l) { l->setFrameStyle(QFrame::Panel | QFrame::Sunken); },
        [](QLabel* l) { l->setAlignment(Qt::AlignRight | Qt::AlignVCenter); },
        [](QLabel* l) { l->setContentsMargins(2, 1, 4, 3); },
        [](QLabel* l) { l->setMinimumWidth(150); },
        [](QLabel* l) { l->setText("Two\nlines"); },
        [](QLabel* l) { l->setText("<b>rich</b> text"); },
        [](QLabel* l) { l->setWordWrap(true); },
        [](QLabel* l) { l->setText(QString()); },
    };
    for (int i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        changes[i](kept);
        changes[i](plain);
        EXPECT_EQ(kept->sizeHint(), plain->sizeHint());
        EXPECT_EQ(kept->minimumSizeHint(), plain->minimumSizeHint());
    }
}

}
