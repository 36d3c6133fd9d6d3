#pragma once
#include <QList>
#include <QtGlobal>

// Chooses which state of a state-bearing object a device value shows. ValKind is
// 16 x mode + value length: mode 0 a bit device, 1 a word compared with the per-state
// thresholds, 2 a word by its lowest set bit; length 0 16 bits, 1 32 bits. The result may
// lie outside the states (a bit device's value 1 on a one-state object); callers that show
// it check the index.
class TStateSelect final {
public:
    TStateSelect() = delete;

    // The message's rule: a signed word takes the first state whose threshold is not above
    // the value; any other word the last such state, or with reverse the first one found
    // scanning down from the last state. No match gives state 0.
    static int Message(quint32 value, quint8 valKind, quint8 valType, bool reverse, const QList<quint32>& vals);

    // Lamps and animated pictures: a word compared by value takes the highest state whose
    // threshold is not above the value (the lowest with reverse), signed for value type 1,
    // at the value length; by lowest set bit, bit k gives state k + 1 and no bit state 0.
    // A state beyond the list gives state 0.
    static int Picture(quint32 value, quint8 valKind, quint8 valType, bool reverse, const QList<quint32>& vals,
                       int total);
    static int Picture(quint32 value, quint8 valKind, quint8 valType, bool reverse, const QList<qint32>& vals,
                       int total);
};
