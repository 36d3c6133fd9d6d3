#pragma once
#include "link/TPanelFrame.h"

// Collects one reply from the characters as they arrive, in steps: wait for ":", gather the
// text up to CR LF (never more than the longest reply), then decode and check it. A ":" met
// before the end starts the reply afresh.
class TFrameReader final {
public:
    enum class TState { WaitStart, Body, Done, Failed };

    // Takes characters from chunk until the reply is complete or refused; returns how many
    // were used (the rest belongs to whatever follows).
    qsizetype Feed(QByteArrayView chunk);
    void Reset();

    TState State() const { return FState; }
    TPanelFrame::TError Error() const { return FError; }
    const TPanelReply& Reply() const { return FReply; }
    // The received text after ":" (for status display).
    const QByteArray& Text() const { return FText; }

private:
    void Finish();

    TState FState = TState::WaitStart;
    TPanelFrame::TError FError = TPanelFrame::TError::Ok;
    QByteArray FText;
    TPanelReply FReply;
};
