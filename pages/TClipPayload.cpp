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
    if (qint64(n) > payload.size() - 4)
        return std::nullopt;
    return payload.sliced(4, qsizetype(n));
}

void TClipPayload::Put(const QString& format, const QByteArray& payload)
{
    auto* data = new QMimeData;
    data->setData(format, payload);
    QGuiApplication::clipboard()->setMimeData(data);
}

std::optional<QByteArray> TClipPayload::Get(const QString& format)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(format))
        return std::nullopt;
    return data->data(format);
}
