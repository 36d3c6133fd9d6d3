#pragma once
#include <QElapsedTimer>

// Wall-clock time less what the calling thread spent ready to run while other processes
// held the processor: a budget that must catch a wait (a blocking open, a time-out) or a
// busy loop, and not a loaded machine. Time running, blocked in a call or sleeping until a
// timer still counts. Without the kernel's figures it is the wall clock.
class TRunClock {
public:
    TRunClock() { start(); }
    void start();
    qint64 elapsed() const;  // milliseconds

private:
    QElapsedTimer Wall;
    qint64 QueuedNs = 0;
};
