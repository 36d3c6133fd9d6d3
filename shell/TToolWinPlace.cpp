#include "shell/TToolWinPlace.h"

#include "platform/AppFolders.h"
#include "platform/IniCache.h"
#include "platform/IniFile.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

namespace {
// Top-left of the area tool bars dock into: below the menu bar.
QPoint ToolBarAreaOrigin(QMainWindow* mw)
{
    QWidget* menu = mw->menuWidget();
    return QPoint(0, menu && !menu->isHidden() ? menu->geometry().bottom() + 1 : 0);
}

// What all screens together span: no window is made larger.
QSize ScreensExtent()
{
    QRect all;
    for (const QScreen* screen : QGuiApplication::screens())
        all |= screen->geometry();
    return all.isEmpty() ? QSize(4096, 4096) : all.size();
}

// Lays the window out now, so positions read afterwards are the current ones.
void Settle(QMainWindow* mw)
{
    if (QLayout* l = mw->layout()) {
        l->invalidate();
        l->activate();
    }
}
}

IniFile TToolWinPlace::OpenLocIni()
{
    // Read at every open and close of a project: a copy of the file as last parsed.
    const QString user = AppFolders::FindNoCase(AppFolders::UserDir(), QStringLiteral("Loc.ini"));
    IniFile ini = *IniCache::Read(user.isEmpty() ? AppFolders::UserFile(QStringLiteral("Loc.ini")) : user);
    if (!ini.Loaded()) {
        const std::shared_ptr<const IniFile> installed = IniCache::Read(AppFolders::DataFile(QStringLiteral("Loc.ini")));
        if (installed->Loaded())
            ini.SetText(installed->Text());
    }
    return ini;
}

TToolWinPlace TToolWinPlace::Read(const IniFile& ini, const QString& section, const QSize& current)
{
    TToolWinPlace p;
    p.Visible = ini.ReadBool(section, QStringLiteral("Visible"), true);
    p.Location = ini.ReadBool(section, QStringLiteral("Location"), true);
    // No desktop reaches past MaxCoord: a place beyond it is kept just outside every
    // screen, so sums and differences of places stay within an int.
    auto coord = [&](const char* key, int def, int lo) {
        return std::clamp(ini.ReadInteger(section, QLatin1String(key), def), lo, MaxCoord);
    };
    p.Left = coord("Left", 0, -MaxCoord);
    p.Top = coord("Top", 0, -MaxCoord);
    // A size larger than the screens would take its memory and time for nothing.
    const QSize most = ScreensExtent();
    p.Width = std::min(coord("Width", current.width(), -1), most.width());
    p.Height = std::min(coord("Height", current.height(), -1), most.height());
    p.Saved = ini.ValueExists(section, QStringLiteral("Location"));
    return p;
}

void TToolWinPlace::Write(IniFile& ini, const QString& section) const
{
    ini.WriteBool(section, QStringLiteral("Visible"), Visible);
    ini.WriteBool(section, QStringLiteral("Location"), Location);
    ini.WriteInteger(section, QStringLiteral("Left"), Left);
    ini.WriteInteger(section, QStringLiteral("Top"), Top);
    ini.WriteInteger(section, QStringLiteral("Width"), Width);
    ini.WriteInteger(section, QStringLiteral("Height"), Height);
}

namespace {
// The place of a tool bar in a main window laid out already when it is docked.
TToolWinPlace PlaceOfBar(QMainWindow* mainWindow, QToolBar* bar)
{
    TToolWinPlace p;
    p.Visible = !bar->isHidden();
    p.Location = bar->isFloating();
    const QRect g = bar->geometry();
    if (p.Location) {
        p.Left = g.left();
        p.Top = g.top();
    } else {
        const QPoint origin = ToolBarAreaOrigin(mainWindow);
        p.Left = g.left() - origin.x();
        p.Top = g.top() - origin.y();
    }
    p.Width = g.width();
    p.Height = g.height();
    return p;
}
}

TToolWinPlace TToolWinPlace::Of(QMainWindow* mainWindow, QToolBar* bar)
{
    if (!bar->isFloating())
        Settle(mainWindow);
    return PlaceOfBar(mainWindow, bar);
}

QList<TToolWinPlace> TToolWinPlace::Of(QMainWindow* mainWindow, const QList<QToolBar*>& bars)
{
    if (std::any_of(bars.begin(), bars.end(), [](const QToolBar* bar) { return !bar->isFloating(); }))
        Settle(mainWindow);
    QList<TToolWinPlace> places;
    for (QToolBar* bar : bars)
        places << PlaceOfBar(mainWindow, bar);
    return places;
}

TToolWinPlace TToolWinPlace::Of(QMainWindow* mainWindow, QDockWidget* window)
{
    TToolWinPlace p;
    p.Visible = !window->isHidden();
    p.Location = window->isFloating();
    if (!p.Location)
        Settle(mainWindow);
    const QRect g = window->geometry();
    p.Left = g.left();
    p.Top = g.top();
    p.Width = g.width();
    p.Height = g.height();
    return p;
}

bool TToolWinPlace::OnScreen() const
{
    // Enough of it to be seen and dragged back.
    // Worked out in 64 bits: a place may hold any int.
    constexpr qint64 MinW = 32, MinH = 16;
    const qint64 left = Left, top = Top;
    const qint64 right = left + qMax<qint64>(Width, MinW), bottom = top + qMax<qint64>(Height, MinH);
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect a = screen->availableGeometry();
        const qint64 w = qMin<qint64>(right, qint64(a.x()) + a.width()) - qMax<qint64>(left, a.x());
        const qint64 h = qMin<qint64>(bottom, qint64(a.y()) + a.height()) - qMax<qint64>(top, a.y());
        if (w >= MinW && h >= MinH)
            return true;
    }
    return false;
}

TToolWinPlace TToolWinPlace::OnScreenPlace() const
{
    TToolWinPlace p = *this;
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return p;
    const QRect want(Left, Top, std::max(Width, 1), std::max(Height, 1));
    const QScreen* best = screens.first();
    qint64 bestArea = -1;
    for (const QScreen* screen : screens) {
        const QRect common = screen->availableGeometry() & want;
        const qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    const QRect a = best->availableGeometry();
    if (p.Width > a.width())
        p.Width = a.width();
    if (p.Height > a.height())
        p.Height = a.height();
    const int w = std::max(p.Width, 1), h = std::max(p.Height, 1);
    p.Left = std::clamp(p.Left, a.left(), a.left() + a.width() - w);
    p.Top = std::clamp(p.Top, a.top(), a.top() + a.height() - h);
    return p;
}

void TToolWinPlace::FitFrameOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen || !window->isVisible())
        return;
    const QRect a = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    const QSize extra = frame.size() - client.size();
    const QSize size = client.size().boundedTo((a.size() - extra).expandedTo(QSize(1, 1)));
    const int dx = client.left() - frame.left(), dy = client.top() - frame.top();
    const int x = std::clamp(frame.left(), a.left(), std::max(a.left(), a.left() + a.width() - size.width() - extra.width()));
    const int y = std::clamp(frame.top(), a.top(), std::max(a.top(), a.top() + a.height() - size.height() - extra.height()));
    const QRect fitted(x + dx, y + dy, size.width(), size.height());
    if (fitted != client)
        window->setGeometry(fitted);
}

bool TToolWinPlace::OwnerOnScreen(const QMainWindow* mainWindow)
{
    const QWindow* handle = mainWindow->windowHandle();
    return handle && handle->isExposed();
}

void TToolWinPlace::KeepAbove(QMainWindow* mainWindow, QDockWidget* window, bool remap)
{
    if (!window->isFloating() || !mainWindow->windowHandle())
        return;
    if (!window->windowHandle())
        window->winId();
    QWindow* handle = window->windowHandle();
    if (!handle)
        return;
    if (handle->transientParent() != mainWindow->windowHandle()) {
        handle->setTransientParent(mainWindow->windowHandle());
        remap = true;
    }
    // The window system reads the owner when the window is mapped, and takes it only from
    // an owner already on screen.
    if (remap && window->isVisible()) {
        const QRect place = window->geometry();
        window->hide();
        window->setGeometry(place);
        window->show();
    }
}

void TToolWinPlace::ApplyFloating(QToolBar* bar) const
{
    if (!Location)
        return;
    // What the tool bar itself does when the user drags it out of its dock area.
    bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    if (auto* mw = qobject_cast<QMainWindow*>(bar->parentWidget()))
        mw->layout()->invalidate();  // its row in the dock area closes up
    const QSize hint = bar->sizeHint();
    bar->setGeometry(Left, Top, Width > 0 ? Width : hint.width(), Height > 0 ? Height : hint.height());
    bar->setVisible(Visible);
}

void TToolWinPlace::ArrangeToolBars(QMainWindow* mainWindow, const QList<QToolBar*>& bars,
                                    const QList<TToolWinPlace>& places)
{
    // Tool bars whose tops differ by less than this share a row.
    constexpr int RowSlack = 8;
    const int count = int(qMin(bars.size(), places.size()));
    QList<int> userDocked, designed;
    for (int i = 0; i < count; ++i) {
        if (places[i].Floats())
            continue;
        if (places[i].Saved && !places[i].Location)
            userDocked.append(i);
        else
            designed.append(i);
    }
    std::stable_sort(userDocked.begin(), userDocked.end(), [&](int a, int b) {
        const TToolWinPlace& pa = places[a];
        const TToolWinPlace& pb = places[b];
        if (std::abs(pa.Top - pb.Top) >= RowSlack)
            return pa.Top < pb.Top;
        return pa.Left < pb.Left;
    });
    for (QToolBar* bar : bars)
        mainWindow->removeToolBarBreak(bar);
    // A row takes tool bars while they fit whole into the window's width.
    const int room = mainWindow->width();
    int used = 0;
    int rowTop = 0;
    bool first = true;
    // The user's rows stay as the user made them; designed places fill rows by width.
    auto dock = [&](int i, bool newRow, bool fit) {
        QToolBar* bar = bars[i];
        if (bar->isWindow()) {
            // Back from floating: a child of the main window again.
            bar->setWindowFlags(Qt::Widget);
        }
        const int width = bar->sizeHint().width();
        if (!first && (newRow || (fit && used + width > room))) {
            mainWindow->addToolBarBreak(Qt::TopToolBarArea);
            used = 0;
        }
        mainWindow->addToolBar(Qt::TopToolBarArea, bar);
        bar->setVisible(places[i].Visible);
        used += width;
        first = false;
    };
    for (int k = 0; k < userDocked.size(); ++k) {
        const TToolWinPlace& p = places[userDocked[k]];
        const bool newRow = k > 0 && std::abs(p.Top - rowTop) >= RowSlack;
        if (k == 0 || newRow)
            rowTop = p.Top;
        dock(userDocked[k], newRow, false);
    }
    for (int k = 0; k < designed.size(); ++k)
        dock(designed[k], k == 0 && !userDocked.isEmpty(), true);
    for (int i = 0; i < count; ++i)
        if (places[i].Floats()) {
            if (mainWindow->toolBarArea(bars[i]) == Qt::NoToolBarArea)
                mainWindow->addToolBar(Qt::TopToolBarArea, bars[i]);
            places[i].ApplyFloating(bars[i]);
        }
}

void TToolWinPlace::Apply(QMainWindow* mainWindow, QDockWidget* window, int area) const
{
    if (Location) {
        if (mainWindow->dockWidgetArea(window) == Qt::NoDockWidgetArea)
            mainWindow->addDockWidget(Qt::DockWidgetArea(area), window);
        window->setFloating(true);
        TToolWinPlace at = *this;
        if (at.Width <= 0)
            at.Width = window->width();
        if (at.Height <= 0)
            at.Height = window->height();
        at = at.OnScreenPlace();
        window->setGeometry(at.Left, at.Top, at.Width, at.Height);
        // Put up only over a main window on screen: the window system reads the owner when
        // the window is mapped and takes it only from a window it already manages. The main
        // window shows a waiting one when it is exposed.
        KeepAbove(mainWindow, window);
        window->setVisible(Visible && OwnerOnScreen(mainWindow));
        FitFrameOnScreen(window);
        return;
    } else {
        // A window floating outside every dock area (one put up again) has no place to dock
        // back into: it is given one first.
        if (window->isFloating() && mainWindow->dockWidgetArea(window) == Qt::NoDockWidgetArea)
            mainWindow->addDockWidget(Qt::DockWidgetArea(area), window);
        window->setFloating(false);
        mainWindow->addDockWidget(Qt::DockWidgetArea(area), window, Qt::Vertical);
        if (Width > 0)
            mainWindow->resizeDocks({window}, {Width}, Qt::Horizontal);
    }
    window->setVisible(Visible);
}
