#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The panel's page table (ObjPage region): 32-bit entries, 0 and then the page starts in
// the image and the image's end. The editor writes it big-endian; panels of model 7 and
// later hand it back low byte first, so the upload reads it by model.
class TPageTable final {
public:
    // 0 followed by the offsets (decimal texts); empty when an offset is not a number.
    static QByteArray Build(const QStringList& pgOffsetList);

    // Reads count + 1 entries (count from the system record) for a panel model (low four
    // bits count). Refuses a table shorter than its count, a count of 0, offsets (entries
    // 1 on) that go down and an end beyond imageBytes (the smaller of the image buffer and
    // the ObjData region); nothing is set then.
    bool Parse(QByteArrayView table, int count, int panelModel, qsizetype imageBytes);

    int SysBlockLen = 0;       // entry 0
    QStringList PgOffsetList;  // entries 1 to count
    int ImageLen = 0;          // the last entry
    QString Error;             // why Parse refused
};
