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

    // Where copied objects come from: their project and its controller and panel model. It
    // travels beside the records under a format of this editor's own.
    struct TSource {
        int PlcType = 0;
        int PanelModel = 0;
        QString PrjFile;
        bool operator==(const TSource&) const = default;
    };
    static inline const QString SourceFormat = QStringLiteral("application/x-kiveditor-clip-source");
    static QByteArray EncodeSource(const TSource& source);
    static std::optional<TSource> DecodeSource(const QByteArray& bytes);

    static QByteArray Wrap(QByteArrayView records);
    // The records behind the count; none when the payload is shorter than its count says
    // (or than the count itself). Bytes after the n records are not read.
    static std::optional<QByteArrayView> Unwrap(QByteArrayView payload);

    // The clipboard, with everything on it replaced by payload under format (and the
    // source, when given, under SourceFormat).
    static void Put(const QString& format, const QByteArray& payload, const std::optional<TSource>& source = {});
    // The payload under format; none when the clipboard holds no such data.
    static std::optional<QByteArray> Get(const QString& format);
};
