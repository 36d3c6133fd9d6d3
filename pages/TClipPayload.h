#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// What the page windows put on the clipboard: a 4-byte little-endian count n, then n bytes
// of big-endian records, under a format of their own ("CF_MYFORMAT" the selected objects,
// "CF_ALLPAGEFORMAT" one whole page block). The count is the only length a reader takes.
class TClipPayload final {
public:
    TClipPayload() = delete;

    static inline const QString ObjFormat = QStringLiteral("CF_MYFORMAT");
    static inline const QString PageFormat = QStringLiteral("CF_ALLPAGEFORMAT");

    static QByteArray Wrap(QByteArrayView records);
    // The records behind the count; none when the payload is shorter than its count says
    // (or than the count itself). Bytes after the n records are not read.
    static std::optional<QByteArrayView> Unwrap(QByteArrayView payload);

    // The clipboard, with everything on it replaced by payload under format.
    static void Put(const QString& format, const QByteArray& payload);
    // The payload under format; none when the clipboard holds no such data.
    static std::optional<QByteArray> Get(const QString& format);
};
