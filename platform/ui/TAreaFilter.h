#pragma once
#include <QObject>

class QMdiArea;

// A page area filters every event of the program for its Ctrl+Tab between windows and the
// program's activation, and hears its windows' moves and shows there a second time. This
// takes the area's place among the program's filters and hands it only those events; the
// rest, about all the program's events, it would let pass unchanged after working out each
// receiver's class.
class TAreaFilter final : public QObject {
public:
    // In the area's place, from where it stands among the filters (call it right after the
    // area is made, before any other filter comes).
    static void Take(QMdiArea& area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TAreaFilter(QMdiArea& area);

    QObject& FArea;
};
