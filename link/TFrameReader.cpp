#include "link/TFrameReader.h"

void TFrameReader::Reset()
{
    FState = TState::WaitStart;
    FError = TPanelFrame::TError::Ok;
    FText.clear();
    FReply = TPanelReply();
}

qsizetype TFrameReader::Feed(QByteArrayView chunk)
{
    qsizetype used = 0;
    while (used < chunk.size() && (FState == TState::WaitStart || FState == TState::Body)) {
        const char c = chunk[used++];
        if (c == ':') {
            // a start character always begins a reply afresh; anything before it is noise
            FText.clear();
            FState = TState::Body;
            continue;
        }
        if (FState == TState::WaitStart)
            continue;
        // Room is checked before the character is kept.
        if (FText.size() >= TPanelFrame::MaxReplyText) {
            FError = TPanelFrame::TError::TooLong;
            FState = TState::Failed;
            break;
        }
        FText.append(c);
        // Fewer than four characters with the CR LF are no reply: the panel's next one follows.
        if (c == '\n' && FText.size() > 3 && FText[FText.size() - 2] == '\r')
            Finish();
    }
    return used;
}

void TFrameReader::Finish()
{
    QByteArray bytes;
    FError = TPanelFrame::Decode(FText, bytes);
    if (FError == TPanelFrame::TError::Ok) {
        FReply = TPanelReply(std::move(bytes));
        FState = TState::Done;
    } else {
        FState = TState::Failed;
    }
}
