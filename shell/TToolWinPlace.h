#pragma once
#include <QList>
#include <QString>

class IniFile;
class QDockWidget;
class QMainWindow;
class QSize;
class QToolBar;
class QWidget;

// The place of one tool bar or tool window as "Loc.ini" keeps it in its section: Visible,
// Location (floating), Left, Top, Width, Height. A floating window's Left and Top are the
// screen position of its top-left corner; a docked one's are its offset in its dock area.
class TToolWinPlace final {
public:
    bool Visible = true;
    bool Location = true;
    int Left = 0;
    int Top = 0;
    int Width = -1;   // -1: keep the window's size
    int Height = -1;
    // The section names a place of the user's (its Location key is there). Without one a
    // tool bar takes its designed place.
    bool Saved = false;
    // Places read are kept within +-MaxCoord; sizes within -1 .. the extent of the screens.
    static constexpr int MaxCoord = 1 << 20;

    // Missing keys give the defaults above and the window's current size.
    // "Loc.ini" for reading and writing: the user's copy, else the contents of an installed
    // one; it is always written to the user folder.
    static IniFile OpenLocIni();

    static TToolWinPlace Read(const IniFile& ini, const QString& section, const QSize& current);
    void Write(IniFile& ini, const QString& section) const;

    static TToolWinPlace Of(QMainWindow* mainWindow, QToolBar* bar);
    // The places of several tool bars, the window laid out once for all of them.
    static QList<TToolWinPlace> Of(QMainWindow* mainWindow, const QList<QToolBar*>& bars);
    static TToolWinPlace Of(QMainWindow* mainWindow, QDockWidget* window);

    // A floating place that can be seen and grabbed: its rectangle overlaps a screen.
    bool OnScreen() const;
    // Floats at the saved place: only a saved floating place that lies on a screen.
    bool Floats() const { return Saved && Location && OnScreen(); }
    // The place moved and shrunk as little as needed to lie whole on the screen it is most
    // on (the first screen when on none).
    TToolWinPlace OnScreenPlace() const;
    // Floats a tool bar at (Left, Top) with the given size, or leaves it docked.
    void ApplyFloating(QToolBar* bar) const;
    // Lays out tool bars with their places: the ones docked by the user in the top area
    // in rows by Top, left to right by Left; then the ones without a usable place in their
    // given (designed) order, a new row whenever the next would not fit whole; the floating
    // ones at their places.
    static void ArrangeToolBars(QMainWindow* mainWindow, const QList<QToolBar*>& bars,
                                const QList<TToolWinPlace>& places);
    // Places a tool window: floating at its place on a screen, above the main window, or
    // docked into area below the windows already there.
    void Apply(QMainWindow* mainWindow, QDockWidget* window, int area) const;
    // Keeps a floating tool window above its main window, as the window system keeps a
    // tool window of it. remap: shown again, as when put up before the main window was
    // on screen.
    // Moves and shrinks a shown window so that it lies whole, frame included, on its screen.
    static void FitFrameOnScreen(QWidget* window);
    static void KeepAbove(QMainWindow* mainWindow, QDockWidget* window, bool remap = false);
    // The main window is on screen (exposed): a floating tool window shown now gets it as owner.
    static bool OwnerOnScreen(const QMainWindow* mainWindow);
};
