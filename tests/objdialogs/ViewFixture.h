#pragma once
// The setting dialogs as widgets: found by name, driven as a user would, their modal seams
// answered; no modal loop runs.
#include "appui/TLangHost.h"
#include "appui/TMsgList.h"
#include "platform/ui/UiSeams.h"
#include "support/objdialogs/TFakeDlgContext.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QLayout>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

// Where every shown widget of a window is.
inline QStringList Places(const QWidget& d)
{
    QStringList out;
    for (const QWidget* w : d.findChildren<QWidget*>())
        if (w->isVisible())
            out << QStringLiteral("%1 %2,%3 %4x%5")
                       .arg(w->objectName())
                       .arg(w->x())
                       .arg(w->y())
                       .arg(w->width())
                       .arg(w->height());
    return out;
}

// Every layout of a window made again, the innermost first; the window's minimum then.
inline QSize SettleAfresh(QWidget& d)
{
    const QList<QWidget*> inner = d.findChildren<QWidget*>();
    for (auto it = inner.crbegin(); it != inner.crend(); ++it)
        if (QLayout* l = (*it)->layout(); l && (*it)->isVisible()) {
            l->invalidate();
            l->activate();
        }
    d.layout()->invalidate();
    d.layout()->activate();
    QApplication::processEvents();
    return d.layout()->totalMinimumSize();
}

// Lays a shown dialog out and saves its picture.
inline void SaveGrab(QWidget& w, const QString& path)
{
    QCoreApplication::processEvents();
    if (w.layout())
        w.layout()->activate();
    w.adjustSize();
    EXPECT_TRUE(w.grab().save(path)) << path.toStdString();
}

template <class W>
W* Find(QWidget* form, const char* name)
{
    W* w = form->findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

inline void Choose(QComboBox* box, int i)
{
    box->setCurrentIndex(i);
    emit box->activated(i);
}

// A main window for the language host: its language index chooses the language file.
struct ViewFixture : ::testing::Test {
    QWidget Main;
    int Lang = 2;
    TMsgList Msgs;
    TFakeDlgContext Ctx{3, 7};
    QStringList Boxes;
    std::function<int(QDialog&)> Answer;

    void SetUp() override
    {
        TLangHost::Set(&Main, &Lang, &Msgs);
        Ctx.MsgFn = [](int n) { return TLangHost::Msg(n); };
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes << c.Text;
            return c.Buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
        UiSeams::SetExecHook([this](QDialog& d) {
            d.show();
            const int r = Answer ? Answer(d) : QDialog::Rejected;
            d.hide();
            return r;
        });
    }
    void TearDown() override
    {
        UiSeams::ResetHooks();
        TLangHost::Clear(&Main);
    }
    // Renders a shown dialog to build/tests/objdlg-<name>-<lang>.png.
    void Render(QWidget& w, const char* name)
    {
        SaveGrab(w, QCoreApplication::applicationDirPath()
                        + QStringLiteral("/objdlg-%1-%2.png").arg(QLatin1String(name), Lang == 0 ? "cht" : "en"));
    }
};

// Renders a shown dialog to build/tests/objdialogs/<name>.png.
inline void RenderDlg(QWidget& w, const QString& name)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/objdialogs");
    QDir().mkpath(dir);
    SaveGrab(w, dir + u'/' + name + QStringLiteral(".png"));
}
