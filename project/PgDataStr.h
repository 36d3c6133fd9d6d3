#pragma once
#include <QByteArray>
#include <QString>

// One page of the project: its title and its stored page block.
struct PgDataStr {
    QString Title;
    QByteArray PgData;
};
