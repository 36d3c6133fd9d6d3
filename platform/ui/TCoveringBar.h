#pragma once
#include <QObject>

#include <optional>

class QToolBar;

// A tool bar whose own paint covers every pixel of it is marked opaque: a button or a box on
// it that changes is then painted through the bar alone, not through the window beneath and
// the bars beside it. Looked at again whenever the bar shows, turns, or its place, style
// or palette changes; a style that leaves part of a bar to the window beneath keeps it as it was.
class TCoveringBar final : public QObject {
public:
    static void Watch(QToolBar& bar);
    // Whether the bar's own paint, without its buttons and the window, covers all of it.
    static bool Covers(QToolBar& bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TCoveringBar(QToolBar& bar);
    void LookAgain();

    QToolBar& FBar;
    bool FLooking = false;  // looked at once at a time
    // The way the bar lay when last looked at while shown: a bar made longer or shorter
    // is drawn alike (only turned, it is looked at again).
    std::optional<Qt::Orientation> FSeen;
};
