// Window titles as a window manager draws them: every window title of the four language
// files, on a window as wide as the editor makes a window for its title, is drawn whole by
// the window manager (its own title font, icon and buttons), not cut in the middle. Runs on
// an X display; where none manages windows there, openbox is started when installed.
#include "platform/ui/UiSeams.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>

namespace {

bool WmRunning()
{
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    return p.waitForFinished(5000) && p.readAllStandardOutput().contains("window id");
}

// The window manager of the display: the one running, else openbox started for the test
// program (it goes with the display).
bool EnsureWm()
{
    // Ended with the test program, before the display goes.
    struct TStarted {
        QProcess Wm;
        ~TStarted()
        {
            Wm.terminate();
            Wm.waitForFinished(3000);
        }
    };
    static std::unique_ptr<TStarted> started;
    if (WmRunning())
        return true;
    if (started || QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        return false;
    started = std::make_unique<TStarted>();
    started->Wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        if (WmRunning())
            return true;
        QThread::msleep(100);
    }
    return false;
}

// The window titles of the language files: each form's caption.
std::set<QString> Titles()
{
    std::set<QString> out{QString::fromLatin1(UiSeams::MsgCaption)};
    static const QRegularExpression caption(QStringLiteral("^(\\w+)\\.Caption=(.+)$"));
    for (const char* name : {"DATA1CHt.Lan", "DATA2Chs.Lan", "DATA3Enu.Lan", "DATA4Rus.Lan"}) {
        QFile f(TestEnv::AppDir() + u'/' + QLatin1String(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const auto m = caption.match(QString::fromUtf8(line).trimmed());
            if (m.hasMatch())
                out.insert(m.captured(2).remove(u'&'));
        }
    }
    return out;
}

class WmTitle : public ::testing::TestWithParam<bool> {
protected:
    // The window's title bar as on the screen, once the window manager has drawn it at the
    // window's width: two grabs alike after the frame took its size.
    QImage TitleBar(QDialog& w, int width)
    {
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        QImage last;
        // Generous: the loop ends as soon as two grabs agree, and a loaded machine may take
        // seconds to map and draw the first frame.
        while (t.elapsed() < 15000) {
            QCoreApplication::processEvents();
            QThread::msleep(40);
            QCoreApplication::processEvents();
            const QRect frame = w.frameGeometry(), client = w.geometry();
            if (!w.isActiveWindow()) {
                // A window mapped while the window manager was still starting is managed
                // but never focused: asked again.
                w.raise();
                w.activateWindow();
                continue;
            }
            if (client.width() != width || frame.top() >= client.top())
                continue;
            const QImage now = w.screen()
                                   ->grabWindow(0, frame.x(), frame.y(), frame.width(), client.top() - frame.top())
                                   .toImage()
                                   .convertToFormat(QImage::Format_RGB32);
            if (!last.isNull() && now == last)
                return now;
            last = now;
        }
        return {};
    }

    void Show(QDialog& w, const QString& title, int width)
    {
        w.setWindowTitle(title);
        if (GetParam())
            w.setFixedSize(width, 40);
        else
            w.resize(width, 40);
        w.show();
        w.raise();
        w.activateWindow();
    }
};

// Columns of a title bar that differ from those of the same bar without a title: the text.
std::optional<std::pair<int, int>> TextColumns(const QImage& titled, const QImage& blank)
{
    if (titled.size() != blank.size())
        return std::nullopt;
    int first = -1, last = -1;
    for (int x = 0; x < titled.width(); ++x)
        for (int y = 0; y < titled.height(); ++y)
            if (titled.pixel(x, y) != blank.pixel(x, y)) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    if (first < 0)
        return std::nullopt;
    return std::make_pair(first, last);
}

// Whether the text columns [from, to] of wide appear somewhere in bar, pixel for pixel.
bool Holds(const QImage& bar, const QImage& wide, int from, int to)
{
    if (bar.height() != wide.height())
        return false;
    const int len = to - from + 1;
    for (int off = 0; off + len <= bar.width(); ++off) {
        bool same = true;
        for (int x = 0; x < len && same; ++x)
            for (int y = 0; y < bar.height() && same; ++y)
                same = bar.pixel(off + x, y) == wide.pixel(from + x, y);
        if (same)
            return true;
    }
    return false;
}

}

TEST_P(WmTitle, WholeAtTheWidthTheEditorGivesIt)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display";
    if (!EnsureWm())
        GTEST_SKIP() << "no window manager on the display, and none to start";
    const std::set<QString> titles = Titles();
    ASSERT_GT(titles.size(), 100u);
    // A dialog over a main window, as the editor's are; the same one for every title, so
    // that it is drawn active each time.
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("KivEditor"));
    owner.resize(400, 300);
    owner.show();
    QDialog w(&owner);
    w.move(10, 40);
    const int wide = w.screen()->availableGeometry().width() - 60;
    // The first window may be mapped while the window manager is still taking the display
    // over and stay without a frame or the focus: it is mapped once more.
    QImage blank;
    for (int attempt = 0; attempt < 3 && blank.isNull(); ++attempt) {
        if (attempt > 0) {
            w.hide();
            QCoreApplication::processEvents();
        }
        Show(w, QStringLiteral(" "), wide);
        blank = TitleBar(w, wide);
    }
    ASSERT_FALSE(blank.isNull()) << "no title bar drawn: active " << w.isActiveWindow() << ", frame "
                                 << w.frameGeometry().top() << "/" << w.frameGeometry().width() << ", client "
                                 << w.geometry().top() << "/" << w.geometry().width() << ", wanted " << wide;
    // The text as drawn on the wide window, then looked for on the narrow one. A grab
    // taken while the frame changed its state shows more than the text: measured again.
    auto textOf = [&](const QImage& bar) -> std::optional<std::pair<int, int>> {
        const auto text = TextColumns(bar, blank);
        if (text && text->second - text->first < wide / 2)
            return text;
        return std::nullopt;
    };
    QStringList cut;
    for (const QString& title : titles) {
        const int need = UiSeams::TitleWidth(title);
        QString finding;
        for (int attempt = 0; attempt < 3; ++attempt) {
            Show(w, title, wide);
            const QImage drawn = TitleBar(w, wide);
            const auto text = textOf(drawn);
            Show(w, title, need);
            const QImage bar = TitleBar(w, need);
            if (!text || bar.isNull()) {
                finding = QStringLiteral("\"%1\": no title bar drawn").arg(title);
                continue;
            }
            finding.clear();
            if (Holds(bar, drawn, text->first, text->second))
                break;
            finding = QStringLiteral("\"%1\" at %2 px (the window manager's text is %3 px)")
                          .arg(title)
                          .arg(need)
                          .arg(text->second - text->first + 1);
        }
        if (!finding.isEmpty())
            cut << finding;
    }
    EXPECT_TRUE(cut.isEmpty()) << "titles cut by the window manager:\n" << cut.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Frames, WmTitle, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "FixedSize" : "Resizable"; });
