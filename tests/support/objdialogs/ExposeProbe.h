#pragma once
#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <optional>

// What the first window shown meanwhile was as the window system first exposed it: its size
// and its picture's. Found from the application as it shows, so that the watch on its window
// comes before the window's own watchers and sees the exposure after them.
class TExposeProbe final : public QObject {
public:
    struct TSeen {
        QSize Size, Picture;
    };
    std::optional<TSeen> Seen;

    TExposeProbe() : FFinder(*this) { qApp->installEventFilter(&FFinder); }
    ~TExposeProbe() override { qApp->removeEventFilter(&FFinder); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (FWindow && watched == FWindow->windowHandle() && event->type() == QEvent::Expose
            && FWindow->windowHandle()->isExposed() && !Seen)
            Seen = TSeen{FWindow->size(), FWindow->backingStore() ? FWindow->backingStore()->size() : QSize()};
        return false;
    }

private:
    struct TFinder final : QObject {
        explicit TFinder(TExposeProbe& probe) : Probe(probe) {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType() && !Probe.FWindow) {
                auto* w = static_cast<QWidget*>(watched);
                if (w->isWindow() && w->windowHandle()) {
                    Probe.FWindow = w;
                    w->windowHandle()->installEventFilter(&Probe);
                }
            }
            return false;
        }
        TExposeProbe& Probe;
    };
    TFinder FFinder;
    QPointer<QWidget> FWindow;
};
