/*
 * Frames records for the clipboard, reads them back and passes bytes to and from the system
 * clipboard. Wrap and Unwrap mirror each other, as do EncodeSource and DecodeSource. Put and Get
 * carry the payload as it is, so a caller wraps before Put and unwraps after Get.
 */
#include "pages/TClipPayload.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>

QByteArray TClipPayload::Wrap(QByteArrayView records)
{
    QByteArray out(4, '\0');
    qToLittleEndian<quint32>(quint32(records.size()), out.data());
    out.append(records);
    return out;
}

std::optional<QByteArrayView> TClipPayload::Unwrap(QByteArrayView payload)
{
    if (payload.size() < 4)
        return std::nullopt;
    const quint32 n = qFromLittleEndian<quint32>(payload.data());
    // Compared in 64 bits, so a count above the signed 32-bit range can't turn negative and pass.
    if (qint64(n) > payload.size() - 4)
        return std::nullopt;
    // The view points into payload's own bytes, which must outlive it.
    return payload.sliced(4, qsizetype(n));
}

QByteArray TClipPayload::EncodeSource(const TSource& source)
{
    return QByteArray::number(source.PlcType) + '\n' + QByteArray::number(source.PanelModel) + '\n'
           + source.PrjFile.toUtf8();
}

std::optional<TClipPayload::TSource> TClipPayload::DecodeSource(const QByteArray& bytes)
{
    const QList<QByteArray> parts = bytes.split('\n');
    TSource out;
    bool plc = false, model = false;
    // A line break inside the file name makes a fourth part, and the source is refused.
    if (parts.size() != 3)
        return std::nullopt;
    out.PlcType = parts[0].toInt(&plc);
    out.PanelModel = parts[1].toInt(&model);
    out.PrjFile = QString::fromUtf8(parts[2]);
    if (!plc || !model)
        return std::nullopt;
    return out;
}

void TClipPayload::Put(const QString& format, const QByteArray& payload, const std::optional<TSource>& source)
{
    auto* data = new QMimeData;
    data->setData(format, payload);
    if (source)
        data->setData(SourceFormat, EncodeSource(*source));
    QGuiApplication::clipboard()->setMimeData(data);
}

std::optional<QByteArray> TClipPayload::Get(const QString& format)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(format))
        return std::nullopt;
    return data->data(format);
}
