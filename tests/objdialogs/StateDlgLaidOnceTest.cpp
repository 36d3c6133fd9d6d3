// The message dialog and the picture and lamp dialog are set up before their window shows and
// laid out once: they open at the size and place, with every widget where it was and the same
// pixels, as when they were set up in their show event, after the toolkit had sized and
// placed the form without its texts and values; a layout made afresh moves nothing.
#include "KivObj/TActBmp.h"
#include "KivObj/TLight.h"
#include "KivObj/TMsgTxt.h"
#include "objdialogs/TBmpSet.h"
#include "objdialogs/TMsgSet.h"

#include <QApplication>
#include <QImage>
#include <QLayout>
#include <memory>

#include "QtPrint.h"
#include "ViewFixture.h"
#include "support/EventCount.h"

namespace {

// The dialog as it was: shown as the form was made, set up in its show event.
template <class D>
class TSetUpAtShow : public D {
public:
    using D::D;
    void setVisible(bool visible) override { QDialog::setVisible(visible); }

protected:
    void showEvent(QShowEvent* event) override
    {
        D::FormShow(this);
        QDialog::showEvent(event);
    }
};

struct TOpened {
    QRect Geometry;
    QStringList Places;
    QImage Picture;
    int Resizes = 0;
};

// Shown over its owner, as the editor shows it over its main window, until it is idle.
TOpened Open(QDialog& d)
{
    TEventCount resizes(QEvent::Resize);
    d.installEventFilter(&resizes);
    d.show();
    QApplication::processEvents();
    d.removeEventFilter(&resizes);
    return {d.geometry(), Places(d), d.grab().toImage(), resizes.Count};
}

template <class T>
void Prepare(T& o, int mode)
{
    o.RdAddr = mode == 0 ? 0x4064 : 0x0064;
    o.ValKind = quint8(mode << 4);
    o.SetStateNum(mode == 2 ? 16 : 3);
}

struct StateDlgLaidOnce : ViewFixture, ::testing::WithParamInterface<int> {
    template <class D, class T>
    void Check(T& obj)
    {
        Main.resize(900, 700);
        Main.show();
        D now(&Main, Ctx, obj);
        const TOpened opened = Open(now);
        TSetUpAtShow<D> before(&Main, Ctx, obj);
        const TOpened was = Open(before);
        // Sized and grown once, not shown at the form's size first.
        EXPECT_EQ(opened.Resizes, 1);
        EXPECT_EQ(opened.Geometry, was.Geometry);
        EXPECT_EQ(opened.Places, was.Places);
        EXPECT_TRUE(opened.Picture == was.Picture) << "painted otherwise";
        SettleAfresh(now);
        EXPECT_EQ(now.geometry(), opened.Geometry);
        EXPECT_EQ(Places(now), opened.Places);
        before.hide();
        now.hide();
    }
};

TEST_P(StateDlgLaidOnce, OpensAsWhenSetUpAtShowInEveryMode)
{
    Lang = GetParam();
    Ctx.Load(3, 4);
    // Bit, value and LSB modes (the value mode shows the order of the ranges).
    for (int mode : {0, 1, 2}) {
        // Every way of showing a message.
        for (int effect : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "message, mode " << mode << ", effect " << effect);
            TMsgTxt msg;
            Prepare(msg, mode);
            msg.Effect = quint8(effect << 4);
            Check<TMsgSet>(msg);
        }
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        TLight lamp;
        Prepare(lamp, mode);
        Check<TBmpSet>(lamp);
        TActBmp pic;
        Prepare(pic, mode);
        Check<TBmpSet>(pic);
    }
}

// English and Traditional Chinese: the texts set the widths.
INSTANTIATE_TEST_SUITE_P(Languages, StateDlgLaidOnce, ::testing::Values(2, 0));

}
