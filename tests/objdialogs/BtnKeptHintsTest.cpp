// The dialogs' labels and buttons take the size hints kept for their text, and the button
// dialog makes a kind's own group when it first shows: the button dialog opened so and with
// labels and buttons that measure their text anew, or with every kind's group made at once,
// shows the same widgets, texts, Tab order and pixels, before and after a user's steps, and
// its OK stores the same bytes.
#include "KivObj/TKivBtn.h"
#include "appui/TLangHost.h"
#include "objdialogs/DlgWidgets.h"
#include "objdialogs/TBtnSet.h"
#include "pages/TBtnRecWriter.h"
#include "platform/ui/UiSeams.h"
#include "platform/ui/WindowPages.h"
#include "support/objdialogs/ExposeProbe.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QApplication>
#include <QBackingStore>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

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

// The window's own widget a widget is or lies in.
QString Holder(const QWidget& d, const QWidget* w)
{
    while (w->parentWidget() != &d)
        w = w->parentWidget();
    return w->objectName();
}

// Every widget of the window: the window's own widget it lies in, its class, name, place,
// state and texts; then the widgets Tab stops at, in their order.
QStringList State(const QWidget& d)
{
    QStringList out;
    for (const QWidget* w : d.findChildren<QWidget*>()) {
        QString s = QStringLiteral("%1/ %2 %3 %4,%5 %6x%7 v%8 e%9")
                        .arg(Holder(d, w) + (w->window() == &d ? "" : " popup"),
                             QLatin1String(w->metaObject()->className()), w->objectName())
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
    QString tab = QStringLiteral("tab");
    for (const QWidget* w = d.nextInFocusChain(); w != &d; w = w->nextInFocusChain())
        if (w->focusPolicy() != Qt::NoFocus)
            tab += u' ' + Holder(d, w) + u'/' + (w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName());
    out << tab;
    return out;
}

// Where Tab takes the focus, key by key, once round the window.
QStringList TabWalk(QWidget& d)
{
    QStringList out;
    for (int i = 0; i < 40; ++i) {
        QWidget* at = d.focusWidget();
        QTest::keyClick(at ? at : &d, Qt::Key_Tab);
        at = d.focusWidget();
        out << (at ? Holder(d, at) + u'/' + at->objectName() : QString());
    }
    return out;
}

// What the window was painted into: its picture as the display gets it.
QImage Painted(QWidget& d)
{
    const QPaintDevice* device = d.backingStore() ? d.backingStore()->paintDevice() : nullptr;
    return device && device->devType() == QInternal::Image ? static_cast<const QImage*>(device)->copy() : QImage();
}

struct TOpened {
    QStringList Shown, Stepped, Walk;
    QImage ShownPic, SteppedPic;
    QImage ShownPainted, SteppedPainted;
    QSize Size, PictureAtShow;  // the window's size, and its picture's as it showed
    QByteArray Stored;
    int Result = -1;
};

struct BtnKeptHints : ViewFixture {
    void TearDown() override
    {
        DlgWidgets::KeepLabelHints(true);
        DlgWidgets::KeepButtonHints(true);
        TBtnSet::AllKindGroups = false;
        WindowPages::SetMapsPictures(true);
        ViewFixture::TearDown();
    }

    // With mapPictures, opened through the seam the editor opens its dialogs through, with the
    // window's picture mapped as it shows or not.
    TOpened Open(const TBtnCase& c, bool kept, bool allGroups = false, std::optional<bool> mapPictures = {})
    {
        DlgWidgets::KeepLabelHints(kept);
        DlgWidgets::KeepButtonHints(kept);
        TBtnSet::AllKindGroups = allGroups;
        WindowPages::SetMapsPictures(mapPictures.value_or(true));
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
        const auto run = [&](TBtnSet& dlg) {
            std::optional<TExposeProbe> probe;
            if (mapPictures)
                probe.emplace();
            dlg.show();
            QApplication::processEvents();
            if (probe) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return probe->Seen.has_value(); }, 2000)) << "not exposed";
                o.Size = probe->Seen ? probe->Seen->Size : QSize();
                o.PictureAtShow = probe->Seen ? probe->Seen->Picture : QSize();
            }
            o.Shown = State(dlg);
            o.ShownPic = dlg.grab().toImage();
            o.ShownPainted = Painted(dlg);
            if (c.Steps)
                c.Steps(dlg);
            QApplication::processEvents();
            o.Stepped = State(dlg);
            o.SteppedPic = dlg.grab().toImage();
            o.SteppedPainted = Painted(dlg);
            o.Walk = TabWalk(dlg);
            dlg.OkBtn->click();
            o.Result = dlg.result();
            return o.Result;
        };
        {
            TBtnSet dlg(nullptr, ctx, b);
            if (mapPictures) {
                UiSeams::SetExecHook([&](QDialog&) { return run(dlg); });
                UiSeams::ExecDialog(dlg);
                UiSeams::SetExecHook(nullptr);
            } else {
                run(dlg);
            }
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
                EXPECT_EQ(now.Walk, old.Walk);
                EXPECT_EQ(now.Result, old.Result);
                EXPECT_EQ(now.Stored.toHex(), old.Stored.toHex());
            }
        }
    }
}

// The kinds' own groups; the dialog makes each when it first shows.
const QStringList KindGroups = {"ComplexGp", "ValInGp", "NormalGp", "AddGp", "PgChgGp", "gbScroll", "rgRcp"};

// The lines of a state made with every group at once, less the groups' that lay hidden where
// the other route had not made them yet.
QStringList Made(const QStringList& all, const QStringList& made)
{
    QStringList out;
    for (const QString& line : all) {
        const QString holder = line.section(u'/', 0, 0);
        if (KindGroups.contains(holder) && !made.contains(line.section(u'/', 0, 0) + u'/')) {
            EXPECT_TRUE(line.contains(QLatin1String(" v0 "))) << "shown but not made: " << line.toStdString();
            continue;
        }
        if (line.startsWith(QLatin1String("tab "))) {
            QStringList stops = line.split(u' ');
            stops.removeIf([&](const QString& stop) {
                const QString holder = stop.section(u'/', 0, 0);
                return KindGroups.contains(holder) && !made.contains(holder + u'/');
            });
            out << stops.join(u' ');
            continue;
        }
        out << line;
    }
    return out;
}

// A state less the lists' drop-down windows: the toolkit makes and places those as it likes
// until one first drops down.
QStringList Bare(const QStringList& state)
{
    QStringList out;
    for (const QString& line : state)
        if (!line.section(u'/', 0, 0).endsWith(QLatin1String(" popup")))
            out << line;
    return out;
}

// The groups a state shows made, as "name/".
QStringList GroupsIn(const QStringList& state)
{
    QStringList made;
    for (const QString& line : state)
        if (KindGroups.contains(line.section(u'/', 0, 0)) && !made.contains(line.section(u'/', 0, 0) + u'/'))
            made << line.section(u'/', 0, 0) + u'/';
    return made;
}

// The language switched while the dialog is open, as the main window switches it.
void SwitchLanguage(TBtnSet& d)
{
    ApplyLanguageFile(&d, d.property("Tag").toInt() == 0 ? 2 : 0);
}

// Two states line by line: the lines apart, not the whole of both.
::testing::AssertionResult Same(const QStringList& a, const QStringList& b)
{
    if (a == b)
        return ::testing::AssertionSuccess();
    auto r = ::testing::AssertionFailure();
    for (qsizetype i = 0, shown = 0; i < std::max(a.size(), b.size()) && shown < 8; ++i)
        if (a.value(i) != b.value(i)) {
            r << "\n  " << i << ": " << a.value(i).toStdString() << "\n  vs " << b.value(i).toStdString();
            ++shown;
        }
    return r;
}

struct BtnKindGroups : BtnKeptHints {};

// Button kinds, each opened and then turned to another kind, some with the language switched
// on the way.
QList<TBtnCase> KindCases()
{
    return {
        {"set on, then step, then multi-state", 0, 7, [](TKivBtn& b) { Texts(b, 2); },
         [](TBtnSet& d) {
             ChooseKind(d, 9);
             d.Bound_Txt->setText("120");
             ChooseKind(d, 6);
             QTest::mouseClick(d.Lsb_Rdo, Qt::LeftButton);
         }},
        {"multi-state by value, then numeric input", 6, 7,
         [](TKivBtn& b) {
             b.MultiMode = 16;
             Texts(b, 4);
         },
         [](TBtnSet& d) {
             QTest::mouseClick(d.Bit_Rdo, Qt::LeftButton);
             ChooseKind(d, 7);
             d.Max_Txt->setText("900");
         }},
        {"numeric input, language switched, then scroll", 7, 7,
         [](TKivBtn& b) {
             b.IntNum = 4;
             b.DecNum = 1;
         },
         [](TBtnSet& d) {
             SwitchLanguage(d);
             ChooseKind(d, 13);
             d.udLineCnt->UpBtn->click();
         }},
        {"constant, then page change", 8, 7, nullptr,
         [](TBtnSet& d) {
             d.Normal_Txt->setText("77");
             ChooseKind(d, 11);
             Choose(d.PgChg_Box, 1);
         }},
        {"step down, then set off", 10, 7, nullptr, [](TBtnSet& d) { ChooseKind(d, 1); }},
        {"page change, then recipe", 11, 7, [](TKivBtn& b) { b.Value1 = 2; },
         [](TBtnSet& d) {
             ChooseKind(d, 14);
             d.rgRcp->findChildren<QRadioButton*>().at(1)->click();
         }},
        {"scroll, language switched, then constant", 13, 7, [](TKivBtn& b) { b.Value2 = 3; },
         [](TBtnSet& d) {
             SwitchLanguage(d);
             ChooseKind(d, 8);
         }},
        {"recipe, then numeric input", 14, 7, nullptr, [](TBtnSet& d) { ChooseKind(d, 7); }},
        {"kind not chosen, model 3", 255, 3, nullptr, [](TBtnSet& d) { ChooseKind(d, 6); }},
    };
}

TEST_F(BtnKindGroups, ButtonDialogAsWithEveryGroupMadeAtOnce)
{
    const QList<TBtnCase> cases = KindCases();
    for (int lang : {2, 0}) {
        Lang = lang;
        for (const TBtnCase& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (lang == 0 ? " cht" : " en"));
            const TOpened now = Open(c, true);
            const TOpened all = Open(c, true, true);
            EXPECT_NE(all.Stepped, all.Shown) << "the steps changed nothing";
            EXPECT_LT(GroupsIn(now.Stepped).size(), KindGroups.size()) << "every group made: no route apart";
            EXPECT_TRUE(Same(Bare(now.Shown), Bare(Made(all.Shown, GroupsIn(now.Shown)))));
            EXPECT_TRUE(now.ShownPic == all.ShownPic) << "the opened window's picture differs";
            EXPECT_TRUE(Same(Bare(now.Stepped), Bare(Made(all.Stepped, GroupsIn(now.Stepped)))));
            EXPECT_TRUE(now.SteppedPic == all.SteppedPic) << "the picture after the steps differs";
            EXPECT_TRUE(Same(now.Walk, all.Walk));
            EXPECT_EQ(now.Result, all.Result);
            EXPECT_EQ(now.Stored.toHex(), all.Stored.toHex());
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

// A dialog's push button, check box and radio button, each beside the toolkit's own, through
// the changes that set a button's size: each change measured by a button alike first (kept),
// then by the one under test, as the toolkit's button measures it.
TEST_F(BtnKeptHints, ButtonsFollowTheirChanges)
{
    QDialog form;
    QFont big = form.font();
    big.setPointSize(big.pointSize() + 5);
    QPixmap pic(24, 24);
    pic.fill(Qt::black);
    QMenu menu;
    const QList<std::function<void(QAbstractButton*)>> changes = {
        [](QAbstractButton* b) { b->setText("OK"); },
        [](QAbstractButton* b) { b->setText("Read &picture"); },
        [&big](QAbstractButton* b) { b->setFont(big); },
        [&pic](QAbstractButton* b) { b->setIcon(QIcon(pic)); },
        [](QAbstractButton* b) { b->setIconSize(QSize(32, 32)); },
        [](QAbstractButton* b) { b->setLayoutDirection(Qt::RightToLeft); },
        [](QAbstractButton* b) { b->setCheckable(true), b->setChecked(true); },
        [](QAbstractButton* b) {
            if (auto* c = qobject_cast<QCheckBox*>(b))
                c->setCheckState(Qt::PartiallyChecked);
        },
        [](QAbstractButton* b) {
            if (auto* p = qobject_cast<QPushButton*>(b))
                p->setDefault(true);
        },
        [](QAbstractButton* b) {
            if (auto* p = qobject_cast<QPushButton*>(b))
                p->setAutoDefault(false);
        },
        [](QAbstractButton* b) {
            if (auto* p = qobject_cast<QPushButton*>(b))
                p->setFlat(true);
        },
        [&menu](QAbstractButton* b) {
            if (auto* p = qobject_cast<QPushButton*>(b))
                p->setMenu(&menu);
        },
        [](QAbstractButton* b) { b->setText(QString()); },
    };
    const QList<std::function<QAbstractButton*(const char*)>> makers = {
        [&form](const char* n) { return DlgWidgets::Button(&form, n); },
        [&form](const char* n) { return DlgWidgets::Check(&form, n); },
        [&form](const char* n) { return DlgWidgets::RadioButton(&form, n); },
    };
    const QList<std::function<QAbstractButton*()>> plains = {
        [&form] { return new QPushButton(&form); },
        [&form] { return new QCheckBox(&form); },
        [&form] { return new QRadioButton(&form); },
    };
    for (int k = 0; k < makers.size(); ++k) {
        SCOPED_TRACE(k);
        QAbstractButton* first = makers[k]("First");
        QAbstractButton* kept = makers[k]("Kept");
        QAbstractButton* plain = plains[k]();
        for (int i = 0; i < changes.size(); ++i) {
            SCOPED_TRACE(i);
            for (QAbstractButton* b : {first, kept, plain})
                changes[i](b);
            (void)first->sizeHint();
            EXPECT_EQ(kept->sizeHint(), plain->sizeHint());
            EXPECT_EQ(kept->minimumSizeHint(), plain->minimumSizeHint());
        }
    }
}

}

// A window's picture made and mapped as the window shows, the button dialog opened through
// the editor's seam: painted as one made by its first paint, with the same widgets, before and
// after the user's steps.
TEST_F(BtnKindGroups, WindowPictureMappedAtShowPaintsAlike)
{
    for (int lang : {2, 0}) {
        Lang = lang;
        for (const TBtnCase& c : KindCases()) {
            SCOPED_TRACE(std::string(c.Name) + (lang == 0 ? " cht" : " en"));
            const TOpened painted = Open(c, true, false, false);
            const TOpened mapped = Open(c, true, false, true);
            EXPECT_TRUE(painted.PictureAtShow.isEmpty()) << "made before the first paint without the route";
            EXPECT_EQ(mapped.PictureAtShow, mapped.Size) << "not made as the window showed";
            EXPECT_FALSE(mapped.ShownPainted.isNull());
            EXPECT_TRUE(mapped.ShownPainted == painted.ShownPainted) << "the first paint differs";
            EXPECT_TRUE(mapped.SteppedPainted == painted.SteppedPainted) << "the paint after the steps differs";
            EXPECT_TRUE(Same(mapped.Shown, painted.Shown));
            EXPECT_TRUE(Same(mapped.Stepped, painted.Stepped));
            EXPECT_EQ(mapped.Result, painted.Result);
            EXPECT_EQ(mapped.Stored.toHex(), painted.Stored.toHex());
        }
    }
}
