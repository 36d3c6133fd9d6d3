#pragma once
#include <QByteArray>
#include <QString>

// One page of the project: its title and its stored page block (the block's length is
// the size of PgData).
struct PgDataStr {
    QString Title;
    QByteArray PgData;
};
