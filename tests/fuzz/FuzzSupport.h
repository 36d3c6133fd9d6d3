#pragma once
// What the fuzz targets share: the record reader entry points linked in directly, the
// desktop application that fonts need, and a scratch file for readers that take a path.
#include "project/TRecEntries.h"
#include "recread/Recread105.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace FuzzSupport {

inline TRecEntries Entries()
{
    TRecEntries e;
    e.DataToKivObj = _DataToKivObj;
    e.DataToMacPowerOn = _DataToMacPowerOn;
    e.DataToMacData = _DataToMacData;
    e.DataToBlkRW = _DataToBlkRW;
    e.DataToPLCValSet = _DataToPLCValSet;
    e.DataToParaDataSet = _DataToParaDataSet;
    e.DataToKivRcp = _DataToKivRcp;
    e.DataToPgJmp = _DataToPgJmp;
    e.DataToPgHide = _DataToPgHide;
    e.DataToPgFunKey = _DataToPgFunKey;
    e.DataToPgSys = _DataToPgSys;
    e.DatatoObjInfo = _DatatoObjInfo;
    return e;
}

inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A file of this process holding bytes, for the readers that open a path; name keeps the
// extension a reader may look at.
inline QString ScratchFile(const QByteArray& bytes, const QString& name)
{
    static const QString dir = [] {
        const QString d = QDir::tempPath() + QStringLiteral("/kivfuzz-") + QString::number(QCoreApplication::applicationPid());
        QDir().mkpath(d);
        return d;
    }();
    const QString path = dir + QLatin1Char('/') + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}

}
